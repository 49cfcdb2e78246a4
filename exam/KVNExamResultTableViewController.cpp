#include "exam/KVNExamResultTableViewController.h"

#include "exam/KVNAnswerGrid.h"
#include "exam/KVNExamAnalyzeViewController.h"
#include "exam/KVNExamSizes.h"
#include "exam/KVNQuestionRecords.h"
#include "foundation/ArrayTypeCast.h"
#include "foundation/DictionaryTypeCast.h"
#include "foundation/Localization.h"
#include "platform/ns/Date.h"
#include "platform/ns/String.h"
#include "platform/ns/TimeZone.h"
#include "platform/ui/Font.h"
#include "platform/ui/NavigationController.h"
#include "ui/ColorSkin.h"
#include "ui/ViewSizes.h"

namespace {

constexpr double kHeaderHeight = 256;

double barHeight() {
    return examSize(55);
}

double inset() {
    return examSize(23);
}

double spacing() {
    return examSize(8);
}

// The local date and time with one blank after it: the standard description of the moment
// shifted by the zone's offset, cut before the offset.
std::string submitTime() {
    const ns::Ref<ns::Date> now = ns::Date::now();
    const double offset = static_cast<double>(ns::TimeZone::localTimeZone()->secondsFromGMTForDate(*now));
    return ns::Date(now->timeIntervalSince1970() + offset).description().substr(0, 20);
}

ns::Ref<ui::Label> makeLabel(const std::string& colorKey, double fontSize, const std::string& text) {
    auto label = ns::make<ui::Label>();
    label->setTextColor(colorKey.empty() ? ui::Color::blackColor() : skinColorForKey(colorKey));
    label->setFont(ui::Font::systemFontOfSize(examSize(fontSize)));
    label->setText(text);
    label->sizeToFit();
    return label;
}

}  // namespace

KVNExamResultTableViewController::KVNExamResultTableViewController()
    : wrongAnswerArray_(ns::make<ns::MutableArray>()),
      wrongAnswerIndexsArray_(ns::make<ns::MutableArray>()),
      wrongTestDataArray_(ns::make<ns::MutableArray>()) {}

KVNExerciseCounts KVNExamResultTableViewController::counts() const {
    return {answersArray_ ? answersArray_->count() : 0, rightNum_};
}

void KVNExamResultTableViewController::viewDidLoad() {
    LZViewController::viewDidLoad();
    addDefaultBackBarButtonItem();
    view()->setBackgroundColor(ui::Color::whiteColor());
    setTitle(localizedString("练习报告", ""));
    configData();
    configSourceView();
}

void KVNExamResultTableViewController::configData() {
    const std::size_t count = testDataArray_ ? testDataArray_->count() : 0;
    for (std::size_t k = 0; k < count; ++k) {
        const ns::Ref<ns::Dictionary> result = lz_dictAtIndex(answersArray_, k);
        if (resultValue(result) > 0) {
            ++rightNum_;
            continue;
        }
        const ns::Ref<ns::Dictionary> mark = lz_dictAtIndex(answerIndexsArray_, k);
        if (!markIsAnswered(mark)) continue;
        auto numbered = mark->mutableCopy();
        numbered->setObject(ns::str(std::to_string(k + 1)), KVNAnswerMarkNumberKey);
        wrongAnswerArray_->addObject(result);
        wrongAnswerIndexsArray_->addObject(numbered);
        wrongTestDataArray_->addObject(testDataArray_->objectAtIndex(k));
    }
}

void KVNExamResultTableViewController::configSourceView() {
    scrollView_ = ns::make<ui::ScrollView>(view()->bounds());
    sourceLabel_ = makeLabel("KVNMainContentTextColor", 12, "专项智能练习（" + typeStr_.value_or("") + "）");
    setLeft(*sourceLabel_, inset());
    setTop(*sourceLabel_, examSize(8));
    scrollView_->addSubview(sourceLabel_);
    timeLabel_ = makeLabel("KVNMainContentTextColor", 12, "交卷时间: " + submitTime());
    setLeft(*timeLabel_, inset());
    setTop(*timeLabel_, bottom(*sourceLabel_) + 6);
    scrollView_->addSubview(timeLabel_);

    headerView_ = ns::make<KVNExamResultHeaderView>(
        cg::Rect{{0, bottom(*timeLabel_) + spacing()}, {width(*view()), kHeaderHeight}});
    headerView_->setRightNum(rightNum_);
    headerView_->setTotalNum(counts().total);
    scrollView_->addSubview(headerView_);

    const double gridTop = bottom(*headerView_) + spacing();
    const std::size_t count = answerIndexsArray_ ? answerIndexsArray_->count() : 0;
    const KVNAnswerGridLayout grid = KVNAnswerGridLayout::forWidth(width(*view()));
    const KVNAnswerGridStyle style = KVNAnswerGridStyle::load();
    const ns::Ref<KVNExamResultTableViewController> self = ns::retained(this);
    for (std::size_t k = 0; k < count; ++k) {
        KVNAnswerGridLook look = KVNAnswerGridLook::Empty;
        if (markIsAnswered(lz_dictAtIndex(answerIndexsArray_, k))) {
            look = resultFlag(lz_dictAtIndex(answersArray_, k)) ? KVNAnswerGridLook::Filled : KVNAnswerGridLook::Wrong;
        }
        auto button =
            makeAnswerGridButton(style, k, std::to_string(k + 1), look, grid.buttonFrame(k, gridTop + spacing()));
        button->addTarget(self, &KVNExamResultTableViewController::indexAction, ui::ControlEventTouchUpInside);
        scrollView_->addSubview(button);
    }
    const double gridBottom =
        count == 0 ? gridTop : grid.rowTop(KVNAnswerGridLayout::rowCount(count) - 1, gridTop) + grid.rowGap;
    const double panelBottom = addSummary(gridBottom + 100);

    view()->addSubview(scrollView_);
    setHeight(*scrollView_, height(*scrollView_) - barHeight());
    scrollView_->setContentSize({width(*view()), panelBottom + spacing() + grid.side + spacing()});
    configSubmitButton();
}

double KVNExamResultTableViewController::addSummary(double top) {
    auto panel = ns::make<ui::View>(cg::Rect{{0, top}, {width(*view()), 100}});
    panel->setBackgroundColor(skinColorForKey("TableViewCellSelectedBackgroundGradientColorTop"));
    auto heading = makeLabel("", 14, localizedString("考试情况", ""));
    setLeft(*heading, inset());
    setTop(*heading, spacing() + 5);
    panel->addSubview(heading);
    auto kind = makeLabel("KVNMainContentTextColor", 16, typeStr_.value_or(""));
    setLeft(*kind, 2 * inset());
    setTop(*kind, bottom(*heading) + spacing());
    panel->addSubview(kind);
    const KVNExerciseCounts figures = counts();
    summaryLabel_ = makeLabel("KVNHomeNumberTextColor", 14,
                              "共" + std::to_string(figures.total) + "道，答对" + std::to_string(figures.right) +
                                  "道，正确率" + std::to_string(figures.accuracy()) + "%");
    setLeft(*summaryLabel_, left(*kind));
    setTop(*summaryLabel_, bottom(*kind) + 5);
    panel->addSubview(summaryLabel_);
    setHeight(*panel, bottom(*summaryLabel_) + spacing() + 5);
    scrollView_->addSubview(panel);
    return bottom(*panel);
}

void KVNExamResultTableViewController::configSubmitButton() {
    auto bar = ns::make<ui::View>(cg::Rect{{0, height(*view()) - 64 - barHeight()}, {width(*view()), barHeight()}});
    bar->setBackgroundColor(ui::Color::whiteColor());
    const ns::Ref<KVNExamResultTableViewController> self = ns::retained(this);
    const double half = width(*view()) / 2;
    auto makeButton = [&](const char* title, double x,
                          void (KVNExamResultTableViewController::*action)(const ns::Id&)) {
        auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
        button->setBackgroundColor(skinColorForKey("KVNLeftExamAnswerSheetButtonBackgroundColor"));
        button->setTitle(localizedString(title, ""), ui::ControlStateNormal);
        button->setTitleColor(ui::Color::whiteColor(), ui::ControlStateNormal);
        button->titleLabel()->setFont(ui::Font::boldSystemFontOfSize(examSize(16)));
        button->setFrame({{x, 0}, {half - 0.5, barHeight()}});
        button->addTarget(self, action, ui::ControlEventTouchUpInside);
        bar->addSubview(button);
        return button;
    };
    wrongButton_ = makeButton("错题解析", 0, &KVNExamResultTableViewController::submitWrongAction);
    allButton_ = makeButton("全部解析", half + 0.5, &KVNExamResultTableViewController::submitAction);
    view()->addSubview(bar);
}

void KVNExamResultTableViewController::openAnalysis(const ns::Ref<ns::Array>& pages,
                                                    const ns::Ref<ns::MutableArray>& results,
                                                    const ns::Ref<ns::MutableArray>& marks, std::uint64_t firstPage) {
    auto analysis = ns::make<KVNExamAnalyzeViewController>();
    analysis->setTestDataArray(pages);
    analysis->setAnswersArray(results);
    analysis->setAnswerIndexsArray(marks);
    analysis->setIndexExam(firstPage);
    navigationController()->pushViewController(analysis, true);
}

void KVNExamResultTableViewController::submitWrongAction(const ns::Id&) {
    openAnalysis(wrongTestDataArray_, wrongAnswerArray_, wrongAnswerIndexsArray_, 0);
}

void KVNExamResultTableViewController::submitAction(const ns::Id&) {
    openAnalysis(testDataArray_, answersArray_, answerIndexsArray_, 0);
}

void KVNExamResultTableViewController::indexAction(const ns::Id& sender) {
    const auto button = ns::cast<ui::View>(sender);
    openAnalysis(testDataArray_, answersArray_, answerIndexsArray_,
                 button ? static_cast<std::uint64_t>(button->tag()) : 0);
}
