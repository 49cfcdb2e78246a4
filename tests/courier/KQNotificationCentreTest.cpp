/*
 * Drives the notification list screen over notifications written straight into the current
 * account's table. It checks row order, the read and unread looks, row heights, marking rows read
 * on leaving or on a tap, account changes, the list's bound and the empty case. storeNotification
 * saves rows in a chosen order, open pushes a fresh controller kept in centre_, and row reads a
 * laid-out cell back from it. Read flags are checked through the model (storedReadFlags) or by raw
 * SQL (unreadOrderIDs). The order of calls matters: store before opening, and after a pop run the
 * host loop once before reading flags, since the marking is done as the screen goes.
 */
#include "courier/KQNotifycationListTableViewController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "courier/KQNotificationListTableViewCell.h"
#include "courier/KQOrderInfoDetailTableViewController.h"
#include "courier/model/KQCourierDatabase.h"
#include "courier/model/KQNotification.h"
#include "platform/ui/Font.h"
#include "platform/ui/Text.h"
#include "tests/courier/OrderScreenFixture.h"
#include "tests/support/ReferenceImage.h"
#include "ui/ColorSkin.h"

namespace {

// Holds the opened controller in centre_ so row() can reach its table; TearDown releases it before
// the base fixture tears down its own state.
class NotificationCentre : public OrderScreenFixture {
protected:
    void TearDown() override {
        centre_.reset();
        OrderScreenFixture::TearDown();
    }

    // Notifications put straight into the account's table, as a feed would.
    static void storeNotification(const std::string& orderID, const std::string& identity, const std::string& company,
                                  const std::string& message, bool hasRead) {
        auto notification = ns::make<KQNotification>();
        notification->setOrderID(orderID);
        notification->setIdentity(identity);
        notification->setCompany(company);
        // The mail number is the fixed prefix plus the order ID, so ID 7 gives SF1000000007 and
        // each stored row gets its own.
        notification->setMailNum("SF100000000" + orderID);
        notification->setMessage(message);
        notification->setHasRead(hasRead);
        // ASSERT in a void helper returns from this helper only; the calling test carries on with
        // the failure recorded.
        ASSERT_TRUE(notification->saveToDatabase());
    }
    // Stores IDs 7, 5 and 12 in that order, with only 5 read and one row per identity. The list
    // shows them reversed as 12, 5, 7, while storedReadFlags keeps storage order, {false, true,
    // false}.
    void storeThree() {
        storeNotification("7", "SENDER", "顺丰速运", "您的快件已被揽收", false);
        storeNotification("5", "RECEIVER", "中通快递", "快递员正在为您派件，请保持电话畅通", true);
        storeNotification("12", "OTHER", "圆通速递", "您有一个新的待取件订单", false);
    }

    // Each call makes a new controller and replaces centre_, so after a reopen row() reads from
    // the newest screen.
    ns::Ref<KQNotifycationListTableViewController> open() {
        centre_ = ns::make<KQNotifycationListTableViewController>();
        push(centre_);
        return centre_;
    }
    // Dereferences centre_, so it needs open() to have run first.
    ns::Ref<KQNotificationListTableViewCell> row(std::int64_t index) {
        return ns::cast<KQNotificationListTableViewCell>(cellAt(*centre_->tableView(), index));
    }
    // The order IDs of the stored notifications not read, in table order.
    static std::vector<std::string> unreadOrderIDs() {
        std::vector<std::string> ids;
        inCurrentCourierDatabase([&](const ns::Ref<db::Database>& db) {
            // Reads the table directly, past the model, ordered by rowid so the IDs come back as
            // stored. For example, the result is {"0"} when only the first of bound + 1
            // notifications stays unread.
            auto rows = db->executeQuery("SELECT orderID FROM notificationlist WHERE hasRead = 0 ORDER BY rowid");
            while (rows && rows->next()) ids.push_back(rows->stringForColumn("orderID").value_or("(none)"));
            // The result set is closed before the callback returns; a failed query leaves ids
            // empty.
            if (rows) rows->close();
        });
        return ids;
    }
    static std::vector<bool> storedReadFlags() {
        std::vector<bool> flags;
        // Goes through the model, so the order is that of getAllNotifications; the tests expect
        // storage order, first stored first.
        const auto stored = KQNotification::getAllNotifications();
        for (const auto& item : *stored) flags.push_back(ns::cast<KQNotification>(item)->hasRead());
        return flags;
    }

    ns::Ref<KQNotifycationListTableViewController> centre_;
};

TEST_F(NotificationCentre, ListsTheLastStoredFirstInTheirReadOrUnreadLook) {
    storeThree();
    auto centre = open();
    EXPECT_EQ(centre->title(), "通知中心");
    ASSERT_EQ(centre->tableView()->numberOfRowsInSection(0), 3);
    struct Case {
        std::string orderID, company;
        const char* sign;
        const char* companyColor;
        const char* messageColor;
        double alpha;
    };
    // Expected rows, top to bottom. Order 12, stored last, comes first. The read row 5 takes the
    // has-read colour on both labels and half alpha on its icon. Only the SENDER row, 7, takes the
    // send icon; RECEIVER and OTHER share the receive one.
    const std::vector<Case> cases = {
        {"12", "圆通速递", "receive_icon.png", "KQSkinColorKeyNotificationListTitleTextColor",
         "CommonMainTitleTextColor", 1.0},
        {"5", "中通快递", "receive_icon.png", "KQSkinColorKeyNotificationListHasReadTextColor",
         "KQSkinColorKeyNotificationListHasReadTextColor", 0.5},
        {"7", "顺丰速运", "send_icon.png", "KQSkinColorKeyNotificationListTitleTextColor", "CommonMainTitleTextColor",
         1.0},
    };
    for (std::size_t index = 0; index < cases.size(); ++index) {
        const auto& c = cases[index];
        auto cell = row(static_cast<std::int64_t>(index));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->routeInfo()->orderID(), c.orderID);
        // The cell shows the company in its timeLabel, hence the comparison of that label with the
        // company.
        EXPECT_EQ(cell->timeLabel()->text(), c.company);
        EXPECT_TRUE(isSkinImage(cell->icon()->image(), c.sign)) << c.orderID;
        EXPECT_TRUE(cell->timeLabel()->textColor()->isEqual(*skinColorForKey(c.companyColor))) << c.orderID;
        EXPECT_TRUE(cell->titleLabel()->textColor()->isEqual(*skinColorForKey(c.messageColor))) << c.orderID;
        EXPECT_EQ(cell->icon()->alpha(), c.alpha) << c.orderID;
        // Every row lays out alike: icon at (15, 15), company 5 points right of it, message 10
        // points below it.
        EXPECT_EQ(origin(*cell->icon()), (cg::Point{15, 15}));
        EXPECT_EQ(left(*cell->timeLabel()), right(*cell->icon()) + 5);
        EXPECT_EQ(cell->titleLabel()->frame().origin, (cg::Point{15, bottom(*cell->icon()) + 10}));
    }
    // A message of one line gives a row of its line height + 58; a long one grows with its lines.
    const double line = ui::sizeWithFont("您的快件已被揽收", *ui::Font::systemFontOfSize(18)).height;
    // Row 2 is order 7, whose message is the one measured for line, so its height is exactly one
    // line plus 58.
    EXPECT_EQ(centre->tableViewHeightForRowAtIndexPath(*centre->tableView(), ns::IndexPath::indexPathForRow(2, 0)),
              line + 58);
    auto longOne = ns::make<KQNotification>();
    longOne->setMessage(
        std::string("快递员正在为您派件，请保持电话畅通，如不方便收件可联系快递员改约时间或放到附近的快递柜和代收点"));
    // The minus one allows for a fractional line height: the long message only has to take more
    // than one line.
    EXPECT_GT(KQNotificationListTableViewCell::heightForRouteInfo(longOne), 2 * line + 58 - 1);
}

TEST_F(NotificationCentre, LeavingMarksEveryRowRead) {
    storeThree();
    open();
    // Before leaving, the flags are as stored, with only the RECEIVER row read.
    EXPECT_EQ(storedReadFlags(), (std::vector<bool>{false, true, false}));
    navigation_->popViewControllerAnimated(false);
    // Popping and one turn of the loop are enough for every stored row to be written read.
    host_->runOnce();
    EXPECT_EQ(storedReadFlags(), (std::vector<bool>{true, true, true}));

    // Coming back shows them read.
    auto centre = open();
    // Row 0 is order 12, unread before leaving, now drawn with half alpha and the has-read colour.
    EXPECT_EQ(row(0)->icon()->alpha(), 0.5);
    EXPECT_TRUE(
        row(0)->timeLabel()->textColor()->isEqual(*skinColorForKey("KQSkinColorKeyNotificationListHasReadTextColor")));
}

// Each account's rows are marked read in its own table, whichever account is current when the
// screen goes.
TEST_F(NotificationCentre, AnotherAccountBringsItsOwnRowsAndEachListIsMarkedReadInItsAccount) {
    // The second account's own row is stored while that account is current; signIn then returns to
    // the fixture's account for the three rows.
    logIn("13800000002", "salut2024");
    storeNotification("21", "SENDER", "中通快递", "您的快件已发出", false);
    signIn();
    storeThree();
    auto centre = open();
    ASSERT_EQ(centre->listArray()->count(), 3u);

    logIn("13800000002", "salut2024");
    // One turn lets the open screen reload for the new account: a single row, order 21.
    host_->runOnce();
    EXPECT_EQ(centre->tableView()->numberOfRowsInSection(0), 1);
    EXPECT_EQ(ns::cast<KQNotification>(centre->listArray()->objectAtIndex(0))->orderID(), "21");
    navigation_->popViewControllerAnimated(false);
    host_->runOnce();
    EXPECT_EQ(storedReadFlags(), (std::vector<bool>{true})) << "the second account's table holds its own row alone";

    signIn();
    // Back in the first account all three rows are read, though the screen left while the other
    // account was current.
    EXPECT_EQ(storedReadFlags(), (std::vector<bool>{true, true, true})) << "the first account's rows were seen";
}

TEST_F(NotificationCentre, ARowOpensTheDetailOfItsOrderAndMarksTheListReadOnTheWay) {
    storeThree();
    auto centre = open();
    // Row 2 is order 7, the first stored and so shown last.
    centre->tableViewDidSelectRowAtIndexPath(*centre->tableView(), ns::IndexPath::indexPathForRow(2, 0));
    host_->runOnce();
    auto detail = ns::cast<KQOrderInfoDetailTableViewController>(navigation_->topViewController());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->orderID(), "7");
    // Selecting a row has marked the whole list read by the time the detail is on top.
    EXPECT_EQ(storedReadFlags(), (std::vector<bool>{true, true, true}));
    // The detail's own refresh is let through before the pop.
    waitForRequest("order/info");
    // Back from the detail: the same rows, in the look they had when they were filled.
    navigation_->popViewControllerAnimated(false);
    host_->runOnce();
    // Back on the list, it still holds the three rows it was filled with.
    EXPECT_EQ(centre->listArray()->count(), 3u);
}

// A crafted table of any size: the centre lists the newest notifications up to its bound, the last
// stored first, and as it goes marks those read, leaving the older ones as they were.
TEST_F(NotificationCentre, StoredNotificationsAreListedAndMarkedReadUpToTheListsBound) {
    // Stores IDs 0 to the bound, one more than the list takes. If the bound were 50, 51 rows would
    // be stored and 50 down to 1 listed, leaving 0 out.
    for (std::size_t index = 0; index <= KQNotificationListLimit; ++index)
        storeNotification(std::to_string(index), "SENDER", "顺丰速运", "您的快件已被揽收", false);
    auto centre = open();
    ASSERT_EQ(centre->listArray()->count(), KQNotificationListLimit);
    EXPECT_EQ(centre->tableView()->numberOfRowsInSection(0), static_cast<std::int64_t>(KQNotificationListLimit));
    EXPECT_EQ(ns::cast<KQNotification>(centre->listArray()->objectAtIndex(0))->orderID(),
              std::to_string(KQNotificationListLimit))
        << "the last stored first";
    EXPECT_EQ(ns::cast<KQNotification>(centre->listArray()->objectAtIndex(KQNotificationListLimit - 1))->orderID(), "1")
        << "the oldest is left out";
    navigation_->popViewControllerAnimated(false);
    host_->runOnce();
    EXPECT_EQ(unreadOrderIDs(), std::vector<std::string>{"0"}) << "what was not listed is not marked read";
}

TEST_F(NotificationCentre, WithoutNotificationsTheListIsEmptyAndSilent) {
    auto centre = open();
    // With no rows the list array is null, not an empty array, and the table shows no rows.
    EXPECT_FALSE(centre->listArray());
    EXPECT_EQ(centre->tableView()->numberOfRowsInSection(0), 0);
    navigation_->popViewControllerAnimated(false);
    host_->runOnce();
    // Leaving an empty list adds nothing to the table.
    EXPECT_TRUE(KQNotification::getAllNotifications()->empty());
}

TEST_F(NotificationCentre, ReadAndUnreadRowsLookAsTheyShould) {
    storeThree();
    open();
    // A second of host time lets the screen settle before it is compared with the reference image.
    pass(1);
    EXPECT_TRUE(testsupport::screenMatchesReference(*host_, "courier/notification_centre.png"));
}

}  // namespace
