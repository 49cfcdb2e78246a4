// The "NEW" badge and the bar that slides under the selected segment of a segmented control.

#include "tools/imagegen/Drawing.h"
#include "tools/imagegen/ImageCatalog.h"

namespace imagegen {

namespace {

// A pill whose round ends survive stretching across the middle column, so it holds any text.
void newBadge(cg::Context& context, const cg::Size& size) {
    fillRoundedRect(context, {{0, 0}, size}, size.height / 2, rgb(226, 58, 46));
}

void floatingBar(cg::Context& context, const cg::Size& size) {
    fillRoundedRect(context, {{0, 0}, size}, size.height / 2, rgb(255, 255, 255));
}

const bool registeredBadge = addImages({
    {"text_new_badge.png", {21, 16}, newBadge},
    {"navigationbar_floating_bar.png", {11, 3}, floatingBar},
});

}  // namespace

}  // namespace imagegen
