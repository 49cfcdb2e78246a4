#pragma once

// The order list ("我的快递") of the signed-in account in two tabs, all orders ("全部") and orders
// not yet signed for ("未签收"). Each tab shows the orders cached in its table at once, refreshes
// its first page by pulling the table down (a first page with orders replaces the cache) and
// appends later pages in memory by loading more. A row opens the order's detail; orders the
// detail announces as signed or cancelled leave the lists; another account brings its own.

#include <cstdint>

#include "platform/ns/Array.h"
#include "platform/ns/Notification.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "ui/LZPRLMTableViewWrapper.h"
#include "ui/LZTableViewController.h"

// The lists the service pages: every order of the account, or those not yet signed for.
enum class KQOrderListType : std::int64_t { All = 1, NotReceived = 2 };

class KQOrderListTableViewController final : public LZTableViewController, public PRLMTableViewWrapperDelegate {
    NS_OBJECT(KQOrderListTableViewController, LZTableViewController)
public:
    static constexpr const char* kEmptyText = "暂时无运单信息，请稍后查询";

    KQOrderListTableViewController();
    ~KQOrderListTableViewController() override;

    // 0 "全部", 1 "未签收".
    std::int64_t selectedIndex() const { return selectedIndex_; }
    const ns::Ref<ns::MutableArray>& allOrderList() const { return allOrderList_; }
    const ns::Ref<ns::MutableArray>& unreceivedOrderList() const { return unreceivedOrderList_; }
    // The "end" of the tab's last page received: 1 when there is no further page.
    std::int64_t allEnd() const { return allEnd_; }
    std::int64_t unreceiveEnd() const { return unreceiveEnd_; }
    bool hasLoadUnreceive() const { return hasLoadUnreceive_; }
    const ns::Ref<ui::Button>& allOrderButton() const { return allOrderButton_; }
    const ns::Ref<ui::Button>& unreceiveOrderButton() const { return unreceiveOrderButton_; }
    const ns::Ref<ui::Label>& emptyLabel() const { return emptyLabel_; }
    const ns::Ref<LZPRLMTableViewWrapper>& prlmWrapper() const { return prlmWrapper_; }

    void viewDidLoad() override;

    void openAllOrderList(const ns::Id& sender);
    void openUnReceiveOrderList(const ns::Id& sender);
    void loadAllOrderList(bool firstPage);
    void loadUnReceivedOrderList(bool firstPage);
    void finishLoadingData();
    void configEmptyLabel();
    void configTitleButtons();
    void getLocalAllOrderList();
    void getLocalUnReceiveOrderList();
    void orderInfoDidChange(const ns::Ref<ns::Notification>& notification);
    void accountDidChange(const ns::Ref<ns::Notification>& notification);

    void didTriggerPullRefreshInWrapper(PRLMTableViewWrapper& wrapper) override;
    void didTriggerLoadMoreInWrapper(PRLMTableViewWrapper& wrapper) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;

    std::int64_t tableViewNumberOfRowsInSection(ui::TableView& tableView, std::int64_t section) override;
    ns::Ref<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                              const ui::IndexPathRef& indexPath) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPathRef& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPathRef& indexPath) override;

private:
    void loadTitleView();
    // The account's avatar in the left bar.
    void configAvatarItem();
    void loadOrderList(KQOrderListType type, bool firstPage);
    void pageDidArrive(KQOrderListType type, bool firstPage, const ns::Ref<ns::Array>& orders, std::int64_t end);
    const ns::Ref<ns::MutableArray>& shownList() const;

    std::int64_t selectedIndex_ = 0;
    ns::Ref<ns::MutableArray> allOrderList_;
    ns::Ref<ns::MutableArray> unreceivedOrderList_;
    std::int64_t allEnd_ = 0;
    std::int64_t unreceiveEnd_ = 0;
    bool hasLoadUnreceive_ = false;
    ns::Ref<ui::Button> allOrderButton_;
    ns::Ref<ui::Button> unreceiveOrderButton_;
    ns::Ref<ui::Label> emptyLabel_;
    ns::Ref<LZPRLMTableViewWrapper> prlmWrapper_;
};
