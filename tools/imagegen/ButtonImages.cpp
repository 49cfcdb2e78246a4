// Bar buttons, the back button and the tab badges.

#include "tools/imagegen/Drawing.h"
#include "tools/imagegen/ImageCatalog.h"

namespace imagegen {

namespace {

constexpr cg::Rect buttonRect(const cg::Size& size) {
    return {{0, 0}, size};
}

void barButton(cg::Context& context, const cg::Size& size) {
    fillRoundedRect(context, buttonRect(size), 5, rgb(255, 255, 255, 0.16));
    strokeRoundedRect(context, buttonRect(size), 5, 1, rgb(255, 255, 255, 0.5));
}

void barButtonPushed(cg::Context& context, const cg::Size& size) {
    fillRoundedRect(context, buttonRect(size), 5, rgb(0, 0, 0, 0.24));
    strokeRoundedRect(context, buttonRect(size), 5, 1, rgb(255, 255, 255, 0.32));
}

// A chevron pointing left, placed where a thumb expects the way back.
void backChevron(cg::Context& context, double alpha) {
    strokePolyline(context, {{22, 12}, {12, 22}, {22, 32}}, 3, rgb(255, 255, 255, alpha));
}

void back(cg::Context& context, const cg::Size&) {
    backChevron(context, 1);
}

void backHighlighted(cg::Context& context, const cg::Size&) {
    backChevron(context, 0.45);
}

// Round, so that stretched across its middle column it holds a number of any width.
void badge(cg::Context& context, const cg::Size& size) {
    const double radius = size.height / 2;
    fillCircle(context, {size.width / 2, radius}, radius, rgb(255, 255, 255));
    fillCircle(context, {size.width / 2, radius}, radius - 1.5, rgb(226, 58, 46));
}

void newDot(cg::Context& context, const cg::Size& size) {
    fillCircle(context, {size.width / 2, size.height / 2}, size.width / 2, rgb(226, 58, 46));
}

const bool registeredButton = addImages({
    {"navigationbar_button_background.png", {30, 30}, barButton},
    {"navigationbar_button_background_pushed.png", {30, 30}, barButtonPushed},
    {"navigationbar_back.png", {44, 44}, back},
    {"navigationbar_back_highlighted.png", {44, 44}, backHighlighted},
    {"main_badge.png", {19, 19}, badge},
    {"new_dot.png", {8, 8}, newDot},
});

}  // namespace

}  // namespace imagegen
