// The settings, about, feedback, guide and profile screens, and the side panel's buttons.

#include <string>

#include "tools/imagegen/Drawing.h"
#include "tools/imagegen/ImageCatalog.h"

namespace imagegen {

namespace {

// A chevron pointing right, at the end of a menu row.
void rowArrow(cg::Context& context, const cg::Size& size) {
    strokePolyline(context, {{1.5, 1.5}, {size.width - 2, size.height / 2}, {1.5, size.height - 1.5}}, 2,
                   rgb(178, 186, 196));
}

// A touched row: a soft grey, stretched across the row.
void rowHighlight(cg::Context& context, const cg::Size& size) {
    context.setFillColor(rgb(30, 36, 46, 0.08));
    context.fillRect({{0, 0}, size});
}

// The rule under a side panel's button: a faint white line.
void panelRule(cg::Context& context, const cg::Size& size) {
    context.setFillColor(rgb(255, 255, 255, 0.18));
    context.fillRect({{0, 0}, size});
}

// A grey disc with a white cross: empties a text.
void clearIcon(cg::Context& context, const cg::Size& size) {
    const double w = size.width, h = size.height;
    fillCircle(context, {w / 2, h / 2}, w / 2, rgb(190, 196, 204));
    strokePolyline(context, {{w * 0.33, h * 0.33}, {w * 0.67, h * 0.67}}, 1.6, rgb(255, 255, 255));
    strokePolyline(context, {{w * 0.67, h * 0.33}, {w * 0.33, h * 0.67}}, 1.6, rgb(255, 255, 255));
}

// The application's mark: a rounded square with "Fr" and an orange rule under it.
void logoMark(cg::Context& context, const cg::Rect& square, const cg::Color& ground, const cg::Color& letters) {
    const double side = square.size.width;
    fillRoundedRect(context, square, side * 0.22, ground);
    centredText(context, "Fr", {{square.origin.x, square.origin.y + side * 0.16}, {side, side * 0.5}}, side * 0.42,
                letters);
    context.setFillColor(kOrange);
    context.fillRect({{square.origin.x + side * 0.3, square.origin.y + side * 0.74}, {side * 0.4, side * 0.05}});
}

// The about screen's logo on the blue background.
void aboutLogo(cg::Context& context, const cg::Size& size) {
    logoMark(context, {{0, 0}, {size.width, size.width}}, rgb(255, 255, 255), kBlue);
}

// The guide screen's logo on the light background: the mark and the application's name.
void guideLogo(cg::Context& context, const cg::Size& size) {
    const double side = size.width * 0.6;
    logoMark(context, {{(size.width - side) / 2, 0}, {side, side}}, kBlue, rgb(255, 255, 255));
    centredText(context, "法语考试练习", {{0, side + 14}, {size.width, 26}}, 20, kBlue);
}

const bool registeredProfile = addImages({
    {"common_icon_arrow.png", {8, 13}, rowArrow},
    {"left_button_background_highlighted.png", {3, 3}, rowHighlight},
    {"left_button_line.png", {3, 1}, panelRule},
    {"clear_icon.png", {18, 18}, clearIcon},
    {"about_logo.png", {96, 96}, aboutLogo},
    {"login_logo.png", {150, 130}, guideLogo},
});

}  // namespace

}  // namespace imagegen
