/*
 * Lists the exam guidance articles and opens one in a web page. loadData shows a HUD and sends the
 * request through requests_; the reply comes to listDidArrive, which either reports the failure in
 * that HUD or hides it, stores the array in notifyList_ and reloads the table. The row count,
 * titles and tapped addresses all read notifyList_ by row index.
 */
#include "exam/KVNExamNotifycationListTableViewController.h"

#include "exam/KVNExamHUD.h"
#include "exam/KVNExamServiceClient.h"
#include "exam/KVNExamSizes.h"
#include "exam/KVNScreenOpener.h"
#include "exam/KVNWebViewController.h"
#include "foundation/ArrayTypeCast.h"
#include "foundation/DictionaryTypeCast.h"
#include "foundation/Localization.h"
#include "platform/ui/NavigationController.h"
#include "ui/LZTableViewCell.h"

namespace {

// Path of the request, relative to the exam service root the client is made on.
constexpr const char* kGuidancePath = "guidance";
// Keys read from each article dictionary: the row text and the page address.
constexpr const char* kTitleKey = "title";
constexpr const char* kURLKey = "url";

}  // namespace

KVNExamNotifycationListTableViewController::KVNExamNotifycationListTableViewController()
    : notifyList_(ns::make<ns::Array>()) {}

void KVNExamNotifycationListTableViewController::registerScreenMaker() {
    ::registerScreenMaker(KVNExamNotifycationListTableViewControllerClass,
                          [](const KVNScreenInputs&) -> ns::Ref<ui::ViewController> {
                              return ns::make<KVNExamNotifycationListTableViewController>();
                          });
}

void KVNExamNotifycationListTableViewController::viewDidLoad() {
    LZTableViewController::viewDidLoad();
    if (const ns::Ref<ui::NavigationController> navigation = navigationController())
        navigation->setNavigationBarHidden(false, false);
    view()->setBackgroundColor(ui::Color::whiteColor());
    setTitle(std::string("考试指导"));
    addDefaultBackBarButtonItem();
    tableView()->setSeparatorStyle(ui::TableViewCellSeparatorStyle::SingleLine);
    tableView()->setBackgroundColor(ui::Color::clearColor());
    loadData();
}

void KVNExamNotifycationListTableViewController::loadData() {
    // The HUD is handed to the reply, which alone hides it or turns it into the failure message.
    const ns::Ref<LZProgressHUD> hud = showExamProgressHUD(view(), localizedString("正在加载...", ""));
    // The callback holds the screen only weakly, so a closed screen is not kept alive and its
    // reply is dropped.
    const ns::Weak<KVNExamNotifycationListTableViewController> weak(ns::retained(this));
    requests_.send(*this, KVNExamRequests::Method::Get, kGuidancePath, nullptr,
                   [weak, hud](const ns::Id& reply, const ns::Ref<ns::Error>& error) {
                       if (const auto self = weak.lock()) self->listDidArrive(*hud, reply, error);
                   });
}

void KVNExamNotifycationListTableViewController::listDidArrive(LZProgressHUD& hud, const ns::Id& reply,
                                                               const ns::Ref<ns::Error>& error) {
    if (error) {
        showExamHUDOutcome(hud, error->localizedDescription(), KVNExamHUDIcon::Failed);
        return;
    }
    // The list is an array; a refusal comes as a dictionary whose message is shown instead, and
    // a reply that is neither fails as one that does not parse.
    const ns::Ref<ns::Array> list = ns::cast<ns::Array>(reply);
    // A dictionary whose "error"."message" is absent gives no message and falls through as a
    // success: the HUD hides and, as list is null, the table reloads with the list it already had.
    if (const auto message = list ? std::nullopt : examReplyFailureMessage(reply)) {
        showExamHUDOutcome(hud, message, KVNExamHUDIcon::Failed);
        return;
    }
    hud.hide(true);
    // notifyList_ starts as an empty array and only a non-null array replaces it, so the row count
    // never reads null.
    if (list) notifyList_ = list;
    tableView()->reloadData();
}

std::int64_t KVNExamNotifycationListTableViewController::tableViewNumberOfRowsInSection(ui::TableView&, std::int64_t) {
    return static_cast<std::int64_t>(notifyList_->count());
}

ns::Ref<ui::TableViewCell> KVNExamNotifycationListTableViewController::tableViewCellForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPathRef& indexPath) {
    // A reused cell keeps nothing stale, since its text is set on every call.
    auto cell = LZTableViewCell::reusableCellOfTableView<LZTableViewCell>(tableView);
    // An entry that is no article gives an empty row.
    cell->textLabel()->setText(
        lz_stringForKey(lz_dictAtIndex(notifyList_, static_cast<std::size_t>(indexPath->row())), kTitleKey));
    return cell;
}

double KVNExamNotifycationListTableViewController::tableViewHeightForRowAtIndexPath(ui::TableView&,
                                                                                    const ui::IndexPathRef&) {
    // Not rounded down as the other exam sizes are.
    return examUsesLargeSizes() ? 55.2 : 48;
}

void KVNExamNotifycationListTableViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& tableView,
                                                                                  const ui::IndexPathRef& indexPath) {
    // Deselected at once, without animation, as the tap navigates away.
    tableView.deselectRowAtIndexPath(indexPath, false);
    auto page = ns::make<KVNWebViewController>();
    // An entry without an address passes an empty optional to the page.
    page->setUrl(lz_stringForKey(lz_dictAtIndex(notifyList_, static_cast<std::size_t>(indexPath->row())), kURLKey));
    // Pushed only when the screen sits in a navigation stack; otherwise the tap does nothing but
    // deselect.
    if (const ns::Ref<ui::NavigationController> navigation = navigationController())
        navigation->pushViewController(page, true);
}
