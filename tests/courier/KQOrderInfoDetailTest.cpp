/*
 * Drives the order detail screen against the fixture's sample service. It covers how the order
 * reaches the screen, what a refresh saves and announces, the cancel flow from confirmation
 * through its message to the pop, failures, an account change during a refresh, bounds on route
 * length and text size, telephone links and printing. open pushes a fresh controller into detail_;
 * openRefreshed then waits for its order/info request, while openStored first installs a hold on
 * courier requests so the stored order is what shows. leave pops to the root, runs the loop once
 * and clears the service log, so each case of a loop starts without earlier requests. OrderSource
 * pairs a name with an opener, so one set of checks runs on the reply and on a stored row.
 */
#include "courier/KQOrderInfoDetailTableViewController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "courier/KQOrderInfoNotification.h"
#include "courier/KQOrderListTableViewController.h"
#include "courier/KQPeopleDetailTableViewCell.h"
#include "courier/KQRouteInfoTableViewCell.h"
#include "courier/model/KQCourierDatabase.h"
#include "courier/model/KQRouteSteps.h"
#include "platform/av/CaptureDevice.h"
#include "platform/ns/Json.h"
#include "platform/ns/Number.h"
#include "platform/ns/Text.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationItem.h"
#include "scan/QRCodeReaderViewController.h"
#include "shell/KQAccountManager.h"
#include "shell/KQCourierRequest.h"
#include "tests/courier/HeldCourierRequests.h"
#include "tests/courier/NoticeRecorder.h"
#include "tests/courier/OrderScreenFixture.h"
#include "tests/support/LongestMeasuredText.h"
#include "tests/support/ReferenceImage.h"
#include "ui/LZShownText.h"
#include "ui/ImageSkin.h"

namespace {

using sampleservice::Json;

// One way the order reaches the screen: from the service's reply, or from the table.
struct OrderSource {
    // Used as the SCOPED_TRACE label.
    const char* name;
    // Puts the order in place its own way and opens the screen, leaving it in detail_.
    std::function<void()> open;
};

class OrderDetail : public OrderScreenFixture {
protected:
    void TearDown() override {
        // The request hold is removed before the controller is dropped and the base teardown runs.
        HeldCourierRequests::remove();
        detail_.reset();
        OrderScreenFixture::TearDown();
    }

    ns::Ref<KQOrderInfoDetailTableViewController> open(const std::string& id) {
        detail_ = ns::make<KQOrderInfoDetailTableViewController>();
        // The order ID is set before the push, so the screen has it when it loads.
        detail_->setOrderID(id);
        push(detail_);
        return detail_;
    }
    // Opens the order and waits for its first refresh.
    // Opens the order with its refresh held before it leaves: the screen shows the stored order.
    ns::Ref<KQOrderInfoDetailTableViewController> openStored(const std::string& id) {
        HeldCourierRequests::install();
        return open(id);
    }
    // Also checks that the first order/info request carried the ID as its "id" parameter.
    ns::Ref<KQOrderInfoDetailTableViewController> openRefreshed(const std::string& id) {
        open(id);
        EXPECT_EQ(text(paramsOf(waitForRequest("order/info")), "id"), id);
        return detail_;
    }
    void leave() {
        navigation_->popToRootViewControllerAnimated(false);
        host_->runOnce();
        // Clearing the log keeps the next case's waitForRequest from matching an earlier request.
        service_->log().clear();
    }

    static std::string text(const ns::Ref<ns::Dictionary>& dictionary, const char* key) {
        // A null dictionary or a missing key gives "(absent)"; anything else gives its
        // description, e.g. "7".
        auto value = dictionary ? dictionary->objectForKey(key) : nullptr;
        return value ? value->description() : "(absent)";
    }
    // Both helpers look in the tables of the account that is current at the call.
    static bool inAllOrders(const std::string& id) { return static_cast<bool>(KQOrderInfo::getOrderInfoByOrderID(id)); }
    static bool inNotReceived(const std::string& id) {
        return static_cast<bool>(KQUnReceivedOrderInfo::getOrderInfoByOrderID(id));
    }
    // Gives "(none)" when there is no right bar item or no button as its view, and an empty string
    // for a button without a title.
    std::string cancelButtonTitle() const {
        auto item = detail_->navigationItem()->rightBarButtonItem();
        auto button = item ? ns::cast<ui::Button>(item->customView()) : nullptr;
        return button ? button->titleForState(ui::ControlStateNormal).value_or("") : "(none)";
    }
    bool detailIsUp() const { return navigation_->topViewController() == detail_; }
    // The row as the screen makes it, on the screen or below it.
    ns::Ref<ui::TableViewCell> rowOfSource(std::int64_t row) {
        // Asks the data source for the cell, so rows scrolled off the screen still come back.
        return detail_->tableViewCellForRowAtIndexPath(*detail_->tableView(), ns::IndexPath::indexPathForRow(row, 0));
    }
    ns::Ref<KQRouteInfoTableViewCell> routeRow(std::int64_t row) {
        // Reads a cell through the table, unlike rowOfSource.
        return ns::cast<KQRouteInfoTableViewCell>(cellAt(*detail_->tableView(), row));
    }

    ns::Ref<KQOrderInfoDetailTableViewController> detail_;
};

TEST_F(OrderDetail, AStoredSenderOrderWaitingForPickUpShowsThePrintBarAtOnceAndCancelAfterTheReply) {
    storeOrder("7");
    // Looked at as soon as the screen is up, before its refresh has had a turn of the loop.
    auto detail = ns::make<KQOrderInfoDetailTableViewController>();
    // Kept in detail_ so the fixture's helpers can reach it, and pushed without the push helper.
    detail_ = detail;
    detail->setOrderID(std::string("7"));
    navigation_->pushViewController(detail, false);
    EXPECT_EQ(detail->title(), "订单详情");
    ASSERT_TRUE(detail->bottomBackGround());
    // The bottom bar is 49 high at the bottom; the table ends 48 above the bottom, one point under
    // the bar's top.
    EXPECT_EQ(detail->bottomBackGround()->frame(),
              cg::makeRect(0, height(*detail->view()) - 49, width(*detail->view()), 49));
    EXPECT_EQ(detail->loginButton()->titleForState(ui::ControlStateNormal), "自助打印");
    EXPECT_EQ(height(*detail->tableView()), height(*detail->view()) - 48);
    EXPECT_EQ(cancelButtonTitle(), "(none)") << "no cancel button before the first reply";
    EXPECT_EQ(detail->tableView()->tableHeaderView(), detail->headerView());
    EXPECT_EQ(detail->headerView()->numberLabel()->text(), "运单号：");
    // Before the reply, the header shows no mail number and no call button.
    EXPECT_TRUE(detail->headerView()->callButton()->isHidden());

    auto params = paramsOf(waitForRequest("order/info"));
    EXPECT_EQ(text(params, "id"), "7");
    // The first request carries the ID and nothing else.
    EXPECT_EQ(params->count(), 1u);
    EXPECT_EQ(cancelButtonTitle(), "取消订单");
    EXPECT_TRUE(inAllOrders("7"));
    // The reply is saved into both tables.
    EXPECT_TRUE(inNotReceived("7"));
    // Receiver, the one route step, sender.
    ASSERT_EQ(detail->tableView()->numberOfRowsInSection(0), 3);
    EXPECT_TRUE(ns::cast<KQPeopleDetailTableViewCell>(cellAt(*detail->tableView(), 0)));
    EXPECT_EQ(routeRow(1)->titleLabel()->text(), "订单已提交，等待快递员取件");
    // The only step is the current one, drawn in the send direction.
    EXPECT_TRUE(routeRow(1)->isSend() && routeRow(1)->isCurrentNode());
    auto sender = ns::cast<KQPeopleDetailTableViewCell>(cellAt(*detail->tableView(), 2));
    ASSERT_TRUE(sender);
    EXPECT_EQ(sender->titleLabel()->text(), "小林");
    // The last row, the sender's, has the line above its node but none below.
    EXPECT_TRUE(sender->isNeedTopLine() && !sender->isNeedBottomLine());
}

TEST_F(OrderDetail, ARefreshSavesTheOrderAndAnnouncesASignedOne) {
    struct Case {
        int status;
        Json route;
        bool notReceivedKept;
        std::vector<std::string> notices;
        bool actions;
        std::string currentStep;
    };
    const Json twoSteps = Json::array({{{"message", "快件已到达上海徐汇营业点"}, {"time", "2026-11-14 08:00"}},
                                       {{"message", "快递员已取件"}, {"time", "2026-11-13 17:00"}}});
    // Status 3 with two steps leaves the not-received table and posts one notice with
    // KQOrderInfoIsDeleteFromAllKey off. Status 1 keeps the order without a notice. Status 0 with
    // no route keeps the print and cancel actions and shows a placeholder step.
    const std::vector<Case> cases = {
        {3, twoSteps, false, {"NO"}, false, "快件已到达上海徐汇营业点"},
        {1, twoSteps, true, {}, false, "快件已到达上海徐汇营业点"},
        {0, Json::array(), true, {}, true, "待取件"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("status " + std::to_string(c.status));
        storeOrder("7", true);
        moveOrder("7", c.status, c.route);
        // Recording starts before the open, so notices from the first refresh are caught.
        NoticeRecorder notices({KQOrderInfoDidChangeNotification});
        auto detail = openRefreshed("7");
        EXPECT_EQ(detail->orderInfo()->state(), static_cast<std::uint64_t>(c.status));
        EXPECT_EQ(KQOrderInfo::getOrderInfoByOrderID("7")->state(), static_cast<std::uint64_t>(c.status));
        EXPECT_EQ(inNotReceived("7"), c.notReceivedKept);
        std::vector<std::string> posted;
        for (const auto& notice : notices.notices) {
            // Each notice becomes "YES" or "NO" by its KQOrderInfoIsDeleteFromAllKey value, and
            // each must carry order 7.
            posted.push_back(
                notice.userInfo->objectForKey(KQOrderInfoIsDeleteFromAllKey)->isEqual(*ns::Number::withBool(true))
                    ? "YES"
                    : "NO");
            auto info = ns::cast<KQOrderInfo>(notice.userInfo->objectForKey(KQOrderInfoKey));
            EXPECT_EQ(info ? info->orderID() : std::nullopt, "7");
        }
        EXPECT_EQ(posted, c.notices);
        EXPECT_EQ(static_cast<bool>(detail->bottomBackGround()), c.actions);
        EXPECT_EQ(cancelButtonTitle(), c.actions ? "取消订单" : "(none)");
        // The table gives up 48 points only while the bottom bar is there.
        EXPECT_EQ(height(*detail->tableView()), height(*detail->view()) - (c.actions ? 48 : 0));
        EXPECT_EQ(routeRow(1)->titleLabel()->text(), c.currentStep);
        if (c.route.empty()) {
            EXPECT_EQ(routeRow(1)->timeLabel()->text(), "下单成功");
            EXPECT_EQ(KQOrderInfo::getOrderInfoByOrderID("7")->routeInfo()->count(), 0u)
                << "the placeholder is not saved";
        }
        // The receiver's part of the line reaches down only for a signed order.
        auto receiver = ns::cast<KQPeopleDetailTableViewCell>(cellAt(*detail->tableView(), 0));
        EXPECT_EQ(receiver->isNeedBottomLine(), c.status == 3);
        EXPECT_EQ(routeRow(1)->isNeedTopLine(), c.status == 3);
        // Leaves between cases, so the next open and wait start clean.
        leave();
    }
}

TEST_F(OrderDetail, AConfirmedCancelRemovesTheOrderAndLeavesOnceTheMessageHasGone) {
    storeOrder("10", true);
    NoticeRecorder notices({KQOrderInfoDidChangeNotification});
    auto detail = openRefreshed("10");

    // The action asks before it sends; button 0 dismisses and button 1 confirms.
    detail->cancelOrderAction(nullptr);
    auto alert = shownAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "提示");
    EXPECT_EQ(alert->message(), "确定取消该订单？");
    EXPECT_EQ(alert->buttonTitleAtIndex(0), "取消");
    // A request sent is held before it leaves, so that it stays among the screen's requests.
    auto held = HeldCourierRequests::install();
    // Dismissing sends nothing; the hold would have kept a sent request counted against the
    // screen.
    alert->tapButtonAtIndex(0);
    pass(0.5);
    EXPECT_EQ(KQCourierRequest::requestCountOfOwner(*detail), 0u) << "cancelled";
    // The hold is let go so the confirmed cancels below reach the service.
    held->letGo();

    // A reply without a "result" changes nothing and says nothing.
    service_->setFault("POST /customer/order/cancel", sampleservice::Fault::body({{"result", Json::object()}}));
    detail->cancelOrderAction(nullptr);
    shownAlert()->tapButtonAtIndex(1);
    waitForRequest("order/cancel");
    // No message, both tables intact and no notice; after two more seconds the screen is still up.
    EXPECT_FALSE(shownHUDText(detail->view()).has_value());
    EXPECT_TRUE(inAllOrders("10") && inNotReceived("10"));
    EXPECT_TRUE(notices.notices.empty());
    pass(2);
    EXPECT_TRUE(detailIsUp());

    detail->cancelOrderAction(nullptr);
    shownAlert()->tapButtonAtIndex(1);
    // Waits for the second cancel request seen, this one answered with success.
    auto params = paramsOf(waitForRequest("order/cancel", 2));
    EXPECT_EQ(text(params, "id"), "10");
    EXPECT_EQ(shownHUDText(detail->view()), "订单已取消");
    // At 1.2 s the message is still up and nothing has been removed.
    pass(1.2);
    EXPECT_TRUE(detailIsUp());
    EXPECT_TRUE(inAllOrders("10") && inNotReceived("10")) << "the order stays while the message shows";
    EXPECT_TRUE(notices.notices.empty());
    // By 2.2 s the message has gone and the screen has popped; the order is out of both tables,
    // and one notice has KQOrderInfoIsDeleteFromAllKey set.
    pass(1);
    EXPECT_FALSE(detailIsUp()) << "the message hides after 1.5 s, then the pop";
    EXPECT_FALSE(inAllOrders("10"));
    EXPECT_FALSE(inNotReceived("10"));
    ASSERT_EQ(notices.notices.size(), 1u);
    EXPECT_TRUE(
        notices.notices[0].userInfo->objectForKey(KQOrderInfoIsDeleteFromAllKey)->isEqual(*ns::Number::withBool(true)));
}

// A service that answers a repeated cancel with a success again: a second cancel sent would close
// the screen below as well.
TEST_F(OrderDetail, ACancelTakesNoSecondTapUntilItsReplyAndClosesOnlyTheDetail) {
    storeOrder("10", true);
    auto list = ns::make<KQOrderListTableViewController>();
    push(list);
    waitForRequest("order/list");
    auto detail = openRefreshed("10");
    // Every cancel, however many, is answered with success.
    service_->setFault("POST /customer/order/cancel",
                       sampleservice::Fault::body({{"result", {{"result", "1"}}}}).always());
    NoticeRecorder notices({KQOrderInfoDidChangeNotification});
    // The first confirmed cancel stays in flight until the hold is let go.
    auto held = HeldCourierRequests::install();
    const auto cancelButton = [&] {
        auto item = detail->navigationItem()->rightBarButtonItem();
        return item ? ns::cast<ui::Button>(item->customView()) : nullptr;
    };
    // Taps "取消订单" as a finger would and confirms when asked; YES when it was asked.
    const auto tapAndConfirm = [&] {
        // False when there is no button to tap.
        if (!cancelButton()) return false;
        // The bar places its items' views when it lays out.
        window_->layoutIfNeeded();
        // A tap at the button's place, through the host, as a touch would go.
        host_->tap(*cancelButton());
        host_->runOnce();
        auto alert = shownAlert();
        if (!alert) return false;
        // Button 1 confirms.
        alert->tapButtonAtIndex(1);
        // The alert's window goes once it has faded out.
        pass(0.5);
        return true;
    };

    ASSERT_TRUE(tapAndConfirm());
    ASSERT_TRUE(cancelButton());
    // The button is off from the confirmation on.
    EXPECT_FALSE(cancelButton()->isEnabled()) << "off from the confirmation to the reply";
    EXPECT_FALSE(tapAndConfirm()) << "no second confirmation while the cancel runs";
    // Calling the action directly still shows no alert and sends nothing more.
    detail->cancelOrderAction(nullptr);
    EXPECT_FALSE(shownAlert());
    EXPECT_EQ(KQCourierRequest::requestCountOfOwner(*detail), 1u) << "one cancel sent";

    held->letGo();
    // After the hold goes, the loop runs until the screen has no request left.
    ASSERT_TRUE(runUntil([&] {
        host_->runOnce();
        return KQCourierRequest::requestCountOfOwner(*detail) == 0;
    }));
    EXPECT_EQ(shownHUDText(detail->view()), "订单已取消");
    EXPECT_FALSE(cancelButton()->isEnabled()) << "the screen is leaving";
    EXPECT_TRUE(inAllOrders("10") && inNotReceived("10")) << "the order stays until the message has gone";
    EXPECT_TRUE(notices.notices.empty());
    // 2.5 s covers the message and the pop; by then the order is gone and one notice has been
    // posted.
    pass(2.5);
    EXPECT_FALSE(inAllOrders("10"));
    EXPECT_FALSE(inNotReceived("10"));
    EXPECT_EQ(notices.notices.size(), 1u);
    // Only the detail left: the root and the order list remain.
    EXPECT_EQ(navigation_->viewControllers(),
              (std::vector<ns::Ref<ui::ViewController>>{navigation_->viewControllers().front(), list}))
        << "the order list stays";
    EXPECT_TRUE(requestsSettled(*host_));
}

// What comes between a confirmed cancel's success and the end of its message decides what the
// screen does once the message has gone.
TEST_F(OrderDetail, ACancelRemovesTheOrderAndClosesTheDetailOnlyOnceItsMessageHasGoneAndOnlyFromTheTop) {
    // The new account of the last case has an order of the same id stored.
    auto theirs = serviceOrder("10");
    ASSERT_TRUE(theirs);
    logIn("13800000003", "merci789");
    ASSERT_TRUE(theirs->saveToDatabase());
    signIn();
    service_->setFault("POST /customer/order/cancel",
                       sampleservice::Fault::body({{"result", {{"result", "1"}}}}).always());

    enum class Meanwhile { Nothing, AScreenIsPushedAbove, TheDetailLeavesAndGoes, AnotherAccountSignsIn };
    struct Case {
        const char* name;
        Meanwhile meanwhile;
        bool removed;
        bool detailPopped;
    };
    // With a screen pushed above, the order is still removed but the detail stays. A detail freed
    // before the message ends removes nothing. An account change removes nothing from the new
    // account's tables, and the detail stays on the stack.
    const Case cases[] = {
        {"nothing", Meanwhile::Nothing, true, true},
        {"a screen pushed above the detail", Meanwhile::AScreenIsPushedAbove, true, false},
        {"the detail left and went", Meanwhile::TheDetailLeavesAndGoes, false, true},
        {"another account signed in", Meanwhile::AnotherAccountSignsIn, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        storeOrder("10", true);
        auto detail = openRefreshed("10");
        NoticeRecorder notices({KQOrderInfoDidChangeNotification});
        detail->cancelOrderAction(nullptr);
        ASSERT_TRUE(shownAlert());
        shownAlert()->tapButtonAtIndex(1);
        // Waits until the cancel's reply has been handled and its message shown.
        ASSERT_TRUE(runUntil([&] {
            host_->runOnce();
            return KQCourierRequest::requestCountOfOwner(*detail) == 0;
        }));
        ASSERT_EQ(shownHUDText(detail->view()), "订单已取消");
        EXPECT_TRUE(inAllOrders("10"));

        auto above = ns::make<LZViewController>();
        // A weak reference shows afterwards whether the detail is on the stack, without keeping it
        // alive in the freed case.
        const ns::Weak<KQOrderInfoDetailTableViewController> weak(detail);
        switch (c.meanwhile) {
            case Meanwhile::Nothing: break;
            case Meanwhile::AScreenIsPushedAbove: push(above); break;
            case Meanwhile::TheDetailLeavesAndGoes:
                navigation_->popViewControllerAnimated(false);
                host_->runOnce();
                // Both strong references are dropped so the weak one is the only link left.
                detail.reset();
                detail_.reset();
                pass(0.5);
                ASSERT_FALSE(weak.lock()) << "the detail is gone";
                break;
            case Meanwhile::AnotherAccountSignsIn:
                logIn("13800000003", "merci789");
                host_->runOnce();
                break;
        }
        pass(2.5);
        EXPECT_EQ(inAllOrders("10"), !c.removed) << "in the tables of the account now current";
        // In the account-change case the other account's copy was saved in all orders only, so the
        // not-received check is false there too.
        EXPECT_EQ(inNotReceived("10"), !c.removed && c.meanwhile != Meanwhile::AnotherAccountSignsIn);
        EXPECT_EQ(notices.notices.size(), c.removed ? 1u : 0u);
        const auto& stack = navigation_->viewControllers();
        // A freed detail is looked for as an empty reference.
        EXPECT_EQ(std::ranges::find(stack, ns::Ref<ui::ViewController>(weak.lock())) != stack.end(), !c.detailPopped);
        if (c.meanwhile == Meanwhile::AScreenIsPushedAbove) {
            EXPECT_EQ(navigation_->topViewController(), above);
        }
        EXPECT_TRUE(requestsSettled(*host_));
        // Leaves, clearing the stack and the log for the next case; the order is stored again at
        // that case's start.
        leave();
    }
}

TEST_F(OrderDetail, FailuresShowTheirMessageAndKeepTheOrderOnShow) {
    storeOrder("10", true);
    // Only the first order/info request fails, and the service's error message is shown as it is.
    service_->setFault("POST /customer/order/info",
                       sampleservice::Fault::errorObject(-32000, "订单暂时无法查询").times(1));
    auto detail = openRefreshed("10");
    EXPECT_EQ(shownHUDText(detail->view()), "订单暂时无法查询");
    EXPECT_EQ(detail->orderInfo()->orderID(), "10");
    // The stored order stays on show, and its cancel is still offered.
    EXPECT_EQ(cancelButtonTitle(), "取消订单");

    service_->setFault("POST /customer/order/cancel", sampleservice::Fault::errorObject(-32702, "该订单已不能取消"));
    detail->cancelOrderAction(nullptr);
    shownAlert()->tapButtonAtIndex(1);
    waitForRequest("order/cancel");
    EXPECT_EQ(shownHUDText(detail->view()), "该订单已不能取消") << "the logout code is only a message here";
    // No login screen is presented for this code on the cancel call.
    EXPECT_EQ(delegate_->loginsPresented, 0);
    EXPECT_TRUE(inAllOrders("10"));
    pass(2);
    // A failed cancel does not pop the screen.
    EXPECT_TRUE(detailIsUp());
}

TEST_F(OrderDetail, WithNoOrderKnownTheHeaderShowsEmptyOnceTheServiceHasAnswered) {
    // The answer is held until the screen has been looked at without it.
    auto hold = std::make_shared<sampleservice::ReplyHold>();
    // The info reply is held until released.
    service_->setFault("POST /customer/order/info", sampleservice::Fault::held(hold));
    auto detail = open("404");
    EXPECT_FALSE(detail->tableView()->tableHeaderView()) << "nothing before the answer";
    hold->release();
    waitForRequest("order/info");
    // An order the service does not know shows its message and leaves orderInfo null.
    EXPECT_EQ(shownHUDText(detail->view()), "订单不存在");
    EXPECT_FALSE(detail->orderInfo());
    // The header goes up empty: default company name, no mail number, zero goods, and no rows.
    ASSERT_EQ(detail->tableView()->tableHeaderView(), detail->headerView());
    EXPECT_EQ(detail->headerView()->nameLabel()->text(), "顺丰速运");
    EXPECT_EQ(detail->headerView()->numberLabel()->text(), "运单号：");
    EXPECT_EQ(detail->headerView()->numLabel()->text(), "共0件");
    EXPECT_EQ(detail->tableView()->numberOfRowsInSection(0), 0);
}

// The refresh under way is the previous account's: the frame drops its reply without a word, so
// the screen ends it, and shows and asks for the order as the new account has it.
TEST_F(OrderDetail, AnAccountChangeEndsTheRefreshUnderWayAndShowsTheNewAccountsOrder) {
    storeOrder("7", true);
    auto held = HeldCourierRequests::install();
    auto detail = open("7");
    // Runs the loop until the refresh is the one held request, so it is under way when the account
    // changes.
    ASSERT_TRUE(runUntil([&] {
        host_->runOnce();
        return held->heldCount() == 1;
    }));
    ASSERT_TRUE(detail->prlmWrapper()->loading());
    ASSERT_TRUE(detail->bottomBackGround()) << "the stored order may be printed";

    logIn("13800000003", "merci789");
    // Taken after logIn, so it is the new account's token.
    const auto newToken = token_;
    host_->runOnce();
    // The screen reloads from the new account's tables at once.
    EXPECT_FALSE(detail->orderInfo()) << "the new account has no such order stored";
    EXPECT_FALSE(detail->bottomBackGround());
    EXPECT_EQ(cancelButtonTitle(), "(none)");
    EXPECT_EQ(height(*detail->tableView()), height(*detail->view()));
    EXPECT_EQ(detail->tableView()->numberOfRowsInSection(0), 0);

    held->letGo();
    // The refresh ended at the change; the new account's request is the one to wait for.
    ASSERT_TRUE(runUntil([&] {
        host_->runOnce();
        const auto requests = requestsTo("order/info");
        // Matches a request whose query carries the new token.
        return std::ranges::any_of(requests, [&](const auto& request) { return request.query == "token=" + newToken; });
    })) << "the order is asked for anew, for the new account";
    ASSERT_TRUE(runUntil([&] {
        host_->runOnce();
        // Then waits for loading to end with the not-found message.
        return !detail->prlmWrapper()->loading() && shownHUDText(detail->view()) == "订单不存在";
    }));
    // Clearing the log makes the pull's request below the one waited for.
    service_->log().clear();
    EXPECT_EQ(shownHUDText(detail->view()), "订单不存在");
    EXPECT_FALSE(detail->orderInfo());
    EXPECT_FALSE(inAllOrders("7")) << "nothing of the previous account reached the new one's tables";

    detail->prlmWrapper()->triggerPullRefresh();
    waitForRequest("order/info");
    EXPECT_FALSE(detail->prlmWrapper()->loading()) << "a later pull asks again and ends";
}

// A message of twice the characters shown (of three bytes each): the row shows and measures its
// start only. A longer one would only take longer to read.
TEST_F(OrderDetail, AHugeRouteMessageIsShownInPart) {
    // Each route message is 2 × bound × 3 bytes.
    service_->setFault("POST /customer/order/info",
                       sampleservice::Fault::hugeText({"message"}, 2 * LZShownTextLimit * 3));
    auto detail = open("5");
    waitForRequest("order/info");
    ASSERT_TRUE(detail->orderInfo() && !detail->prlmWrapper()->loading());
    const auto shown = routeRow(1)->titleLabel()->text().value_or("");
    // The shown text is the bound in UTF-16 units, plus one for the ellipsis.
    EXPECT_EQ(ns::utf16Length(shown), LZShownTextLimit + 1);
    EXPECT_TRUE(shown.ends_with("…"));
    const auto route = ns::cast<ns::Dictionary>(detail->orderInfo()->routeInfo()->objectAtIndex(0));
    ASSERT_TRUE(route);
    // A copy holding only the shown text must measure to the same height.
    auto shownRoute = route->mutableCopy();
    shownRoute->setObject(ns::str(shown), "message");
    EXPECT_EQ(KQRouteInfoTableViewCell::heightForRouteInfo(route),
              KQRouteInfoTableViewCell::heightForRouteInfo(shownRoute))
        << "the row is as tall as what it shows";
}

// A route of any length, from the service or from a crafted table: its newest steps (the current
// one first) up to the bound are laid out, and what the table holds stays.
TEST_F(OrderDetail, ALongRouteIsTakenUpToItsNewestStepsFromTheReplyAndTheTable) {
    Json route = Json::array();
    // Makes bound + 1 steps named by index, step 0 first. If the bound were 30, there would be 31
    // steps, 30 laid out, and the last row would show step 29.
    for (std::size_t step = 0; step <= KQRouteStepLimit; ++step)
        route.push_back({{"message", "第" + std::to_string(step) + "站"}, {"time", "2026-11-13 09:05"}});
    const OrderSource sources[] = {
        {"the reply",
         [&] {
             // The reply carries the whole route, with status 2.
             moveOrder("5", 2, route);
             openRefreshed("5");
         }},
        {"the table",
         [&] {
             // The stored row holds the whole route; openStored holds the refresh so that row is
             // what shows.
             auto order = serviceOrder("5");
             order->setRouteInfo(ns::cast<ns::Array>(ns::JSONSerialization::JSONObjectWithString(route.dump())));
             ASSERT_TRUE(order->saveToDatabase());
             openStored("5");
         }},
    };
    for (const auto& source : sources) {
        SCOPED_TRACE(source.name);
        source.open();
        ASSERT_TRUE(detail_->orderInfo() && detail_->orderInfo()->routeInfo());
        // The route is trimmed to the bound in memory.
        EXPECT_EQ(detail_->orderInfo()->routeInfo()->count(), KQRouteStepLimit);
        // The receiver, the steps, the sender.
        EXPECT_EQ(detail_->tableView()->numberOfRowsInSection(0), static_cast<std::int64_t>(KQRouteStepLimit + 2));
        EXPECT_EQ(routeRow(1)->titleLabel()->text(), "第0站");
        // The last step's row lies below the screen.
        auto last = ns::cast<KQRouteInfoTableViewCell>(rowOfSource(KQRouteStepLimit));
        ASSERT_TRUE(last);
        EXPECT_EQ(last->titleLabel()->text(), "第" + std::to_string(KQRouteStepLimit - 1) + "站");
        leave();
    }
    std::size_t stored = 0;
    // Read straight from the all-orders table after both sources have run.
    inCurrentCourierDatabase([&](const ns::Ref<db::Database>& db) {
        auto rows = db->executeQuery("SELECT routing_info FROM all_order_list WHERE id = '5'");
        if (rows && rows->next()) {
            auto steps = ns::cast<ns::Array>(
                ns::JSONSerialization::JSONObjectWithString(rows->stringForColumn("routing_info").value_or("")));
            stored = steps ? steps->count() : 0;
        }
        if (rows) rows->close();
    });
    EXPECT_EQ(stored, KQRouteStepLimit + 1) << "the stored route is not rewritten";
}

// Texts of any size in the order, from the service or from a crafted table: the route's row, the
// people's rows and the header show, and lay out, their start only. The fault's text of
// 3 × (bound + 1) bytes holds more characters than the bound, none longer than three bytes.
TEST_F(OrderDetail, HugeTextsOfTheOrderAreShownAndMeasuredInPart) {
    // Sets a fault filling each listed field with text of 3 × (bound + 1) bytes.
    const auto hugeTexts = [&] {
        service_->setFault("POST /customer/order/info",
                           sampleservice::Fault::hugeText({"message", "time", "name", "phone", "address"},
                                                          3 * (LZShownTextLimit + 1)));
    };
    const OrderSource sources[] = {
        {"the reply",
         [&] {
             hugeTexts();
             openRefreshed("5");
         }},
        {"the table",
         [&] {
             hugeTexts();
             storeOrder("5");
             openStored("5");
         }},
    };
    for (const auto& source : sources) {
        SCOPED_TRACE(source.name);
        // Created before the open, so every text measured while the screen fills is counted.
        LongestMeasuredText measured;
        source.open();
        ASSERT_TRUE(detail_->orderInfo());
        auto receiver = ns::cast<KQPeopleDetailTableViewCell>(rowOfSource(0));
        ASSERT_TRUE(receiver);
        auto step = ns::cast<KQRouteInfoTableViewCell>(rowOfSource(1));
        ASSERT_TRUE(step);
        // Each of the six labels shows bound + 1 UTF-16 units, the last being the ellipsis.
        for (const auto& label : {step->titleLabel(), step->timeLabel(), receiver->titleLabel(), receiver->phoneLabel(),
                                  receiver->addressLabel(), detail_->headerView()->remarkLabel()}) {
            const auto shown = label->text().value_or("");
            EXPECT_EQ(ns::utf16Length(shown), LZShownTextLimit + 1) << shown.substr(0, 30);
            EXPECT_TRUE(shown.ends_with("…")) << shown.substr(0, 30);
        }
        EXPECT_LE(measured.units(), LZShownTextLimit + 1) << "a text of the order was laid out whole";
        leave();
    }
}

TEST_F(OrderDetail, AnOrderTheAccountReceivesNeverOffersActions) {
    storeOrder("12");
    auto detail = openRefreshed("12");
    // The account is the receiver of order 12, which waits for pickup.
    EXPECT_EQ(detail->orderInfo()->state(), KQOrderStateWaitingPickup);
    EXPECT_FALSE(detail->bottomBackGround());
    EXPECT_EQ(cancelButtonTitle(), "(none)");
    EXPECT_EQ(height(*detail->tableView()), height(*detail->view()));
    EXPECT_FALSE(routeRow(1)->isSend());
    // The current step is drawn in the receive direction.
    EXPECT_TRUE(isSkinImage(routeRow(1)->icon()->image(), "current_receive_node.png"));
}

TEST_F(OrderDetail, ATelephoneLinkOfElevenDigitsOffersACall) {
    // Four steps: an eleven-digit telephone link, a five-digit one, a ten-digit one followed by
    // other characters, and a step with no link.
    moveOrder(
        "5", 2,
        Json::array({{{"message", "快递员张建国(<a href=\"tel:13800138000\">13800138000</a>)正在为您派件"},
                      {"time", "2026-11-13 09:05"}},
                     {{"message", "请致电网点(<a href=\"tel:12345\">12345</a>)"}, {"time", "2026-11-13 08:00"}},
                     {{"message", "请致电(<a href=\"tel:1380013800;rm -rf\">网点</a>)"}, {"time", "2026-11-13 07:00"}},
                     {{"message", "快件已到达上海徐汇营业点"}, {"time", "2026-11-13 06:30"}}}));
    auto detail = openRefreshed("5");
    // Receiver, the four steps, sender.
    ASSERT_EQ(detail->tableView()->numberOfRowsInSection(0), 6);
    // Markup is stripped from the shown text.
    EXPECT_EQ(routeRow(1)->titleLabel()->text(), "快递员张建国(13800138000)正在为您派件");

    // Only row 1, with the eleven-digit link, offers a call; the people rows and the other steps
    // offer nothing.
    for (std::int64_t row : {0, 2, 3, 4, 5}) {
        detail->tableViewDidSelectRowAtIndexPath(*detail->tableView(), ns::IndexPath::indexPathForRow(row, 0));
        // 0.4 s of host time gives a sheet the time to appear if one is shown.
        host_->runFor(0.4);
        EXPECT_FALSE(shownSheet()) << "row " << row;
    }
    detail->tableViewDidSelectRowAtIndexPath(*detail->tableView(), ns::IndexPath::indexPathForRow(1, 0));
    host_->runFor(0.4);
    auto sheet = shownSheet();
    ASSERT_TRUE(sheet);
    EXPECT_FALSE(sheet->sheetTitle());
    EXPECT_EQ(sheetTitles(sheet), (std::vector<std::string>{"拨打：13800138000", "取消"}));
    // Selects the call entry, the first title listed.
    sheet->tableViewDidSelectRowAtIndexPath(*sheet, ns::IndexPath::indexPathForRow(0, 2));
    host_->runFor(0.5);
    const auto& opened = ui::Application::sharedApplication()->openedURLs();
    ASSERT_FALSE(opened.empty());
    EXPECT_EQ(opened.back(), "tel://13800138000");
}

TEST_F(OrderDetail, PrintingOpensTheScanScreenForTheOrderOnlyWithACamera) {
    storeOrder("7");
    auto detail = openRefreshed("7");
    ASSERT_TRUE(detail->loginButton());
    // With no camera set up, the tap opens nothing.
    ASSERT_TRUE(host_->tap(*detail->loginButton()));
    pass(0.5);
    EXPECT_FALSE(navigation_->presentedViewController()) << "no camera, no scan screen";

    av::CameraSettings camera;
    // A rear camera is reported available from here on.
    camera.rearCameraAvailable = true;
    av::CaptureDevice::setCameraSettings(std::move(camera));
    // A request sent is held before it leaves, so that it stays among its screen's requests.
    HeldCourierRequests::install();
    ASSERT_TRUE(host_->tap(*detail->loginButton()));
    pass(0.5);
    auto presented = ns::cast<ui::NavigationController>(navigation_->presentedViewController());
    ASSERT_TRUE(presented);
    auto scanner = ns::cast<QRCodeReaderViewController>(presented->topViewController());
    ASSERT_TRUE(scanner);
    // The scan screen opens in its QR-code mode for order 7.
    EXPECT_TRUE(scanner->isQRcode());
    EXPECT_EQ(scanner->orderID(), "7");
    EXPECT_EQ(KQCourierRequest::requestCountOfOwner(*detail), 0u) << "the scan screen sends the print order itself";
    EXPECT_EQ(KQCourierRequest::requestCountOfOwner(*scanner), 0u) << "once it has read the printer's code";
    presented->dismissViewControllerAnimated(false);
    host_->runOnce();
    // Camera settings are reset so later tests see no camera.
    av::CaptureDevice::setCameraSettings({});
}

TEST_F(OrderDetail, ASenderOrderWaitingForPickUpLooksAsItShould) {
    storeOrder("7");
    openRefreshed("7");
    // A second of host time lets the screen settle before the comparison.
    pass(1);
    EXPECT_TRUE(testsupport::screenMatchesReference(*host_, "courier/order_detail_sender_waiting.png"));
}

}  // namespace
