/*
 * Tests the waybill result screen: its header, its route rows, the query history it saves, how it
 * handles failures and account changes, how it bounds huge answers, and when it offers calls. The
 * WaybillResult fixture opens a screen with a guessed record of company name, code and number, and
 * pushes it. openAnswered then waits until the search_express request count reaches the given
 * total. That total counts every such request in the test so far, so a test's second and third
 * screens pass 2 and 3. Faults set on kRoute shape each reply before the screen is opened.
 */
#include "courier/KQCommonOrderInfoTableViewController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "courier/KQRouteInfoTableViewCell.h"
#include "courier/KQWaybillQuery.h"
#include "courier/model/KQRouteSteps.h"
#include "platform/ns/Null.h"
#include "platform/ns/Text.h"
#include "platform/ns/UserDefaults.h"
#include "platform/ui/Application.h"
#include "tests/courier/HeldCourierRequests.h"
#include "tests/courier/WaybillSearchFixture.h"
#include "tests/support/ReferenceImage.h"
#include "ui/LZShownText.h"

namespace {

using waybilltest::historyNumbers;
using waybilltest::rowTexts;
using waybilltest::searchCell;

using sampleservice::Fault;
// Route key for setFault; the wait helpers match requests by the shorter path fragment instead.
constexpr const char* kRoute = "POST /customer/mine/search_express";

// The keys of the record, sorted.
std::vector<std::string> membersOf(const ns::Ref<ns::Dictionary>& record) {
    std::vector<std::string> keys;
    auto all = record->allKeys();
    for (std::size_t i = 0; i < all->count(); ++i) keys.push_back(all->objectAtIndex(i)->description());
    // Sorted so the comparison does not depend on the dictionary's key order.
    std::sort(keys.begin(), keys.end());
    return keys;
}

class WaybillResult : public WaybillSearchFixture {
protected:
    // Only one test installs HeldCourierRequests. Removing it here still undoes that when the test
    // stops early on an ASSERT, since gtest runs TearDown anyway.
    void TearDown() override {
        HeldCourierRequests::remove();
        WaybillSearchFixture::TearDown();
    }

    // Pushes without waiting, so a test can inspect the guess before any reply arrives.
    ns::Ref<KQCommonOrderInfoTableViewController> open(const char* code, const char* name, const char* number) {
        auto screen = ns::make<KQCommonOrderInfoTableViewController>();
        screen->setOrderInfo(
            ns::Dictionary::of(
                {{"com_name", ns::str(name)}, {"com_code", ns::str(code)}, {"mail_num", ns::str(number)}})
                ->mutableCopy());
        push(screen);
        return screen;
    }
    // queries is the running total of search_express requests in this test, not the count for this
    // screen alone.
    ns::Ref<KQCommonOrderInfoTableViewController> openAnswered(const char* code, const char* name, const char* number,
                                                               std::size_t queries = 1) {
        auto screen = open(code, name, number);
        waitForRequest("mine/search_express", queries);
        return screen;
    }

    static ns::Ref<KQRouteInfoTableViewCell> routeRow(KQCommonOrderInfoTableViewController& screen, std::int64_t row) {
        return ns::cast<KQRouteInfoTableViewCell>(cellAt(*screen.tableView(), row));
    }

    // Calls the selection delegate directly, then runs the host for 0.4 s so a sheet it shows has
    // time to appear.
    void tapRow(KQCommonOrderInfoTableViewController& screen, std::int64_t row) {
        screen.tableViewDidSelectRowAtIndexPath(*screen.tableView(), ns::IndexPath::indexPathForRow(row, 0));
        host_->runFor(0.4);
    }
};

// The reply is held, so every check before release sees only the opener's guess: no rows and a
// hidden call button.
TEST_F(WaybillResult, ShowsTheOpenersGuessUntilTheServiceAnswersThenItsRecordAndKeepsIt) {
    auto hold = std::make_shared<sampleservice::ReplyHold>();
    service_->setFault(kRoute, Fault::held(hold));
    auto screen = open("sf", "顺丰速运", "SF1234567890");
    auto header = screen->headerView();
    EXPECT_EQ(header->nameLabel()->text(), "顺丰速运");
    EXPECT_EQ(header->numberLabel()->text(), "运单号：SF1234567890");
    EXPECT_TRUE(isSkinImage(header->avatarImageView()->image(), "sf_logo.png"));
    EXPECT_TRUE(header->callButton()->isHidden());
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 0);
    EXPECT_EQ(screen->tableView()->tableHeaderView(), header);
    EXPECT_EQ(screen->title(), "订单详情");

    hold->release();
    auto request = waitForRequest("mine/search_express");
    EXPECT_EQ(request.query, "") << "the waybill query carries no token";
    auto params = paramsOf(request);
    ASSERT_TRUE(params);
    // Exactly the code and the number are sent, nothing more.
    EXPECT_EQ(params->count(), 2u);
    EXPECT_EQ(lz_stringForKey(params, "com_code"), "sf");
    EXPECT_EQ(lz_stringForKey(params, "mail_num"), "SF1234567890");

    // The guess carried "sf" and the record carries "SF", so the upper case shows the record
    // replaced the guess rather than being merged into it.
    EXPECT_EQ(lz_stringForKey(screen->orderInfo(), "com_code"), "SF") << "the service's record in place of the guess";
    EXPECT_EQ(header->nameLabel()->text(), "顺丰速运");
    EXPECT_EQ(header->avatarImageView()->imageUrl(), service_->roots().origin + "/static/express_icon/sf.png");
    EXPECT_FALSE(header->callButton()->isHidden());
    ASSERT_EQ(screen->tableView()->numberOfRowsInSection(0), 3);
    EXPECT_EQ(historyNumbers(), (std::vector<std::string>{"SF1234567890"}));
}

TEST_F(WaybillResult, RowsRunFromTheCurrentNodeToTheFirstWithTheirLines) {
    auto screen = openAnswered("sf", "顺丰速运", "SF1234567890");
    struct Row {
        bool current, top, bottom, separatorLeft;
    };
    // Row 0 is the current node with only a bottom line. The middle row has both lines. The last
    // row has only a top line, and its separator starts at the left.
    const Row expected[] = {{true, false, true, false}, {false, true, true, false}, {false, true, false, true}};
    for (std::int64_t row = 0; row < 3; ++row) {
        auto cell = routeRow(*screen, row);
        ASSERT_TRUE(cell) << row;
        const Row& want = expected[row];
        EXPECT_EQ(cell->isCurrentNode(), want.current) << row;
        EXPECT_EQ(cell->isNeedTopLine(), want.top) << row;
        EXPECT_EQ(cell->isNeedBottomLine(), want.bottom) << row;
        EXPECT_EQ(cell->isSeperatorLineLeft(), want.separatorLeft) << row;
        EXPECT_FALSE(cell->isSend());
        EXPECT_EQ(height(*cell), KQRouteInfoTableViewCell::heightForRouteInfo(cell->routeInfo()));
    }
    EXPECT_TRUE(isSkinImage(routeRow(*screen, 0)->icon()->image(), "current_receive_node.png"));
}

// A route of any length: its newest steps, up to the bound, are the record's route, the last of
// them drawn as the route's first.
TEST_F(WaybillResult, AHugeRouteIsTakenUpToItsBound) {
    // One step over the bound, so the screen must drop exactly one step.
    service_->setFault(kRoute, Fault::hugeList({"result"}, KQRouteStepLimit + 1));
    auto screen = openAnswered("sf", "顺丰速运", "SF1234567890");
    const auto route = lz_arrayForKey(screen->orderInfo(), "result");
    EXPECT_EQ(route ? route->count() : 0, KQRouteStepLimit);
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), static_cast<std::int64_t>(KQRouteStepLimit));
    EXPECT_EQ(lz_stringForKey(lz_dictAtIndex(route, 1), "message"), "快件已到达北京朝阳营业点")
        << "the answer's first steps, in its order";
    // Built straight from the data source, so the last row need not be on screen.
    auto last = ns::cast<KQRouteInfoTableViewCell>(screen->tableViewCellForRowAtIndexPath(
        *screen->tableView(), ns::IndexPath::indexPathForRow(KQRouteStepLimit - 1, 0)));
    ASSERT_TRUE(last);
    EXPECT_TRUE(last->isSeperatorLineLeft());
    EXPECT_FALSE(last->isNeedBottomLine());
}

TEST_F(WaybillResult, TheHistoryKeepsTheFirstAnswerOfANumberAndNothingWithoutRouteNodes) {
    auto first = openAnswered("sf", "顺丰速运", "SF1234567890");
    // The same number asked for another company is shown, but the first record stays.
    auto second = openAnswered("ttkdex", "天天快递", "SF1234567890", 2);
    EXPECT_EQ(second->headerView()->nameLabel()->text(), "天天快递");
    auto history = KQAccountManager::sharedManager()->getQueryHistory();
    ASSERT_EQ(history->count(), 1u);
    EXPECT_EQ(lz_stringForKey(lz_dictAtIndex(history, 0), "com_name"), "顺丰速运");

    // The yto answer has an empty route: the header still shows the number, but there are no rows
    // and nothing is saved.
    auto empty = openAnswered("yto", "圆通速递", "YT3000000003", 3);
    EXPECT_EQ(empty->headerView()->numberLabel()->text(), "运单号：YT3000000003");
    EXPECT_EQ(empty->tableView()->numberOfRowsInSection(0), 0);
    // For SF0000000000 the record keeps the guess's lowercase "sf", which shows the empty answer
    // replaced nothing.
    auto unknown = openAnswered("sf", "顺丰速运", "SF0000000000", 4);
    EXPECT_EQ(lz_stringForKey(unknown->orderInfo(), "com_code"), "sf") << "an empty list changes nothing";
    EXPECT_EQ(historyNumbers(), (std::vector<std::string>{"SF1234567890"}));
}

TEST_F(WaybillResult, AFailureShowsItsMessageAndKeepsTheRecordUntilAPullTriesAgain) {
    // times(1) makes only the first request fail, so the later pull gets the normal three-step
    // answer.
    service_->setFault(kRoute, Fault::errorObject(-32000, "查询服务繁忙").times(1));
    auto screen = openAnswered("sf", "顺丰速运", "SF1234567890");
    EXPECT_EQ(shownHUDText(screen->view()), "查询服务繁忙");
    EXPECT_EQ(lz_stringForKey(screen->orderInfo(), "com_code"), "sf");
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 0);
    EXPECT_TRUE(historyNumbers().empty());
    // Checking at 1.2 s and again at 2.2 s brackets the 1.5 s display time.
    pass(1.2);
    EXPECT_TRUE(shownHUDText(screen->view())) << "shown for 1.5 s";
    pass(1);
    EXPECT_FALSE(shownHUDText(screen->view()));

    screen->prlmWrapper()->triggerPullRefresh();
    waitForRequest("mine/search_express", 2);
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 3);
    EXPECT_EQ(historyNumbers(), (std::vector<std::string>{"SF1234567890"}));
}

// The request frame drops a reply that comes after an account change and never calls back.
TEST_F(WaybillResult, ARefreshUnderWayWhenTheAccountChangesEndsAndALaterPullAsksAgain) {
    // Held requests never reach the service until letGo, so the first refresh stays loading while
    // the account changes.
    auto held = HeldCourierRequests::install();
    auto screen = open("sf", "顺丰速运", "SF1234567890");
    ASSERT_TRUE(runUntil([&] {
        host_->runOnce();
        return held->heldCount() == 1;
    }));
    ASSERT_TRUE(screen->prlmWrapper()->loading());

    // The account change alone must end the refresh, within one host run.
    logIn("13800000003", "merci789");
    host_->runOnce();
    EXPECT_FALSE(screen->prlmWrapper()->loading());
    // The released request's reply is dropped, so only the pull's own request can fill the rows.
    held->letGo();
    screen->prlmWrapper()->triggerPullRefresh();
    ASSERT_TRUE(runUntil([&] {
        host_->runOnce();
        return !screen->prlmWrapper()->loading() && screen->tableView()->numberOfRowsInSection(0) == 3;
    })) << "a later pull asks again and ends";
    EXPECT_EQ(historyNumbers(), (std::vector<std::string>{"SF1234567890"})) << "in the new account's history";
}

// A record of any size: the screen shows a bounded part of its texts and the history keeps only
// the members it shows, each bounded; the route waits for the next answer. Texts of twice the
// characters shown (of three bytes each) pass both bounds: a longer one would only take longer
// to read.
TEST_F(WaybillResult, AHugeAnswerIsShownAndKeptWithinBounds) {
    // Each shown character of the huge text is three bytes, so kHuge bytes hold twice
    // LZShownTextLimit characters.
    constexpr std::size_t kHuge = 2 * LZShownTextLimit * 3;
    service_->setFault(kRoute, Fault::hugeText({"com_name", "com_img_url", "message", "remark"}, kHuge));
    auto screen = open("sf", "顺丰速运", "SF1234567890");
    waitForRequest("mine/search_express");
    ASSERT_TRUE(screen->tableView()->numberOfRowsInSection(0) == 3 && !screen->prlmWrapper()->loading());
    const auto name = screen->headerView()->nameLabel()->text().value_or("");
    // LZShownTextLimit characters plus the trailing ellipsis.
    EXPECT_EQ(ns::utf16Length(name), LZShownTextLimit + 1);
    EXPECT_TRUE(name.ends_with("…"));
    auto first = routeRow(*screen, 0);
    ASSERT_TRUE(first);
    EXPECT_EQ(ns::utf16Length(first->titleLabel()->text().value_or("")), LZShownTextLimit + 1);

    auto history = KQAccountManager::sharedManager()->getQueryHistory();
    ASSERT_EQ(history ? history->count() : 0, 1u);
    auto saved = lz_dictAtIndex(history, 0);
    // Only these five members are kept. The route and the long message and remark texts are not
    // saved.
    EXPECT_EQ(membersOf(saved),
              (std::vector<std::string>{"com_code", "com_img_url", "com_name", "com_phone", "mail_num"}));
    EXPECT_EQ(ns::utf16Length(lz_stringForKey(saved, "com_name").value_or("")), KQWaybillHistoryTextLimit);
    EXPECT_EQ(ns::utf16Length(lz_stringForKey(saved, "com_img_url").value_or("")), KQWaybillHistoryTextLimit);
    EXPECT_EQ(lz_stringForKey(saved, "mail_num"), "SF1234567890");
}

TEST_F(WaybillResult, AJSONNullIsLeftOutOfTheSavedRecord) {
    auto screen = openAnswered("post", "中国邮政", "1800000000001");
    // The reply holds a JSON null for com_phone, which must hide the call button as an absent
    // number does.
    ASSERT_TRUE(ns::isNull(screen->orderInfo()->objectForKey("com_phone"))) << "the fixture holds a null";
    EXPECT_TRUE(screen->headerView()->callButton()->isHidden());
    auto history = KQAccountManager::sharedManager()->getQueryHistory();
    ASSERT_EQ(history ? history->count() : 0, 1u) << "the user defaults refuse nulls: the record must still be kept";
    auto saved = lz_dictAtIndex(history, 0);
    // The saved copy leaves the null member out instead of storing it.
    EXPECT_FALSE(saved->objectForKey("com_phone"));
    EXPECT_EQ(lz_stringForKey(saved, "mail_num"), "1800000000001");
    EXPECT_FALSE(saved->objectForKey("result")) << "the route, nulls and all, is left to the next answer";
}

TEST_F(WaybillResult, CallsAreOfferedOnlyForCheckedNumbers) {
    auto screen = openAnswered("sf", "顺丰速运", "SF1234567890");
    tapRow(*screen, 1);
    // Row 1's step has no "tel:" text, so tapping it shows no sheet.
    EXPECT_FALSE(shownSheet()) << "a step without \"tel:\"";
    tapRow(*screen, 0);
    auto sheet = shownSheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheetTitles(sheet), (std::vector<std::string>{"拨打：13800138000", "取消"}));
    sheet->tableViewDidSelectRowAtIndexPath(*sheet, ns::IndexPath::indexPathForRow(0, 2));
    host_->runFor(0.5);
    const auto& opened = ui::Application::sharedApplication()->openedURLs();
    ASSERT_FALSE(opened.empty());
    EXPECT_EQ(opened.back(), "tel://13800138000");

    // The company's number: digits, "+" and "-" only.
    struct Case {
        ns::Id phone;
        bool offered;
    };
    // The button hides only on null or empty text. A number such as "95338&x=1" still shows the
    // button, but callAction offers no sheet because '&' is outside digits, '+' and '-'.
    const Case cases[] = {{ns::str("95338"), true},
                          {ns::str("400-188-8888"), true},
                          {ns::str("+86-400-820-8388"), true},
                          {ns::str("95338;rm -rf"), false},
                          {ns::str("95338&x=1"), false},
                          {ns::str(""), false},
                          {nullptr, false}};
    for (const auto& c : cases) {
        auto info = screen->orderInfo()->mutableCopy();
        info->setObject(c.phone, "com_phone");
        screen->setOrderInfo(info);
        // finishLoadingData redraws the header from the changed record without a new request.
        screen->finishLoadingData();
        EXPECT_EQ(screen->headerView()->callButton()->isHidden(), !c.phone || c.phone->description().empty());
        screen->callAction(nullptr);
        host_->runFor(0.4);
        auto offered = shownSheet();
        EXPECT_EQ(static_cast<bool>(offered), c.offered) << (c.phone ? c.phone->description() : "(none)");
        if (offered && c.phone) {
            EXPECT_EQ(sheetTitles(offered).front(), "拨打：" + c.phone->description());
            // Dismissed so the next case's shownSheet sees only its own sheet.
            offered->dismissWithAnimation(false);
            host_->runFor(0.5);
        }
    }
}

TEST_F(WaybillResult, ACompanyWithoutATelephoneNumberHasNoCallButton) {
    // Here com_phone is missing altogether, not null, and the route is still shown.
    auto screen = openAnswered("zto", "中通快递", "358000000001");
    EXPECT_FALSE(screen->orderInfo()->objectForKey("com_phone"));
    EXPECT_TRUE(screen->headerView()->callButton()->isHidden());
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 3);
}

TEST_F(WaybillResult, ARouteLooksAsItShould) {
    auto screen = openAnswered("sf", "顺丰速运", "SF1000000005");
    // The reference image has the loaded icon, so the comparison waits until the header's icon has
    // loaded.
    EXPECT_TRUE(runUntil([&] {
        host_->runOnce();
        return screen->headerView()->avatarImageView()->loadState() == LZContentImageLoadStateLoaded;
    }));
    pass(1);
    EXPECT_TRUE(testsupport::screenMatchesReference(*host_, "courier/waybill_result.png"));
}

}  // namespace
