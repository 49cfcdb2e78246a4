/*
 * Lists the stored notifications, read when the view loads, and keeps the database queue of the
 * account current at that moment. When the screen disappears, and before an account switch reloads
 * the list, every listed notification is flagged read in memory and then saved as read through
 * that kept queue. listArray_ stays null when nothing is stored, which gives zero rows. Selecting
 * a row pushes the order detail for the notification's order ID.
 */
#include "courier/KQNotifycationListTableViewController.h"

#include "courier/KQNotificationListTableViewCell.h"
#include "courier/KQOrderInfoDetailTableViewController.h"
#include "courier/model/KQNotification.h"
#include "platform/ns/NotificationCenter.h"
#include "platform/ui/NavigationController.h"
#include "shell/KQAccountManager.h"
#include "ui/ColorSkin.h"

namespace {

// Returns null when there is no list; otherwise the row's object, cast to a notification.
ns::Ref<KQNotification> notificationAt(const ns::Ref<ns::MutableArray>& list, std::int64_t row) {
    return list ? ns::cast<KQNotification>(list->objectAtIndex(static_cast<std::size_t>(row))) : nullptr;
}

}  // namespace

KQNotifycationListTableViewController::KQNotifycationListTableViewController() {
    setHidesBottomBarWhenPushed(true);
    // Only account changes are observed, so the list refreshes only on load and on an account
    // switch.
    ns::NotificationCenter::defaultCenter()->addObserver(
        this, KQAccountDidChangeNotification, nullptr,
        [this](const ns::Ref<ns::Notification>& notification) { accountDidChange(notification); });
}

KQNotifycationListTableViewController::~KQNotifycationListTableViewController() {
    ns::NotificationCenter::defaultCenter()->removeObserver(this);
}

void KQNotifycationListTableViewController::viewDidLoad() {
    LZTableViewController::viewDidLoad();
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(false, false);
    view()->setBackgroundColor(skinColorForKey("CommonViewBackgroundColor"));
    setTitle(std::string("通知中心"));
    addDefaultBackBarButtonItem();
    tableView()->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView()->setBackgroundColor(ui::Color::clearColor());
    loadList();
}

void KQNotifycationListTableViewController::loadList() {
    // Reset first, so listArray_ stays null when storage returns an empty array.
    listArray_.reset();
    // The queue is taken together with the rows, so marking them read later writes to the account
    // they came from even after a switch.
    listDatabase_ = KQAccountManager::sharedManager()->currentDatabaseQueue();
    auto stored = KQNotification::getAllNotifications();
    if (stored->count() > 0) listArray_ = stored;
    tableView()->reloadData();
}

void KQNotifycationListTableViewController::viewWillDisappear(bool animated) {
    // This also runs when a row's detail is pushed on top, so the rows count as read at that
    // point.
    markListRead();
    LZTableViewController::viewWillDisappear(animated);
}

void KQNotifycationListTableViewController::markListRead() {
    if (!listArray_ || !listDatabase_) return;
    // The in-memory flags are set first, so any cell configured later shows the read look.
    for (const auto& item : *listArray_) ns::cast<KQNotification>(item)->setHasRead(true);
    // One statement for the whole list: the screen goes without waiting on a write per row.
    listDatabase_->inDatabase([&](const ns::Ref<db::Database>& db) {
        // The write is skipped when the queue hands over no database.
        if (db) KQNotification::markNotificationsReadInDB(db, listArray_);
    });
}

void KQNotifycationListTableViewController::accountDidChange(const ns::Ref<ns::Notification>&) {
    // Nothing is listed before the view loads, and viewDidLoad already reads the current account.
    if (!isViewLoaded()) return;
    // Must run before loadList, which replaces listDatabase_ with the new account's queue.
    markListRead();
    loadList();
}

std::int64_t KQNotifycationListTableViewController::tableViewNumberOfRowsInSection(ui::TableView&, std::int64_t) {
    // A null list gives zero rows.
    return listArray_ ? static_cast<std::int64_t>(listArray_->count()) : 0;
}

ns::Ref<ui::TableViewCell> KQNotifycationListTableViewController::tableViewCellForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPathRef& indexPath) {
    auto cell = LZTableViewCell::reusableCellOfTableView<KQNotificationListTableViewCell>(tableView);
    // Reused cells are refilled each time: setRouteInfo resets the texts, the icon and the read
    // look.
    cell->setRouteInfo(notificationAt(listArray_, indexPath->row()));
    return cell;
}

double KQNotifycationListTableViewController::tableViewHeightForRowAtIndexPath(ui::TableView&,
                                                                               const ui::IndexPathRef& indexPath) {
    return KQNotificationListTableViewCell::heightForRouteInfo(notificationAt(listArray_, indexPath->row()));
}

void KQNotifycationListTableViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& tableView,
                                                                             const ui::IndexPathRef& indexPath) {
    tableView.deselectRowAtIndexPath(indexPath, true);
    auto notification = notificationAt(listArray_, indexPath->row());
    // A row without a notification opens nothing.
    if (!notification) return;
    auto detail = ns::make<KQOrderInfoDetailTableViewController>();
    detail->setOrderID(notification->orderID());
    if (auto navigation = navigationController()) navigation->pushViewController(detail, true);
}
