/*
 * Builds one row of an account card as a clear custom button. The optional arrow image is pushed
 * to the right end by its image inset. A throwaway label with the button's font measures the
 * title, and the title's left inset is worked out from that width, the style's
 * `titleInsetFromWidth` and the arrow's width. A stretched highlight background is added only when
 * the style asks for it and the skin image loads.
 */
#include "shell/KQMenuRow.h"

#include "ui/ColorSkin.h"
#include "ui/ImageSkin.h"
#include "ui/ImageStretch.h"
#include "ui/ViewSizes.h"

namespace {

constexpr double kTitleFontSize = 15;
constexpr double kArrowRightInset = 30;

}  // namespace

ns::Ref<ui::Button> accountMenuRow(const std::string& title, const cg::Rect& frame, const KQMenuRowStyle& style) {
    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    button->setFrame(frame);
    button->setBackgroundColor(ui::Color::clearColor());
    button->setContentHorizontalAlignment(ui::ControlContentHorizontalAlignment::Left);
    button->setTitle(title, ui::ControlStateNormal);
    button->titleLabel()->setTextAlignment(ui::TextAlignment::Left);
    button->setTitleColor(skinColorForKey(style.titleColorKey), ui::ControlStateNormal);
    button->titleLabel()->setFont(ui::Font::systemFontOfSize(kTitleFontSize));
    ns::Ref<ui::Image> arrow;
    if (style.showsArrow) arrow = skinImageNamed("common_icon_arrow.png");
    // With no arrow, because the style hides it or the skin image is missing, the width is 0 and
    // drops out of both inset formulas below.
    const double arrowWidth = arrow ? arrow->size().width : 0;
    if (arrow) button->setImage(arrow, ui::ControlStateNormal);
    // The arrow keeps to the right end whatever the title, so that a value shown in the row (the
    // nickname, the avatar) stands clear of it.
    button->setImageEdgeInsets({0, frame.size.width - kArrowRightInset, 0, 0});
    // A separate label with the button's own font, sized to fit, gives the title's drawn width
    // without changing the button.
    auto measure = ns::make<ui::Label>();
    measure->setFont(button->titleLabel()->font());
    measure->setText(title);
    measure->sizeToFit();
    const double titleWidth = width(*measure);
    // Example: inset 90, title 60 wide, no arrow gives (90 - 60) / 2 = 15, so the title sits 15
    // points in. With an arrow `a` wide, the title's left inset becomes (30 - a) / 2, because the
    // arrow's width is taken back off.
    const double titleLeft = (style.titleInsetFromWidth + arrowWidth - titleWidth) / 2;
    button->setTitleEdgeInsets({0, titleLeft - arrowWidth, 0, 0});
    if (style.highlights) {
        // If the highlight image fails to load, the row simply has no touched background.
        if (auto image = skinImageNamed("left_button_background_highlighted.png")) {
            button->setBackgroundImage(stretchableImageByCenter(*image), ui::ControlStateHighlighted);
        }
    }
    return button;
}
