// The bottom toolbar's background and its arrow buttons.

#include "tools/imagegen/Drawing.h"
#include "tools/imagegen/ImageCatalog.h"

namespace imagegen {

namespace {

// Stretched across its middle column to any width.
void toolbarBackground(cg::Context& context, const cg::Size& size) {
    // The gradient runs top to bottom over the full height, so every column is the same and the
    // image can stretch sideways.
    fillVerticalGradient(context, {{0, 0}, size}, rgb(250, 250, 252), rgb(234, 236, 240));
    // A zero-radius rounded rect drawn after the gradient leaves a half-point top hairline over
    // it.
    fillRoundedRect(context, {{0, 0}, {size.width, 0.5}}, 0, rgb(190, 194, 200));
}

void leftArrow(cg::Context& context, double alpha) {
    strokePolyline(context, {{15, 5}, {8, 12}, {15, 19}}, 2.5, rgb(60, 110, 180, alpha));
}

void rightArrow(cg::Context& context, double alpha) {
    strokePolyline(context, {{9, 5}, {16, 12}, {9, 19}}, 2.5, rgb(60, 110, 180, alpha));
}

// Initialising this bool calls addImages during static initialisation.
const bool registeredToolbar = addImages({
    {"toolbar_background.png", {20, 44}, toolbarBackground},
    {"toolbar_leftarrow.png", {24, 24}, [](cg::Context& c, const cg::Size&) { leftArrow(c, 1); }},
    {"toolbar_leftarrow_highlighted.png", {24, 24}, [](cg::Context& c, const cg::Size&) { leftArrow(c, 0.4); }},
    {"toolbar_rightarrow.png", {24, 24}, [](cg::Context& c, const cg::Size&) { rightArrow(c, 1); }},
    {"toolbar_rightarrow_highlighted.png", {24, 24}, [](cg::Context& c, const cg::Size&) { rightArrow(c, 0.4); }},
});

}  // namespace

}  // namespace imagegen
