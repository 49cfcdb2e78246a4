#pragma once

// The entry of the waybill search: a search box in the title bar that opens the number search, a
// scan button that reads a waybill's barcode into it, the account's avatar, and the account's
// query history under "历史记录" ("查询历史为空" without one); a history row opens the waybill's
// route again. A host places it as the root of a navigation controller.

#include <cstdint>

#include "platform/ns/Array.h"
#include "platform/ns/Notification.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "ui/LZTableViewController.h"

class KQSearchTableViewController final : public LZTableViewController {
    NS_OBJECT(KQSearchTableViewController, LZTableViewController)
public:
    static constexpr double kBandHeight = 20;

    KQSearchTableViewController();
    ~KQSearchTableViewController() override;

    // The account's query records, oldest first.
    const ns::Ref<ns::MutableArray>& listArray() const { return listArray_; }
    // The search box in the title bar.
    const ns::Ref<ui::Button>& loginButton() const { return loginButton_; }
    const ns::Ref<ui::Button>& scanButton() const { return scanButton_; }
    // The "历史记录" band.
    const ns::Ref<ui::View>& hisView() const { return hisView_; }
    const ns::Ref<ui::Label>& emptyLabel() const { return emptyLabel_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void openSearch(const ns::Id& sender);
    // With a rear camera, the scan screen in barcode mode; without one, nothing.
    void scanAction(const ns::Id& sender);
    // A barcode read by the scan screen opens the number search holding it.
    void searchKeyDidChange(const ns::Ref<ns::Notification>& notification);
    void accountDidChange(const ns::Ref<ns::Notification>& notification);
    // The band and the table's top with records, the empty text without.
    void configHistory();

    std::int64_t tableViewNumberOfRowsInSection(ui::TableView& tableView, std::int64_t section) override;
    ns::Ref<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                              const ui::IndexPathRef& indexPath) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPathRef& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPathRef& indexPath) override;

private:
    void loadHistory();
    void configAvatarItem();

    ns::Ref<ns::MutableArray> listArray_;
    ns::Ref<ui::Button> loginButton_;
    ns::Ref<ui::Button> scanButton_;
    ns::Ref<ui::View> hisView_;
    ns::Ref<ui::Label> emptyLabel_;
};
