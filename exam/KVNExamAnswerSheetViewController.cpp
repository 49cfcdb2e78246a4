/*
 * Builds the answer sheet: a scrolling grid with one button per mark, each styled from that page's
 * mark and result. Tapping a button posts its tag as the page to open and pops back. Outside
 * analysis mode a submit button posts the results to path_. On success the stack is popped to the
 * root and the report is pushed on the next turn of the main queue. The KVNExamResultClosed
 * observer added in the constructor stays until destruction. Subclasses can change button
 * placement, the request body and the report through the virtual methods.
 */
#include "exam/KVNExamAnswerSheetViewController.h"

#include "exam/KVNAnswerGrid.h"
#include "exam/KVNExamHUD.h"
#include "exam/KVNExamResultTableViewController.h"
#include "exam/KVNExamServiceClient.h"
#include "exam/KVNExamSizes.h"
#include "exam/KVNExamViewController.h"
#include "exam/KVNQuestionRecords.h"
#include "foundation/ArrayTypeCast.h"
#include "foundation/DictionaryTypeCast.h"
#include "foundation/Localization.h"
#include "platform/dispatch/Queue.h"
#include "platform/ns/NotificationCenter.h"
#include "platform/ns/Number.h"
#include "platform/ui/Font.h"
#include "platform/ui/NavigationController.h"
#include "ui/ColorSkin.h"
#include "ui/ViewSizes.h"

namespace {

// The room under the grid that the submit button takes.
double barHeight() {
    // Scaled by examSize, so the real height depends on the device.
    return examSize(55);
}

}  // namespace

// answersArray_ starts as an empty array, so the grid and the submission have one before any
// setter runs. The observer is added here, not in viewDidLoad, so the sheet hears the post even if
// its view never loads.
KVNExamAnswerSheetViewController::KVNExamAnswerSheetViewController() : answersArray_(ns::make<ns::MutableArray>()) {
    ns::NotificationCenter::defaultCenter()->addObserver(
        this, KVNExamResultClosedNotification, nullptr,
        [this](const ns::Ref<ns::Notification>& n) { examResultClosed(n); });
}

KVNExamAnswerSheetViewController::~KVNExamAnswerSheetViewController() {
    ns::NotificationCenter::defaultCenter()->removeObserver(this);
}

void KVNExamAnswerSheetViewController::viewDidLoad() {
    LZViewController::viewDidLoad();
    addDefaultBackBarButtonItem();
    view()->setBackgroundColor(ui::Color::whiteColor());
    setTitle(localizedString("答题卡", ""));
    configGrid();
    // Analysis mode gets no button, so submitAction can't be reached there.
    if (!isAnalyze_) configSubmitButton();
}

void KVNExamAnswerSheetViewController::configGrid() {
    gridView_ = ns::make<ui::ScrollView>(view()->bounds());
    const KVNAnswerGridLayout grid = KVNAnswerGridLayout::forWidth(width(*view()));
    const double lastRowTop = placeGridButtons(*gridView_, grid, KVNAnswerGridStyle::load());
    view()->addSubview(gridView_);
    // The grid is shortened by the bar's height even in analysis mode, where nothing fills that
    // strip.
    setHeight(*gridView_, height(*gridView_) - barHeight());
    // Content height is the top of the last row plus one button side plus 100. For example, a last
    // row at 400 with a side of 60 gives 560.
    gridView_->setContentSize({width(*view()), lastRowTop + grid.side + 100});
}

double KVNExamAnswerSheetViewController::placeGridButtons(ui::ScrollView& gridView, const KVNAnswerGridLayout& grid,
                                                          const KVNAnswerGridStyle& style) {
    const std::size_t count = answerIndexsArray_ ? answerIndexsArray_->count() : 0;
    for (std::size_t k = 0; k < count; ++k) {
        const ns::Ref<ns::Dictionary> mark = lz_dictAtIndex(answerIndexsArray_, k);
        // A mark with no number string is titled by its 1-based position: k = 4 gives "5".
        const std::string title = lz_stringForKey(mark, KVNAnswerMarkNumberKey).value_or(std::to_string(k + 1));
        addGridButton(gridView, style, k, title, grid.buttonFrame(k, kGridTop));
    }
    // The count check keeps rowCount(count) - 1 from being taken with no buttons.
    return count == 0 ? 0 : grid.rowTop(KVNAnswerGridLayout::rowCount(count) - 1, kGridTop);
}

void KVNExamAnswerSheetViewController::addGridButton(ui::ScrollView& gridView, const KVNAnswerGridStyle& style,
                                                     std::size_t page, const std::string& title,
                                                     const cg::Rect& frame) {
    // The look comes from the mark and the result at the same index, and from the analysis flag.
    const KVNAnswerGridLook look =
        answerGridLook(lz_dictAtIndex(answerIndexsArray_, page), lz_dictAtIndex(answersArray_, page), isAnalyze_);
    auto button = makeAnswerGridButton(style, page, title, look, frame);
    button->addTarget(ns::Ref<KVNExamAnswerSheetViewController>(ns::retained(this)),
                      &KVNExamAnswerSheetViewController::indexAction, ui::ControlEventTouchUpInside);
    gridView.addSubview(button);
}

ns::Ref<ns::Dictionary> KVNExamAnswerSheetViewController::submissionBody() const {
    return exerciseSubmission(answersArray_);
}

void KVNExamAnswerSheetViewController::configSubmitButton() {
    submitButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    submitButton_->setBackgroundColor(skinColorForKey("KVNLeftExamAnswerSheetButtonBackgroundColor"));
    submitButton_->setTitle(localizedString("交卷并查看结果", ""), ui::ControlStateNormal);
    submitButton_->setTitleColor(ui::Color::whiteColor(), ui::ControlStateNormal);
    submitButton_->titleLabel()->setFont(ui::Font::boldSystemFontOfSize(examSize(16)));
    // Its top is the view's height minus 64 minus the bar's height. If barHeight() were 55 on a
    // 667-point view, the top would be at 548.
    submitButton_->setFrame({{0, height(*view()) - 64 - barHeight()}, {width(*view()), barHeight()}});
    submitButton_->addTarget(ns::Ref<KVNExamAnswerSheetViewController>(ns::retained(this)),
                             &KVNExamAnswerSheetViewController::submitAction, ui::ControlEventTouchUpInside);
    view()->addSubview(submitButton_);
}

void KVNExamAnswerSheetViewController::indexAction(const ns::Id& sender) {
    const auto button = ns::cast<ui::View>(sender);
    if (!button) return;
    // The sheet is the notification's object, and the page is the button's tag under
    // KVNOpenExamIndexKey. The pop runs right after the post.
    ns::NotificationCenter::defaultCenter()->postNotificationName(
        KVNOpenExamIndexNotification, ns::retained(this),
        ns::Dictionary::of({{KVNOpenExamIndexKey, ns::Number::withInt(button->tag())}}));
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

void KVNExamAnswerSheetViewController::submitAction(const ns::Id&) {
    // One submission at a time: the service would count the answers of a second one again.
    submitButton_->setEnabled(false);
    const ns::Ref<LZProgressHUD> hud = showExamProgressHUD(view(), localizedString("正在加载...", ""));
    const ns::Weak<KVNExamAnswerSheetViewController> weak(ns::retained(this));
    // Without a path, an empty string is sent as the path. The weak capture means a sheet released
    // during the request ignores the reply.
    requests_.send(*this, KVNExamRequests::Method::Post, path_.value_or(""), submissionBody(),
                   [weak, hud](const ns::Id& reply, const ns::Ref<ns::Error>& error) {
                       const ns::Ref<KVNExamAnswerSheetViewController> self = weak.lock();
                       if (!self) return;
                       // A transport error wins; otherwise the reply's own failure message is
                       // used. Having no message at all means success.
                       const std::optional<std::string> message =
                           error ? error->localizedDescription() : examReplyFailureMessage(reply);
                       if (message) {
                           // The HUD shows the failed icon with the message, and re-enabling the
                           // button allows another try.
                           showExamHUDOutcome(*hud, message, KVNExamHUDIcon::Failed);
                           self->submitButton_->setEnabled(true);
                           return;
                       }
                       hud->hide(true);
                       self->openResultVC(reply);
                   });
}

void KVNExamAnswerSheetViewController::openResultVC(const ns::Id& reply) {
    const ns::Ref<ui::NavigationController> navigation = navigationController();
    if (!navigation) return;
    // The pop to the root is not animated. The push waits for the next main-queue turn, and
    // capturing the sheet strongly keeps it alive after the pop so it can build the report.
    navigation->popToRootViewControllerAnimated(false);
    const ns::Ref<KVNExamAnswerSheetViewController> self = ns::retained(this);
    dispatch::async(dispatch::mainQueue(),
                    [self, navigation, reply] { navigation->pushViewController(self->makeResultVC(reply), true); });
}

ns::Ref<ui::ViewController> KVNExamAnswerSheetViewController::makeResultVC(const ns::Id& reply) const {
    auto report = ns::make<KVNExamResultTableViewController>();
    // A reply that is not a dictionary leaves the report's info nil.
    report->setInfo(ns::cast<ns::Dictionary>(reply));
    report->setTestDataArray(testDataArray_);
    report->setAnswersArray(answersArray_);
    report->setAnswerIndexsArray(answerIndexsArray_);
    report->setTypeStr(typeStr_);
    return report;
}

void KVNExamAnswerSheetViewController::examResultClosed(const ns::Ref<ns::Notification>&) {
    // Leaves for the root screen without animation whenever the post arrives.
    if (auto navigation = navigationController()) navigation->popToRootViewControllerAnimated(false);
}
