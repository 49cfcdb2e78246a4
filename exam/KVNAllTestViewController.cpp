/*
 * Runs a practice-set exam. loadData requests the pages, and setupData splits the reply into pages
 * and per-section answer arrays. configData then gives each page a placeholder result and an
 * unanswered mark. Each recorded answer is also copied into its section's array, and the answer
 * sheet is handed those section answers for submission. Favourites go through a separate request
 * that shows its outcome in a progress HUD.
 */
#include "exam/KVNAllTestViewController.h"

#include "exam/KVNAllTestAnswerSheetViewController.h"
#include "exam/KVNExamHUD.h"
#include "exam/KVNExamServiceClient.h"
#include "exam/KVNPracticeSet.h"
#include "exam/KVNQuestionRecords.h"
#include "exam/KVNScreenOpener.h"
#include "foundation/ArrayTypeCast.h"
#include "foundation/DictionaryTypeCast.h"
#include "foundation/Localization.h"
#include "platform/ns/String.h"
#include "platform/ui/NavigationController.h"

KVNAllTestViewController::KVNAllTestViewController() {
    setPausesAudioOfLeftPage(false);
}

// Registers a factory under KVNAllTestViewControllerClass that copies the path, title and type; a
// missing basicType becomes 0.
void KVNAllTestViewController::registerScreenMaker() {
    ::registerScreenMaker(KVNAllTestViewControllerClass,
                          [](const KVNScreenInputs& inputs) -> ns::Ref<ui::ViewController> {
                              auto screen = ns::make<KVNAllTestViewController>();
                              screen->setPath(inputs.path);
                              screen->setNavTitle(inputs.navTitle);
                              screen->setBasicType(inputs.basicType.value_or(0));
                              return screen;
                          });
}

void KVNAllTestViewController::loadData() {
    // The screen is held weakly, so a reply that arrives after the screen is gone does nothing.
    const ns::Weak<KVNAllTestViewController> weak(ns::retained(this));
    requestPages(ns::Dictionary::of({{KVNSubmissionUserIDKey, ns::str(KVNSubmissionUserID)}}),
                 [weak](const ns::Id& reply, const ns::Ref<ns::Error>& error) {
                     // A failure message still comes with the sections it has.
                     if (const auto self = weak.lock())
                         self->setupData(error ? nullptr : ns::cast<ns::Dictionary>(reply));
                 });
}

void KVNAllTestViewController::setupData(const ns::Ref<ns::Dictionary>& reply) {
    // On error a null reply is stored and passed on as well; practiceSetFromReply decides what
    // pages it yields.
    realData_ = reply;
    KVNPracticeSetPages built = practiceSetFromReply(reply, basicType_);
    realAnswerDict_ = built.sectionAnswers;
    setTestDataArray(built.pages);
    // configData runs last, once the pages are set, since it fills one entry per page.
    configData();
}

void KVNAllTestViewController::configData() {
    loadDataView();
    answersArray()->removeAllObjects();
    // Each page starts with a placeholder result and the mark answerMark(0).
    for (std::size_t i = 0; i < pageCount(); ++i) {
        answersArray()->addObject(practiceSetPlaceholderResult());
        answerIndexsArray()->addObject(answerMark(0));
    }
}

void KVNAllTestViewController::recordAnswerOnPage(std::size_t page, KVNExamContainerView& view, std::int64_t option) {
    // The base call runs first, so the result mirrored below is the one the base left in
    // answersArray at this page.
    KVNExamViewController::recordAnswerOnPage(page, view, option);
    const std::optional<KVNSectionPlace> place = sectionPlaceOfPage(realAnswerDict_, basicType_, page);
    // A page with no section place, or whose section is missing or not a mutable array, is not
    // mirrored.
    const auto section = place ? ns::cast<ns::MutableArray>(realAnswerDict_->objectForKey(place->letter)) : nullptr;
    // For example, for the third question of section "B", the place holds letter "B" and offset 2,
    // and that slot takes the page's result.
    if (section) section->replaceObjectAtIndex(place->offset, answersArray()->objectAtIndex(page));
}

void KVNAllTestViewController::openSheetAction() {
    // The sheet gets the same page, answer and mark arrays as this screen, plus the section data,
    // and it uses the navigation title as its type string.
    auto sheet = ns::make<KVNAllTestAnswerSheetViewController>();
    sheet->setAnswerIndexsArray(answerIndexsArray());
    sheet->setAnswersArray(answersArray());
    sheet->setTestDataArray(testDataArray());
    sheet->setPath(path());
    sheet->setRealData(realData_);
    sheet->setRealAnswerDict(realAnswerDict_);
    sheet->setBasicType(basicType_);
    sheet->setTypeStr(navTitle());
    navigationController()->pushViewController(sheet, true);
}

void KVNAllTestViewController::favAction(const ns::Id&) {
    // Unlike a per-type exercise, a practice set lets guests add favourites, and its button keeps
    // its image.
    const std::string id =
        lz_stringForKey(lz_dictAtIndex(testDataArray(), static_cast<std::size_t>(currentIndex())), KVNQuestionIDKey)
            .value_or("");
    const ns::Ref<LZProgressHUD> hud = showExamProgressHUD(view(), localizedString("正在收藏...", ""));
    const std::optional<std::string> favourite = favouritePath(id);
    // When favouritePath gives no path, the failure is shown at once and no request is sent.
    if (!favourite) {
        showExamHUDOutcome(*hud, localizedString("收藏失败！", ""), KVNExamHUDIcon::Failed);
        return;
    }
    // The HUD is captured by the callback so it can still be updated when the reply arrives.
    requests().send(*this, KVNExamRequests::Method::Post, *favourite,
                    ns::Dictionary::of({{KVNSubmissionUserIDKey, ns::str(KVNSubmissionUserID)}}),
                    [hud](const ns::Id& reply, const ns::Ref<ns::Error>& error) {
                        // A transport error's description takes precedence; otherwise
                        // examReplyFailureMessage decides whether the reply reports a failure.
                        const std::optional<std::string> message =
                            error ? error->localizedDescription() : examReplyFailureMessage(reply);
                        if (message) {
                            showExamHUDOutcome(*hud, message, KVNExamHUDIcon::Failed);
                        } else {
                            showExamHUDOutcome(*hud, localizedString("收藏成功", ""), KVNExamHUDIcon::Success);
                        }
                    });
}
