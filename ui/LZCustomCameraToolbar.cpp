/*
 * Keeps a list of item views as subviews, swapping the whole set when a different list is given,
 * and draws the shared camera bar background.
 */
#include "ui/LZCustomCameraToolbar.h"

#include "ui/LZCameraToolbar.h"

void LZCustomCameraToolbar::setItems(std::vector<ns::Ref<ui::View>> items) {
    // An equal list changes nothing, so the views are not removed and added again.
    if (items == items_) return;
    for (const ns::Ref<ui::View>& view : items_) view->removeFromSuperview();
    items_ = std::move(items);
    for (const ns::Ref<ui::View>& view : items_) addSubview(view);
}

void LZCustomCameraToolbar::drawRect(const cg::Rect& rect) {
    LZCameraToolbar::drawBackgroundInRect(rect);
}
