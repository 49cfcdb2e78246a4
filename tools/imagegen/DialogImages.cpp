// The dialogs' artwork: the error HUD's icon, the classic modal view's box, buttons and message
// shade, and the action sheet's lines.

#include "tools/imagegen/Drawing.h"
#include "tools/imagegen/ImageCatalog.h"

namespace imagegen {

namespace {

void errorIcon(cg::Context& context, const cg::Size& size) {
    strokeCircle(context, {size.width / 2, size.height / 2}, size.width / 2 - 2, 2.5, rgb(255, 255, 255));
    strokePolyline(context, {{20, 10.5}, {20, 23}}, 3.5, rgb(255, 255, 255));
    fillCircle(context, {20, 29.5}, 2.2, rgb(255, 255, 255));
}

// The classic look's dark blue box: stretched with caps of 15 and 30, so the corners and the
// lighter top band keep their size.
void alertBackground(cg::Context& context, const cg::Size& size) {
    fillRoundedRect(context, {{0, 0}, size}, 10, rgb(16, 34, 74, 0.92));
    fillVerticalGradient(context, {{3, 3}, {size.width - 6, 26}}, rgb(255, 255, 255, 0.28), rgb(255, 255, 255, 0.04));
    strokeRoundedRect(context, {{0, 0}, size}, 10, 2, rgb(235, 240, 250, 0.9));
}

void buttonBackground(const cg::Color& top, const cg::Color& bottom, cg::Context& context, const cg::Size& size) {
    fillRoundedRect(context, {{0, 0}, size}, 6, rgb(10, 20, 40, 0.6));
    fillVerticalGradient(context, {{1, 1}, {size.width - 2, size.height - 2}}, top, bottom);
    strokeRoundedRect(context, {{0, 0}, size}, 6, 1, rgb(255, 255, 255, 0.35));
}

// A shade inside the edges of the message's text view when it scrolls.
void messageShadow(cg::Context& context, const cg::Size& size) {
    strokeRoundedRect(context, {{0, 0}, size}, 6, 3, rgb(0, 0, 0, 0.35));
}

void horizontalLine(const cg::Color& color, cg::Context& context, const cg::Size& size) {
    context.setFillColor(color);
    context.fillRect({{0, 0}, size});
}

const bool registeredDialog = addImages({
    {"alert_error_icon.png", {40, 40}, errorIcon},
    {"alertview_background.png", {40, 70}, alertBackground},
    {"alertview_button_background.png",
     {20, 43},
     [](cg::Context& c, const cg::Size& s) { buttonBackground(rgb(120, 134, 160), rgb(70, 84, 112), c, s); }},
    {"alertview_button_background_Highlighted.png",
     {20, 43},
     [](cg::Context& c, const cg::Size& s) { buttonBackground(rgb(70, 84, 112), rgb(40, 52, 76), c, s); }},
    {"alertview_button_cancel_background.png",
     {20, 43},
     [](cg::Context& c, const cg::Size& s) { buttonBackground(rgb(96, 104, 120), rgb(52, 58, 72), c, s); }},
    {"alertview_shadow.png", {14, 16}, messageShadow},
    {"list_line.png",
     {4, 6},
     [](cg::Context& c, const cg::Size& s) {
         horizontalLine(rgb(210, 214, 220), c, {s.width, 1});
     }},
    {"common_horizontal_separator.png",
     {4, 2},
     [](cg::Context& c, const cg::Size& s) { horizontalLine(rgb(220, 223, 228), c, s); }},
    {"more_greyline.png", {4, 5}, [](cg::Context& c, const cg::Size& s) { horizontalLine(rgb(232, 234, 238), c, s); }},
    {"common_vertical_separator.png",
     {2, 4},
     [](cg::Context& c, const cg::Size& s) { horizontalLine(rgb(220, 223, 228), c, s); }},
});

}  // namespace

}  // namespace imagegen
