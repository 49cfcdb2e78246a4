/*
 * Fills the toolbar with the skin's camera bar image stretched from its middle column, and draws
 * nothing when that image is missing.
 */
#include "ui/LZCameraToolbar.h"

#include <cmath>

#include "ui/ImageSkin.h"

void LZCameraToolbar::drawBackgroundInRect(const cg::Rect& rect) {
    const ns::Ref<ui::Image> background = skinImageNamed("camera_toolbar_background.png");
    if (!background) return;
    const auto leftCap = static_cast<std::int64_t>(std::floor(background->size().width / 2));
    background->stretchableImage(leftCap, 0)->drawInRect(rect);
}

void LZCameraToolbar::drawRect(const cg::Rect& rect) {
    drawBackgroundInRect(rect);
}
