// The courier's order screens: the company logo, the call and print signs, the time line's line
// and nodes, the direction signs of the rows, the print bar's button and the order list's two
// tab halves.

#include "tools/imagegen/Drawing.h"
#include "tools/imagegen/ImageCatalog.h"

namespace imagegen {

namespace {

constexpr cg::Color kWhite = rgb(255, 255, 255);
constexpr cg::Color kSlate = rgb(70, 80, 94);
constexpr cg::Color kGreen = rgb(44, 150, 102);
constexpr cg::Color kOrange = rgb(236, 120, 52);
constexpr cg::Color kLine = rgb(214, 218, 224);
constexpr cg::Color kTabFill = rgb(240, 244, 250);
constexpr cg::Color kTabSelectedFill = rgb(18, 60, 115);

void fill(cg::Context& context, const cg::Size& size, const cg::Color& color) {
    context.setFillColor(color);
    context.fillRect({{0, 0}, size});
}

// A parcel on a dark disc: the company the orders travel with.
void companyLogo(cg::Context& context, const cg::Size& size) {
    const double middle = size.width / 2;
    fillCircle(context, {middle, middle}, middle, rgb(46, 54, 66));
    fillRoundedRect(context, {{middle - 14, middle - 11}, {28, 24}}, 2, rgb(214, 170, 110));
    context.setFillColor(rgb(150, 108, 60));
    context.fillRect({{middle - 14, middle - 11}, {28, 5}});
    context.setFillColor(rgb(250, 240, 220));
    context.fillRect({{middle - 2.5, middle - 11}, {5, 24}});
}

// A handset on a green disc.
void callPhone(cg::Context& context, const cg::Size& size) {
    const double middle = size.width / 2;
    fillCircle(context, {middle, middle}, middle, kGreen);
    strokePolyline(
        context,
        {{9, 10}, {11, 8}, {13, 12}, {12, 14}, {16, 18}, {18, 17}, {22, 19}, {20, 21}, {16, 21}, {9, 14}, {9, 10}}, 2,
        kWhite);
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
    fillCircle(context, {middle, middle}, middle, sent ? kOrange : kGreen);
    if (sent) {
        strokePolyline(context, {{5, 11}, {11, 5}}, 1.6, kWhite);
        strokePolyline(context, {{6.5, 5}, {11, 5}, {11, 9.5}}, 1.6, kWhite);
    } else {
        strokePolyline(context, {{11, 5}, {5, 11}}, 1.6, kWhite);
        strokePolyline(context, {{5, 6.5}, {5, 11}, {9.5, 11}}, 1.6, kWhite);
    }
}

// One half of the order list's two tabs: rounded on its outer side, square where the halves meet.
void tabHalf(cg::Context& context, const cg::Size& size, bool left, bool selected) {
    const cg::Color color = selected ? kTabSelectedFill : kTabFill;
    fillRoundedRect(context, {{0, 0}, size}, 5, color);
    context.setFillColor(color);
    context.fillRect({{left ? size.width / 2 : 0, 0}, {size.width / 2, size.height}});
}

const bool registered = addImages({
    {"sf_logo.png", {55, 55}, companyLogo},
    {"call_phone.png", {30, 30}, callPhone},
    {"print_icon.png", {18, 18}, printIcon},
    {"common_vertical_line.png",
     {2, 3},
     [](cg::Context& context, const cg::Size& size) { fill(context, size, kLine); }},
    {"current_send_node.png",
     {18, 18},
     [](cg::Context& context, const cg::Size& size) { currentNode(context, size, kSlate); }},
    {"current_receive_node.png",
     {18, 18},
     [](cg::Context& context, const cg::Size& size) { currentNode(context, size, kGreen); }},
    {"normal_node.png", {10, 10}, normalNode},
    {"send_icon.png", {16, 16}, [](cg::Context& context, const cg::Size& size) { directionIcon(context, size, true); }},
    {"receive_icon.png",
     {16, 16},
     [](cg::Context& context, const cg::Size& size) { directionIcon(context, size, false); }},
    {"common_bottom_button_background.png",
     {11, 11},
     [](cg::Context& context, const cg::Size& size) {
         fillRoundedRect(context, {{0, 0}, size}, 5, kOrange);
     }},
    {"navigationbar_left_button_normal.png",
     {12, 30},
     [](cg::Context& context, const cg::Size& size) { tabHalf(context, size, true, false); }},
    {"navigationbar_left_button_selected.png",
     {12, 30},
     [](cg::Context& context, const cg::Size& size) { tabHalf(context, size, true, true); }},
    {"navigationbar_right_button_normal.png",
     {12, 30},
     [](cg::Context& context, const cg::Size& size) { tabHalf(context, size, false, false); }},
    {"navigationbar_right_button_selected.png",
     {12, 30},
     [](cg::Context& context, const cg::Size& size) { tabHalf(context, size, false, true); }},
});

}  // namespace

}  // namespace imagegen
