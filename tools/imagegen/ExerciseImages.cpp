// The exercise screens: bar buttons of the page screen, the option checks, the strip over the
// options, the answer-grid squares and the video button of the analysis.

#include "tools/imagegen/Drawing.h"
#include "tools/imagegen/ImageCatalog.h"

namespace imagegen {

namespace {

// kSheetBlue fills the selected check, the answered and empty grid squares, and the profile
// button.
constexpr cg::Color kSheetBlue = rgb(92, 164, 222);
constexpr cg::Color kWrongRed = rgb(226, 92, 60);
// kCheckGrey is the unselected check's ring and the grip on the strip over the options.
constexpr cg::Color kCheckGrey = rgb(168, 176, 188);

// A sheet of lines with a tick: the answer sheet.
void sheetIcon(cg::Context& context, double alpha) {
    const cg::Color white = rgb(255, 255, 255, alpha);
    // The 18×24 sheet at (13,10) is centred on x 22 of the 44-point button, with two lines at y 16
    // and 21 and a tick below them.
    strokeRoundedRect(context, {{13, 10}, {18, 24}}, 2.5, 1.8, white);
    for (double y : {16.0, 21.0}) strokePolyline(context, {{17, y}, {27, y}}, 1.6, white);
    strokePolyline(context, {{17, 27}, {19.5, 29.5}, {24, 25}}, 1.6, white);
}

// A star outline, filled when the question is a favourite.
void starIcon(cg::Context& context, double alpha, bool filled) {
    const cg::Color white = rgb(255, 255, 255, alpha);
    // Ten vertices alternate between outer and inner points, starting at the top (22,10), with the
    // star centred on x 22.
    const std::vector<cg::Point> points = {{22, 10},   {25.2, 18.2}, {33, 18.6},   {26.8, 23.8}, {29, 32},
                                           {22, 27.4}, {15, 32},     {17.2, 23.8}, {11, 18.6},   {18.8, 18.2}};
    // The fill uses the points as a closed path, and the outline is stroked over it in both
    // states.
    if (filled) {
        context.setFillColor(white);
        context.beginPath();
        context.moveTo(points[0]);
        for (std::size_t i = 1; i < points.size(); ++i) context.lineTo(points[i]);
        context.closePath();
        context.fillPath();
    }
    std::vector<cg::Point> closed = points;
    // strokePolyline never closes a path, so the first point is repeated to finish the outline.
    closed.push_back(points[0]);
    strokePolyline(context, closed, 1.6, white);
}

void check(cg::Context& context, const cg::Size& size, bool selected) {
    const cg::Point centre{size.width / 2, size.height / 2};
    // A selected check is a solid disc of radius width/2 − 1 (10 for 22 points) with a white tick.
    // Returning early keeps the grey ring off it.
    if (selected) {
        fillCircle(context, centre, size.width / 2 - 1, kSheetBlue);
        strokePolyline(context, {{6, 11}, {9.5, 14.5}, {16, 8}}, 2, rgb(255, 255, 255));
        return;
    }
    // With a 9.5 radius and a 1.5 width, the ring's outer edge lies at 10.25, inside the 22-point
    // square.
    strokeCircle(context, centre, size.width / 2 - 1.5, 1.5, kCheckGrey);
}

void square(cg::Context& context, const cg::Size& size, const cg::Color& fill) {
    fillRoundedRect(context, {{0, 0}, size}, 4, fill);
}

}  // namespace

// This registration sits outside the anonymous namespace, so registeredExercise has external
// linkage in imagegen.
const bool registeredExercise = addImages({
    {"btn_sheet_nav_normal.png", {44, 44}, [](cg::Context& c, const cg::Size&) { sheetIcon(c, 1); }},
    {"btn_sheet_nav_active.png", {44, 44}, [](cg::Context& c, const cg::Size&) { sheetIcon(c, 0.45); }},
    {"btn_collect_nav_normal.png", {44, 44}, [](cg::Context& c, const cg::Size&) { starIcon(c, 1, false); }},
    {"btn_collect_nav_active.png", {44, 44}, [](cg::Context& c, const cg::Size&) { starIcon(c, 0.45, true); }},
    {"btn_collect_nav_pressed.png", {44, 44}, [](cg::Context& c, const cg::Size&) { starIcon(c, 1, true); }},
    {"ico_check_listening_select.png", {22, 22}, [](cg::Context& c, const cg::Size& s) { check(c, s, true); }},
    {"ico_check_listening_unselect.png", {22, 22}, [](cg::Context& c, const cg::Size& s) { check(c, s, false); }},
    {"btn_handle_exam_normal.png",
     {320, 20},
     [](cg::Context& c, const cg::Size& s) {
         // The strip shades from light grey at the top to white, and then a 36×4 grip is centred
         // horizontally at y 8.
         fillVerticalGradient(c, {{0, 0}, s}, rgb(236, 239, 243), rgb(255, 255, 255));
         fillRoundedRect(c, {{s.width / 2 - 18, 8}, {36, 4}}, 2, kCheckGrey);
     }},
    {"ico_sheet_fill.png", {40, 40}, [](cg::Context& c, const cg::Size& s) { square(c, s, kSheetBlue); }},
    {"ico_wrong_sheet.png", {40, 40}, [](cg::Context& c, const cg::Size& s) { square(c, s, kWrongRed); }},
    {"ico_sheet_empty.png",
     {40, 40},
     [](cg::Context& c, const cg::Size& s) {
         // The box is inset by 1, and strokeRoundedRect insets it by another 0.75, so the blue
         // outline stays inside the 40-point square.
         strokeRoundedRect(c, {{1, 1}, {s.width - 2, s.height - 2}}, 4, 1.5, kSheetBlue);
     }},
    {"btn_list_profile_normal.png",
     {24, 24},
     [](cg::Context& c, const cg::Size& s) {
         fillRoundedRect(c, {{0, 0}, s}, 5, kSheetBlue);
     }},
    {"btn_list_profile_active.png",
     {24, 24},
     [](cg::Context& c, const cg::Size& s) {
         // The active profile button is a darker blue than the normal one, with the same 5-point
         // radius.
         fillRoundedRect(c, {{0, 0}, s}, 5, rgb(62, 130, 190));
     }},
});

}  // namespace imagegen
