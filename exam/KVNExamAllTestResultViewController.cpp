/*
 * Builds the practice report when the view loads. configData first tallies the wrong pages and
 * each section's right answers from the answer-sheet objects, which must be set before loading.
 * configSourceView then stacks, inside one scroll view, the set title, the submit time, the header
 * panel, the per-section answer grid and the summary box, placing each part from the bottom of the
 * one above it, so the order of construction is also the layout order. The bottom bar comes last.
 * The grid buttons and both bar buttons push a KVNExamAnalyzeViewController: with the whole sheet,
 * or with only the wrong pages.
 */
#include "exam/KVNExamAllTestResultViewController.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "exam/KVNAnswerGrid.h"
#include "exam/KVNExamAnalyzeViewController.h"
#include "exam/KVNExamSizes.h"
#include "exam/KVNPracticeSet.h"
#include "exam/KVNQuestionRecords.h"
#include "exam/KVNReportLayout.h"
#include "exam/KVNSectionGrid.h"
#include "foundation/ArrayTypeCast.h"
#include "foundation/DictionaryTypeCast.h"
#include "foundation/Localization.h"
#include "platform/ns/Check.h"
#include "platform/ui/NavigationController.h"
#include "ui/ViewSizes.h"

void KVNExamAllTestResultViewController::viewDidLoad() {
    LZViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::whiteColor());
    setTitle(localizedString("练习报告", ""));
    addDefaultBackBarButtonItem();
    // configData must run first, because the summary built here reads rightNums_ through
    // sectionCounts.
    configData();
    configSourceView();
}

// Compares letter contents with strcmp, not pointers. NS_CHECK stops on an unknown letter instead
// of yielding an index past the end of rightNums_, which has five slots, so practiceSetAllSections
// must list five sections or fewer.
std::size_t KVNExamAllTestResultViewController::sectionIndex(const char* letter) {
    const std::span<const KVNPracticeSection> all = practiceSetAllSections();
    const auto found = std::find_if(all.begin(), all.end(), [&](const KVNPracticeSection& section) {
        return std::strcmp(section.letter, letter) == 0;
    });
    NS_CHECK(found != all.end());
    return static_cast<std::size_t>(std::distance(all.begin(), found));
}

void KVNExamAllTestResultViewController::configData() {
    // Fills wrong_ from the page, result and mark arrays; submitWrongAction later hands those
    // arrays on.
    tallyPages(testDataArray_, answersArray_, answerIndexsArray_, wrong_);
    for (const KVNPracticeSection& section : practiceSetAllSections()) {
        std::uint64_t right = 0;
        // A section absent from realAnswerDict_ keeps right at 0. Otherwise every result whose
        // value is above zero counts, so values 1, 0, 2 give right 2.
        if (const ns::Ref<ns::Array> results = lz_arrayForKey(realAnswerDict_, section.letter)) {
            for (std::size_t i = 0; i < results->count(); ++i) {
                if (resultValue(lz_dictAtIndex(results, i)) > 0) ++right;
            }
        }
        rightNums_[sectionIndex(section.letter)] = right;
    }
}

KVNExerciseCounts KVNExamAllTestResultViewController::sectionCounts(const char* letter) const {
    // The total is read from the sheet each time, but the right count is the tally from
    // configData, so before configData runs it is 0.
    return {sectionCount(realAnswerDict_, letter), rightNums_[sectionIndex(letter)]};
}

void KVNExamAllTestResultViewController::configSourceView() {
    scrollView_ = ns::make<ui::ScrollView>(view()->bounds());
    // An unset typeStr_ leaves the title label empty. The time label goes 6 points under it, at
    // the same inset.
    sourceLabel_ = makeReportLabel("KVNMainContentTextColor", 12, typeStr_.value_or(""));
    setLeft(*sourceLabel_, reportInset());
    setTop(*sourceLabel_, reportSpacing());
    scrollView_->addSubview(sourceLabel_);
    timeLabel_ = makeReportLabel("KVNMainContentTextColor", 12, reportSubmitTimeText());
    setLeft(*timeLabel_, reportInset());
    setTop(*timeLabel_, bottom(*sourceLabel_) + 6);
    scrollView_->addSubview(timeLabel_);

    headerView_ = ns::make<KVNAllTestResultHeaderView>(
        cg::Rect{{0, bottom(*timeLabel_) + reportSpacing()}, {width(*view()), kHeaderHeight}});
    headerView_->setInfo(info_);
    scrollView_->addSubview(headerView_);

    const KVNAnswerGridLayout grid = KVNAnswerGridLayout::forWidth(width(*view()));
    const KVNAnswerGridStyle style = KVNAnswerGridStyle::load();
    const ns::Ref<KVNExamAllTestResultViewController> self = ns::retained(this);
    // With answersArray_ nil, the page count is 0 and the grid gets no buttons.
    const std::size_t pageCount = answersArray_ ? answersArray_->count() : 0;
    // The callback receives a page index and its frame. Its button shows page plus one, so page 0
    // reads "1", and indexAction later reads the button's tag as the page to open.
    KVNSectionGridPlacement placement = placeSectionGrid(
        *scrollView_, basicType_, realAnswerDict_, pageCount, grid, bottom(*headerView_) + reportSpacing(),
        [&](std::size_t page, const cg::Rect& frame) {
            const KVNAnswerGridLook look =
                answerGridLook(lz_dictAtIndex(answerIndexsArray_, page), lz_dictAtIndex(answersArray_, page), true);
            auto button = makeAnswerGridButton(style, page, std::to_string(page + 1), look, frame);
            button->addTarget(self, &KVNExamAllTestResultViewController::indexAction, ui::ControlEventTouchUpInside);
            scrollView_->addSubview(button);
        });
    sectionTitleLabels_ = std::move(placement.titles);
    // The summary starts 100 points below placement.lastTop, the top of the last grid row placed.
    const double boxBottom = addSummary(placement.lastTop + 100);

    // The content height leaves room under the summary for one spacing, one grid cell's side and
    // another spacing.
    scrollView_->setContentSize({width(*view()), boxBottom + reportSpacing() + grid.side + reportSpacing()});
    view()->addSubview(scrollView_);
    // The scroll view is shortened by the bar's height so its content ends above the bar that
    // configSubmitButton adds next.
    setHeight(*scrollView_, height(*scrollView_) - reportAnalysisBarHeight());
    configSubmitButton();
}

double KVNExamAllTestResultViewController::addSummary(double top) {
    const KVNReportSummaryBox summary = makeReportSummaryBox(width(*view()), top);
    ns::Ref<ui::Label> above = summary.heading;
    // Sections follow practiceSetSummaryOrder for basicType_. Each name label sits reportSpacing
    // under the previous detail, and its detail sits 5 points under it. Counts of 20 total and 15
    // right give "共20道，答对15道，正确率" followed by the accuracy and "%".
    for (const KVNPracticeSection& section : practiceSetSummaryOrder(basicType_)) {
        auto name = makeReportLabel("KVNMainContentTextColor", 16, localizedString(section.title, ""));
        setLeft(*name, 2 * reportInset());
        setTop(*name, bottom(*above) + reportSpacing());
        summary.box->addSubview(name);
        const KVNExerciseCounts counts = sectionCounts(section.letter);
        auto detail = makeReportLabel("KVNHomeNumberTextColor", 14,
                                      "共" + std::to_string(counts.total) + "道，答对" + std::to_string(counts.right) +
                                          "道，正确率" + std::to_string(counts.accuracy()) + "%");
        setLeft(*detail, left(*name));
        setTop(*detail, bottom(*name) + 5);
        summary.box->addSubview(detail);
        summaryNameLabels_.push_back(name);
        summaryDetailLabels_.push_back(detail);
        above = detail;
    }
    // When no section is listed, above is still the heading, so the box closes on the heading.
    closeReportSummaryBox(*summary.box, *above);
    scrollView_->addSubview(summary.box);
    return bottom(*summary.box);
}

void KVNExamAllTestResultViewController::configSubmitButton() {
    const KVNReportAnalysisBar bar = makeReportAnalysisBar(*view());
    const ns::Ref<KVNExamAllTestResultViewController> self = ns::retained(this);
    wrongButton_ = bar.wrongButton;
    wrongButton_->addTarget(self, &KVNExamAllTestResultViewController::submitWrongAction,
                            ui::ControlEventTouchUpInside);
    allButton_ = bar.allButton;
    allButton_->addTarget(self, &KVNExamAllTestResultViewController::submitAction, ui::ControlEventTouchUpInside);
    view()->addSubview(bar.bar);
}

// Only the grid path passes firstPage; without it, setIndexExam is never called, and the analysis
// keeps its own starting page.
void KVNExamAllTestResultViewController::openAnalysis(std::optional<std::uint64_t> firstPage) {
    auto analysis = ns::make<KVNExamAnalyzeViewController>();
    analysis->setTestDataArray(testDataArray_);
    analysis->setAnswersArray(answersArray_);
    analysis->setAnswerIndexsArray(answerIndexsArray_);
    analysis->setIsAllTest(true);
    analysis->setBasicType(basicType_);
    analysis->setRealAnswerDict(realAnswerDict_);
    analysis->setRealData(realData_);
    if (firstPage) analysis->setIndexExam(*firstPage);
    navigationController()->pushViewController(analysis, true);
}

void KVNExamAllTestResultViewController::indexAction(const ns::Id& sender) {
    const auto button = ns::cast<ui::View>(sender);
    // A sender that is not a view opens at page 0.
    openAnalysis(button ? static_cast<std::uint64_t>(button->tag()) : 0);
}

void KVNExamAllTestResultViewController::submitAction(const ns::Id&) {
    openAnalysis(std::nullopt);
}

// Unlike openAnalysis, this passes only the three wrong_ arrays, with no all-test flag, basic
// type, real answers or real data.
void KVNExamAllTestResultViewController::submitWrongAction(const ns::Id&) {
    auto analysis = ns::make<KVNExamAnalyzeViewController>();
    analysis->setTestDataArray(wrong_.pages);
    analysis->setAnswersArray(wrong_.results);
    analysis->setAnswerIndexsArray(wrong_.marks);
    navigationController()->pushViewController(analysis, true);
}
