// Pictures shown in place of a person's photo.

#include "tools/imagegen/Drawing.h"
#include "tools/imagegen/ImageCatalog.h"

namespace imagegen {

namespace {

// A head and shoulders on a soft blue ground; square, since the views that show it round it.
void defaultAvatar(cg::Context& context, const cg::Size& size) {
    const double w = size.width, h = size.height;
    context.setFillColor(rgb(196, 210, 226));
    context.fillRect({{0, 0}, size});
    context.saveGState();
    context.clipToRect({{0, 0}, size});
    fillCircle(context, {w / 2, h * 0.40}, w * 0.19, rgb(255, 255, 255));
    context.setFillColor(rgb(255, 255, 255));
    context.fillEllipseInRect({{w * 0.18, h * 0.66}, {w * 0.64, h * 0.62}});
    context.restoreGState();
}

const bool registeredAvatar = addImages({
    {"default_avatar_icon.png", {30, 30}, defaultAvatar},
    {"default_avatar_icon_large.png", {40, 40}, defaultAvatar},
});

}  // namespace

}  // namespace imagegen
