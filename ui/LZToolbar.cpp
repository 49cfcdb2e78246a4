/*
 * Draws the skin's toolbar background stretched over its bounds, and draws nothing when the skin
 * has no such image.
 */
#include "ui/LZToolbar.h"

#include "ui/ImageSkin.h"
#include "ui/ImageStretch.h"

void LZToolbar::drawRect(const cg::Rect&) {
    if (const ns::Ref<ui::Image> background = skinImageNamed("toolbar_background.png")) {
        stretchableImageByWidthCenter(*background)->drawInRect(bounds());
    }
}
