// The progress HUD's box and its result icons.

#include "tools/imagegen/Drawing.h"
#include "tools/imagegen/ImageCatalog.h"

namespace imagegen {

namespace {

// Stretched about its centre into boxes of any size; the corners keep their radius.
void hudBackground(cg::Context& context, const cg::Size& size) {
    fillRoundedRect(context, {{0, 0}, size}, 8, rgb(20, 22, 26, 0.8));
}

void ring(cg::Context& context, const cg::Size& size) {
    strokeCircle(context, {size.width / 2, size.height / 2}, size.width / 2 - 2, 2.5, rgb(255, 255, 255));
}

void success(cg::Context& context, const cg::Size& size) {
    ring(context, size);
    strokePolyline(context, {{11, 20.5}, {17.5, 27}, {29, 14}}, 3, rgb(255, 255, 255));
}

void failed(cg::Context& context, const cg::Size& size) {
    ring(context, size);
    strokePolyline(context, {{13.5, 13.5}, {26.5, 26.5}}, 3, rgb(255, 255, 255));
    strokePolyline(context, {{26.5, 13.5}, {13.5, 26.5}}, 3, rgb(255, 255, 255));
}

const bool registeredHud = addImages({
    {"progresshud_background.png", {20, 20}, hudBackground},
    {"alert_success_icon.png", {40, 40}, success},
    {"alert_failed_icon.png", {40, 40}, failed},
});

}  // namespace

}  // namespace imagegen
