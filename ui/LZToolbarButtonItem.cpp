/*
 * Wraps one LZToolbarButton as a bar button item's custom view. The constructor builds the button
 * with the given frame, wires its action and title through configure, and sets its images.
 * toolbarButtonItem turns two skin image names into images and forwards to the constructor.
 * button() reads the custom view back as an LZToolbarButton.
 */
#include "ui/LZToolbarButtonItem.h"

#include "ui/ColorSkin.h"
#include "ui/ImageSkin.h"

LZToolbarButtonItem::LZToolbarButtonItem(const ns::Id& target, ui::Control::Action action,
                                         const std::optional<std::string>& title, const ns::Ref<ui::Image>& image,
                                         const ns::Ref<ui::Image>& highlightedImage, const cg::Rect& frame) {
    const ns::Ref<LZToolbarButton> button = ns::make<LZToolbarButton>(frame);
    configure(*button, target, std::move(action), title);
    // Without a normal image neither image is set, even when a highlighted one was given.
    if (image) {
        button->setImage(image, ui::ControlStateNormal);
        button->setImage(highlightedImage, ui::ControlStateHighlighted);
    }
    setCustomView(button);
}

void LZToolbarButtonItem::configure(LZToolbarButton& button, const ns::Id& target, ui::Control::Action action,
                                    const std::optional<std::string>& title) {
    // The action is registered for touch-up-inside under the fixed name toolbarButtonAction.
    if (target && action)
        button.addTarget(target, "toolbarButtonAction", std::move(action), ui::ControlEventTouchUpInside);
    if (title) {
        button.setTitle(title, ui::ControlStateNormal);
        // The skin's title colour is applied only when there is a title, and only for the normal
        // state.
        button.setTitleColor(skinColorForKey("ToolbarTitleColor"), ui::ControlStateNormal);
    }
}

ns::Ref<LZToolbarButtonItem> LZToolbarButtonItem::toolbarButtonItem(const ns::Id& target, ui::Control::Action action,
                                                                    const std::optional<std::string>& title,
                                                                    std::string_view imageName,
                                                                    std::string_view highlightedImageName,
                                                                    const cg::Rect& frame) {
    // A name the skin cannot find reaches the constructor as a null image; if that is the normal
    // image, the button gets no images at all.
    return ns::make<LZToolbarButtonItem>(target, std::move(action), title, skinImageNamed(imageName),
                                         skinImageNamed(highlightedImageName), frame);
}
