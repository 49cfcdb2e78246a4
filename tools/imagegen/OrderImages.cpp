// The courier's order screens: the print sign, the time line's line and nodes, and the direction
// signs of the rows. (The company logo, the call sign, the print bar's button and the tab halves
// are the send form's, in CourierOrderImages.cpp.)

#include "tools/imagegen/Drawing.h"
#include "tools/imagegen/ImageCatalog.h"

namespace imagegen {

namespace {

constexpr cg::Color kSlate = rgb(70, 80, 94);
constexpr cg::Color kOrderGreen = rgb(44, 150, 102);
constexpr cg::Color kLine = rgb(214, 218, 224);

void fill(cg::Context& context, const cg::Size& size, const cg::Color& color) {
    context.setFillColor(color);
    context.fillRect({{0, 0}, size});
}

// A printer with a sheet coming out, in white for the orange bar button.
void printIcon(cg::Context& context, const cg::Size&) {
    strokeRoundedRect(context, {{1, 6}, {16, 8}}, 2, 1.5, kWhite);
    context.setFillColor(kWhite);
    context.fillRect({{5, 1}, {8, 5}});
    context.fillRect({{5, 11}, {8, 6}});
}

// The current step: a ring around a dot in the direction's colour.
void currentNode(cg::Context& context, const cg::Size& size, const cg::Color& color) {
    const double middle = size.width / 2;
    fillCircle(context, {middle, middle}, middle, color.withAlpha(0.25));
    fillCircle(context, {middle, middle}, middle - 4, color);
}

void normalNode(cg::Context& context, const cg::Size& size) {
    const double middle = size.width / 2;
    fillCircle(context, {middle, middle}, middle, rgb(190, 196, 204));
}

// An arrow leaving (up and right) or arriving (down and left) on a disc.
void directionIcon(cg::Context& context, const cg::Size& size, bool sent) {
    const double middle = size.width / 2;
    fillCircle(context, {middle, middle}, middle, sent ? kOrange : kOrderGreen);
    if (sent) {
        strokePolyline(context, {{5, 11}, {11, 5}}, 1.6, kWhite);
        strokePolyline(context, {{6.5, 5}, {11, 5}, {11, 9.5}}, 1.6, kWhite);
    } else {
        strokePolyline(context, {{11, 5}, {5, 11}}, 1.6, kWhite);
        strokePolyline(context, {{5, 6.5}, {5, 11}, {9.5, 11}}, 1.6, kWhite);
    }
}

const bool registeredOrder = addImages({
    {"print_icon.png", {18, 18}, printIcon},
    {"common_vertical_line.png",
     {2, 3},
     [](cg::Context& context, const cg::Size& size) { fill(context, size, kLine); }},
    {"current_send_node.png",
     {18, 18},
     [](cg::Context& context, const cg::Size& size) { currentNode(context, size, kSlate); }},
    {"current_receive_node.png",
     {18, 18},
     [](cg::Context& context, const cg::Size& size) { currentNode(context, size, kOrderGreen); }},
    {"normal_node.png", {10, 10}, normalNode},
    {"send_icon.png", {16, 16}, [](cg::Context& context, const cg::Size& size) { directionIcon(context, size, true); }},
    {"receive_icon.png",
     {16, 16},
     [](cg::Context& context, const cg::Size& size) { directionIcon(context, size, false); }},
});

}  // namespace

}  // namespace imagegen
