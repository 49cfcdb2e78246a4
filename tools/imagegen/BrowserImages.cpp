// The in-app browser's toolbar buttons and its load-failed prompt.

#include <cmath>
#include <numbers>

#include "tools/imagegen/Drawing.h"
#include "tools/imagegen/ImageCatalog.h"

namespace imagegen {

namespace {

// One blue shared by every toolbar glyph; the normal images use alpha 1 and the highlighted ones
// 0.4.
constexpr cg::Color toolbarInk(double alpha) {
    return rgb(60, 110, 180, alpha);
}

// A circular arrow turning clockwise, open at the top right where its head points.
void refresh(cg::Context& context, double alpha) {
    const cg::Point center{12, 12.5};
    const double radius = 7;
    std::vector<cg::Point> arc;
    // Twenty-five points at steps of 12.5°, from -60° to 240°, leave a 60° gap in the circle. With
    // centre (12, 12.5) and radius 7, the last point is about (8.5, 6.44).
    for (int step = 0; step <= 24; ++step) {
        const double angle = (-60 + 300.0 * step / 24) * std::numbers::pi / 180;
        arc.push_back({center.x + radius * std::cos(angle), center.y + radius * std::sin(angle)});
    }
    strokePolyline(context, arc, 2.2, toolbarInk(alpha));
    const cg::Point end = arc.back();
    // The arrowhead's two strokes meet at the arc's last point, for example (4, 5.44) to (8.5,
    // 6.44) to (9, 10.94).
    strokePolyline(context, {{end.x - 4.5, end.y - 1}, end, {end.x + 0.5, end.y + 4.5}}, 2.2, toolbarInk(alpha));
}

void stop(cg::Context& context, double alpha) {
    // Two diagonals crossing at (12, 12), each 11 px across.
    strokePolyline(context, {{6.5, 6.5}, {17.5, 17.5}}, 2.5, toolbarInk(alpha));
    strokePolyline(context, {{17.5, 6.5}, {6.5, 17.5}}, 2.5, toolbarInk(alpha));
}

void more(cg::Context& context, double alpha) {
    // Three dots 7 px apart, centred on 12, the middle of the 24 px image.
    for (double x : {5.0, 12.0, 19.0}) fillCircle(context, {x, 12}, 2.2, toolbarInk(alpha));
}

// A page with a folded corner and a warning mark: the page could not be reached.
void loadFailed(cg::Context& context, const cg::Size& size) {
    const cg::Color ink = rgb(189, 189, 189);
    // The outline's centre line, so that the 3-pixel line stays inside 14 ... width - 14, 4 ... height - 4.
    const double left = 15.5, top = 5.5, right = size.width - 15.5, bottom = size.height - 5.5, fold = 16;
    // The page outline cuts the top-right corner 16 px in. At width 80 the cut runs from (48.5,
    // 5.5) to (64.5, 21.5).
    strokePolyline(
        context, {{left, top}, {right - fold, top}, {right, top + fold}, {right, bottom}, {left, bottom}, {left, top}},
        3, ink);
    // The fold's crease, drawn as the two inner sides of the cut-off corner.
    strokePolyline(context, {{right - fold, top}, {right - fold, top + fold}, {right, top + fold}}, 3, ink);
    // The warning mark is a bar from y 22 to 44 and a dot at y 56, both on the image's vertical
    // centre line.
    strokePolyline(context, {{size.width / 2, 22}, {size.width / 2, 44}}, 5, ink);
    fillCircle(context, {size.width / 2, 56}, 3.5, ink);
}

// Stretched around its centre to any button size.
void whiteButton(const cg::Color& top, const cg::Color& bottom, cg::Context& context, const cg::Size& size) {
    fillRoundedRect(context, {{0, 0}, size}, 5, rgb(200, 200, 200));
    // The gradient is inset 1 px inside the grey base, so the base shows as a border.
    fillVerticalGradient(context, {{1, 1}, {size.width - 2, size.height - 2}}, top, bottom);
    // The outline goes last so that it covers the gradient's square corners where they poke past
    // the rounded edge.
    strokeRoundedRect(context, {{0, 0}, size}, 5, 1, rgb(190, 190, 190));
}

// The toolbar glyphs use fixed coordinates for 24×24, so each lambda ignores the size and only
// picks the alpha.
const bool registeredBrowser = addImages({
    {"toolbar_refresh.png", {24, 24}, [](cg::Context& c, const cg::Size&) { refresh(c, 1); }},
    {"toolbar_refresh_highlighted.png", {24, 24}, [](cg::Context& c, const cg::Size&) { refresh(c, 0.4); }},
    {"toolbar_stop.png", {24, 24}, [](cg::Context& c, const cg::Size&) { stop(c, 1); }},
    {"toolbar_stop_highlighted.png", {24, 24}, [](cg::Context& c, const cg::Size&) { stop(c, 0.4); }},
    {"toolbar_more.png", {24, 24}, [](cg::Context& c, const cg::Size&) { more(c, 1); }},
    {"toolbar_more_highlighted.png", {24, 24}, [](cg::Context& c, const cg::Size&) { more(c, 0.4); }},
    {"settings_push_error.png", {80, 70}, loadFailed},
    {"common_button_white.png",
     {21, 41},
     [](cg::Context& c, const cg::Size& s) { whiteButton(rgb(255, 255, 255), rgb(244, 244, 244), c, s); }},
    {"common_button_white_highlighted.png",
     {21, 41},
     [](cg::Context& c, const cg::Size& s) { whiteButton(rgb(226, 226, 226), rgb(236, 236, 236), c, s); }},
});

}  // namespace

}  // namespace imagegen
