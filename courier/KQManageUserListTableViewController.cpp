/*
 * Shows the stored addresses of a single kind, chosen by isSender_, which the opener sets before
 * the view loads. viewDidLoad titles the screen and loads the list. reloadList reads storage again
 * whenever an address notice or an account notice arrives, and reloads the table only once the
 * view exists. Selecting a row opens the address form for that address.
 */
#include "courier/KQManageUserListTableViewController.h"

#include "courier/KQAddressListChrome.h"
#include "courier/KQCourierNotifications.h"
#include "platform/ns/NotificationCenter.h"
#include "shell/KQAccountManager.h"

KQManageUserListTableViewController::KQManageUserListTableViewController()
    : LZTableViewController(ui::TableViewStyle::Plain), listArray_(ns::make<ns::MutableArray>()) {
    setHidesBottomBarWhenPushed(true);
    auto center = ns::NotificationCenter::defaultCenter();
    // Both notices lead to the same reload, because this screen shows only one list.
    center->addObserver(this, KQAddUserInfoNotification, nullptr,
                        [this](const ns::Ref<ns::Notification>&) { reloadList(); });
    center->addObserver(this, KQAccountDidChangeNotification, nullptr,
                        [this](const ns::Ref<ns::Notification>&) { reloadList(); });
}

KQManageUserListTableViewController::~KQManageUserListTableViewController() {
    ns::NotificationCenter::defaultCenter()->removeObserver(this);
}

void KQManageUserListTableViewController::viewDidLoad() {
    LZTableViewController::viewDidLoad();
    setUpAddressListScreen(*this);
    // The title is read from isSender_ only here, so changing the kind after loading leaves the
    // title as it was.
    setTitle(std::string(isSender_ ? "常用寄件人管理" : "常用收件人管理"));
    reloadList();
}

void KQManageUserListTableViewController::reloadList() {
    // Storage is read even before the view loads; only the table reload waits for the view.
    listArray_ = storedAddresses(isSender_);
    if (isViewLoaded()) tableView()->reloadData();
}

std::int64_t KQManageUserListTableViewController::tableViewNumberOfRowsInSection(ui::TableView&, std::int64_t) {
    return static_cast<std::int64_t>(listArray_->count());
}

ns::Ref<ui::TableViewCell> KQManageUserListTableViewController::tableViewCellForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPathRef& indexPath) {
    return manageRowOf(tableView, listArray_, indexPath);
}

double KQManageUserListTableViewController::tableViewHeightForRowAtIndexPath(ui::TableView&,
                                                                             const ui::IndexPathRef& indexPath) {
    return manageRowHeightOf(listArray_, indexPath);
}

void KQManageUserListTableViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& tableView,
                                                                           const ui::IndexPathRef& indexPath) {
    tableView.deselectRowAtIndexPath(indexPath, true);
    // isSender_ is passed so the form edits the address as the same kind the list shows.
    pushAddressForm(*this, isSender_, addressAt(listArray_, indexPath));
}
