/*
 * Builds the parts that both reports use. tallyPages walks pages, results and marks by the same
 * index: it counts right pages and copies each answered page that is not right, numbered by its
 * position, into the wrong lists. The summary box starts at a provisional height, and
 * closeReportSummaryBox sets the real height once the caller has placed its lines. The analysis
 * bar sits against the view's bottom and hands back its two buttons without actions, for the
 * caller to wire.
 */
#include "exam/KVNReportParts.h"

#include "exam/KVNExamSizes.h"
#include "exam/KVNQuestionRecords.h"
#include "foundation/ArrayTypeCast.h"
#include "foundation/Localization.h"
#include "platform/ns/Date.h"
#include "platform/ns/String.h"
#include "platform/ns/TimeZone.h"
#include "platform/ui/Font.h"
#include "ui/ColorSkin.h"
#include "ui/ViewSizes.h"

std::uint64_t tallyPages(const ns::Ref<ns::Array>& pages, const ns::Ref<ns::Array>& results,
                         const ns::Ref<ns::Array>& marks, KVNWrongPages& wrong) {
    std::uint64_t right = 0;
    // Only the pages list sets the count; results and marks are read at the same indices through
    // tolerant reads.
    const std::size_t count = pages ? pages->count() : 0;
    for (std::size_t k = 0; k < count; ++k) {
        const ns::Ref<ns::Dictionary> result = lz_dictAtIndex(results, k);
        // Only a positive value counts as right; a wrong result (0) or an unanswered one (-1) goes
        // on to the mark check.
        if (resultValue(result) > 0) {
            ++right;
            continue;
        }
        const ns::Ref<ns::Dictionary> mark = lz_dictAtIndex(marks, k);
        // A page that was never answered is neither right nor wrong.
        if (!markIsAnswered(mark)) continue;
        auto numbered = mark->mutableCopy();
        // The number is the 1-based position among all pages, stored as text: the fourth page (k =
        // 3) gets "4".
        numbered->setObject(ns::str(std::to_string(k + 1)), KVNAnswerMarkNumberKey);
        wrong.results->addObject(result);
        wrong.marks->addObject(numbered);
        wrong.pages->addObject(pages->objectAtIndex(k));
    }
    return right;
}

ns::Ref<ui::Label> makeReportLabel(const std::string& colorKey, double fontSize, const std::string& text) {
    auto label = ns::make<ui::Label>();
    label->setTextColor(colorKey.empty() ? ui::Color::blackColor() : skinColorForKey(colorKey));
    label->setFont(ui::Font::systemFontOfSize(examSize(fontSize)));
    label->setText(text);
    label->sizeToFit();
    return label;
}

std::string reportSubmitTimeText() {
    const ns::Ref<ns::Date> now = ns::Date::now();
    // In a zone 8 hours east of GMT, the offset is 28800, so 00:00 GMT is described as 08:00, the
    // local wall time.
    const double offset = static_cast<double>(ns::TimeZone::localTimeZone()->secondsFromGMTForDate(*now));
    return localizedString("交卷时间: ", "") +
           ns::Date(now->timeIntervalSince1970() + offset).description().substr(0, 20);
}

KVNReportSummaryBox makeReportSummaryBox(double width, double top) {
    // The height of 100 holds only until closeReportSummaryBox is called.
    auto box = ns::make<ui::View>(cg::Rect{{0, top}, {width, 100}});
    box->setBackgroundColor(skinColorForKey("TableViewCellSelectedBackgroundGradientColorTop"));
    auto heading = makeReportLabel("", 14, localizedString("考试情况", ""));
    setLeft(*heading, examSize(23));
    setTop(*heading, examSize(8) + 5);
    box->addSubview(heading);
    return {box, heading};
}

void closeReportSummaryBox(ui::View& box, const ui::View& lastLine) {
    // The space under the last line matches the space above the heading (examSize(8) + 5), so both
    // margins are the same.
    setHeight(box, bottom(lastLine) + examSize(8) + 5);
}

double reportAnalysisBarHeight() {
    return examSize(55);
}

KVNReportAnalysisBar makeReportAnalysisBar(const ui::View& view) {
    const double barHeight = reportAnalysisBarHeight();
    // The bar's bottom edge sits 64 points above the bottom of the view.
    auto bar = ns::make<ui::View>(cg::Rect{{0, height(view) - 64 - barHeight}, {width(view), barHeight}});
    bar->setBackgroundColor(ui::Color::whiteColor());
    const double half = width(view) / 2;
    auto makeButton = [&](const char* title, double x) {
        auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
        button->setBackgroundColor(skinColorForKey("KVNLeftExamAnswerSheetButtonBackgroundColor"));
        button->setTitle(localizedString(title, ""), ui::ControlStateNormal);
        button->setTitleColor(ui::Color::whiteColor(), ui::ControlStateNormal);
        button->titleLabel()->setFont(ui::Font::boldSystemFontOfSize(examSize(16)));
        // Each button is half the width less 0.5, and the right one starts at half + 0.5. At width
        // 320, the buttons cover 0–159.5 and 160.5–320, and the white bar shows in the 1-point gap
        // between them.
        button->setFrame({{x, 0}, {half - 0.5, barHeight}});
        bar->addSubview(button);
        return button;
    };
    auto wrongButton = makeButton("错题解析", 0);
    auto allButton = makeButton("全部解析", half + 0.5);
    return {bar, wrongButton, allButton};
}
