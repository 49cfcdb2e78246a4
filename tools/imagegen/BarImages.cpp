// Navigation bars, toolbars and the tab bar.

#include "tools/imagegen/Drawing.h"
#include "tools/imagegen/ImageCatalog.h"

namespace imagegen {

namespace {

cg::Rect whole(const cg::Size& size) {
    return {{0, 0}, size};
}

// The application's blue bar with a darker line along its bottom edge.
void navigationBar(cg::Context& context, const cg::Size& size) {
    fillVerticalGradient(context, whole(size), rgb(40, 104, 176), rgb(26, 80, 144));
    context.setFillColor(rgb(16, 56, 108));
    context.fillRect({{0, size.height - 1}, {size.width, 1}});
}

// Over the profile screen's photo: black that lets the picture show through.
void blackTranslucentBar(cg::Context& context, const cg::Size& size) {
    fillVerticalGradient(context, whole(size), rgb(0, 0, 0, 0.45), rgb(0, 0, 0, 0.62));
    context.setFillColor(rgb(255, 255, 255, 0.16));
    context.fillRect({{0, size.height - 1}, {size.width, 1}});
}

void photosBar(cg::Context& context, const cg::Size& size) {
    fillVerticalGradient(context, whole(size), rgb(60, 64, 71), rgb(34, 37, 42));
    context.setFillColor(rgb(18, 20, 23));
    context.fillRect({{0, size.height - 1}, {size.width, 1}});
}

// What a snapshot of the bar shows: the flat bar colour.
void snapshotBar(cg::Context& context, const cg::Size& size) {
    context.setFillColor(rgb(28, 84, 150));
    context.fillRect(whole(size));
}

void tabBar(cg::Context& context, const cg::Size& size) {
    fillVerticalGradient(context, whole(size), rgb(251, 251, 253), rgb(236, 238, 242));
    context.setFillColor(rgb(198, 204, 212));
    context.fillRect({{0, 0}, {size.width, 1}});
}

void translucentToolbar(cg::Context& context, const cg::Size& size) {
    context.setFillColor(rgb(0, 0, 0, 0.6));
    context.fillRect(whole(size));
    context.setFillColor(rgb(255, 255, 255, 0.14));
    context.fillRect({{0, 0}, {size.width, 1}});
}

void nothing(cg::Context&, const cg::Size&) {}

const bool registeredBar = addImages({
    {"navigationbar_background.png", {320, 44}, navigationBar},
    {"userinfo_navigationbar_background.png", {320, 44}, blackTranslucentBar},
    {"navigationbar_photos_background.png", {320, 44}, photosBar},
    {"navigationbar_snapshot_background.png", {320, 44}, snapshotBar},
    {"tabbar_background.png", {320, 49}, tabBar},
    {"toolbar_translucent_background.png", {320, 44}, translucentToolbar},
    {"totally_translucent_1x1.png", {1, 1}, nothing},
});

}  // namespace

}  // namespace imagegen
