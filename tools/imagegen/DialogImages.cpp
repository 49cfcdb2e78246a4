// The dialogs' artwork: the error HUD's icon, the classic modal view's boxes and buttons, and the
// action sheet's lines.

#include "tools/imagegen/Drawing.h"
#include "tools/imagegen/ImageCatalog.h"

namespace imagegen {

namespace {

void errorIcon(cg::Context& context, const cg::Size& size) {
    strokeCircle(context, {size.width / 2, size.height / 2}, size.width / 2 - 2, 2.5, rgb(255, 255, 255));
    strokePolyline(context, {{20, 10.5}, {20, 23}}, 3.5, rgb(255, 255, 255));
    fillCircle(context, {20, 29.5}, 2.2, rgb(255, 255, 255));
}

const bool registered = addImages({
    {"alert_error_icon.png", {40, 40}, errorIcon},
});

}  // namespace

}  // namespace imagegen
