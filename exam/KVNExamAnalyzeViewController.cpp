/*
 * Shows answered pages for study and plays their explanation videos. loadData copies each page,
 * adds the mark at the same index, puts the copies back as the screen's pages and shows them on
 * the next turn of the main queue. A KVNPlayVideo post from any object stores its URL and presents
 * a new player. moviePlayerViewController makes that player on first use and adds two observers
 * tied to it. dropPlayer removes those observers and releases the player before every presentation
 * and at destruction.
 */
#include "exam/KVNExamAnalyzeViewController.h"

#include "exam/KVNAllTestAnswerSheetViewController.h"
#include "exam/KVNExamAnalyzeView.h"
#include "exam/KVNExamAnswerSheetViewController.h"
#include "foundation/ArrayTypeCast.h"
#include "foundation/DictionaryTypeCast.h"
#include "platform/dispatch/Queue.h"
#include "platform/ns/NotificationCenter.h"
#include "platform/ui/NavigationController.h"

// dropPlayer comes first so the observers tied to the current player are removed by name and
// object; the general removal then takes every other registration of this screen, including the
// one from viewDidLoad.
KVNExamAnalyzeViewController::~KVNExamAnalyzeViewController() {
    dropPlayer();
    ns::NotificationCenter::defaultCenter()->removeObserver(this);
}

void KVNExamAnalyzeViewController::viewDidLoad() {
    KVNExamViewController::viewDidLoad();
    // With no sender filter, a KVNPlayVideo post from any object reaches this screen.
    ns::NotificationCenter::defaultCenter()->addObserver(
        this, KVNPlayVideoNotification, nullptr, [this](const ns::Ref<ns::Notification>& n) { openMVPlayer(n); });
}

void KVNExamAnalyzeViewController::loadData() {
    setIsAnalyze(true);
    auto merged = ns::make<ns::MutableArray>();
    const ns::Ref<ns::Array>& pages = testDataArray();
    const std::size_t count = pages ? pages->count() : 0;
    for (std::size_t i = 0; i < count; ++i) {
        const ns::Ref<ns::Dictionary> page = lz_dictAtIndex(pages, i);
        // A page that is not a dictionary becomes an empty one, so the merged array keeps one
        // entry per page and its indexes still match the marks.
        auto copy = page ? page->mutableCopy() : ns::make<ns::MutableDictionary>();
        // Keys of the mark overwrite page keys of the same name; a page with no mark dictionary
        // keeps only its own keys.
        if (const ns::Ref<ns::Dictionary> mark = lz_dictAtIndex(answerIndexsArray(), i))
            copy->addEntriesFromDictionary(*mark);
        merged->addObject(copy);
    }
    setTestDataArray(merged);
    // If the screen is released before the queued block runs, the lock fails and nothing is shown.
    const ns::Weak<KVNExamAnalyzeViewController> weak(ns::retained(this));
    dispatch::async(dispatch::mainQueue(), [weak] {
        if (const auto self = weak.lock()) self->loadDataView();
    });
}

void KVNExamAnalyzeViewController::openSheetAction() {
    ns::Ref<KVNExamAnswerSheetViewController> sheet;
    // A practice-set sheet is handed the exam data, the set's reply and its section answers. The
    // plain sheet is handed the navigation title as its type.
    if (isAllTest_) {
        auto allTestSheet = ns::make<KVNAllTestAnswerSheetViewController>();
        allTestSheet->setRealData(realData_);
        allTestSheet->setRealAnswerDict(realAnswerDict_);
        allTestSheet->setBasicType(basicType_);
        sheet = allTestSheet;
    } else {
        sheet = ns::make<KVNExamAnswerSheetViewController>();
        sheet->setTypeStr(navTitle());
    }
    // The sheet gets the same array references this screen holds.
    sheet->setAnswerIndexsArray(answerIndexsArray());
    sheet->setAnswersArray(answersArray());
    sheet->setTestDataArray(testDataArray());
    sheet->setPath(path());
    // After loadData this is true, so the sheet builds no submit button.
    sheet->setIsAnalyze(isAnalyze());
    navigationController()->pushViewController(sheet, true);
}

void KVNExamAnalyzeViewController::openMVPlayer(const ns::Ref<ns::Notification>& notification) {
    dropPlayer();
    // If the key is missing, url_ has no value and the player is made with an empty URL string.
    url_ = lz_stringForKey(notification->userInfo(), KVNPlayVideoURLKey);
    ui::presentMoviePlayerViewControllerAnimated(*this, moviePlayerViewController());
}

void KVNExamAnalyzeViewController::playClick(const ns::Id&) {
    // Plays the URL kept from the last notification in a new player, because the old one is
    // dropped first.
    dropPlayer();
    ui::presentMoviePlayerViewControllerAnimated(*this, moviePlayerViewController());
}

ns::Ref<KVNMoviePlayerViewController> KVNExamAnalyzeViewController::moviePlayerViewController() {
    if (!moviePlayerViewController_) {
        // Built only when no player is kept, so after dropPlayer each call makes a player for the
        // current url_.
        moviePlayerViewController_ = ns::make<KVNMoviePlayerViewController>(ns::URL::withString(url_.value_or("")));
        addNotification();
    }
    return moviePlayerViewController_;
}

void KVNExamAnalyzeViewController::addNotification() {
    // Playback is left to the player's own controls; the screen only keeps the player.
    const auto center = ns::NotificationCenter::defaultCenter();
    const ns::Ref<ui::MoviePlayerController>& player = moviePlayerViewController_->moviePlayer();
    // The handlers do nothing. Tying both registrations to this player object lets dropPlayer
    // remove exactly these two.
    center->addObserver(this, ui::kMoviePlayerPlaybackStateDidChangeNotification, player,
                        [](const ns::Ref<ns::Notification>&) {});
    center->addObserver(this, ui::kMoviePlayerPlaybackDidFinishNotification, player,
                        [](const ns::Ref<ns::Notification>&) {});
}

void KVNExamAnalyzeViewController::dropPlayer() {
    // With no player this returns at once, so it can run before every presentation and again at
    // destruction.
    if (!moviePlayerViewController_) return;
    const auto center = ns::NotificationCenter::defaultCenter();
    const ns::Ref<ui::MoviePlayerController>& player = moviePlayerViewController_->moviePlayer();
    center->removeObserver(this, ui::kMoviePlayerPlaybackStateDidChangeNotification, player);
    center->removeObserver(this, ui::kMoviePlayerPlaybackDidFinishNotification, player);
    moviePlayerViewController_ = nullptr;
}
