/*
 * Builds a shared toolbar button and uses it as the item's custom view. The title is configured
 * before setImageData, so the avatar is centred against it.
 */
#include "ui/LZSharedToolbarButtonItem.h"

LZSharedToolbarButtonItem::LZSharedToolbarButtonItem(const ns::Id& target, ui::Control::Action action,
                                                     const std::optional<std::string>& title,
                                                     const ns::Ref<ui::Image>& image, const cg::Rect& frame) {
    const ns::Ref<LZSharedToolbarButton> button = ns::make<LZSharedToolbarButton>(frame);
    configure(*button, target, std::move(action), title);
    button->setImageData(image);
    setCustomView(button);
}
