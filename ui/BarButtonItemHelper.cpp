/*
 * Builds bar items two ways: buttonWithImage and the titled items below system version 7 wrap a
 * configured button as the item's custom view, while titled items from version 7 are plain
 * platform items. Every titled overload ends in the six-argument itemWithTitle, which picks title
 * colours by style and falls back to the skin's stretched background images where none are given.
 * Actions are attached through sendOnTouchUpInside.
 */
#include "ui/BarButtonItemHelper.h"

#include <algorithm>

#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/Text.h"
#include "ui/ColorSkin.h"
#include "ui/DeviceHelpers.h"
#include "ui/ImageSkin.h"
#include "ui/ImageStretch.h"
#include "ui/LZNavigationBarButton.h"

namespace {

// An empty action attaches nothing, so the button then sends no event. The closure drops the event
// and passes only the sender on.
void sendOnTouchUpInside(ui::Button& button, const ns::Id& target, ui::BarButtonItem::Action action) {
    if (!action) return;
    button.addTarget(
        target, "action", [action = std::move(action)](const ns::Id& sender, ui::Event*) { action(sender); },
        ui::ControlEventTouchUpInside);
}

// A missing skin image gives nil rather than a stretched image, leaving that button state without
// a background.
ns::Ref<ui::Image> stretchedSkinImage(const char* name) {
    const ns::Ref<ui::Image> image = skinImageNamed(name);
    return image ? stretchableImageByWidthCenter(*image) : ns::Ref<ui::Image>();
}

}  // namespace

ns::Ref<ui::BarButtonItem> buttonWithImage(const ns::Ref<ui::Image>& image, const ns::Ref<ui::Image>& highlightedImage,
                                           const ns::Id& target, ui::BarButtonItem::Action action) {
    // Without an image the button is zero points wide; its height is always 44.
    const double width = image ? image->size().width : 0;
    const ns::Ref<LZNavigationBarButton> button = ns::make<LZNavigationBarButton>(cg::Rect{{0, 0}, {width, 44}});
    button->setImage(image, ui::ControlStateNormal);
    button->setImage(highlightedImage, ui::ControlStateHighlighted);
    sendOnTouchUpInside(*button, target, std::move(action));
    button->setShowsTouchWhenHighlighted(true);
    return ui::BarButtonItem::withCustomView(button);
}

ns::Ref<ui::BarButtonItem> itemWithTitle(const std::string& title, const ns::Id& target,
                                         ui::BarButtonItem::Action action) {
    // Normal style with no background images: the skin's default button background and the bar's
    // text colours.
    return itemWithTitle(title, LZBarButtonItemTitleStyleNormal, target, std::move(action));
}

ns::Ref<ui::BarButtonItem> itemWithTitle(const std::string& title, std::int64_t style, const ns::Id& target,
                                         ui::BarButtonItem::Action action) {
    return itemWithTitle(title, style, {}, {}, target, std::move(action));
}

ns::Ref<ui::BarButtonItem> itemWithTitle(const std::string& title, const ns::Ref<ui::Image>& backgroundImage,
                                         const ns::Ref<ui::Image>& highlightedBackgroundImage, const ns::Id& target,
                                         ui::BarButtonItem::Action action) {
    // The CustomBackground style matches neither Link nor Highlight below, so its title takes the
    // bar's default text colours; only the background images differ.
    return itemWithTitle(title, LZBarButtonItemTitleStyleCustomBackground, backgroundImage, highlightedBackgroundImage,
                         target, std::move(action));
}

ns::Ref<ui::BarButtonItem> itemWithTitle(const std::string& title, std::int64_t style,
                                         const ns::Ref<ui::Image>& backgroundImage,
                                         const ns::Ref<ui::Image>& highlightedBackgroundImage, const ns::Id& target,
                                         ui::BarButtonItem::Action action) {
    // From version 7 the style and background images are ignored; the platform item keeps only the
    // title, target and action.
    if (systemMainVersion() > 6) {
        const ns::Ref<ui::BarButtonItem> item =
            ui::BarButtonItem::withTitle(title, ui::BarButtonItemStyle::Plain, target, std::move(action));
        item->setTintColor(ui::Color::whiteColor());
        return item;
    }
    const ns::Ref<ui::Button> button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    const ns::Ref<ui::Font> font = ui::Font::systemFontOfSize(12);
    button->titleLabel()->setFont(font);

    const char* normalKey = "NavigationBarButtonTextColor";
    const char* disabledKey = "NavigationBarButtonDisabledTextColor";
    if (style == LZBarButtonItemTitleStyleLink) {
        normalKey = "MainLinkTextColor";
        disabledKey = "MainLinkDisabledTextColor";
    } else if (style == LZBarButtonItemTitleStyleHighlight) {
        normalKey = "MainHighlightTextColor";
        disabledKey = "MainHighlightDisabledTextColor";
    }
    button->setTitleColor(skinColorForKey(normalKey), ui::ControlStateNormal);
    button->setTitleColor(skinColorForKey(disabledKey), ui::ControlStateDisabled);
    button->setTitleShadowColor(skinColorForKey("MainButtonShadowTextColorForLightColorButton"),
                                ui::ControlStateNormal);
    button->setTitleShadowColor(skinColorForKey("MainButtonShadowDisabledTextColorForLightColorButton"),
                                ui::ControlStateDisabled);
    button->titleLabel()->setShadowOffset({0, 1});

    button->setBackgroundImage(
        backgroundImage ? backgroundImage : stretchedSkinImage("navigationbar_button_background.png"),
        ui::ControlStateNormal);
    button->setBackgroundImage(highlightedBackgroundImage
                                   ? highlightedBackgroundImage
                                   : stretchedSkinImage("navigationbar_button_background_pushed.png"),
                               ui::ControlStateHighlighted);
    button->setTitle(title, ui::ControlStateNormal);
    sendOnTouchUpInside(*button, target, std::move(action));
    // Sizes to the title and background first; the two maxima below only ever widen the result.
    button->sizeToFit();

    cg::Rect frame = button->frame();
    // Example: a fitted width of 38 and a title 30 wide give max(38, 50) = 50, then max(50, 50) =
    // 50; a title 45 wide gives 65.
    frame.size.width = std::max(frame.size.width, 50.0);
    frame.size.width = std::max(frame.size.width, ui::sizeWithFont(title, *font).width + 20);
    button->setFrame(frame);
    return ui::BarButtonItem::withCustomView(button);
}

ns::Ref<ui::BarButtonItem> itemWithActivityIndicator() {
    const ns::Ref<ui::View> holder = ns::make<ui::View>(cg::Rect{{0, 0}, {44, 44}});
    holder->setBackgroundColor(ui::Color::clearColor());
    const ns::Ref<ui::ActivityIndicatorView> indicator =
        ns::make<ui::ActivityIndicatorView>(ui::ActivityIndicatorViewStyle::Gray);
    // The 20-point indicator sits 12 points in on each side, so it is centred in the 44-point
    // holder (12 + 20 + 12 = 44).
    indicator->setFrame({{12, 12}, {20, 20}});
    // Animation starts at once, so the item shows a turning indicator from the moment it is added.
    indicator->startAnimating();
    holder->addSubview(indicator);
    return ui::BarButtonItem::withCustomView(holder);
}
