/*
 * Tests the send form. Its table has four rows in a fixed order: sender, receiver, a spacer and
 * goods. The sender and receiver come from stored addresses and the account's default markers, the
 * goods arrive through the add-commodity notification, and the send button is on only when all
 * three are present. Placing an order posts the rows' fields to the order route and shows a HUD
 * whose text and icon follow the reply. Faults set per route cover failures, refusals, held
 * replies and an unknown token. Other tests cover account switches, the sender sync from the empty
 * sender row, and two reference pictures.
 */
#include "courier/KQSendInfoViewController.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "courier/KQAddCommodityInfoViewController.h"
#include "courier/KQAddUserInfoViewController.h"
#include "courier/KQCommodityInfoTableViewCell.h"
#include "courier/KQCourierNotifications.h"
#include "courier/KQPeopleInfoTableViewCell.h"
#include "courier/KQPeopleNoDataTableViewCell.h"
#include "courier/KQReceiverListTableViewController.h"
#include "courier/KQSendInfoEmptyTableViewCell.h"
#include "courier/KQSenderListTableViewController.h"
#include "courier/model/KQCourierDatabase.h"
#include "platform/ns/Json.h"
#include "platform/ns/NotificationCenter.h"
#include "platform/ns/Number.h"
#include "platform/ns/String.h"
#include "platform/ns/UserDefaults.h"
#include "tests/courier/CourierScreenFixture.h"
#include "tests/support/ReferenceImage.h"
#include "tools/sample_service/Fault.h"
#include "ui/ImageSkin.h"
#include "ui/ViewSizes.h"

namespace {

// The fault key combines the method and the full path, while the request helpers match on the
// shorter path.
constexpr const char* kOrderNewRoute = "POST /customer/order/new";

// Parses JSON into a dictionary. The cast yields null when the text is not a JSON object.
ns::Ref<ns::Dictionary> goods(const std::string& json) {
    return ns::cast<ns::Dictionary>(ns::JSONSerialization::JSONObjectWithString(json));
}

// Renders a parameter so a test can tell a string from a number. Strings are wrapped in quotes,
// other values are shown bare, and a missing params or key gives "(absent)". For example,
// goods_number 2 reads 2, while a remark reads with quotes around it.
std::string member(const ns::Ref<ns::Dictionary>& params, const char* key) {
    auto value = params ? params->objectForKey(key) : nullptr;
    if (!value) return "(absent)";
    return ns::cast<ns::String>(value) ? "\"" + value->description() + "\"" : value->description();
}

class SendForm : public CourierScreenFixture {
protected:
    void TearDown() override {
        // Releases form_ before the base teardown runs.
        form_.reset();
        CourierScreenFixture::TearDown();
    }

    ns::Ref<KQSendInfoViewController> openForm() {
        // Keeps the form in form_, so table(), rowText and placeOrder act on it.
        form_ = open(ns::make<KQSendInfoViewController>());
        return form_;
    }

    static void postGoods(const std::string& json) {
        // The goods dictionary travels as the notification's userInfo, with a null sender object.
        ns::NotificationCenter::defaultCenter()->postNotificationName(KQAddCommodityNotification, nullptr, goods(json));
    }

    // A sender and a receiver marked as the defaults, and goods handed in.
    void fillIn(const std::string& goodsJSON = R"({"name": "书", "number": 2, "remark": "易碎"})") {
        // Sender 17 takes storeAddress's default code and address, which PlacesTheOrder expects to
        // see sent. The receiver gets its own three-part code, which is sent as its last part.
        storeAddress("17", true, "小林");
        storeAddress("zvq1", false, "王芳", std::string("310000-310100-310104"), "徐汇区漕溪北路 1 号");
        KQAccountManager::sharedManager()->markDefaultSender("17");
        KQAccountManager::sharedManager()->markDefaultReceiver("zvq1");
        postGoods(goodsJSON);
    }

    ui::TableView& table() { return *form_->peopleInfoTableView(); }

    // What the row shows: a person's name, a prompt, the spacer or the goods.
    std::string rowText(std::int64_t row) {
        // Tries each cell class in turn. A row that matches none, such as one out of range, gives
        // "(no row)".
        if (auto person = cellAt<KQPeopleInfoTableViewCell>(table(), row))
            return person->titleLabel()->text().value_or("");
        if (auto empty = cellAt<KQPeopleNoDataTableViewCell>(table(), row))
            return empty->textLabel()->text().value_or("");
        if (cellAt<KQSendInfoEmptyTableViewCell>(table(), row)) return "(spacer)";
        if (auto goodsRow = cellAt<KQCommodityInfoTableViewCell>(table(), row))
            return goodsRow->titleLabel()->text().value_or("");
        return "(no row)";
    }

    // Places the order and waits for the reply.
    ns::Ref<ns::Dictionary> placeOrder(std::size_t count = 1) {
        // Checks that the button is on, taps it and checks that it turns off at once. It then
        // waits for the count-th order request, so a test that places several orders passes the
        // running total.
        EXPECT_TRUE(form_->sendButton()->isEnabled());
        EXPECT_TRUE(tapView(*form_->sendButton()));
        EXPECT_FALSE(form_->sendButton()->isEnabled()) << "off while the order is under way";
        return paramsOf(waitForRequest("order/new", count));
    }

    // Lets the account's avatar arrive from the service before the form is pictured.
    void waitForAvatar() {
        // Waits until the avatar has either loaded or failed, then requires that it loaded, so a
        // failed fetch shows up as its own failure rather than as a timeout.
        EXPECT_TRUE(runUntil([&] {
            host_->runOnce();
            const int state = form_->avatarView()->loadState();
            return state == LZContentImageLoadStateLoaded || state == LZContentImageLoadStateFailed;
        }));
        EXPECT_EQ(form_->avatarView()->loadState(), LZContentImageLoadStateLoaded);
        // A picture that arrives fades in.
        pass(1.0);
    }

    // The current account saved again with a token the service does not know.
    void forgetToken() {
        // Rewrites the saved dictionary of the signed-in account with a bad access token without
        // logging out, so the next request meets the service's unknown-token answer.
        auto account = KQAccountManager::sharedManager()->savedAccountDict("13800000001")->mutableCopy();
        account->setObject(ns::str("no-such-token"), "access_token");
        KQAccountManager::sharedManager()->saveAccountDict(account, false);
    }

    ns::Ref<KQSendInfoViewController> form_;
};

TEST_F(SendForm, ResolvesTheAccountsDefaults) {
    struct Case {
        std::string name;
        std::vector<std::string> senders;
        std::optional<std::string> defaultSender;
        std::string senderRow;
    };
    // An existing marked default wins, and with no marker the first stored sender is used. A
    // marker naming a missing sender, or an empty store, leaves the add prompt.
    const std::vector<Case> cases = {
        {"the default sender", {"s1", "s2"}, std::string("s2"), "s2"},
        {"none marked: the first stored", {"s1", "s2"}, std::nullopt, "s1"},
        {"the default is gone", {"s1", "s2"}, std::string("s9"), "添加寄件人地址"},
        {"nothing stored", {}, std::nullopt, "添加寄件人地址"},
    };
    for (const auto& c : cases) {
        // Each case empties the courier database and the default-sender key, so no case sees
        // another's senders. The key ends with the signed-in account's number, which makes the
        // marker per account.
        inCurrentCourierDatabase([](const ns::Ref<db::Database>& db) { KQUser::deleteAllUsersFromDB(db); });
        ns::UserDefaults::standardUserDefaults()->removeObjectForKey("DefaultSendUserID_13800000001");
        for (const auto& id : c.senders) storeAddress(id, true, id);
        if (c.defaultSender)
            ns::UserDefaults::standardUserDefaults()->setObject(ns::str(*c.defaultSender),
                                                                "DefaultSendUserID_13800000001");
        auto form = openForm();
        EXPECT_EQ(rowText(0), c.senderRow) << c.name;
        EXPECT_EQ(rowText(1), "添加收件人地址") << c.name;
        EXPECT_EQ(rowText(2), "(spacer)") << c.name;
        EXPECT_EQ(rowText(3), "请填写物品信息") << c.name;
        EXPECT_EQ(form->title(), "填写寄件信息");
        // With no receiver and no goods, the button is off in every case.
        EXPECT_FALSE(form->sendButton()->isEnabled()) << c.name;
        navigation_->popViewControllerAnimated(false);
        host_->runOnce();
    }
}

TEST_F(SendForm, RowsHaveTheirHeightsAndCells) {
    // A fixed text engine makes the wrapped heights below exact.
    useFixedTextEngine();
    auto form = openForm();
    auto emptyRow = cellAt<KQPeopleNoDataTableViewCell>(table(), 0);
    ASSERT_TRUE(emptyRow);
    EXPECT_FALSE(emptyRow->icon()->isHidden());
    EXPECT_TRUE(cellAt<KQPeopleNoDataTableViewCell>(table(), 3)->icon()->isHidden()) << "the goods prompt has no icon";
    const auto heights = [&] {
        std::vector<double> found;
        for (std::int64_t row = 0; row < 4; ++row)
            found.push_back(table().rectForRowAtIndexPath(ns::IndexPath::indexPathForRow(row, 0)).size.height);
        return found;
    };
    EXPECT_EQ(heights(), (std::vector<double>{55, 55, 33, 44}));

    // 46 characters of 13 points wrap to two lines of 24 within 322 points: 2 × 15.6, rounded up.
    std::string chinese;
    for (int i = 0; i < 46; ++i) chinese += "路";
    storeAddress("17", true, "小林", std::nullopt, chinese);
    storeAddress("zvq1", false, "王芳");
    KQAccountManager::sharedManager()->markDefaultSender("17");
    KQAccountManager::sharedManager()->markDefaultReceiver("zvq1");
    postGoods(R"({"name": "书", "number": 2})");
    // 2 × 15.6 = 31.2 rounds up to 32, so the sender row is 82, while the one-line receiver
    // address gives 66. Goods with a name and count but no remark are 90 high.
    EXPECT_EQ(heights(), (std::vector<double>{32 + 50, 16 + 50, 33, 90}));

    // A remark of 20 characters of 15 points wraps to two lines of 17 within 262 points.
    std::string remark;
    for (int i = 0; i < 20; ++i) remark += "轻";
    postGoods(R"({"name": "书", "number": 2, "remark": ")" + remark + R"("})");
    // Two remark lines add 36 to a base of 70, giving 106.
    EXPECT_EQ(heights()[3], 36 + 70);
}

TEST_F(SendForm, RowsShowTheirContents) {
    auto form = openForm();
    fillIn(R"({"name": "书和文件", "number": 3})");
    auto sender = cellAt<KQPeopleInfoTableViewCell>(table(), 0);
    auto receiver = cellAt<KQPeopleInfoTableViewCell>(table(), 1);
    ASSERT_TRUE(sender && receiver);
    EXPECT_EQ(sender->titleLabel()->text(), "小林");
    EXPECT_EQ(sender->phoneLabel()->text(), "13800000009");
    EXPECT_EQ(sender->addressLabel()->text(), "朝阳区建国路 88 号");
    EXPECT_TRUE(isSkinImage(sender->idIcon()->image(), "send_info.png"));
    EXPECT_TRUE(isSkinImage(receiver->idIcon()->image(), "receive_info.png"));
    EXPECT_TRUE(sender->icon()->isHidden());
    EXPECT_EQ(right(*sender->phoneLabel()), right(*sender->addressLabel()));
    auto goodsRow = cellAt<KQCommodityInfoTableViewCell>(table(), 3);
    ASSERT_TRUE(goodsRow);
    EXPECT_EQ(goodsRow->titleLabel()->text(), "书和文件");
    EXPECT_EQ(goodsRow->numLabel()->text(), "共3件");
    // Without a remark the remark label is empty, and its placeholder shows instead.
    EXPECT_EQ(goodsRow->remarkLabel()->text(), "");
    EXPECT_FALSE(goodsRow->remarkPlaceHolderLabel()->isHidden()) << "\"备注:\" shows without a remark";
}

TEST_F(SendForm, OrderNeedsGoodsSenderAndReceiver) {
    auto form = openForm();
    const auto enabled = [&] { return form->sendButton()->isEnabled(); };
    storeAddress("17", true, "小林");
    KQAccountManager::sharedManager()->markDefaultSender("17");
    postGoods(R"({"name": "书", "number": 1})");
    EXPECT_FALSE(enabled()) << "no receiver";
    storeAddress("zvq1", false, "王芳");
    KQAccountManager::sharedManager()->markDefaultReceiver("zvq1");
    EXPECT_TRUE(enabled());
    // An empty goods dictionary is ignored: the earlier goods stay, and so does the enabled
    // button.
    postGoods("{}");
    EXPECT_TRUE(enabled()) << "an empty goods notice changes nothing";
    EXPECT_EQ(rowText(3), "书");
    // A default-sender notice carrying an empty ID leaves the current sender row as it is.
    ns::NotificationCenter::defaultCenter()->postNotificationName(KQDefaultSenderDidChangeNotification, nullptr,
                                                                  goods(R"({"DefaultSendUserID": ""})"));
    EXPECT_EQ(rowText(0), "小林") << "an empty ID is ignored";
    // The avatar takes the tap itself and pushes nothing.
    EXPECT_TRUE(tapView(*form->avatarView())) << "the avatar takes the tap";
    EXPECT_EQ(topScreen(), form);
}

TEST_F(SendForm, EmptySenderRowMirrorsTheServicesSenders) {
    storeAddress("old", true, "旧寄件人");
    storeAddress("zvq1", false, "王芳");
    // A marker naming an unknown ID leaves the sender row empty even though a sender is stored, so
    // tapping the row fetches the service's senders.
    ns::UserDefaults::standardUserDefaults()->setObject(ns::str("gone"), "DefaultSendUserID_13800000001");
    auto form = openForm();
    EXPECT_EQ(rowText(0), "添加寄件人地址");
    // The reply is held back until the loading HUD has been looked at.
    auto hold = std::make_shared<sampleservice::ReplyHold>();
    service_->setFault(kListSenderRoute, sampleservice::Fault::held(hold));
    tapRow(table(), 0);
    EXPECT_EQ(shownHUDText(form->view()), "正在加载...");
    hold->release();
    auto request = waitForRequest("mine/list_sender");
    EXPECT_EQ(request.query, "token=" + token_);
    EXPECT_EQ(request.body, R"({"params":{}})");
    pass(0.6);
    EXPECT_TRUE(ns::cast<KQSenderListTableViewController>(topScreen())) << "the sender list is pushed";
    auto senders = KQUser::getAllSenders();
    // The stored sender is replaced by the service's two senders, in the service's order, while
    // the receiver is kept.
    ASSERT_EQ(senders->count(), 2u) << "the service's two senders in place of the old one";
    for (const auto& sender : *senders) EXPECT_TRUE(ns::cast<KQUser>(sender)->isSender());
    EXPECT_EQ(ns::cast<KQUser>(senders->objectAtIndex(0))->name(), "小林");
    EXPECT_EQ(storedIDs(false), "zvq1") << "receivers stay";
}

TEST_F(SendForm, AnAccountWithoutSendersGetsTheAddForm) {
    logIn("13800000002", "salut2024");
    storeAddress("old", true, "旧寄件人");
    ns::UserDefaults::standardUserDefaults()->setObject(ns::str("gone"), "DefaultSendUserID_13800000002");
    auto form = openForm();
    // The second account's list is empty, so the fetch clears the stored senders and opens the add
    // form for a new sender.
    tapRow(table(), 0);
    waitForRequest("mine/list_sender");
    pass(0.6);
    auto add = ns::cast<KQAddUserInfoViewController>(topScreen());
    ASSERT_TRUE(add);
    EXPECT_TRUE(add->isSender());
    EXPECT_FALSE(add->isModify());
    EXPECT_EQ(storedIDs(true), "") << "an empty list leaves no stored sender";
}

TEST_F(SendForm, AFailedSenderFetchKeepsTheStoredSenders) {
    struct Case {
        std::string name;
        sampleservice::Fault fault;
        std::string shown;
    };
    // An HTTP 500 shows some non-empty failure text, which is not fixed. An error object shows its
    // message exactly as given.
    const std::vector<Case> cases = {
        {"HTTP 500", sampleservice::Fault::of(sampleservice::Fault::Kind::ServerError), ""},
        {"an error object", sampleservice::Fault::errorObject("-32000", "服务暂不可用"), "服务暂不可用"},
    };
    storeAddress("old", true, "旧寄件人");
    ns::UserDefaults::standardUserDefaults()->setObject(ns::str("gone"), "DefaultSendUserID_13800000001");
    // Counts list calls across cases, since waitForRequest is told how many calls to wait for.
    std::size_t fetches = 0;
    for (const auto& c : cases) {
        service_->setFault(kListSenderRoute, c.fault);
        auto form = openForm();
        tapRow(table(), 0);
        waitForRequest("mine/list_sender", ++fetches);
        auto text = shownHUDText(form->view());
        ASSERT_TRUE(text) << c.name << ": the failure is shown";
        if (!c.shown.empty()) {
            EXPECT_EQ(*text, c.shown) << c.name;
        }
        EXPECT_FALSE(text->empty()) << c.name;
        EXPECT_TRUE(isSkinImage(huds(form->view()).back()->image(), "alert_failed_icon.png")) << c.name;
        // Two seconds later the failure HUD is gone and the old sender is still stored, so a
        // failed fetch writes nothing.
        pass(2.0);
        EXPECT_FALSE(shownHUDText(form->view())) << c.name << ": gone after 1.5 s";
        EXPECT_EQ(topScreen(), form) << c.name << ": nothing pushed";
        EXPECT_EQ(storedIDs(true), "old") << c.name;
        navigation_->popViewControllerAnimated(false);
        host_->runOnce();
    }
}

TEST_F(SendForm, PlacesTheOrder) {
    auto form = openForm();
    fillIn();
    auto params = placeOrder();
    // The token travels in the query, not among the params.
    EXPECT_EQ(requestsTo("order/new").front().query, "token=" + token_);
    // Both people's names, phones, last-part region codes and addresses, plus the goods, a string
    // remark and empty lat and lng. The count check below rules out any extra key.
    const std::vector<std::pair<const char*, std::string>> expected = {
        {"sender_name", "\"小林\""},
        {"sender_phone", "\"13800000009\""},
        {"sender_region_code", "\"110105\""},
        {"sender_address", "\"朝阳区建国路 88 号\""},
        {"receiver_name", "\"王芳\""},
        {"receiver_phone", "\"13800000009\""},
        {"receiver_region_code", "\"310104\""},
        {"receiver_address", "\"徐汇区漕溪北路 1 号\""},
        {"goods_name", "\"书\""},
        {"goods_number", "2"},
        {"remark", "\"易碎\""},
        {"lat", "\"\""},
        {"lng", "\"\""},
    };
    ASSERT_TRUE(params);
    EXPECT_EQ(params->count(), expected.size());
    for (const auto& [key, value] : expected) EXPECT_EQ(member(params, key), value) << key;
    EXPECT_EQ(shownHUDText(form->view()), "下单成功");
    EXPECT_TRUE(isSkinImage(huds(form->view()).back()->image(), "alert_success_icon.png"));
    // The success HUD is still up at 0.9 s and gone by 1.5 s.
    pass(0.9);
    EXPECT_TRUE(shownHUDText(form->view()));
    pass(0.6);
    EXPECT_FALSE(shownHUDText(form->view())) << "1.0 s and the fade";
    // After success the button stays off, and the rows keep their contents until new goods arrive.
    EXPECT_FALSE(form->sendButton()->isEnabled()) << "off until something changes";
    EXPECT_EQ(rowText(0), "小林") << "the form keeps what it held";
    EXPECT_EQ(rowText(3), "书");
    postGoods(R"({"name": "书", "number": 3})");
    EXPECT_TRUE(form->sendButton()->isEnabled());
}

TEST_F(SendForm, SendsRegionCodesAndGoodsAsTheyAre) {
    struct Case {
        std::optional<std::string> code;
        std::string goods;
        std::string regionCode, number, remark;
    };
    // A bare code is sent as it is, a missing code leaves the key out, and a three-part code is
    // cut to its last part. A missing number goes as 0, a string number as the number 5, and a
    // missing remark as an empty string.
    const std::vector<Case> cases = {
        {std::string("440305"), R"({"name": "书", "number": 2, "remark": "快"})", "\"440305\"", "2", "\"快\""},
        {std::nullopt, R"({"name": "书"})", "(absent)", "0", "\"\""},
        {std::string("440000-440300-440305"), R"({"name": "书", "number": "5"})", "\"440305\"", "5", "\"\""},
    };
    auto form = openForm();
    std::size_t orders = 0;
    for (const auto& c : cases) {
        storeAddress("17", true, "小林", c.code);
        storeAddress("zvq1", false, "王芳");
        KQAccountManager::sharedManager()->markDefaultSender("17");
        KQAccountManager::sharedManager()->markDefaultReceiver("zvq1");
        postGoods(c.goods);
        auto params = placeOrder(++orders);
        EXPECT_EQ(member(params, "sender_region_code"), c.regionCode) << c.goods;
        EXPECT_EQ(member(params, "receiver_region_code"), "\"110105\"") << c.goods;
        EXPECT_EQ(member(params, "goods_number"), c.number) << c.goods;
        EXPECT_EQ(member(params, "remark"), c.remark) << c.goods;
        // The two-second pass lets each success HUD go before the next order is placed.
        pass(2.0);
    }
}

TEST_F(SendForm, AReplyWithoutAnOrderIDIsReported) {
    // A reply whose result lacks an order ID is reported as bad data.
    service_->setFault(kOrderNewRoute,
                       sampleservice::Fault::body({{"result", {{"postman_list", sampleservice::Json::array()}}}}));
    auto form = openForm();
    fillIn();
    placeOrder();
    EXPECT_EQ(shownHUDText(form->view()), "服务器数据异常！");
    EXPECT_TRUE(isSkinImage(huds(form->view()).back()->image(), "alert_failed_icon.png"));
    // The button stays off while the failure HUD is up and turns on again once it has gone, unlike
    // after a success.
    pass(1.4);
    EXPECT_FALSE(form->sendButton()->isEnabled()) << "off while the HUD is up";
    pass(0.6);
    EXPECT_FALSE(shownHUDText(form->view()));
    EXPECT_TRUE(form->sendButton()->isEnabled()) << "on again once the HUD has gone";

    // A refusal does the same with the service's words.
    service_->setFault(kOrderNewRoute, sampleservice::Fault::errorObject("-32602", "参数有误：goods_number"));
    placeOrder(2);
    EXPECT_EQ(shownHUDText(form->view()), "参数有误：goods_number");
    pass(2.0);
    EXPECT_TRUE(form->sendButton()->isEnabled());
}

TEST_F(SendForm, AnUnknownTokenLogsTheAccountOut) {
    forgetToken();
    auto form = openForm();
    fillIn();
    placeOrder();
    // An unknown token brings an alert instead of a HUD. The login screen appears only after the
    // alert's button is tapped, which also clears the goods and the logged-in flag.
    auto alert = shownAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "提示");
    EXPECT_EQ(alert->message(), "登录已过期，请重新登录");
    pass(0.5);
    EXPECT_FALSE(shownHUDText(form->view())) << "the HUD goes";
    EXPECT_EQ(delegate_->loginsPresented, 0);
    ASSERT_EQ(alert->buttonTitleAtIndex(0), "确定");
    alert->tapButtonAtIndex(0);
    host_->runOnce();
    EXPECT_FALSE(form->info());
    EXPECT_EQ(rowText(3), "请填写物品信息");
    EXPECT_FALSE(form->sendButton()->isEnabled());
    EXPECT_FALSE(ns::UserDefaults::standardUserDefaults()->boolForKey("kHasLogin"));
    EXPECT_EQ(delegate_->loginsPresented, 1);
}

TEST_F(SendForm, FollowsTheAccount) {
    auto form = openForm();
    fillIn();
    EXPECT_TRUE(form->sendButton()->isEnabled());
    // Switching accounts clears the goods and both rows. The sender stored next belongs to the
    // second account, so switching back shows the first account's own defaults.
    logIn("13800000002", "salut2024");
    EXPECT_FALSE(form->info()) << "the goods go";
    EXPECT_EQ(rowText(0), "添加寄件人地址");
    EXPECT_EQ(rowText(1), "添加收件人地址");
    EXPECT_FALSE(form->sendButton()->isEnabled());
    storeAddress("s2", true, "小王");
    logIn("13800000001", "bonjour123");
    EXPECT_EQ(rowText(0), "小林") << "the first account's defaults again";
    EXPECT_EQ(rowText(1), "王芳");
}

TEST_F(SendForm, ASenderListAnsweredForTheOldAccountWritesNothing) {
    // The reply is held until the other account has logged in.
    auto hold = std::make_shared<sampleservice::ReplyHold>();
    service_->setFault(kListSenderRoute, sampleservice::Fault::held(hold));
    auto form = openForm();
    tapRow(table(), 0);
    // Waits only until the request has reached the service, then switches accounts while the reply
    // is held.
    ASSERT_TRUE(runUntil([&] { return !requestsTo("mine/list_sender").empty(); }));
    logIn("13800000002", "salut2024");
    hold->release();
    // After the release, every request must settle. The late reply writes no senders into the new
    // account's table, pushes nothing and takes its loading HUD with it.
    ASSERT_TRUE(requestsSettled(*host_));
    pass(0.6);
    EXPECT_EQ(storedIDs(true), "") << "the new account's table holds none of the old account's senders";
    EXPECT_EQ(topScreen(), form) << "nothing pushed";
    EXPECT_FALSE(shownHUDText(form->view())) << "the loading HUD went with the request";
}

TEST_F(SendForm, RowsOpenTheirScreens) {
    auto form = openForm();
    // With no receiver, the receiver row opens the add form. Once both people exist, the person
    // rows open their lists instead.
    tapRow(table(), 1);
    auto add = ns::cast<KQAddUserInfoViewController>(topScreen());
    ASSERT_TRUE(add) << "no receiver: the address form";
    EXPECT_FALSE(add->isSender());
    EXPECT_FALSE(add->isModify());
    navigation_->popViewControllerAnimated(false);
    fillIn();
    tapRow(table(), 0);
    EXPECT_TRUE(ns::cast<KQSenderListTableViewController>(topScreen()));
    navigation_->popViewControllerAnimated(false);
    tapRow(table(), 1);
    EXPECT_TRUE(ns::cast<KQReceiverListTableViewController>(topScreen()));
    navigation_->popViewControllerAnimated(false);
    tapRow(table(), 2);
    EXPECT_EQ(topScreen(), form) << "the spacer does nothing";
    tapRow(table(), 3);
    auto goodsForm = ns::cast<KQAddCommodityInfoViewController>(topScreen());
    ASSERT_TRUE(goodsForm);
    // The goods form shares the very info object the send form holds.
    EXPECT_EQ(goodsForm->info(), form->info());
}

TEST_F(SendForm, DeletingTheReceiverEmptiesItsRow) {
    auto form = openForm();
    fillIn();
    auto edit = ns::make<KQAddUserInfoViewController>();
    edit->setIsSender(false);
    edit->setIsModify(true);
    // The edit form works on the receiver the send form holds. Confirming the alert's second
    // button deletes it, which empties the receiver row and turns the button off.
    edit->setUser(form->receiver());
    push(edit);
    edit->deleteAction(nullptr);
    auto alert = shownAlert();
    ASSERT_TRUE(alert);
    alert->tapButtonAtIndex(1);
    host_->runOnce();
    EXPECT_EQ(rowText(1), "添加收件人地址");
    EXPECT_FALSE(form->sendButton()->isEnabled());
}

TEST_F(SendForm, EmptyLooksAsTheReference) {
    openForm();
    // The avatar must have arrived and faded in before the window is compared.
    waitForAvatar();
    EXPECT_TRUE(testsupport::windowMatchesReference(*host_, *window_, "courier/send_form_empty.png"));
}

TEST_F(SendForm, FilledInLooksAsTheReference) {
    openForm();
    fillIn(R"({"name": "书和文件", "number": 2, "remark": "易碎，请轻放"})");
    waitForAvatar();
    EXPECT_TRUE(testsupport::windowMatchesReference(*host_, *window_, "courier/send_form.png"));
}

}  // namespace
