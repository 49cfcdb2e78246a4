/*
 * Works out and shows the report of a finished per-type exercise. configData counts the right
 * answers and gathers the wrong pages; configSourceView then stacks, in a scroll view, the source
 * and time lines, the score panel, one grid button per answered page and the summary box;
 * configSubmitButton adds the bar that opens the wrong or all pages. Every path into the analysis
 * goes through openAnalysis, which pushes it with the arrays and a first page.
 */
#include "exam/KVNExamResultTableViewController.h"

#include "exam/KVNAnswerGrid.h"
#include "exam/KVNExamAnalyzeViewController.h"
#include "exam/KVNExamSizes.h"
#include "exam/KVNReportLayout.h"
#include "exam/KVNReportParts.h"
#include "foundation/ArrayTypeCast.h"
#include "foundation/Localization.h"
#include "platform/ui/NavigationController.h"
#include "ui/ColorSkin.h"
#include "ui/ViewSizes.h"

namespace {

// Fixed height of the score panel, not scaled by examSize.
constexpr double kHeaderHeight = 256;

}  // namespace

KVNExamResultTableViewController::KVNExamResultTableViewController()
    : wrongAnswerArray_(ns::make<ns::MutableArray>()),
      wrongAnswerIndexsArray_(ns::make<ns::MutableArray>()),
      wrongTestDataArray_(ns::make<ns::MutableArray>()) {}

KVNExerciseCounts KVNExamResultTableViewController::counts() const {
    // The total is the number of recorded results, 0 when none were set; the right count is valid
    // only after configData.
    return {answersArray_ ? answersArray_->count() : 0, rightNum_};
}

void KVNExamResultTableViewController::viewDidLoad() {
    LZViewController::viewDidLoad();
    addDefaultBackBarButtonItem();
    view()->setBackgroundColor(ui::Color::whiteColor());
    setTitle(localizedString("练习报告", ""));
    // configData comes first, as the score panel and the summary read rightNum_.
    configData();
    configSourceView();
}

void KVNExamResultTableViewController::configData() {
    // The three wrong-page arrays made in the constructor go to tallyPages, whose result is the
    // right count; the wrong-pages button later opens them.
    KVNWrongPages wrong{wrongAnswerArray_, wrongAnswerIndexsArray_, wrongTestDataArray_};
    rightNum_ = tallyPages(testDataArray_, answersArray_, answerIndexsArray_, wrong);
}

void KVNExamResultTableViewController::configSourceView() {
    scrollView_ = ns::make<ui::ScrollView>(view()->bounds());
    // An unset type gives "专项智能练习（）".
    sourceLabel_ = makeReportLabel("KVNMainContentTextColor", 12, "专项智能练习（" + typeStr_.value_or("") + "）");
    setLeft(*sourceLabel_, reportInset());
    setTop(*sourceLabel_, examSize(8));
    scrollView_->addSubview(sourceLabel_);
    timeLabel_ = makeReportLabel("KVNMainContentTextColor", 12, reportSubmitTimeText());
    setLeft(*timeLabel_, reportInset());
    setTop(*timeLabel_, bottom(*sourceLabel_) + 6);
    scrollView_->addSubview(timeLabel_);

    headerView_ = ns::make<KVNExamResultHeaderView>(
        cg::Rect{{0, bottom(*timeLabel_) + reportSpacing()}, {width(*view()), kHeaderHeight}});
    headerView_->setRightNum(rightNum_);
    headerView_->setTotalNum(counts().total);
    scrollView_->addSubview(headerView_);

    const double gridTop = bottom(*headerView_) + reportSpacing();
    // One button per recorded mark; answersArray_ is read at the same index for its colour.
    const std::size_t count = answerIndexsArray_ ? answerIndexsArray_->count() : 0;
    const KVNAnswerGridLayout grid = KVNAnswerGridLayout::forWidth(width(*view()));
    const KVNAnswerGridStyle style = KVNAnswerGridStyle::load();
    const ns::Ref<KVNExamResultTableViewController> self = ns::retained(this);
    for (std::size_t k = 0; k < count; ++k) {
        const KVNAnswerGridLook look =
            answerGridLook(lz_dictAtIndex(answerIndexsArray_, k), lz_dictAtIndex(answersArray_, k), true);
        auto button =
            makeAnswerGridButton(style, k, std::to_string(k + 1), look, grid.buttonFrame(k, gridTop + reportSpacing()));
        // indexAction opens the analysis at the sender's tag.
        button->addTarget(self, &KVNExamResultTableViewController::indexAction, ui::ControlEventTouchUpInside);
        scrollView_->addSubview(button);
    }
    const double gridBottom =
        count == 0 ? gridTop : grid.rowTop(KVNAnswerGridLayout::rowCount(count) - 1, gridTop) + grid.rowGap;
    const double panelBottom = addSummary(gridBottom + 100);

    view()->addSubview(scrollView_);
    // Shortened by the analysis bar's height so that the bar does not cover the end of the
    // content.
    setHeight(*scrollView_, height(*scrollView_) - reportAnalysisBarHeight());
    // Content runs past the summary box by a spacing, a grid button's side and another spacing.
    scrollView_->setContentSize({width(*view()), panelBottom + reportSpacing() + grid.side + reportSpacing()});
    // Added after the scroll view, so the bar sits above it.
    configSubmitButton();
}

double KVNExamResultTableViewController::addSummary(double top) {
    const KVNReportSummaryBox summary = makeReportSummaryBox(width(*view()), top);
    auto kind = makeReportLabel("KVNMainContentTextColor", 16, typeStr_.value_or(""));
    setLeft(*kind, 2 * reportInset());
    setTop(*kind, bottom(*summary.heading) + reportSpacing());
    summary.box->addSubview(kind);
    const KVNExerciseCounts figures = counts();
    // Example: 20 questions with 15 right reads "共20道，答对15道，正确率" followed by the accuracy the
    // counts give and "%".
    summaryLabel_ = makeReportLabel("KVNHomeNumberTextColor", 14,
                                    "共" + std::to_string(figures.total) + "道，答对" + std::to_string(figures.right) +
                                        "道，正确率" + std::to_string(figures.accuracy()) + "%");
    setLeft(*summaryLabel_, left(*kind));
    setTop(*summaryLabel_, bottom(*kind) + 5);
    summary.box->addSubview(summaryLabel_);
    // Sized to end under the summary line before the box joins the scroll view.
    closeReportSummaryBox(*summary.box, *summaryLabel_);
    scrollView_->addSubview(summary.box);
    return bottom(*summary.box);
}

void KVNExamResultTableViewController::configSubmitButton() {
    const KVNReportAnalysisBar bar = makeReportAnalysisBar(*view());
    const ns::Ref<KVNExamResultTableViewController> self = ns::retained(this);
    wrongButton_ = bar.wrongButton;
    wrongButton_->addTarget(self, &KVNExamResultTableViewController::submitWrongAction, ui::ControlEventTouchUpInside);
    allButton_ = bar.allButton;
    allButton_->addTarget(self, &KVNExamResultTableViewController::submitAction, ui::ControlEventTouchUpInside);
    view()->addSubview(bar.bar);
}

void KVNExamResultTableViewController::openAnalysis(const ns::Ref<ns::Array>& pages,
                                                    const ns::Ref<ns::MutableArray>& results,
                                                    const ns::Ref<ns::MutableArray>& marks, std::uint64_t firstPage) {
    auto analysis = ns::make<KVNExamAnalyzeViewController>();
    analysis->setTestDataArray(pages);
    analysis->setAnswersArray(results);
    analysis->setAnswerIndexsArray(marks);
    analysis->setIndexExam(firstPage);
    // Assumes the report sits in a navigation stack.
    navigationController()->pushViewController(analysis, true);
}

void KVNExamResultTableViewController::submitWrongAction(const ns::Id&) {
    // The analysis of wrong pages always starts at their first page.
    openAnalysis(wrongTestDataArray_, wrongAnswerArray_, wrongAnswerIndexsArray_, 0);
}

void KVNExamResultTableViewController::submitAction(const ns::Id&) {
    openAnalysis(testDataArray_, answersArray_, answerIndexsArray_, 0);
}

void KVNExamResultTableViewController::indexAction(const ns::Id& sender) {
    const auto button = ns::cast<ui::View>(sender);
    // A sender that is no view opens the first page.
    openAnalysis(testDataArray_, answersArray_, answerIndexsArray_,
                 button ? static_cast<std::uint64_t>(button->tag()) : 0);
}
