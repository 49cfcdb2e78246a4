// The account forms (login, registration, password recovery) and the launch splash.

#include <string>

#include "tools/imagegen/Drawing.h"
#include "tools/imagegen/ImageCatalog.h"

namespace imagegen {

namespace {

// Stretched across its middle, so only the corners matter.
void mainButton(cg::Context& context, const cg::Size& size) {
    fillRoundedRect(context, {{0, 0}, size}, 5, kOrange);
}

// Disabled: the same shape, faded into the blue behind the form.
void mainButtonDisabled(cg::Context& context, const cg::Size& size) {
    fillRoundedRect(context, {{0, 0}, size}, 5, rgb(255, 255, 255, 0.22));
}

void rule(cg::Context& context, const cg::Size& size) {
    context.setFillColor(kRule);
    context.fillRect({{0, 0}, size});
}

// A round badge with two speech bubbles, the messaging app's sign, and its words under it.
void messagingSignIn(cg::Context& context, const cg::Size& size) {
    const double centreX = size.width / 2;
    fillCircle(context, {centreX, 24}, 24, kMessagingGreen);
    fillCircle(context, {centreX - 5, 21}, 10, rgb(255, 255, 255));
    fillCircle(context, {centreX + 7, 28}, 8, rgb(255, 255, 255));
    fillCircle(context, {centreX - 5, 21}, 8.5, kMessagingGreen);
    fillCircle(context, {centreX + 7, 28}, 6.5, kMessagingGreen);
    centredText(context, "微信登录", {{0, 52}, {size.width, 20}}, 13, rgb(255, 255, 255), false);
}

// The launch splash: the application's blue with its name and the three exams.
void splash(cg::Context& context, const cg::Size& size) {
    fillVerticalGradient(context, {{0, 0}, size}, rgb(28, 84, 150), rgb(18, 44, 82));
    const double middle = size.height * 0.4;
    fillCircle(context, {size.width / 2, middle - 60}, 36, rgb(255, 255, 255, 0.14));
    centredText(context, "Fr", {{0, middle - 80}, {size.width, 40}}, 32, rgb(255, 255, 255), true);
    centredText(context, "法语考试练习", {{0, middle}, {size.width, 34}}, 26, rgb(255, 255, 255), true);
    centredText(context, "TCF · TEF · 专四", {{0, middle + 42}, {size.width, 24}}, 16, rgb(255, 255, 255, 0.7), false);
}

const bool registeredAccount = addImages({
    {"btn_login_normal.png", {11, 11}, mainButton},
    {"btn_login_active.png", {11, 11}, mainButtonDisabled},
    {"common_line_horizontal.png", {3, 1}, rule},
    {"common_line_vertical.png", {1, 3}, rule},
    {"login_wechat.png", {80, 72}, messagingSignIn},
    {"Default.png", {320, 480}, splash},
    {"Default-568h.png", {320, 568}, splash},
    {"Default-667h.png", {375, 667}, splash},
    {"Default-736h.png", {414, 736}, splash},
});

}  // namespace

}  // namespace imagegen
