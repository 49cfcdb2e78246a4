// The legacy shop shell: the product page's toolbar and share sheet, the messaging app's link
// thumbnail, the picture placeholder, the photo rows' "更多" arrow and the banner pairs of the
// search rows.

#include <string>

#include "tools/imagegen/Drawing.h"
#include "tools/imagegen/ImageCatalog.h"

namespace imagegen {

namespace {

constexpr cg::Color kShopInk = rgb(236, 120, 52);

// Two speech bubbles on the messaging app's green: the chat item and the link thumbnail.
void messagingBubbles(cg::Context& context, const cg::Size& size, double alpha) {
    const double centre = size.width / 2;
    const double scale = size.width / 60;
    fillRoundedRect(context, {{0, 0}, size}, 12 * scale, rgb(62, 178, 74, alpha));
    fillCircle(context, {centre - 5 * scale, centre - 3 * scale}, 13 * scale, kWhite);
    fillCircle(context, {centre + 8 * scale, centre + 7 * scale}, 10 * scale, kWhite);
    fillCircle(context, {centre - 5 * scale, centre - 3 * scale}, 11 * scale, kMessagingGreen);
    fillCircle(context, {centre + 8 * scale, centre + 7 * scale}, 8 * scale, kMessagingGreen);
}

// The moments feed: a ring of six coloured petals.
void momentsRing(cg::Context& context, const cg::Size& size, double alpha) {
    const cg::Point centre{size.width / 2, size.height / 2};
    fillRoundedRect(context, {{0, 0}, size}, 12, rgb(255, 255, 255, alpha));
    strokeRoundedRect(context, {{0, 0}, size}, 12, 1, rgb(210, 210, 210, alpha));
    const cg::Color petals[] = {rgb(239, 83, 80, alpha),   rgb(255, 167, 38, alpha), rgb(255, 238, 88, alpha),
                                rgb(102, 187, 106, alpha), rgb(66, 165, 245, alpha), rgb(171, 71, 188, alpha)};
    const cg::Point offsets[] = {{0, -11}, {9.5, -5.5}, {9.5, 5.5}, {0, 11}, {-9.5, 5.5}, {-9.5, -5.5}};
    for (int i = 0; i < 6; ++i) {
        fillCircle(context, {centre.x + offsets[i].x, centre.y + offsets[i].y}, 7, petals[i]);
    }
    fillCircle(context, centre, 6, kWhite);
}

// The microblog app: an eye-like mark on red.
void microblogMark(cg::Context& context, const cg::Size& size, double alpha) {
    const cg::Point centre{size.width / 2, size.height / 2};
    fillRoundedRect(context, {{0, 0}, size}, 12, rgb(230, 22, 45, alpha));
    fillCircle(context, {centre.x - 2, centre.y + 3}, 15, kWhite);
    fillCircle(context, {centre.x - 2, centre.y + 3}, 7, rgb(30, 30, 30));
    strokePolyline(context, {{centre.x + 10, centre.y - 16}, {centre.x + 17, centre.y - 9}}, 2.5, kShopInk);
}

// The buy item: a shopping bag.
void bag(cg::Context& context, const cg::Size&) {
    fillRoundedRect(context, {{6, 11}, {18, 16}}, 2, kShopInk);
    strokePolyline(context, {{11, 13}, {11, 8}, {13, 5}, {17, 5}, {19, 8}, {19, 13}}, 2, kShopInk);
}

// The share item: three linked dots.
void share(cg::Context& context, const cg::Size&) {
    strokePolyline(context, {{22, 7}, {9, 15}, {22, 23}}, 2, kShopInk);
    for (cg::Point dot : {cg::Point{22, 7}, cg::Point{9, 15}, cg::Point{22, 23}}) fillCircle(context, dot, 4, kShopInk);
}

// A grey tile in a light frame: a picture on its way. Stretched around its centre, so the middle
// stays plain.
void loadingPicture(cg::Context& context, const cg::Size& size) {
    context.setFillColor(rgb(214, 214, 214));
    context.fillRect({{0, 0}, size});
    context.setFillColor(rgb(238, 238, 238));
    context.fillRect({{1, 1}, {size.width - 2, size.height - 2}});
}

void moreArrow(cg::Context& context, const cg::Size&) {
    strokePolyline(context, {{4, 3}, {9, 8}, {4, 13}}, 2, rgb(150, 150, 150));
}

// One half of a search row's banner pair, in the pair's colour.
void banner(cg::Context& context, const cg::Size& size, const cg::Color& color, const std::string& text) {
    fillRoundedRect(context, {{4, 4}, {size.width - 8, size.height - 8}}, 6, color);
    centredText(context, text, {{4, size.height / 2 - 14}, {size.width - 8, 28}}, 20, kWhite);
}

CatalogImage bannerImage(const std::string& name, const cg::Color& color, const std::string& text) {
    return {name, {160, 90}, [color, text](cg::Context& c, const cg::Size& s) { banner(c, s, color, text); }};
}

const bool registeredShop = addImages({
    {"more_weixin.png", {60, 60}, [](cg::Context& c, const cg::Size& s) { messagingBubbles(c, s, 1); }},
    {"more_weixin_highlighted.png", {60, 60}, [](cg::Context& c, const cg::Size& s) { messagingBubbles(c, s, 0.6); }},
    {"wechat_icon.png", {120, 120}, [](cg::Context& c, const cg::Size& s) { messagingBubbles(c, s, 1); }},
    {"more_circlefriends.png", {60, 60}, [](cg::Context& c, const cg::Size& s) { momentsRing(c, s, 1); }},
    {"more_circlefriends_highlighted.png", {60, 60}, [](cg::Context& c, const cg::Size& s) { momentsRing(c, s, 0.6); }},
    {"more_mivra.png", {60, 60}, [](cg::Context& c, const cg::Size& s) { microblogMark(c, s, 1); }},
    {"more_mivra_highlighted.png", {60, 60}, [](cg::Context& c, const cg::Size& s) { microblogMark(c, s, 0.6); }},
    {"tabbar_03.png", {30, 30}, bag},
    {"tabbar_05.png", {30, 30}, share},
    {"timeline_image_loading.png", {9, 9}, loadingPicture},
    {"more.png", {12, 16}, moreArrow},
    bannerImage("left_0.png", rgb(28, 84, 150), "TCF"),
    bannerImage("right_0.png", rgb(52, 120, 190), "真题"),
    bannerImage("left_1.png", rgb(196, 72, 60), "TEF"),
    bannerImage("right_1.png", rgb(220, 110, 80), "听力"),
    bannerImage("left_2.png", rgb(60, 140, 80), "专四"),
    bannerImage("right_2.png", rgb(90, 170, 100), "词汇"),
    bannerImage("left_3.png", rgb(120, 80, 160), "新书"),
    bannerImage("right_3.png", rgb(150, 110, 190), "优惠"),
});

}  // namespace

}  // namespace imagegen
