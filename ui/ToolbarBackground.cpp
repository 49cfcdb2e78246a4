/*
 * Installs skinned background images on toolbars and draws them. A toolbar marked with
 * kTranslucentToolbarTag draws the translucent skin, and any other draws the stretched tab bar
 * skin. The tag set by useBlackTranslucentBackgroundImage is what later steers
 * drawToolbarBackground.
 */
#include "ui/ToolbarBackground.h"

#include "ui/ImageSkin.h"
#include "ui/ImageStretch.h"

namespace {

// Empty when the skin has no such image, so callers then draw or set nothing.
ns::Ref<ui::Image> tabBarBackground() {
    const ns::Ref<ui::Image> image = skinImageNamed("tabbar_background.png");
    return image ? stretchableImageByWidthCenter(*image) : ns::Ref<ui::Image>();
}

}  // namespace

void useCustomBackgroundImage(ui::Toolbar& toolbar) {
    toolbar.setBackgroundImage(tabBarBackground(), ui::BarPosition::Any, ui::BarMetrics::Default);
    toolbar.setNeedsDisplay();
}

void useBlackTranslucentBackgroundImage(ui::Toolbar& toolbar) {
    toolbar.setBackgroundImage(skinImageNamed("toolbar_translucent_background.png"), ui::BarPosition::Any,
                               ui::BarMetrics::Default);
    toolbar.setTintColor({});
    toolbar.setTag(kTranslucentToolbarTag);
}

void drawToolbarBackground(ui::Toolbar& toolbar, const cg::Rect&) {
    if (toolbar.tag() == kTranslucentToolbarTag) {
        // Sets a clear background unless the colour already has zero alpha, so no opaque fill
        // shows through the translucent image.
        if (const ns::Ref<ui::Color>& color = toolbar.backgroundColor(); !color || color->alpha() != 0) {
            toolbar.setBackgroundColor(ui::Color::clearColor());
        }
        if (const ns::Ref<ui::Image> image = skinImageNamed("toolbar_translucent_background.png")) {
            image->drawInRect({{0, 0}, toolbar.frame().size});
        }
        return;
    }
    if (const ns::Ref<ui::Image> image = tabBarBackground()) image->drawInRect(toolbar.bounds());
}
