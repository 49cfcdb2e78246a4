#pragma once

// "常用寄件人管理" or "常用收件人管理": the stored addresses of one kind, each row opening the
// address form to edit it. The rows follow the address form's notice and the account.

#include <cstdint>

#include "platform/ns/Array.h"
#include "ui/LZTableViewController.h"

class KQManageUserListTableViewController final : public LZTableViewController {
    NS_OBJECT(KQManageUserListTableViewController, LZTableViewController)
public:
    KQManageUserListTableViewController();
    ~KQManageUserListTableViewController() override;

    // Which kind the list shows; set by the opener before the view loads.
    bool isSender() const { return isSender_; }
    void setIsSender(bool isSender) { isSender_ = isSender; }
    const ns::Ref<ns::MutableArray>& listArray() const { return listArray_; }

    void viewDidLoad() override;

    std::int64_t tableViewNumberOfRowsInSection(ui::TableView& tableView, std::int64_t section) override;
    ns::Ref<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                              const ui::IndexPathRef& indexPath) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPathRef& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPathRef& indexPath) override;

private:
    void reloadList();

    bool isSender_ = false;
    ns::Ref<ns::MutableArray> listArray_;
};
