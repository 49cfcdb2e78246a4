#pragma once

// The detail of one courier order ("订单详情"): the stored order at once, refreshed from the
// courier service by pulling the table down and saved as it arrives, laid out as a header over a
// time line of the receiver, the route steps (current first) and the sender. An order the account
// sent that still waits to be picked up can be cancelled ("取消订单") and printed on a cloud
// printer ("自助打印", through the scan screen); a step's telephone link offers a call. Signed and
// cancelled orders are announced to the order list. After an account change the screen shows the
// order as the new account has it stored, and asks for it again.

#include <cstdint>
#include <optional>
#include <string>

#include "courier/KQDetailHeaderView.h"
#include "courier/KQRouteDetailTableViewController.h"
#include "courier/model/KQOrderInfo.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "ui/LZProgressHUD.h"
#include "ui/LZSendingLock.h"

class KQOrderInfoDetailTableViewController final : public KQRouteDetailTableViewController {
    NS_OBJECT(KQOrderInfoDetailTableViewController, KQRouteDetailTableViewController)
public:
    static constexpr double kBottomBarHeight = 49;

    // Set by the opener before the view loads.
    const std::optional<std::string>& orderID() const { return orderID_; }
    void setOrderID(std::optional<std::string> orderID) { orderID_ = std::move(orderID); }
    const ns::Ref<KQOrderInfo>& orderInfo() const { return orderInfo_; }
    const ns::Ref<KQDetailHeaderView>& headerView() const { return headerView_; }
    // The print bar and its button; nil while the order may not be printed.
    const ns::Ref<ui::View>& bottomBackGround() const { return bottomBackGround_; }
    const ns::Ref<ui::Button>& loginButton() const { return loginButton_; }
    // The line along the top of the print bar; nil with the bar.
    const ns::Ref<ui::ImageView>& lineView() const { return lineView_; }

    void viewDidLoad() override;

    void getOrderInfoFromLocal();
    void loadOrderInfo() override;
    void saveOrderInfo();
    void finishLoadingData() override;
    void configRightBarButtom();
    void configButtonsIfNeed();
    // Asks before cancelling; nothing while a cancel runs.
    void cancelOrderAction(const ns::Id& sender);
    // Sends the cancel, unless one runs or has succeeded. After a success the order leaves the
    // tables and the screen closes itself (only while on top) once the message has gone, if the
    // screen still lives then.
    void cancelOrder();
    void cancelOrderToDB();
    // With a rear camera: the scan screen in QR mode with the order's id, which sends the print
    // order itself; without one, nothing.
    void printAction(const ns::Id& sender);
    void callAction(const ns::Id& sender) override;

    std::int64_t tableViewNumberOfRowsInSection(ui::TableView& tableView, std::int64_t section) override;
    ns::Ref<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                              const ui::IndexPathRef& indexPath) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPathRef& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPathRef& indexPath) override;

protected:
    // The order shown is the new account's own (or none), asked for again.
    void accountDidChange() override;

private:
    // What a row of the time line stands for: a person, or the route step of the index.
    struct Row {
        enum class Kind { Receiver, Route, Sender } kind;
        std::size_t routeIndex = 0;
    };
    Row rowAt(std::int64_t row) const;
    std::size_t routeCount() const;
    ns::Ref<ns::Dictionary> routeNode(std::size_t index) const;
    // The order the account sent, still waiting to be picked up.
    bool allowsActions() const;
    void showHeader();
    // The cancel under way failed or went: "取消订单" takes taps again.
    void endCancel();

    std::optional<std::string> orderID_;
    ns::Ref<KQOrderInfo> orderInfo_;
    ns::Ref<KQDetailHeaderView> headerView_;
    ns::Ref<ui::View> bottomBackGround_;
    ns::Ref<ui::Button> loginButton_;
    ns::Ref<ui::ImageView> lineView_;
    // "取消订单", made with the first order that allows it.
    ns::Ref<ui::Button> cancelButton_;
    // Taken from the confirmation of a cancel to its reply, and for good once it has succeeded,
    // so that a second cancel cannot close the screen below as well.
    LZSendingLock cancelLock_;
    // The HUD of the cancel under way; once it reports a success, its hiding removes the order
    // and closes the screen.
    ns::Ref<LZProgressHUD> cancelHUD_;
};
