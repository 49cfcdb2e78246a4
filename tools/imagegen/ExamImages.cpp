// The exam home: bar buttons, catalogue rows, the top panel, the drop-down menu and the drawer.
// The menu and drawer icons carry their words, as the buttons have no titles of their own.

#include <cmath>
#include <string>

#include "platform/ui/Font.h"
#include "platform/ui/Text.h"
#include "tools/imagegen/Drawing.h"
#include "tools/imagegen/ImageCatalog.h"

namespace imagegen {

namespace {

// kExamGrey fills the unselected catalogue star, and kRowGrey colours the row pencil and the
// expand chevron.
constexpr cg::Color kExamGrey = rgb(196, 202, 210);
constexpr cg::Color kRowGrey = rgb(120, 130, 144);

// Centred in the width, top at `top`.
void word(cg::Context& context, const std::string& text, double top, double width, double fontSize,
          const cg::Color& color) {
    const ns::Ref<ui::Font> font = ui::Font::boldSystemFontOfSize(fontSize);
    ui::TextStyle style;
    style.font = font.get();
    style.alignment = ui::TextAlignment::Center;
    // The text box is 6 points taller than the font size, so one line fits. For example, a
    // 12-point word at top 34 ends at 52, inside the 54-point menu icon.
    ui::drawText(text, {{0, top}, {width, fontSize + 6}}, style, color, &context);
}

void menuLines(cg::Context& context, double alpha) {
    // Three 20-point bars at y 15, 22 and 29 span x 12–32 in the 44-point square. Alpha 0.45 gives
    // the active image its dimmed look.
    for (double y : {15.0, 22.0, 29.0}) strokePolyline(context, {{12, y}, {32, y}}, 2.5, rgb(255, 255, 255, alpha));
}

// Two rows of three dots: the menu of more functions.
void popupDots(cg::Context& context, double alpha) {
    // The dots sit 9 apart at x 13, 22 and 31, centred on x 22 of the 44-point button.
    for (double y : {17.0, 27.0}) {
        for (double x : {13.0, 22.0, 31.0}) fillCircle(context, {x, y}, 2.6, rgb(255, 255, 255, alpha));
    }
}

void star(cg::Context& context, const cg::Size& size, const cg::Color& color) {
    // The centre sits half a point below the square's middle.
    const double cx = size.width / 2, cy = size.height / 2 + 0.5;
    const double outer = size.width / 2, inner = outer * 0.45;
    context.setFillColor(color);
    context.beginPath();
    // Ten vertices alternate between the outer and inner radius, 36 degrees (π/5) apart. Starting
    // at −π/2 puts the first point straight up, since y grows downward. For a 13-point icon, outer
    // is 6.5 and inner is 2.925.
    for (int i = 0; i < 10; ++i) {
        const double radius = i % 2 == 0 ? outer : inner;
        const double angle = -M_PI / 2 + i * M_PI / 5;
        const cg::Point p{cx + radius * std::cos(angle), cy + radius * std::sin(angle)};
        if (i == 0) {
            context.moveTo(p);
        } else {
            context.lineTo(p);
        }
    }
    // Closing joins the last inner vertex back to the top point before filling.
    context.closePath();
    context.fillPath();
}

void pencil(cg::Context& context, const cg::Size&) {
    // The outline is closed by repeating (5,17). The second stroke crosses the body parallel to
    // the end segment (15,4)–(18,7).
    strokePolyline(context, {{5, 17}, {6, 13}, {15, 4}, {18, 7}, {9, 16}, {5, 17}}, 1.6, kRowGrey);
    strokePolyline(context, {{13, 6}, {16, 9}}, 1.6, kRowGrey);
}

void detailButton(cg::Context& context, const cg::Size& size, double alpha) {
    // A radius of width/2 − 1.5 with a 1.5 line leaves the ring's outer edge 0.75 inside the
    // square. The polyline is a right-pointing chevron.
    strokeCircle(context, {size.width / 2, size.height / 2}, size.width / 2 - 1.5, 1.5, rgb(255, 255, 255, alpha));
    strokePolyline(context, {{11, 8}, {15, 12}, {11, 16}}, 2, rgb(255, 255, 255, alpha));
}

void testButton(cg::Context& context, const cg::Size& size, bool pressed) {
    // With a 36-point height the box is 34 high and the radius is 17, so both ends are full
    // semicircles.
    const cg::Rect box{{1, 1}, {size.width - 2, size.height - 2}};
    // Only the pressed state gets the translucent fill behind the outline.
    if (pressed) fillRoundedRect(context, box, size.height / 2 - 1, rgb(255, 255, 255, 0.25));
    strokeRoundedRect(context, box, size.height / 2 - 1, 1.5, kWhite);
    // A 15-point word at top 8 occupies y 8–29 of the 36-point button.
    word(context, "快速测试", 8, size.width, 15, kWhite);
}

// A pictogram over the word, both white.
void menuIcon(cg::Context& context, const cg::Size& size, const char* text,
              void (*pictogram)(cg::Context&, double cx)) {
    // Pictograms receive only the horizontal centre. Their vertical positions are fixed above the
    // word, which starts at y 34.
    pictogram(context, size.width / 2);
    word(context, text, 34, size.width, 12, kWhite);
}

void wrongPictogram(cg::Context& context, double cx) {
    // The 22×26 page spans y 4–30, the same outline paperPictogram uses.
    strokeRoundedRect(context, {{cx - 11, 4}, {22, 26}}, 3, 1.8, kWhite);
    strokePolyline(context, {{cx - 5, 11}, {cx + 5, 21}}, 2, kWhite);
    strokePolyline(context, {{cx + 5, 11}, {cx - 5, 21}}, 2, kWhite);
}

void paperPictogram(cg::Context& context, double cx) {
    strokeRoundedRect(context, {{cx - 11, 4}, {22, 26}}, 3, 1.8, kWhite);
    for (double y : {11.0, 16.0, 21.0}) strokePolyline(context, {{cx - 6, y}, {cx + 6, y}}, 1.6, kWhite);
}

void canonPictogram(cg::Context& context, double cx) {
    // The six-sided outline is closed by repeating its first point, and the centre line at cx is
    // stroked after it.
    strokePolyline(context,
                   {{cx - 13, 8}, {cx, 12}, {cx + 13, 8}, {cx + 13, 27}, {cx, 31}, {cx - 13, 27}, {cx - 13, 8}}, 1.8,
                   kWhite);
    strokePolyline(context, {{cx, 12}, {cx, 31}}, 1.6, kWhite);
}

void historyPictogram(cg::Context& context, double cx) {
    strokeCircle(context, {cx, 17}, 12, 1.8, kWhite);
    // The hands run from the centre up 7 points, then down and right to (cx+6, 20).
    strokePolyline(context, {{cx, 10}, {cx, 17}, {cx + 6, 20}}, 1.8, kWhite);
}

void collectionPictogram(cg::Context& context, double cx) {
    context.saveGState();
    // star draws from the origin, so translating by (cx − 13, 4) places its 26-point square at
    // cx−13..cx+13, y 4..30. Restoring the state undoes the translation.
    context.translateCTM(cx - 13, 4);
    star(context, {26, 26}, kWhite);
    context.restoreGState();
}

void levelPictogram(cg::Context& context, double cx) {
    for (int i = 0; i < 4; ++i) {
        // The four bars are 5 wide and step 7 apart, with heights 7, 13, 19 and 25, all ending at
        // y 30.
        const double h = 7 + 6 * i;
        context.setFillColor(kWhite);
        context.fillRect({{cx - 13 + 7 * i, 30 - h}, {5, h}});
    }
}

// An icon at the left of a drawer row with its word after it, narrow enough for the room the
// 240-point drawer leaves beside the button's inset.
void drawerIcon(cg::Context& context, const char* text, void (*pictogram)(cg::Context&)) {
    // The pictogram fills the left 24 or so points. The word's box starts at x 26 and is 54 wide,
    // ending at the 80-point image edge, and uses the style's default alignment rather than
    // centring.
    pictogram(context);
    const ns::Ref<ui::Font> font = ui::Font::boldSystemFontOfSize(13);
    ui::TextStyle style;
    style.font = font.get();
    ui::drawText(text, {{26, 6}, {54, 18}}, style, rgb(228, 236, 246), &context);
}

void guidePictogram(cg::Context& context) {
    // The circle's outer edge spans y 3.1–24.9 of the 28-point image.
    strokeCircle(context, {12, 14}, 10, 1.8, rgb(228, 236, 246));
    strokePolyline(context, {{8, 18}, {10, 10}, {16, 10}, {14, 18}, {8, 18}}, 1.6, rgb(228, 236, 246));
}

void personalPictogram(cg::Context& context) {
    // The head circle sits over shoulders drawn as an open polyline from (3,24) to (21,24).
    strokeCircle(context, {12, 9}, 5, 1.8, rgb(228, 236, 246));
    strokePolyline(context, {{3, 24}, {5, 18}, {12, 16}, {19, 18}, {21, 24}}, 1.8, rgb(228, 236, 246));
}

// This runs during static initialisation; the bool exists only so that addImages is called.
const bool registeredExam = addImages({
    {"btn_menu_nav_normal.png", {44, 44}, [](cg::Context& c, const cg::Size&) { menuLines(c, 1); }},
    {"btn_menu_nav_active.png", {44, 44}, [](cg::Context& c, const cg::Size&) { menuLines(c, 0.45); }},
    {"btn_popup_nav_normal.png", {44, 44}, [](cg::Context& c, const cg::Size&) { popupDots(c, 1); }},
    {"btn_popup_nav_active.png", {44, 44}, [](cg::Context& c, const cg::Size&) { popupDots(c, 0.45); }},
    {"btn_expand_list_normal.png",
     {24, 24},
     [](cg::Context& c, const cg::Size&) {
         // A downward chevron centred in the 24-point square.
         strokePolyline(c, {{7, 10}, {12, 15}, {17, 10}}, 2, kRowGrey);
     }},
    {"bg_progress_list.png",
     {9, 6},
     [](cg::Context& c, const cg::Size& s) {
         // A radius of 3 on a 6-high image makes fully round ends.
         fillRoundedRect(c, {{0, 0}, s}, 3, kOrange);
     }},
    {"ico_tebri_list_color.png", {13, 13}, [](cg::Context& c, const cg::Size& s) { star(c, s, kOrange); }},
    {"ico_tebri_list_gray.png", {13, 13}, [](cg::Context& c, const cg::Size& s) { star(c, s, kExamGrey); }},
    {"btn_write_list_normal.png", {22, 22}, pencil},
    {"btn_detail_home_normal.png", {24, 24}, [](cg::Context& c, const cg::Size& s) { detailButton(c, s, 0.9); }},
    {"btn_detail_home_active.png", {24, 24}, [](cg::Context& c, const cg::Size& s) { detailButton(c, s, 0.45); }},
    {"btn_test_home_normal.png", {140, 36}, [](cg::Context& c, const cg::Size& s) { testButton(c, s, false); }},
    {"btn_test_home_active.png", {140, 36}, [](cg::Context& c, const cg::Size& s) { testButton(c, s, true); }},
    {"pic_line_home.png",
     {1, 30},
     [](cg::Context& c, const cg::Size& s) {
         // The image is a 1-point-wide, 30-high translucent white line.
         c.setFillColor(rgb(255, 255, 255, 0.3));
         c.fillRect({{0, 0}, s});
     }},
    {"btn_drawer_normal.png", {9, 9}, [](cg::Context&, const cg::Size&) {}},
    {"btn_drawer_active.png",
     {9, 9},
     [](cg::Context& c, const cg::Size& s) {
         // The normal drawer image stays clear, while the active one is a faint white wash across
         // the whole 9×9.
         c.setFillColor(rgb(255, 255, 255, 0.14));
         c.fillRect({{0, 0}, s});
     }},
    {"ico_wrong_drawer.png",
     {80, 54},
     [](cg::Context& c, const cg::Size& s) { menuIcon(c, s, "错题本", wrongPictogram); }},
    {"ico_test_drawer.png",
     {80, 54},
     [](cg::Context& c, const cg::Size& s) { menuIcon(c, s, "真题模考", paperPictogram); }},
    {"icon_canon_drawer.png",
     {80, 54},
     [](cg::Context& c, const cg::Size& s) { menuIcon(c, s, "押题宝典", canonPictogram); }},
    {"icon_history_drawer.png",
     {80, 54},
     [](cg::Context& c, const cg::Size& s) { menuIcon(c, s, "练习历史", historyPictogram); }},
    {"icon_collection_drawer.png",
     {80, 54},
     [](cg::Context& c, const cg::Size& s) { menuIcon(c, s, "我的收藏", collectionPictogram); }},
    {"ico_leveltest_drawer.png",
     {80, 54},
     [](cg::Context& c, const cg::Size& s) { menuIcon(c, s, "水平测试", levelPictogram); }},
    {"ico_guide.png", {80, 28}, [](cg::Context& c, const cg::Size&) { drawerIcon(c, "考试指南", guidePictogram); }},
    {"ico_personal.png",
     {80, 28},
     [](cg::Context& c, const cg::Size&) { drawerIcon(c, "个人信息", personalPictogram); }},
});

}  // namespace

}  // namespace imagegen
