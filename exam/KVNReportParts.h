#pragma once

// What the per-type and the practice-set reports share: their labels, the submit time, the
// tally of right and wrong pages, the summary box and the bar of the two analysis buttons.

#include <cstdint>
#include <string>

#include "platform/ns/Array.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

struct KVNExerciseCounts {
    std::uint64_t total = 0;
    std::uint64_t right = 0;
    // The share of right answers in whole percent, rounded down in integers; 0 without pages.
    std::uint64_t accuracy() const { return total == 0 ? 0 : right * 100 / total; }
};

// The pages answered wrongly, each list parallel to the others.
struct KVNWrongPages {
    ns::Ref<ns::MutableArray> results = ns::make<ns::MutableArray>();
    // Copies of the marks with "number", the page's 1-based position in all pages.
    ns::Ref<ns::MutableArray> marks = ns::make<ns::MutableArray>();
    ns::Ref<ns::MutableArray> pages = ns::make<ns::MutableArray>();
};

// Counts the right pages (result above 0) and puts every answered page that is not right into
// `wrong`; a page neither right nor answered is in neither.
std::uint64_t tallyPages(const ns::Ref<ns::Array>& pages, const ns::Ref<ns::Array>& results,
                         const ns::Ref<ns::Array>& marks, KVNWrongPages& wrong);

// A label of the skin colour (black for an empty key) in the system font of the exam size,
// sized to fit the text.
ns::Ref<ui::Label> makeReportLabel(const std::string& colorKey, double fontSize, const std::string& text);

// "交卷时间: " with the local date and time and one blank after them: the standard description
// of the moment shifted by the zone's offset, cut before the offset.
std::string reportSubmitTimeText();

// The box under the grid, in the skin's summary colour, with "考试情况" at its top left; its
// height is set once its lines are in.
struct KVNReportSummaryBox {
    ns::Ref<ui::View> box;
    ns::Ref<ui::Label> heading;
};
KVNReportSummaryBox makeReportSummaryBox(double width, double top);
// Puts the box's height under its last line.
void closeReportSummaryBox(ui::View& box, const ui::View& lastLine);

// The white bar at the bottom of the view with "错题解析" on the left half and "全部解析" on
// the right, a point of white between them; the caller gives the buttons their actions.
struct KVNReportAnalysisBar {
    ns::Ref<ui::View> bar;
    ns::Ref<ui::Button> wrongButton;
    ns::Ref<ui::Button> allButton;
};
KVNReportAnalysisBar makeReportAnalysisBar(const ui::View& view);
// The height of that bar, which the report's scroll view leaves free.
double reportAnalysisBarHeight();
