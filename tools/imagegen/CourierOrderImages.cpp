// The courier send form, address lists and order panel: the sender and receiver marks, the
// address pin, the airmail rule, the list's add button, the address book's two tabs, the panel's
// buttons, the courier's picture and the company logo.

#include "tools/imagegen/Drawing.h"
#include "tools/imagegen/ImageCatalog.h"

namespace imagegen {

namespace {

constexpr cg::Color kCourierOrderGreen = rgb(62, 168, 92);

// A small tray with an arrow leaving it (sending) or entering it (receiving).
void sideMark(cg::Context& context, const cg::Size& size, const cg::Color& color, bool outgoing) {
    fillRoundedRect(context, {{0, 0}, size}, 3, color);
    const double middle = size.width / 2;
    strokePolyline(context, {{3.5, 9}, {3.5, 12.5}, {size.width - 3.5, 12.5}, {size.width - 3.5, 9}}, 1.4, kWhite);
    strokePolyline(context, {{middle, 2.5}, {middle, 9.5}}, 1.4, kWhite);
    if (outgoing) {
        strokePolyline(context, {{middle - 3, 5.5}, {middle, 2.5}, {middle + 3, 5.5}}, 1.4, kWhite);
    } else {
        strokePolyline(context, {{middle - 3, 6.5}, {middle, 9.5}, {middle + 3, 6.5}}, 1.4, kWhite);
    }
}

// A map pin.
void addressPin(cg::Context& context, const cg::Size& size) {
    const double middle = size.width / 2;
    context.beginPath();
    context.moveTo({middle, size.height - 1});
    context.lineTo({1.5, 8.5});
    context.lineTo({size.width - 1.5, 8.5});
    context.closePath();
    context.setFillColor(kOrange);
    context.fillPath();
    fillCircle(context, {middle, 7.5}, middle - 0.5, kOrange);
    fillCircle(context, {middle, 7.5}, 2.8, kWhite);
}

// Airmail stripes, red and blue parallelograms on white, as on the edge of an envelope.
void airmailRule(cg::Context& context, const cg::Size& size) {
    context.setFillColor(kWhite);
    context.fillRect({{0, 0}, size});
    constexpr double kStripe = 12;
    int index = 0;
    for (double x = -kStripe; x < size.width + kStripe; x += kStripe, ++index) {
        if (index % 3 == 2) continue;
        context.beginPath();
        context.moveTo({x, size.height});
        context.lineTo({x + size.height, 0});
        context.lineTo({x + size.height + kStripe * 0.6, 0});
        context.lineTo({x + kStripe * 0.6, size.height});
        context.closePath();
        context.setFillColor(index % 3 == 0 ? rgb(214, 64, 52) : kBlue);
        context.fillPath();
    }
}

void filledButton(cg::Context& context, const cg::Size& size) {
    fillRoundedRect(context, {{0, 0}, size}, 4, kOrange);
}

void outlinedButton(cg::Context& context, const cg::Size& size) {
    fillRoundedRect(context, {{0, 0}, size}, 4, kWhite);
    strokeRoundedRect(context, {{0, 0}, size}, 4, 1, kRule);
}

// One half of a two-part switch on the bar: rounded on its outer side only. Selected it is
// filled white-on-blue for a white title; otherwise white for a dark one.
void barTab(cg::Context& context, const cg::Size& size, bool left, bool selected) {
    constexpr double kRadius = 5;
    const cg::Rect shape = left ? cg::Rect{{0, 0}, {size.width + 2 * kRadius, size.height}}
                                : cg::Rect{{-2 * kRadius, 0}, {size.width + 2 * kRadius, size.height}};
    fillRoundedRect(context, shape, kRadius, selected ? rgb(18, 44, 82) : kWhite);
    strokeRoundedRect(context, shape, kRadius, 1, kWhite);
}

// Head and shoulders in a round frame, under a peaked cap: the courier.
void postman(cg::Context& context, const cg::Size& size) {
    const double middle = size.width / 2;
    fillCircle(context, {middle, middle}, middle, rgb(226, 232, 240));
    context.beginPath();
    context.moveTo({middle - 17, size.height - 5});
    context.lineTo({middle - 12, middle + 10});
    context.lineTo({middle + 12, middle + 10});
    context.lineTo({middle + 17, size.height - 5});
    context.closePath();
    context.setFillColor(kBlue);
    context.fillPath();
    fillCircle(context, {middle, middle - 1}, 9, rgb(246, 214, 186));
    fillRoundedRect(context, {{middle - 10, middle - 14}, {20, 9}}, 4, kBlue);
    strokePolyline(context, {{middle - 4, middle - 6}, {middle + 13, middle - 6}}, 2, rgb(18, 44, 82));
}

// A parcel on an orange disc: the courier company's mark where the courier is not known.
void companyLogo(cg::Context& context, const cg::Size& size) {
    const double middle = size.width / 2;
    fillCircle(context, {middle, middle}, middle, kOrange);
    fillRoundedRect(context, {{middle - 14, middle - 11}, {28, 22}}, 2, kWhite);
    strokePolyline(context, {{middle - 14, middle - 3}, {middle + 14, middle - 3}}, 1.5, kOrange);
    strokePolyline(context, {{middle, middle - 11}, {middle, middle - 3}}, 3, kOrange);
}

// A handset on a green disc.
void callPhone(cg::Context& context, const cg::Size& size) {
    const double middle = size.width / 2;
    fillCircle(context, {middle, middle}, middle, kCourierOrderGreen);
    strokePolyline(
        context,
        {{middle - 6, middle - 7}, {middle - 7, middle - 2}, {middle - 2, middle + 5}, {middle + 6, middle + 7}}, 3.2,
        kWhite);
}

const bool registeredCourierOrder = addImages({
    {"send_info.png", {16, 16}, [](cg::Context& c, const cg::Size& s) { sideMark(c, s, kOrange, true); }},
    {"receive_info.png", {16, 16}, [](cg::Context& c, const cg::Size& s) { sideMark(c, s, kBlue, false); }},
    {"address_icon.png", {14, 20}, addressPin},
    {"drawline.png", {375, 4}, airmailRule},
    {"common_bottom_button_background.png", {30, 30}, filledButton},
    {"common_button_bg_40.png", {30, 40}, filledButton},
    {"common_button_bg__white40.png", {30, 40}, outlinedButton},
    {"navigationbar_left_button_normal.png",
     {30, 30},
     [](cg::Context& c, const cg::Size& s) { barTab(c, s, true, false); }},
    {"navigationbar_left_button_selected.png",
     {30, 30},
     [](cg::Context& c, const cg::Size& s) { barTab(c, s, true, true); }},
    {"navigationbar_right_button_normal.png",
     {30, 30},
     [](cg::Context& c, const cg::Size& s) { barTab(c, s, false, false); }},
    {"navigationbar_right_button_selected.png",
     {30, 30},
     [](cg::Context& c, const cg::Size& s) { barTab(c, s, false, true); }},
    {"postman_avatar.png", {55, 55}, postman},
    {"sf_logo.png", {55, 55}, companyLogo},
    {"call_phone.png", {30, 30}, callPhone},
});

}  // namespace

}  // namespace imagegen
