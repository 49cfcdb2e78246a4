/*
 * Navigation titles as label title views. Both functions build the same kind of centred,
 * clear-backed label; only the font, the colour source and the old look's shadow differ.
 */
#include "ui/NavigationItemTitleView.h"

#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "ui/ColorSkin.h"
#include "ui/DeviceHelpers.h"

namespace {

ns::Ref<ui::Label> titleLabel(const std::string& title, ns::Ref<ui::Font> font, ns::Ref<ui::Color> color) {
    // The frame is fixed at 200 x 22 whatever the title's length.
    const ns::Ref<ui::Label> label = ns::make<ui::Label>(cg::Rect{{0, 0}, {200, 22}});
    label->setFont(std::move(font));
    label->setTextColor(std::move(color));
    label->setBackgroundColor(ui::Color::clearColor());
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setText(title);
    return label;
}

}  // namespace

void setNavigationItemTitle(ui::NavigationItem& item, const std::optional<std::string>& title) {
    // With a nil title, any title view the item already has stays in place.
    if (!title) return;
    const ns::Ref<ui::Label> label =
        titleLabel(*title, ui::Font::boldSystemFontOfSize(20), skinColorForKey("NavigationBarTitleColor"));
    // The shadow sits one point below the text and appears only below system version 7.
    if (systemMainVersion() <= 6) {
        label->setShadowColor(skinColorForKey("MainButtonShadowTextColorForLightColorButton"));
        label->setShadowOffset({0, 1});
    }
    // Replaces whatever title view the item had.
    item.setTitleView(label);
}

void setTitleWithColor(ui::NavigationItem& item, const std::optional<std::string>& title,
                       const ns::Ref<ui::Color>& color) {
    if (!title) return;
    item.setTitleView(titleLabel(*title, ui::Font::systemFontOfSize(20), color));
}
