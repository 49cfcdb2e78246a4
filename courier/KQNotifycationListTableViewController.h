#pragma once

// The notification centre ("通知中心"): the newest courier notifications stored for the account
// (KQNotificationListLimit), the last stored first. Unread ones stand out; every one listed counts
// as read once the screen goes (also under the order detail a row opens), in the table of the
// account they were read from; another account brings its own list.

#include <cstdint>

#include "foundation/ReentrantDatabaseQueue.h"
#include "platform/ns/Array.h"
#include "platform/ns/Notification.h"
#include "ui/LZTableViewController.h"

class KQNotifycationListTableViewController final : public LZTableViewController {
    NS_OBJECT(KQNotifycationListTableViewController, LZTableViewController)
public:
    KQNotifycationListTableViewController();
    ~KQNotifycationListTableViewController() override;

    // The rows; nil when there are none.
    const ns::Ref<ns::MutableArray>& listArray() const { return listArray_; }

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

    std::int64_t tableViewNumberOfRowsInSection(ui::TableView& tableView, std::int64_t section) override;
    ns::Ref<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                              const ui::IndexPathRef& indexPath) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPathRef& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPathRef& indexPath) override;

private:
    void loadList();
    // Every row listed, seen or not, saved as read.
    void markListRead();
    // The rows shown so far count as read in their own account; the new account's rows follow.
    void accountDidChange(const ns::Ref<ns::Notification>& notification);

    ns::Ref<ns::MutableArray> listArray_;
    // The database of the account the rows were read from.
    ns::Ref<ReentrantDatabaseQueue> listDatabase_;
};
