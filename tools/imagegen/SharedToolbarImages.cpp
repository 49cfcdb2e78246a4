// The "shared" toolbar button's background and the camera bar's background.

#include "tools/imagegen/Drawing.h"
#include "tools/imagegen/ImageCatalog.h"

namespace imagegen {

namespace {

// A rounded light key, stretched from its third column and its middle row.
void publicBackground(cg::Context& context, const cg::Size& size, bool highlighted) {
    fillRoundedRect(context, {{0, 0}, size}, 2, rgb(196, 200, 206));
    fillRoundedRect(context, {{0.5, 0.5}, {size.width - 1, size.height - 1}}, 1.5,
                    highlighted ? rgb(214, 222, 232) : rgb(248, 249, 251));
}

// A dark bar with a faint top line, stretched across its middle column.
void cameraToolbarBackground(cg::Context& context, const cg::Size& size) {
    fillVerticalGradient(context, {{0, 0}, size}, rgb(44, 46, 50), rgb(16, 17, 19));
    fillRoundedRect(context, {{0, 0}, {size.width, 1}}, 0, rgb(255, 255, 255, 0.12));
}

const bool registeredSharedToolbar = addImages({
    {"toolbar_public_background.png",
     {5, 48},
     [](cg::Context& c, const cg::Size& s) { publicBackground(c, s, false); }},
    {"toolbar_public_background_highlighted.png",
     {5, 48},
     [](cg::Context& c, const cg::Size& s) { publicBackground(c, s, true); }},
    {"camera_toolbar_background.png", {20, 54}, cameraToolbarBackground},
});

}  // namespace

}  // namespace imagegen
