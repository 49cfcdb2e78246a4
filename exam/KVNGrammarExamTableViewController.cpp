/*
 * Fetches one exercise path's questions once the view loads and shows them as a head row followed
 * by plain rows. viewDidLoad styles the table and calls loadData, which shows a progress HUD and
 * sends a GET for the path. The reply comes back through a weak reference to questionsDidArrive,
 * which stores the questions, settles the HUD and calls configData to reload the table. The data
 * source then reads testDataArray_ and currentIndex_ for the head row, so until a reply lands the
 * counter's total is 0.
 */
#include "exam/KVNGrammarExamTableViewController.h"

#include <fmt/format.h>

#include "exam/KVNExamHUD.h"
#include "exam/KVNExamServiceClient.h"
#include "exam/KVNGrammarExamHeaderTableViewCell.h"
#include "exam/KVNQuestionRecords.h"
#include "foundation/ArrayTypeCast.h"
#include "foundation/DictionaryTypeCast.h"
#include "foundation/Localization.h"
#include "foundation/MutableDictionarySetValue.h"
#include "platform/ns/String.h"

namespace {

// Row 2 alone uses kNarrowRowHeight; every other row uses this height.
constexpr double kRowHeight = 50;
constexpr std::int64_t kNarrowRow = 2;
constexpr double kNarrowRowHeight = 33;

}  // namespace

void KVNGrammarExamTableViewController::viewDidLoad() {
    LZTableViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::whiteColor());
    setTitle(navTitle_);
    tableView()->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView()->setBackgroundColor(ui::Color::clearColor());
    loadData();
}

void KVNGrammarExamTableViewController::loadData() {
    auto parameters = ns::make<ns::MutableDictionary>();
    setSafeObject(*parameters, ns::str("123"), "user_id");
    const ns::Ref<LZProgressHUD> hud = showExamProgressHUD(view(), localizedString("正在加载...", ""));
    const ns::Weak<KVNGrammarExamTableViewController> weak(ns::retained(this));
    // A missing path is sent as an empty string rather than skipped.
    requests_.send(*this, KVNExamRequests::Method::Get, path_.value_or(""), parameters,
                   [weak, hud](const ns::Id& reply, const ns::Ref<ns::Error>& error) {
                       // The closure holds the controller only weakly, so a reply that arrives
                       // after the controller is gone is dropped without touching it.
                       if (const auto self = weak.lock()) self->questionsDidArrive(*hud, reply, error);
                   });
}

void KVNGrammarExamTableViewController::questionsDidArrive(LZProgressHUD& hud, const ns::Id& reply,
                                                           const ns::Ref<ns::Error>& error) {
    // On error the questions already held stay in place; the table is still reloaded below.
    if (error) {
        showExamHUDOutcome(hud, error->localizedDescription(), KVNExamHUDIcon::Failed, kHUDHideDelay);
    } else {
        // A reply with a message still brings its questions.
        testDataArray_ = lz_arrayForKey(ns::cast<ns::Dictionary>(reply), KVNExerciseQuestionsKey);
        if (const auto message = examReplyFailureMessage(reply)) {
            showExamHUDOutcome(hud, message, KVNExamHUDIcon::Failed, kHUDHideDelay);
        } else {
            hud.hide(true, kHUDHideDelay);
        }
    }
    // Reloads on every outcome, so the head row's counter always reflects whatever testDataArray_
    // now holds.
    configData();
}

void KVNGrammarExamTableViewController::configData() {
    tableView()->reloadData();
}

std::int64_t KVNGrammarExamTableViewController::tableViewNumberOfRowsInSection(ui::TableView&, std::int64_t) {
    return kRowCount;
}

ns::Ref<ui::TableViewCell> KVNGrammarExamTableViewController::tableViewCellForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPathRef& indexPath) {
    // Only row 0 carries content; the other five rows counted by kRowCount are blank reusable
    // cells.
    if (indexPath->row() != 0) return LZTableViewCell::reusableCellOfTableView<LZTableViewCell>(tableView);
    auto header = LZTableViewCell::reusableCellOfTableView<KVNGrammarExamHeaderTableViewCell>(tableView);
    // The title always comes from the first question's content_data, whatever currentIndex_ holds.
    const ns::Ref<ns::Dictionary> first = lz_dictAtIndex(testDataArray_, 0);
    header->setTitle(lz_stringForKey(lz_dictForKey(first, "content_data"), "title"));
    // The counter is one-based over the array's count: with currentIndex_ 0 and three questions it
    // reads "1/3"; with no array yet the total is 0, giving "1/0".
    header->setIndexTitle(fmt::format("{}/{}", currentIndex_ + 1, testDataArray_ ? testDataArray_->count() : 0));
    return header;
}

double KVNGrammarExamTableViewController::tableViewHeightForRowAtIndexPath(ui::TableView&,
                                                                           const ui::IndexPathRef& indexPath) {
    return indexPath->row() == kNarrowRow ? kNarrowRowHeight : kRowHeight;
}
