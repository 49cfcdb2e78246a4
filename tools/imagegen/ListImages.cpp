// The lists' artwork: pull arrows, the loading wheel, the empty and failed pictures, the
// checkmark, the comment separator and the grouped cards.

#include <cmath>
#include <numbers>

#include "tools/imagegen/Drawing.h"
#include "tools/imagegen/ImageCatalog.h"

namespace imagegen {

namespace {

// A downward arrow: pulling shows it pointing down; the header turns it over at the threshold.
void arrow(cg::Context& context, const cg::Size& size, const cg::Color& color) {
    const double middle = size.width / 2;
    strokePolyline(context, {{middle, 4}, {middle, size.height - 6}}, 3, color);
    strokePolyline(context, {{middle - 8, size.height - 14}, {middle, size.height - 5}, {middle + 8, size.height - 14}},
                   3, color);
}

void plainArrow(cg::Context& context, const cg::Size& size) {
    arrow(context, size, rgb(87, 108, 137));
}

void skinArrow(cg::Context& context, const cg::Size& size) {
    arrow(context, size, rgb(140, 146, 156));
}

void pageArrow(cg::Context& context, const cg::Size& size) {
    arrow(context, size, rgb(255, 255, 255, 0.85));
}

// Twelve spokes fading round the circle, so that stepping by 30 degrees reads as turning.
void loading(cg::Context& context, const cg::Size& size) {
    const cg::Point center{size.width / 2, size.height / 2};
    for (int i = 0; i < 12; ++i) {
        const double angle = i * std::numbers::pi / 6;
        const double c = std::cos(angle), s = std::sin(angle);
        const double inner = size.width * 0.2, outer = size.width * 0.44;
        strokePolyline(context,
                       {{center.x + c * inner, center.y + s * inner}, {center.x + c * outer, center.y + s * outer}}, 3,
                       rgb(120, 128, 140, 0.25 + 0.75 * i / 11.0));
    }
}

// A cloud with a cross: the list could not be loaded.
void emptyFailed(cg::Context& context, const cg::Size&) {
    const cg::Color grey = rgb(190, 196, 204);
    fillCircle(context, {38, 52}, 18, grey);
    fillCircle(context, {58, 44}, 22, grey);
    fillCircle(context, {72, 56}, 14, grey);
    fillRoundedRect(context, {{22, 52}, {62, 18}}, 9, grey);
    strokePolyline(context, {{44, 74}, {56, 86}}, 4, rgb(226, 58, 46));
    strokePolyline(context, {{56, 74}, {44, 86}}, 4, rgb(226, 58, 46));
}

void checkmark(cg::Context& context, const cg::Size&) {
    strokePolyline(context, {{3, 10.5}, {8, 15.5}, {17, 5}}, 2.5, rgb(25, 135, 240));
}

// A hairline at the bottom of a clear band; stretched with a left cap of 17 and a top cap of 1.
void commentSeparator(cg::Context& context, const cg::Size& size) {
    fillRoundedRect(context, {{0, size.height - 1}, {size.width, 1}}, 0, rgb(210, 214, 220));
}

// The cards of grouped lists: white with a hairline border, rounded where the card begins or
// ends; a middle card separates itself from the one above with its top line.
void card(cg::Context& context, const cg::Size& size, bool roundTop, bool roundBottom, bool highlighted) {
    const cg::Color fill = highlighted ? rgb(222, 228, 236) : rgb(255, 255, 255);
    const cg::Color line = rgb(208, 212, 218);
    const double radius = 6;
    const double top = roundTop ? 0 : -radius;
    const double bottom = roundBottom ? size.height : size.height + radius;
    context.saveGState();
    context.clipToRect({{0, 0}, size});
    fillRoundedRect(context, {{0, top}, {size.width, bottom - top}}, radius, line);
    fillRoundedRect(context, {{1, top + 1}, {size.width - 2, bottom - top - 2}}, radius - 1, fill);
    context.restoreGState();
}

const bool registeredList = addImages({
    {"prlm_pull_refresh_arrow.png", {30, 50}, plainArrow},
    {"tableview_pulltorefresh_arrow.png", {30, 50}, skinArrow},
    {"page_pulltorefresh_arrow.png", {30, 50}, pageArrow},
    {"common_loading.png", {35, 35}, loading},
    {"empty_failed.png", {100, 100}, emptyFailed},
    {"common_icon_checkmark.png", {20, 20}, checkmark},
    {"statusdetail_comment_background_bottom.png", {35, 3}, commentSeparator},
    {"common_card_background.png", {21, 21}, [](cg::Context& c, const cg::Size& s) { card(c, s, true, true, false); }},
    {"common_card_background_highlighted.png",
     {21, 21},
     [](cg::Context& c, const cg::Size& s) { card(c, s, true, true, true); }},
    {"common_card_top_background.png",
     {21, 21},
     [](cg::Context& c, const cg::Size& s) { card(c, s, true, false, false); }},
    {"common_card_top_background_highlighted.png",
     {21, 21},
     [](cg::Context& c, const cg::Size& s) { card(c, s, true, false, true); }},
    {"common_card_middle_background.png",
     {21, 21},
     [](cg::Context& c, const cg::Size& s) { card(c, s, false, false, false); }},
    {"common_card_middle_background_highlighted.png",
     {21, 21},
     [](cg::Context& c, const cg::Size& s) { card(c, s, false, false, true); }},
    {"common_card_bottom_background.png",
     {21, 21},
     [](cg::Context& c, const cg::Size& s) { card(c, s, false, true, false); }},
    {"common_card_bottom_background_highlighted.png",
     {21, 21},
     [](cg::Context& c, const cg::Size& s) { card(c, s, false, true, true); }},
});

}  // namespace

}  // namespace imagegen
