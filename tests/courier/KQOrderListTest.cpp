/*
 * Tests for the courier order list screen, run on OrderScreenFixture, whose fake service can hold,
 * replace or fault the reply to "POST /customer/order/list". Each test pushes the controller onto
 * navigation_ and waits for list requests by their running count. It then checks the two in-memory
 * lists (all orders and not signed), the stored tables, the per-tab end flags, the pull/load-more
 * wrapper and the table rows. A held reply lets a test look at the screen between its push and its
 * first page, or swap accounts while a page is still in flight.
 */
#include "courier/KQOrderListTableViewController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "courier/KQOrderInfoDetailTableViewController.h"
#include "courier/KQOrderInfoNotification.h"
#include "courier/KQOrderListTableViewCell.h"
#include "courier/model/KQCourierDatabase.h"
#include "platform/ns/NotificationCenter.h"
#include "platform/ns/Number.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationItem.h"
#include "shell/KQCourierRequest.h"
#include "tests/courier/OrderScreenFixture.h"
#include "tests/support/ReferenceImage.h"
#include "ui/ColorSkin.h"
#include "ui/LZContentImageView.h"
#include "ui/LZShownText.h"

namespace {

using sampleservice::Json;

class OrderList : public OrderScreenFixture {
protected:
    // The test's reference to the screen is dropped before the fixture's own teardown, so no
    // controller is kept alive by this fixture while the base tears down.
    void TearDown() override {
        list_.reset();
        OrderScreenFixture::TearDown();
    }

    // The list pushed; looked at before its first refresh has had a turn of the loop.
    ns::Ref<KQOrderListTableViewController> open() {
        list_ = ns::make<KQOrderListTableViewController>();
        navigation_->pushViewController(list_, false);
        return list_;
    }
    // Waits until the first order/list request has been seen, so the all-orders tab has had its
    // first page when this returns.
    ns::Ref<KQOrderListTableViewController> openLoaded() {
        open();
        waitForRequest("order/list");
        return list_;
    }

    // Renders a request parameter so its JSON type shows: "(absent)" for a missing key or
    // dictionary, quotes only around strings. So "-1" is the number -1, while "\"3\"" is the
    // string "3".
    static std::string text(const ns::Ref<ns::Dictionary>& dictionary, const char* key) {
        auto value = dictionary ? dictionary->objectForKey(key) : nullptr;
        if (!value) return "(absent)";
        // A number shows as such, a text in quotes.
        return ns::cast<ns::String>(value) ? "\"" + value->description() + "\"" : value->description();
    }
    static std::vector<std::string> ids(const ns::Ref<ns::Array>& orders) {
        std::vector<std::string> found;
        // An order without an ID shows as "?", so a missing ID fails the comparison instead of
        // throwing.
        for (const auto& order : *orders) found.push_back(ns::cast<KQOrderInfo>(order)->orderID().value_or("?"));
        return found;
    }
    // Both the label's visibility and its text are checked, so a visible label holding other text
    // does not count.
    bool emptyTextShown() const {
        return !list_->emptyLabel()->isHidden() &&
               list_->emptyLabel()->text() == KQOrderListTableViewController::kEmptyText;
    }
    // Posts a change notice for a bare order carrying only the ID; the flag chooses between
    // leaving the not-signed list and leaving both lists.
    void postOrderChange(const std::string& id, bool isDeleteFromAll) {
        auto order = ns::make<KQOrderInfo>();
        order->setOrderID(id);
        ns::NotificationCenter::defaultCenter()->postNotificationName(
            KQOrderInfoDidChangeNotification, nullptr,
            ns::Dictionary::of(
                {{KQOrderInfoKey, order}, {KQOrderInfoIsDeleteFromAllKey, ns::Number::withBool(isDeleteFromAll)}}));
    }

    ns::Ref<KQOrderListTableViewController> list_;
};

// Walks one screen through a first page, a load-more and two empty refreshes, then opens a second
// screen that must start from what the first page stored.
TEST_F(OrderList, AFirstPageReplacesListAndTableAndLaterPagesOnlyTheList) {
    // The first page is held until the screen has been looked at while it loads.
    auto firstPage = std::make_shared<sampleservice::ReplyHold>();
    service_->setFault("POST /customer/order/list", sampleservice::Fault::held(firstPage));
    auto list = open();
    EXPECT_EQ(list->title(), "我的快递");
    EXPECT_TRUE(emptyTextShown()) << "the empty text shows while the first page loads";
    firstPage->release();

    // The first page asks with last_id as the number -1 and type 1 for the all-orders tab.
    auto params = paramsOf(waitForRequest("order/list"));
    EXPECT_EQ(text(params, "last_id"), "-1");
    EXPECT_EQ(text(params, "type"), "1");
    EXPECT_EQ(ids(list->allOrderList()),
              (std::vector<std::string>{"12", "11", "10", "9", "8", "7", "6", "5", "4", "3"}));
    EXPECT_EQ(KQOrderInfo::getAllOrders()->count(), 10u);
    EXPECT_TRUE(KQUnReceivedOrderInfo::getAllOrders()->empty()) << "the other tab's table is untouched";
    EXPECT_FALSE(emptyTextShown());
    EXPECT_EQ(list->allEnd(), 0);
    EXPECT_TRUE(list->prlmWrapper()->enableLoadMore());
    EXPECT_FALSE(list->prlmWrapper()->loading());
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 10);

    // The next page asks with the last shown ID, "3", as a string; it brings two more orders, 12
    // in all, and end 1 turns load-more off.
    list->didTriggerLoadMoreInWrapper(*list->prlmWrapper());
    params = paramsOf(waitForRequest("order/list", 2));
    EXPECT_EQ(text(params, "last_id"), "\"3\"");
    EXPECT_EQ(text(params, "type"), "1");
    EXPECT_EQ(list->allOrderList()->count(), 12u);
    EXPECT_EQ(KQOrderInfo::getAllOrders()->count(), 10u) << "a later page is not stored";
    EXPECT_EQ(list->allEnd(), 1);
    EXPECT_FALSE(list->prlmWrapper()->enableLoadMore());

    // A first page without orders (or with entries that are no orders) changes nothing, not even
    // the end flag, and leaves the stored page.
    std::size_t sent = 2;
    // Two bodies: an empty array, and an array whose entries, a string and a number, are not order
    // objects.
    for (const Json& orders : {Json::array(), Json::array({"12", 3})}) {
        service_->setFault("POST /customer/order/list",
                           sampleservice::Fault::body({{"result", {{"order_list", orders}, {"end", 0}}}}));
        list->didTriggerPullRefreshInWrapper(*list->prlmWrapper());
        waitForRequest("order/list", ++sent);
        EXPECT_EQ(list->allOrderList()->count(), 12u) << orders.dump();
        EXPECT_EQ(list->allEnd(), 1) << orders.dump();
        EXPECT_EQ(KQOrderInfo::getAllOrders()->count(), 10u) << orders.dump();
    }

    // A new screen starts from the stored first page.
    navigation_->popToRootViewControllerAnimated(false);
    auto hold = std::make_shared<sampleservice::ReplyHold>();
    service_->setFault("POST /customer/order/list", sampleservice::Fault::held(hold));
    list = open();
    EXPECT_EQ(list->allOrderList()->count(), 10u);
    EXPECT_FALSE(emptyTextShown());
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 10);
    hold->release();
    // Waiting for the released request keeps it from being answered after the test ends.
    waitForRequest("order/list", ++sent);
}

// A crafted table of any size: each tab reads its stored orders up to a page's bound, in the order
// the first page was stored (the service's newest first).
TEST_F(OrderList, StoredOrdersAreReadUpToAPagesBound) {
    // Writes KQOrderPageLimit + 1 orders, IDs "0" up to KQOrderPageLimit, into both tables in one
    // transaction; the last one is past a page and must not be shown.
    inCurrentCourierDatabase([](const ns::Ref<db::Database>& db) {
        ASSERT_TRUE(db->beginTransaction());
        for (std::size_t index = 0; index <= KQOrderPageLimit; ++index) {
            auto order = ns::make<KQOrderInfo>();
            order->setOrderID(std::to_string(index));
            ASSERT_TRUE(order->insertIntoDB(db));
            ASSERT_TRUE(KQUnReceivedOrderInfo::unReceivedOrderInfoWithInfo(order)->insertIntoDB(db));
        }
        ASSERT_TRUE(db->commit());
    });
    // The first page is held: the tabs show the tables' orders.
    auto hold = std::make_shared<sampleservice::ReplyHold>();
    service_->setFault("POST /customer/order/list", sampleservice::Fault::held(hold));
    auto list = open();
    // Both tabs are checked while the reply is held, so the shown orders are the tables' first
    // KQOrderPageLimit rows.
    for (const auto& shown : {list->allOrderList(), list->unreceivedOrderList()}) {
        const auto shownIDs = ids(shown);
        ASSERT_EQ(shownIDs.size(), KQOrderPageLimit);
        EXPECT_EQ(shownIDs.front(), "0");
        EXPECT_EQ(shownIDs.back(), std::to_string(KQOrderPageLimit - 1)) << "the table's first ones, in its order";
    }
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), static_cast<std::int64_t>(KQOrderPageLimit));
    hold->release();
    waitForRequest("order/list");
}

// A stored not-signed order shows at once; opening that tab asks for its own first page, and later
// switches ask only for an empty tab.
TEST_F(OrderList, TheNotSignedTabRefreshesOnItsFirstOpeningAndThenOnlyWhenEmpty) {
    storeOrder("7", true);
    auto list = openLoaded();
    EXPECT_EQ(ids(list->unreceivedOrderList()), (std::vector<std::string>{"7"})) << "the cached row";

    // Switching tabs sets the selected index to 1, marks the tab as loaded and turns its button
    // title white before the request is answered.
    list->openUnReceiveOrderList(nullptr);
    EXPECT_EQ(list->selectedIndex(), 1);
    EXPECT_TRUE(list->hasLoadUnreceive());
    EXPECT_EQ(
        list->unreceiveOrderButton()->titleColorForState(ui::ControlStateNormal)->isEqual(*ui::Color::whiteColor()),
        true);
    // The second request asks with type 2 and last_id -1; its eight orders replace the cached row,
    // and end 1 is kept apart from the all tab's 0.
    auto params = paramsOf(waitForRequest("order/list", 2));
    EXPECT_EQ(text(params, "last_id"), "-1");
    EXPECT_EQ(text(params, "type"), "2");
    EXPECT_EQ(ids(list->unreceivedOrderList()), (std::vector<std::string>{"12", "10", "9", "8", "7", "5", "3", "2"}));
    EXPECT_EQ(KQUnReceivedOrderInfo::getAllOrders()->count(), 8u);
    EXPECT_EQ(list->unreceiveEnd(), 1);
    EXPECT_EQ(list->allEnd(), 0);
    EXPECT_FALSE(list->prlmWrapper()->enableLoadMore()) << "the shown tab's own end";
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 8);

    // The service holds the answer to a page asked for now, which so stays among the list's requests.
    auto hold = std::make_shared<sampleservice::ReplyHold>();
    service_->setFault("POST /customer/order/list", sampleservice::Fault::held(hold));
    list->openAllOrderList(nullptr);
    list->openUnReceiveOrderList(nullptr);
    pass(0.5);
    EXPECT_EQ(KQCourierRequest::requestCountOfOwner(*list), 0u) << "neither tab is empty";
    hold->release();

    // A load-more on an empty list asks without "last_id".
    list->unreceivedOrderList()->removeAllObjects();
    list->didTriggerLoadMoreInWrapper(*list->prlmWrapper());
    params = paramsOf(waitForRequest("order/list", 3));
    EXPECT_EQ(text(params, "last_id"), "(absent)");
    EXPECT_EQ(text(params, "type"), "2");
}

// Both tabs are loaded first, so a notice can be seen to act on each list.
TEST_F(OrderList, OrderNoticesTakeTheOrderOutOfTheirLists) {
    auto list = openLoaded();
    list->openUnReceiveOrderList(nullptr);
    waitForRequest("order/list", 2);
    ASSERT_EQ(list->allOrderList()->count(), 10u);

    // Without the delete-from-all flag, order 10 leaves only the not-signed list; the table,
    // showing that tab, drops from 8 rows to 7.
    postOrderChange("10", false);
    EXPECT_EQ(list->allOrderList()->count(), 10u);
    EXPECT_EQ(ids(list->unreceivedOrderList()), (std::vector<std::string>{"12", "9", "8", "7", "5", "3", "2"}));
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 7);
    // With the flag, order 7 leaves both lists: 10 orders become 9, and 7 become 6.
    postOrderChange("7", true);
    EXPECT_EQ(ids(list->allOrderList()), (std::vector<std::string>{"12", "11", "10", "9", "8", "6", "5", "4", "3"}));
    EXPECT_EQ(ids(list->unreceivedOrderList()), (std::vector<std::string>{"12", "9", "8", "5", "3", "2"}));
}

TEST_F(OrderList, AnotherAccountEmptiesTheListsAndNoPageOfTheFormerOneReachesIt) {
    storeOrder("7", true);
    // The former account's first page is held until the other account has logged in.
    auto hold = std::make_shared<sampleservice::ReplyHold>();
    service_->setFault("POST /customer/order/list", sampleservice::Fault::held(hold));
    auto list = open();
    // The held request must be out and the wrapper loading before the login, so the former
    // account's page is truly in flight.
    ASSERT_TRUE(runUntil([&] { return requestsTo("order/list").size() == 1; }));
    ASSERT_TRUE(list->prlmWrapper()->loading());

    // Logging in as another account clears both lists and the not-signed tab's loaded flag at
    // once, before any reply.
    logIn("13800000003", "merci789");
    host_->runOnce();
    EXPECT_TRUE(list->allOrderList()->empty());
    EXPECT_TRUE(list->unreceivedOrderList()->empty());
    EXPECT_TRUE(emptyTextShown());
    EXPECT_FALSE(list->hasLoadUnreceive());
    // The former account's page comes now and is not shown; the new account's first page is
    // asked for.
    hold->release();
    auto params = paramsOf(waitForRequest("order/list"));
    EXPECT_EQ(text(params, "last_id"), "-1");
    // Time for the late page to be handled; neither the stored table nor the list takes it, and
    // loading ends.
    pass(1);
    EXPECT_TRUE(KQOrderInfo::getAllOrders()->empty());
    EXPECT_TRUE(list->allOrderList()->empty());
    EXPECT_TRUE(emptyTextShown());
    EXPECT_FALSE(list->prlmWrapper()->loading());
}

TEST_F(OrderList, AFailureShowsItsMessageAndKeepsTheList) {
    auto list = openLoaded();
    // An error object with code "-32702": its message is shown and no login is presented.
    service_->setFault("POST /customer/order/list", sampleservice::Fault::errorObject("-32702", "服务繁忙"));
    list->didTriggerLoadMoreInWrapper(*list->prlmWrapper());
    waitForRequest("order/list", 2);
    EXPECT_EQ(shownHUDText(list->view()), "服务繁忙");
    EXPECT_EQ(delegate_->loginsPresented, 0) << "no logout on this screen";
    // The failed page leaves the list, the end flag and the loading state as before the request.
    EXPECT_EQ(list->allOrderList()->count(), 10u);
    EXPECT_EQ(list->allEnd(), 0);
    EXPECT_FALSE(list->prlmWrapper()->loading());
}

// A page of any length: its first hundred orders are shown and stored, the rest come with the
// next page; a message of any size is shown in part. Each is shown by a reply past its bound by a
// margin: a longer one would only take longer to read.
TEST_F(OrderList, AHugePageAndAHugeMessageAreTakenWithinBounds) {
    // A reply of 300 orders: only 100 are kept, and end stays 0 so load-more asks for the rest.
    service_->setFault("POST /customer/order/list", sampleservice::Fault::hugeList({"order_list"}, 300));
    auto list = open();
    waitForRequest("order/list");
    ASSERT_TRUE(list->allOrderList()->count() > 0 && !list->prlmWrapper()->loading());
    EXPECT_EQ(list->allOrderList()->count(), 100u);
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 100);
    EXPECT_EQ(KQOrderInfo::getAllOrders()->count(), 100u);
    EXPECT_EQ(list->allEnd(), 0) << "the orders left out come with the next page";
    EXPECT_TRUE(list->prlmWrapper()->enableLoadMore());
    list->didTriggerLoadMoreInWrapper(*list->prlmWrapper());
    auto params = paramsOf(waitForRequest("order/list", 2));
    // The next page starts after the 100th shown order (index 99), the last one kept.
    EXPECT_EQ(text(params, "last_id"), "\"" + ids(list->allOrderList())[99] + "\"");

    // A message twice the limit's length is cut to LZShownTextLimit characters plus "…", whose
    // byte length the check adds.
    service_->setFault("POST /customer/order/list",
                       sampleservice::Fault::errorObject(-32000, std::string(2 * LZShownTextLimit, 'x')));
    list->didTriggerLoadMoreInWrapper(*list->prlmWrapper());
    // The host is driven each turn until a HUD appears, since the error arrives asynchronously.
    ASSERT_TRUE(runUntil([&] {
        host_->runOnce();
        return shownHUDText(list->view()).has_value();
    }));
    EXPECT_EQ(shownHUDText(list->view())->size(), LZShownTextLimit + std::string("…").size());
}

TEST_F(OrderList, AReplyThatIsNoObjectIsAFailure) {
    auto list = openLoaded();
    std::size_t pages = 1;
    // An array, a string and null each make the fixed data-error message appear; the list keeps
    // its 10 orders and loading ends.
    for (const Json& body : {Json::array(), Json("ok"), Json(nullptr)}) {
        service_->setFault("POST /customer/order/list", sampleservice::Fault::body(body));
        list->didTriggerLoadMoreInWrapper(*list->prlmWrapper());
        waitForRequest("order/list", ++pages);
        EXPECT_EQ(shownHUDText(list->view()), "服务器数据异常！") << body.dump();
        EXPECT_EQ(list->allOrderList()->count(), 10u) << body.dump();
        EXPECT_FALSE(list->prlmWrapper()->loading()) << body.dump();
        // Time passes between cases before the next request is sent.
        pass(2);
    }
}

TEST_F(OrderList, ARowShowsTheOrderAndOpensItsDetail) {
    auto list = openLoaded();
    // Each case names a row, the texts it must show, the skin key of its state colour and its sign
    // icon.
    struct Case {
        std::int64_t row;
        std::string goods, mail, state;
        const char* stateColor;
        const char* sign;
    };
    // Row 0's order has no mail number, so the label keeps only its prefix.
    const std::vector<Case> cases = {
        {0, "物品名称：火锅底料", "运单号：", "待取件", "OrderListReceiveTitleTextColor", "receive_icon.png"},
        {1, "物品名称：照片", "运单号：SF1000000011", "已签收", "LoginTextFieldPlaceholderTextColor", "send_icon.png"},
        {7, "物品名称：词典", "运单号：SF1000000005", "派送中", "OrderListReceiveTitleTextColor", "send_icon.png"},
    };
    for (const auto& c : cases) {
        auto cell = ns::cast<KQOrderListTableViewCell>(cellAt(*list->tableView(), c.row));
        ASSERT_TRUE(cell) << c.row;
        EXPECT_EQ(cell->nameLabel()->text(), c.goods);
        EXPECT_EQ(cell->mailString()->text(), c.mail);
        EXPECT_EQ(cell->stateString()->text(), c.state);
        EXPECT_TRUE(cell->stateString()->textColor()->isEqual(*skinColorForKey(c.stateColor))) << c.row;
        EXPECT_TRUE(isSkinImage(cell->sendIcon()->image(), c.sign)) << c.row;
        EXPECT_TRUE(isSkinImage(cell->companyAvatar()->image(), "sf_logo.png"));
        // The avatar spans x 10 to 55; the name label starts 12 past it, at 67.
        EXPECT_EQ(cell->companyAvatar()->frame(), cg::makeRect(10, 10, 45, 45));
        EXPECT_EQ(left(*cell->nameLabel()), 67);
        EXPECT_EQ(right(*cell->stateString()), width(*cell) - 10);
        EXPECT_EQ(top(*cell->stateString()), bottom(*cell->nameLabel()) + 10);
        EXPECT_EQ(left(*cell->mailString()), right(*cell->sendIcon()) + 5);
        EXPECT_EQ(height(*cell), KQOrderListTableViewCell::kRowHeight);
    }

    // The avatar takes a tap and does nothing.
    auto avatar = list->navigationItem()->leftBarButtonItem()->customView();
    ASSERT_TRUE(ns::cast<LZContentImageView>(avatar));
    EXPECT_EQ(size(*avatar), (cg::Size{30, 30}));
    // Tapping the avatar must leave the list on top of the navigation stack.
    host_->tap(*avatar);
    host_->runOnce();
    EXPECT_EQ(navigation_->topViewController(), list);

    // Row 2 of the all tab, whose order is 10 (after 12 and 11), opens the detail screen for that
    // order.
    list->tableViewDidSelectRowAtIndexPath(*list->tableView(), ns::IndexPath::indexPathForRow(2, 0));
    pass(0.5);
    auto detail = ns::cast<KQOrderInfoDetailTableViewController>(navigation_->topViewController());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->orderID(), "10");
}

TEST_F(OrderList, BothDirectionsLookAsTheyShould) {
    // The loaded screen, after a second for it to settle, is compared with the stored reference
    // image.
    openLoaded();
    pass(1);
    EXPECT_TRUE(testsupport::screenMatchesReference(*host_, "courier/order_list.png"));
}

}  // namespace
