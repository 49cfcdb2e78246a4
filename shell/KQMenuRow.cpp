#include "shell/KQMenuRow.h"

#include "ui/ColorSkin.h"
#include "ui/ImageSkin.h"
#include "ui/ImageStretch.h"

namespace {

constexpr double kTitleFontSize = 15;
constexpr double kArrowRightInset = 30;

}  // namespace

ns::Ref<ui::Button> accountMenuRow(const std::string& title, const cg::Rect& frame, const KQMenuRowStyle& style) {
    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    button->setFrame(frame);
    button->setBackgroundColor(ui::Color::clearColor());
    button->setTitle(title, ui::ControlStateNormal);
    button->titleLabel()->setTextAlignment(ui::TextAlignment::Left);
    button->setTitleColor(skinColorForKey(style.titleColorKey), ui::ControlStateNormal);
    button->titleLabel()->setFont(ui::Font::systemFontOfSize(kTitleFontSize));
    if (style.showsArrow) button->setImage(skinImageNamed("common_icon_arrow.png"), ui::ControlStateNormal);
    button->setImageEdgeInsets({0, frame.size.width - kArrowRightInset, 0, 0});
    button->setTitleEdgeInsets({0, -style.titleInsetLeft, 0, 0});
    if (style.highlights) {
        if (auto image = skinImageNamed("left_button_background_highlighted.png")) {
            button->setBackgroundImage(stretchableImageByCenter(*image), ui::ControlStateHighlighted);
        }
    }
    return button;
}
