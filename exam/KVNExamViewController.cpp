/*
 * `viewDidLoad` builds the bar buttons and the page scroll view. `loadData` then GETs the path,
 * and the reply becomes pages, results and one empty mark per page. The scroll view pulls page
 * views through `viewForScrollView` and reports each shown page, which sets `currentIndex_`.
 * Answering, favouriting and the ID alert all act on that index. Page views hold back their stems
 * until their page is shown, or until the shown page's stem has loaded, so the visible page loads
 * first. The screen listens for the sheets' page notification from construction to destruction.
 */
#include "exam/KVNExamViewController.h"

#include "exam/KVNExamAnswerSheetViewController.h"
#include "exam/KVNExamHUD.h"
#include "exam/KVNExamServiceClient.h"
#include "exam/KVNQuestionRecords.h"
#include "exam/KVNScreenOpener.h"
#include "foundation/ArrayTypeCast.h"
#include "foundation/DictionaryTypeCast.h"
#include "foundation/Localization.h"
#include "foundation/ObjectSafeBlock.h"
#include "platform/ns/NotificationCenter.h"
#include "platform/ns/String.h"
#include "platform/ui/NavigationController.h"
#include "shell/KQAccountManager.h"
#include "ui/ImageSkin.h"
#include "ui/LZAlertView.h"

namespace {

// Makes a clear custom button with the skin's normal and highlighted images, sized to its image so
// the bar item takes that size.
ns::Ref<ui::Button> barImageButton(const char* normal, const char* highlighted) {
    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    button->setBackgroundColor(ui::Color::clearColor());
    button->setImage(skinImageNamed(normal), ui::ControlStateNormal);
    button->setImage(skinImageNamed(highlighted), ui::ControlStateHighlighted);
    button->sizeToFit();
    return button;
}

}  // namespace

// The marks and results arrays exist from the start so `setupData` and `configData` can fill them
// in place. The observer block calls `openAction` on this object, which is why the destructor must
// remove it.
KVNExamViewController::KVNExamViewController()
    : answerIndexsArray_(ns::make<ns::MutableArray>()), answersArray_(ns::make<ns::MutableArray>()) {
    ns::NotificationCenter::defaultCenter()->addObserver(this, KVNOpenExamIndexNotification, nullptr,
                                                         [this](const ns::Ref<ns::Notification>& n) { openAction(n); });
}

KVNExamViewController::~KVNExamViewController() {
    ns::NotificationCenter::defaultCenter()->removeObserver(this);
}

// A missing favourite flag in the inputs means the screen is not a favourite list.
void KVNExamViewController::registerScreenMaker() {
    ::registerScreenMaker(KVNExamViewControllerClass, [](const KVNScreenInputs& inputs) -> ns::Ref<ui::ViewController> {
        auto screen = ns::make<KVNExamViewController>();
        screen->setPath(inputs.path);
        screen->setNavTitle(inputs.navTitle);
        screen->setIsFav(inputs.isFav.value_or(false));
        return screen;
    });
}

void KVNExamViewController::viewDidLoad() {
    LZViewController::viewDidLoad();
    addDefaultBackBarButtonItem();
    view()->setBackgroundColor(ui::Color::whiteColor());
    setTitle(navTitle_);
    const ns::Ref<KVNExamViewController> self = ns::retained(this);
    sheetButton_ = barImageButton("btn_sheet_nav_normal.png", "btn_sheet_nav_active.png");
    sheetButton_->addTarget(self, &KVNExamViewController::openAnswerSheetAction, ui::ControlEventTouchUpInside);
    // The normal image is chosen here from `favouriteImageName` because `showFavouriteState` does
    // nothing until `favButton_` exists.
    favButton_ = barImageButton(favouriteImageName(), "btn_collect_nav_active.png");
    favButton_->addTarget(self, &KVNExamViewController::favAction, ui::ControlEventTouchUpInside);
    navigationItem()->setRightBarButtonItems(
        {ui::BarButtonItem::withCustomView(sheetButton_), ui::BarButtonItem::withCustomView(favButton_)});
    // Order matters: the reply path ends in `displayPage` on `pageScrollView_`, so the scroll view
    // must be built before `loadData` runs.
    configViews();
    loadData();
}

void KVNExamViewController::configViews() {
    pageScrollView_ = ns::make<ISPageScrollView>(view()->bounds());
    const ns::Ref<KVNExamViewController> self = ns::retained(this);
    pageScrollView_->setDataSource(self);
    pageScrollView_->setPageDelegate(self);
    pageScrollView_->setNumberOfReusableViews(3);
    view()->addSubview(pageScrollView_);
}

void KVNExamViewController::loadData() {
    // Held weakly, so a reply arriving after the screen is gone is dropped.
    const ns::Weak<KVNExamViewController> weak(ns::retained(this));
    requestPages(nullptr, [weak](const ns::Id& reply, const ns::Ref<ns::Error>& error) {
        if (const ns::Ref<KVNExamViewController> self = weak.lock()) self->questionsDidArrive(reply, error);
    });
}

void KVNExamViewController::requestPages(const ns::Ref<ns::Dictionary>& parameters,
                                         KVNExamRequests::Completion arrived) {
    const ns::Ref<LZProgressHUD> hud = showExamProgressHUD(view(), localizedString("正在加载...", ""));
    requests_.send(*this, KVNExamRequests::Method::Get, path_.value_or(""), parameters,
                   [hud, arrived = std::move(arrived)](const ns::Id& reply, const ns::Ref<ns::Error>& error) {
                       // A transport error is shown first, then the reply's own failure message;
                       // only a clean reply just hides the HUD. `arrived` is called in all three
                       // cases with the untouched reply and error.
                       if (error) {
                           showExamHUDOutcome(*hud, error->localizedDescription(), KVNExamHUDIcon::Failed);
                       } else if (const auto message = examReplyFailureMessage(reply)) {
                           showExamHUDOutcome(*hud, message, KVNExamHUDIcon::Failed);
                       } else {
                           hud->hide(true);
                       }
                       arrived(reply, error);
                   });
}

// On a transport error `setupData` gets nil; otherwise the questions array is read from the reply
// taken as a dictionary.
void KVNExamViewController::questionsDidArrive(const ns::Id& reply, const ns::Ref<ns::Error>& error) {
    // A failure message still comes with the questions it has.
    setupData(error ? nullptr : lz_arrayForKey(ns::cast<ns::Dictionary>(reply), KVNExerciseQuestionsKey));
}

void KVNExamViewController::setupData(const ns::Ref<ns::Array>& questions) {
    KVNExercisePages built = pagesFromQuestions(questions);
    // The results array is refilled in place rather than replaced, so anything already holding
    // `answersArray_` sees the new results.
    answersArray_->removeAllObjects();
    answersArray_->addObjectsFromArray(*built.results);
    testDataArray_ = built.pages;
    configData();
}

void KVNExamViewController::configData() {
    loadDataView();
    // Mark 0 is the empty one, since chosen options count from 1; one mark is appended per page so
    // marks line up with pages by index.
    for (std::size_t i = 0; i < pageCount(); ++i) answerIndexsArray_->addObject(answerMark(0));
}

void KVNExamViewController::loadDataView() {
    // Starts at `indexExam_`, which is 0 unless a caller set another page.
    pageScrollView_->displayPage(static_cast<std::int64_t>(indexExam_));
}

ns::Ref<KVNExamContainerView> KVNExamViewController::pageView(std::int64_t page) const {
    const auto& kept = pageScrollView_->scrollViewAvailablePages();
    const auto found = kept.find(page);
    // Nil when the scroll view keeps no view for the page, or keeps one that is not a container
    // view.
    return found == kept.end() ? nullptr : ns::cast<KVNExamContainerView>(found->second);
}

// Each call builds a fresh container view, filled with the page's data and mark read by index.
ns::Ref<ui::View> KVNExamViewController::viewForScrollView(ISPageScrollView&, std::int64_t page) {
    auto pageView = ns::make<KVNExamContainerView>(view()->bounds());
    pageView->setExamViewDelegate(ns::Ref<KVNExamViewController>(ns::retained(this)));
    pageView->setData(lz_dictAtIndex(testDataArray_, static_cast<std::size_t>(page)));
    pageView->setAnswerInfo(lz_dictAtIndex(answerIndexsArray_, static_cast<std::size_t>(page)));
    pageView->setCurrentIndex(static_cast<std::uint64_t>(page));
    pageView->setTotalNumber(pageCount());
    pageView->setIsAnalyze(isAnalyze_);
    // Released when the page is shown, or once the shown page's stem has loaded.
    pageView->headerView()->holdStem();
    pageView->reloadTableViews();
    return pageView;
}

// Reports one less than the page count: 12 pages give 11, and no pages give -1.
std::int64_t KVNExamViewController::numberOfPagesForPageScrollView(ISPageScrollView&) {
    return static_cast<std::int64_t>(pageCount()) - 1;
}

void KVNExamViewController::pageScrollViewDidShowPage(ISPageScrollView&, std::int64_t page) {
    // Set first, so `showFavouriteState` and the stem callback below see the new page.
    currentIndex_ = static_cast<std::uint64_t>(page);
    showFavouriteState();
    if (const ns::Ref<KVNExamContainerView> shown = pageView(page)) {
        shown->headerView()->releaseStem();
        shown->setData(lz_dictAtIndex(testDataArray_, static_cast<std::size_t>(page)));
        shown->setAnswerInfo(lz_dictAtIndex(answerIndexsArray_, static_cast<std::size_t>(page)));
        shown->reloadTableViews();
        // The callback releases the other kept stems only if the user is still on this page, so a
        // stem that finishes loading after a swipe does nothing.
        shown->headerView()->whenStemLoadEnds([weak = ns::Weak<KVNExamViewController>(ns::retained(this)), page] {
            const auto self = weak.lock();
            if (self && self->currentIndex_ == static_cast<std::uint64_t>(page)) self->releaseKeptStems();
        });
    } else {
        // With no kept view for the page, nothing would trigger the release later, so every held
        // stem is released now.
        releaseKeptStems();
    }
    // Page 0 has no left neighbour, hence the `page >= 1` guard.
    if (pausesAudioOfLeftPage_ && page >= 1) {
        if (const ns::Ref<KVNExamContainerView> left = pageView(page - 1)) left->headerView()->p_pauseWebMusic();
    }
}

void KVNExamViewController::releaseKeptStems() {
    // Walks every view the scroll view keeps; views that are not container views are skipped.
    for (const auto& [index, view] : pageScrollView_->scrollViewAvailablePages()) {
        if (const auto page = ns::cast<KVNExamContainerView>(view)) page->headerView()->releaseStem();
    }
}

void KVNExamViewController::showPage(std::int64_t page) {
    pageScrollView_->displayPage(page);
    // Sets `currentIndex_` itself rather than relying on the scroll view's callback, so the
    // favourite button and answer recording follow the requested page at once.
    currentIndex_ = static_cast<std::uint64_t>(page);
    showFavouriteState();
}

std::string KVNExamViewController::currentQuestionID() const {
    return lz_stringForKey(lz_dictAtIndex(testDataArray_, static_cast<std::size_t>(currentIndex_)), KVNQuestionIDKey)
        .value_or("");
}

const char* KVNExamViewController::favouriteImageName() const {
    // On a favourite list every page shows pressed; elsewhere only the IDs favourited during this
    // visit do.
    const bool favourite = isFav_ || favouritedIDs_.contains(currentQuestionID());
    return favourite ? "btn_collect_nav_pressed.png" : "btn_collect_nav_normal.png";
}

void KVNExamViewController::showFavouriteState() {
    if (favButton_) favButton_->setImage(skinImageNamed(favouriteImageName()), ui::ControlStateNormal);
}

void KVNExamViewController::didSelectedExamView(KVNExamContainerView& view, const ns::Ref<ns::Dictionary>& info) {
    const std::size_t index = currentIndex_;
    // The page must exist in all three arrays; otherwise nothing is recorded and the screen stays
    // put.
    if (index >= pageCount() || index >= answerIndexsArray_->count() || index >= answersArray_->count()) return;
    recordAnswerOnPage(index, view, lz_integerForKey(info, KVNSelectedAnswerKey));
    // With 12 pages, answering index 11 records the answer and opens the sheet; answering index 4
    // moves on to index 5.
    if (index + 1 == pageCount()) {
        openSheetAction();
        return;
    }
    showPage(static_cast<std::int64_t>(index + 1));
}

void KVNExamViewController::recordAnswerOnPage(std::size_t page, KVNExamContainerView& view, std::int64_t option) {
    // Mark and result are replaced at the same index, keeping both arrays aligned page for page.
    answerIndexsArray_->replaceObjectAtIndex(page, answerMark(option));
    answersArray_->replaceObjectAtIndex(page, answerResult(view.data(), option));
}

void KVNExamViewController::openAnswerSheetAction(const ns::Id&) {
    openSheetAction();
}

void KVNExamViewController::openSheetAction() {
    // A new sheet is pushed on each call, carrying the path, title and analysis flag this screen
    // was given.
    auto sheet = ns::make<KVNExamAnswerSheetViewController>();
    sheet->setAnswerIndexsArray(answerIndexsArray_);
    sheet->setAnswersArray(answersArray_);
    sheet->setTestDataArray(testDataArray_);
    sheet->setPath(path_);
    sheet->setTypeStr(navTitle_);
    sheet->setIsAnalyze(isAnalyze_);
    navigationController()->pushViewController(sheet, true);
}

void KVNExamViewController::openAction(const ns::Ref<ns::Notification>& notification) {
    // The observer is live from construction, so a notification arriving before `viewDidLoad`
    // finds no scroll view and is ignored.
    if (!pageScrollView_) return;
    showPage(lz_integerForKey(notification->userInfo(), KVNOpenExamIndexKey));
}

void KVNExamViewController::favAction(const ns::Id&) {
    // A guest gets an alert and no request is sent.
    if (!KQAccountManager::sharedManager()->hasLogin()) {
        LZAlertView::alertWithTitle(
            localizedString("提示", ""), localizedString(kGuestFavouriteMessage, ""), std::nullopt,
            localizedString("确定", ""), [] {}, [] {});
        return;
    }
    // The ID is taken at tap time and travels with the request, so the result applies to that
    // question even if the page changes meanwhile.
    const std::string id = currentQuestionID();
    const ns::Ref<LZProgressHUD> hud = showExamProgressHUD(view(), localizedString("正在收藏...", ""));
    const std::optional<std::string> favourite = favouritePath(id);
    // With no favourite path for the ID, the failure is shown without sending anything.
    if (!favourite) {
        showExamHUDOutcome(*hud, localizedString("收藏失败！", ""), KVNExamHUDIcon::Failed, kFavouriteMessageDuration);
        return;
    }
    const ns::Weak<KVNExamViewController> weak(ns::retained(this));
    auto completion = [weak, hud, id](const ns::Id& reply, const ns::Ref<ns::Error>& error) {
        if (const ns::Ref<KVNExamViewController> self = weak.lock()) self->favouriteDidArrive(hud, id, reply, error);
    };
    const auto userID = ns::Dictionary::of({{KVNSubmissionUserIDKey, ns::str(KVNSubmissionUserID)}});
    // On a favourite list the request is a DELETE; elsewhere it is a POST. Both carry the user ID.
    requests_.send(*this, isFav_ ? KVNExamRequests::Method::Delete : KVNExamRequests::Method::Post, *favourite, userID,
                   completion);
}

void KVNExamViewController::favouriteDidArrive(const ns::Ref<LZProgressHUD>& hud, const std::string& id,
                                               const ns::Id& reply, const ns::Ref<ns::Error>& error) {
    // A transport error's description counts as a failure message too, so `message` is set
    // whenever the outcome failed.
    const std::optional<std::string> message = error ? error->localizedDescription() : examReplyFailureMessage(reply);
    if (!isFav_) {
        if (error || message) {
            showExamHUDOutcome(*hud, localizedString("收藏失败！", ""), KVNExamHUDIcon::Failed,
                               kFavouriteMessageDuration);
            return;
        }
        showExamHUDOutcome(*hud, localizedString("收藏成功", ""), KVNExamHUDIcon::Success, kFavouriteMessageDuration);
        // The button speaks of the page shown, which may no longer be the one favourited.
        favouritedIDs_.insert(id);
        showFavouriteState();
        return;
    }
    // A failed removal shows the actual message, with the HUD's default duration.
    if (message) {
        showExamHUDOutcome(*hud, message, KVNExamHUDIcon::Failed);
        return;
    }
    // A successful removal leaves `favouritedIDs_` and the button as they are.
    showExamHUDOutcome(*hud, localizedString("取消收藏成功", ""), KVNExamHUDIcon::Success, kFavouriteMessageDuration);
}

void KVNExamViewController::showIDAction(const ns::Id&) {
    // Shows the GID of the current page's item in an alert whose block identifier is tied to this
    // screen; dismissing it does nothing.
    const ns::Ref<ns::Dictionary> item =
        itemOfPage(lz_dictAtIndex(testDataArray_, static_cast<std::size_t>(currentIndex_)));
    auto alert =
        ns::make<LZAlertView>(localizedString("题目GID，注意是GID", ""), lz_stringForKey(item, KVNQuestionGIDKey),
                              nullptr, localizedString("好", ""), std::vector<std::string>{});
    alert->setSafeBlockObjectIdentifier(safeBlockIdentifier(*this));
    alert->setDidDismissWithButtonBlock([](std::int64_t) {});
    alert->show();
}
