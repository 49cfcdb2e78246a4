/*
 * Skinned navigation bar backgrounds. Each bar keeps its background type as a number stored under
 * an associated key. The use functions record that type first and then install the skin image: on
 * the bar itself below system version 7, or in the tagged image view injected into the bar from 7
 * on. resetSysBackgroundImage and prepareSnapshotWithBlock adjust the system background around
 * that image, and drawNavigationBarBackground reads the stored type back to choose what it draws.
 */
#include "ui/NavigationBarBackground.h"

#include <fmt/format.h>

#include "foundation/ObjectAssociatedObject.h"
#include "platform/cg/Context.h"
#include "platform/ns/DeviceProfile.h"
#include "platform/ns/Number.h"
#include "ui/ColorSkin.h"
#include "ui/DeviceHelpers.h"
#include "ui/ImageSkin.h"

namespace {

// The associated-object key under which setBackgroundType stores the type as an ns::Number and
// backgroundType reads it back.
constexpr char kBackgroundTypeKey[] = "LZNavigationBarUseCustomBackgroundType";

// The bar positions that clearSysBackgroundImage strips of their background image, one by one.
constexpr ui::BarPosition kAllPositions[] = {ui::BarPosition::TopAttached, ui::BarPosition::Any,
                                             ui::BarPosition::Bottom, ui::BarPosition::Top};

// What the old look sets as shadow image to take the bar's hairline away.
ns::Ref<ui::Image> emptyImage() {
    // Built on the first call only and then shared by every bar: a 1 x 1 bitmap image.
    static const ns::Ref<ui::Image> image = ui::Image::withCGImage(cg::Context::createBitmap(1, 1)->makeImage());
    return image;
}

bool isClear(const ns::Ref<ui::Color>& color) {
    // A nil colour does not count as clear, so clearBackgroundColor gives a bar without a
    // background colour the clear colour.
    return color && color->alpha() == 0;
}

void clearBackgroundColor(ui::View& view) {
    // Sets the colour only when the current one is not already fully transparent.
    if (!isClear(view.backgroundColor())) view.setBackgroundColor(ui::Color::clearColor());
}

// The background of the given type from the skin image: on the bar itself below system version 7,
// in the injected image view from 7.
void useBackground(ui::NavigationBar& bar, std::uint64_t type, const ns::Ref<ui::Image>& image, bool translucent) {
    // The type is stored before anything else, because resetSysBackgroundImage, run inside
    // injectedBackgroundImageViewWithImage, reads it to choose between the skin tint and the
    // transparent image.
    setBackgroundType(bar, type);
    if (systemMainVersion() > 6) {
        injectedBackgroundImageViewWithImage(bar, image);
        bar.setNeedsLayout();
        return;
    }
    bar.setBackgroundImage(image, ui::BarMetrics::Default);
    bar.setShadowImage(emptyImage());
    // For the translucent kinds the tint and the background colour are removed, so the image's own
    // transparency shows through.
    if (translucent) {
        bar.setBarTintColor({});
        bar.setBackgroundColor(ui::Color::clearColor());
    }
    bar.setNeedsDisplay();
}

void drawSkinImage(const char* name, const cg::Rect& rect) {
    // A skin without the image draws nothing in the rect.
    if (const ns::Ref<ui::Image> image = skinImageNamed(name)) image->drawInRect(rect);
}

}  // namespace

void clearSysBackgroundImage(ui::NavigationBar& bar) {
    // Passing an empty default makes the tint nil when the skin has no such colour.
    bar.setBarTintColor(skinColorForKey("NavigationBariOS7TintColor", ns::Ref<ui::Color>()));
    for (ui::BarPosition position : kAllPositions) bar.setBackgroundImage({}, position, ui::BarMetrics::Default);
}

bool shouldHideSysBackground(const ui::NavigationBar& bar) {
    return backgroundType(bar) == LZNavigationBarBackgroundTypeBlackTranslucent;
}

void resetSysBackgroundImage(ui::NavigationBar& bar) {
    if (!shouldHideSysBackground(bar)) {
        clearSysBackgroundImage(bar);
        return;
    }
    // Only the top-attached position gets the transparent image; the other positions are left as
    // they are.
    bar.setBarTintColor({});
    bar.setBackgroundImage(skinImageNamed("totally_translucent_1x1.png"), ui::BarPosition::TopAttached,
                           ui::BarMetrics::Default);
}

void prepareSnapshotWithBlock(ui::NavigationBar& bar, const std::function<void()>& block) {
    // Below version 7, or for a bar that hides its system background, the block runs on the bar
    // unchanged.
    if (systemMainVersion() <= 6 || shouldHideSysBackground(bar)) {
        block();
        return;
    }
    // Only the background colour is saved. After the block, clearSysBackgroundImage leaves the
    // skin tint and no image at any position, whatever images the bar had before.
    const ns::Ref<ui::Color> color = bar.backgroundColor();
    bar.setBackgroundColor({});
    bar.setBackgroundImage(skinImageNamed("navigationbar_snapshot_background.png"), ui::BarPosition::TopAttached,
                           ui::BarMetrics::Default);
    block();
    clearSysBackgroundImage(bar);
    bar.setBackgroundColor(color);
}

ns::Ref<ui::ImageView> injectedBackgroundView(const ui::NavigationBar& bar) {
    for (const ns::Ref<ui::View>& subview : bar.subviews()) {
        // The first subview carrying the tag wins; the cast gives nil when that subview is not an
        // image view.
        if (subview->tag() == kInjectedBackgroundViewTag) return ns::cast<ui::ImageView>(subview);
    }
    return {};
}

ns::Ref<ui::ImageView> injectedBackgroundImageViewWithImage(ui::NavigationBar& bar, const ns::Ref<ui::Image>& image) {
    ns::Ref<ui::ImageView> view = injectedBackgroundView(bar);
    // The view is made only on the first call; later calls reuse it and only swap the image.
    if (!view) {
        view = ns::make<ui::ImageView>();
        view->setTag(kInjectedBackgroundViewTag);
        view->setAutoresizingMask(ui::ViewAutoresizingFlexibleWidth | ui::ViewAutoresizingFlexibleHeight);
        bar.addSubview(view);
    }
    // Runs on every call, so a change of background type also changes the system background under
    // the view.
    resetSysBackgroundImage(bar);
    view->setImage(image);
    // The bar's own size rather than the image's: a bar not yet laid out has none, and the
    // flexible size then grows the view with the bar instead of adding the bar's height to the
    // image's.
    view->setFrame(bar.bounds());
    return view;
}

void setBackgroundType(ui::NavigationBar& bar, std::uint64_t type) {
    // setNeedsDisplay makes the bar draw again with the new type.
    setObjectForAssociatedKey(bar, ns::Number::withUInt(type), kBackgroundTypeKey, true);
    bar.setNeedsDisplay();
}

std::uint64_t backgroundType(const ui::NavigationBar& bar) {
    const auto type = ns::cast<ns::Number>(objectWithAssociatedKey(bar, kBackgroundTypeKey));
    // A bar that was never given a type reads as None.
    return type ? type->unsignedLongLongValue() : LZNavigationBarBackgroundTypeNone;
}

bool isLandscapeOrientation() {
    const int orientation = ns::DeviceProfile::current().orientation;
    // Only orientation values 3 and 4 count as landscape.
    return orientation == 3 || orientation == 4;
}

std::string orientationRelatedImageName(std::string_view name) {
    // "navigationbar_background" becomes "navigationbar_background.png".
    return fmt::format("{}.png", name);
}

void useCustomBackgroundImage(ui::NavigationBar& bar, bool orientationRelated) {
    const std::string name = "navigationbar_background";
    // The orientation-related call asks for the name with ".png" added; the plain call passes the
    // bare name.
    useBackground(bar, LZNavigationBarBackgroundTypeCustomImage,
                  skinImageNamed(orientationRelated ? orientationRelatedImageName(name) : name), false);
}

void useBlackTranslucentBackgroundImage(ui::NavigationBar& bar) {
    useBackground(bar, LZNavigationBarBackgroundTypeBlackTranslucent,
                  skinImageNamed("userinfo_navigationbar_background"), true);
}

void useCustomBackgroundImageForPicker(ui::NavigationBar& bar) {
    useBackground(bar, LZNavigationBarBackgroundTypePicker, skinImageNamed("navigationbar_photos_background"), true);
}

void drawNavigationBarBackground(ui::NavigationBar& bar, const cg::Rect& rect) {
    switch (backgroundType(bar)) {
        case LZNavigationBarBackgroundTypeBlackTranslucent:
            // The background colour is made transparent first, so the image's transparent parts do
            // not show the bar's colour.
            clearBackgroundColor(bar);
            drawSkinImage("userinfo_navigationbar_background.png", rect);
            return;
        case LZNavigationBarBackgroundTypePicker:
            clearBackgroundColor(bar);
            drawSkinImage("navigationbar_photos_background.png", rect);
            return;
        default:
            // At its own height below the status bar: a taller bar's lower part is left alone.
            if (const ns::Ref<ui::Image> image =
                    skinImageNamed(orientationRelatedImageName("navigationbar_background"))) {
                // Example: with a 20-point strip and a 44-point image, the image fills 64 points
                // from the rect's top, and anything below that is not drawn.
                const double strip = bar.statusBarBackgroundHeight();
                image->drawInRect({rect.origin, {rect.size.width, strip + image->size().height}});
            }
    }
}
