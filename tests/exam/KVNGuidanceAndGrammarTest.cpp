/*
 * Tests the exam guidance list opened from the drawer, together with the grammar exercise list.
 * The guidance list is presented in its own DrawerNavigationController and loads its articles once
 * with the auth header. Tapping a row pushes a web page that loads only http or https addresses,
 * and failed or malformed replies leave the list empty, sometimes with a HUD message. The grammar
 * list is pushed on the home stack with a path. It shows a placeholder layout before its reply,
 * then fills its header from the questions, with user_id appended to the query.
 */
#include <gtest/gtest.h>

#include "exam/KVNExamNotifycationListTableViewController.h"
#include "exam/KVNGrammarExamHeaderTableViewCell.h"
#include "exam/KVNGrammarExamTableViewController.h"
#include "exam/KVNWebViewController.h"
#include "tests/exam/ExerciseFixture.h"
#include "tests/support/ReferenceImage.h"
#include "tests/support/RequestsSettled.h"
#include "tests/support/TestServer.h"
#include "ui/DrawerNavigationController.h"

namespace {

using sampleservice::Fault;

constexpr const char* kGuidanceRoute = "GET /api/guidance";

// Adds helpers for opening the guidance from the drawer, reading its rows and following them, and
// for pushing and reading the grammar list.
class KVNGuidanceAndGrammar : public ExerciseFixture {
protected:
    // Registers the guidance list's screen maker for each test, after the base fixture is set up.
    void SetUp() override {
        ExerciseFixture::SetUp();
        KVNExamNotifycationListTableViewController::registerScreenMaker();
    }

    // Logs in, launches on a 375×667 phone and waits for the status load. It then clears the log,
    // so later requestsTo calls see only the requests the test itself caused.
    void showHomeAs(const char* phone, const char* password) {
        logIn(phone, password);
        launchOnPhone(375, 667);
        waitForStatus();
        service_->log().clear();
    }

    // Presses the drawer's guide button and answers the list presented in its own stack, once it
    // has come in (or at once, for what shows only briefly).
    ns::Ref<KVNExamNotifycationListTableViewController> pressGuide(bool settle = true) {
        // Opens the drawer without animation, so the guide button can be tapped at once.
        drawer_->openDrawerSide(ui::DrawerSide::Left, false);
        host_->runFor(0.1);
        if (!host_->tap(*panel_->testButton())) return {};
        host_->runFor(settle ? 0.6 : 0.01);
        // Answers the root of the presented stack. The result is empty when nothing is presented
        // or the stack has no controllers.
        auto stack = ns::cast<DrawerNavigationController>(home_screen_->presentedViewController());
        if (!stack || stack->viewControllers().empty()) return {};
        return ns::cast<KVNExamNotifycationListTableViewController>(stack->viewControllers().front());
    }

    // Lays the table out first, so visible rows have cells for cellForRowAtIndexPath to return.
    ns::Ref<ui::TableViewCell> guidanceRow(KVNExamNotifycationListTableViewController& list, std::int64_t row) {
        list.tableView()->layoutIfNeeded();
        return list.tableView()->cellForRowAtIndexPath(ns::IndexPath::indexPathForRow(row, 0));
    }

    // Gives one entry per row: the label's text, "" when the text is nil, or "no cell" when the
    // row has no cell.
    std::vector<std::string> rowTitles(KVNExamNotifycationListTableViewController& list) {
        std::vector<std::string> titles;
        for (std::int64_t row = 0; row < list.tableView()->numberOfRowsInSection(0); ++row) {
            auto cell = guidanceRow(list, row);
            titles.push_back(cell ? cell->textLabel()->text().value_or("") : "no cell");
        }
        return titles;
    }

    // Taps a row and answers the address the page it pushed loads ("" when it loads nothing).
    std::string openArticle(KVNExamNotifycationListTableViewController& list, std::int64_t row) {
        auto cell = guidanceRow(list, row);
        if (!cell || !host_->tap(*cell)) return "no row";
        host_->runFor(0.6);
        // The pushed web page is the stack's top controller. "no page" means the tap pushed
        // nothing.
        auto page = ns::cast<KVNWebViewController>(list.navigationController()->topViewController());
        if (!page) return "no page";
        const auto& request = page->webView()->request();
        std::string address = request && request->URL() ? request->URL()->absoluteString() : "";
        // Pops the page again, so the next call starts from the list.
        list.navigationController()->popViewControllerAnimated(false);
        host_->runFor(0.1);
        return address;
    }

    // The grammar list pushed on the home's stack, as a caller would open it.
    ns::Ref<KVNGrammarExamTableViewController> pushGrammarList(const std::string& path) {
        auto grammar = ns::make<KVNGrammarExamTableViewController>();
        grammar->setPath(path);
        grammar->setNavTitle(std::string("普通语法题"));
        navigation()->pushViewController(grammar, false);
        // One run of the loop lets the pushed list begin its load.
        host_->runOnce();
        return grammar;
    }

    // Reads row 0 as a grammar header cell and returns "[content][index]". It returns "no header"
    // when row 0 is not that kind of cell.
    static std::string headerTexts(KVNGrammarExamTableViewController& grammar) {
        grammar.tableView()->layoutIfNeeded();
        auto header = ns::cast<KVNGrammarExamHeaderTableViewCell>(
            grammar.tableView()->cellForRowAtIndexPath(ns::IndexPath::indexPathForRow(0, 0)));
        return header ? "[" + header->contentLabel()->text().value_or("") + "][" +
                            header->indexLabel()->text().value_or("") + "]"
                      : "no header";
    }
};

// Row height depends on the current device profile: 48 on a 320-wide phone and 55.2 on the 375-
// and 414-wide ones. The list is measured against a standalone table, and the comparison is exact.
TEST_F(KVNGuidanceAndGrammar, GuidanceRowsAreTallerOnTheLargerPhones) {
    auto list = ns::make<KVNExamNotifycationListTableViewController>();
    auto table = ns::make<ui::TableView>(cg::makeRect(0, 0, 320, 480), ui::TableViewStyle::Plain);
    for (const auto& [screenWidth, screenHeight, rowHeight] :
         {std::tuple{320.0, 568.0, 48.0}, std::tuple{375.0, 667.0, 55.2}, std::tuple{414.0, 736.0, 55.2}}) {
        ns::DeviceProfile profile;
        profile.screenWidth = screenWidth;
        profile.screenHeight = screenHeight;
        ns::DeviceProfile::setCurrent(profile);
        EXPECT_EQ(list->tableViewHeightForRowAtIndexPath(*table, ns::IndexPath::indexPathForRow(0, 0)), rowHeight)
            << screenWidth;
    }
}

// articleURL accepts http and https in any letter case. It refuses every other scheme, free text,
// an empty string and a missing value.
TEST_F(KVNGuidanceAndGrammar, OnlyWebAddressesAreLoadedAsArticles) {
    const struct {
        std::optional<std::string> url;
        bool loads;
    } cases[] = {
        {"http://127.0.0.1:8080/static/guidance/tcf-intro.html", true},
        {"HTTPS://example.org/a", true},
        {"mailto:guide@kvn.example", false},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"tel:10086", false},
        {"kvn://open", false},
        {"not an address", false},
        {"", false},
        {std::nullopt, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(static_cast<bool>(KVNWebViewController::articleURL(c.url)), c.loads) << c.url.value_or("(none)");
    }
}

TEST_F(KVNGuidanceAndGrammar, TheGuideButtonPresentsTheArticlesInTheirOwnStack) {
    showHomeAs(kPhone, kPassword);
    auto list = pressGuide();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->title(), "考试指导");
    auto stack = list->navigationController();
    EXPECT_FALSE(stack->navigationBar()->isTranslucent());
    ASSERT_TRUE(runUntil([&] { return !list->isLoading(); }));
    host_->runFor(0.6);

    const auto requests = requestsTo(kGuidanceRoute);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].query, "");
    EXPECT_EQ(header(requests[0], "HTTP-AUTHORIZATION"), token_);
    EXPECT_TRUE(hudTexts(*list->view()).empty());
    EXPECT_EQ(rowTitles(*list),
              (std::vector<std::string>{"TCF 考试结构与评分", "TEF 备考时间安排", "专四听写常见失分点", "",
                                        "考场须知（暂无链接）", "联系考务老师"}));
    // Trims the last four characters of the exam root to get the base that the static article
    // addresses hang from.
    const std::string root = service_->roots().exam.substr(0, service_->roots().exam.size() - 4);
    EXPECT_EQ(openArticle(*list, 1), root + "static/guidance/tef-plan.html");
    // Rows 4 and 5 still push a page, but that page loads nothing.
    EXPECT_EQ(openArticle(*list, 4), "") << "an article without an address";
    EXPECT_EQ(openArticle(*list, 5), "") << "a mail address is no article";
    // Each openArticle popped its page again, so only the list remains.
    EXPECT_EQ(stack->viewControllers().size(), 1u);

    const auto back = list->navigationItem()->leftBarButtonItem();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->title(), "返回");
    // The back item dismisses the whole presented stack, not only the list.
    back->sendAction();
    host_->runFor(0.6);
    EXPECT_FALSE(home_screen_->presentedViewController());
    EXPECT_EQ(requestsTo(kGuidanceRoute).size(), 1u) << "loaded once";
}

// Each case must end with an empty list and no HUD. Only the HUD shown along the way differs from
// case to case.
TEST_F(KVNGuidanceAndGrammar, GuidanceRepliesThatHoldNoArticles) {
    struct Case {
        const char* name;
        const char* phone;
        const char* password;
        std::optional<Fault> fault;
        // The failure HUD's text; nothing when the HUD just goes.
        std::optional<std::string> message;
    };
    const Case cases[] = {
        {"an empty list", "13800000003", "merci789", std::nullopt, std::nullopt},
        {"a refusal with a message", kPhone, kPassword, Fault::errorObject(500, "服务器繁忙"), "服务器繁忙"},
        {"a transport failure", kPhone, kPassword, Fault::of(Fault::Kind::DropBeforeHeaders).always(), ""},
        // Neither a list nor a refusal.
        {"a text", kPhone, kPassword, Fault::body("guidance"), "服务器数据异常！"},
        {"null", kPhone, kPassword, Fault::body(nullptr), "服务器数据异常！"},
    };
    // The app launches once; each case then logs in as its own account.
    launchOnPhone(375, 667);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        logIn(c.phone, c.password);
        if (c.fault) service_->setFault(kGuidanceRoute, *c.fault);
        // Waits only 0.01 s, so a HUD that shows briefly is caught.
        auto list = pressGuide(false);
        ASSERT_TRUE(list);
        ASSERT_TRUE(waitBriefly([&] {
            // Lays the view out on each poll, so that the HUD texts read next are current.
            if (list->isViewLoaded()) list->view()->layoutIfNeeded();
            return list->isViewLoaded() && !list->isLoading();
        }));
        const std::vector<std::string> shown = hudTexts(*list->view());
        if (!c.message) {
            EXPECT_TRUE(shown.empty() || shown == std::vector<std::string>{"正在加载..."}) << "no message";
        } else {
            ASSERT_EQ(shown.size(), 1u);
            // An empty expected message accepts any text other than the loading one, since the
            // transport failure's wording is not fixed.
            if (!c.message->empty()) {
                EXPECT_EQ(shown[0], *c.message);
            }
            EXPECT_NE(shown[0], "正在加载...");
        }
        host_->runFor(1.0);
        EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 0);
        EXPECT_TRUE(list->notifyList()->count() == 0);
        EXPECT_TRUE(hudTexts(*list->view()).empty());
        // Clears faults and dismisses the list, so the next case starts again from the home
        // screen.
        service_->clearFaults();
        home_screen_->dismissViewControllerAnimated(false);
        host_->runFor(0.5);
    }
}

// Serves raw JSON from a separate TestServer, whose address is set in the root variable before
// launch. Neither reply may bring up a message.
TEST_F(KVNGuidanceAndGrammar, RepliesOtherThanAListOfArticlesShowNothingOfThem) {
    testsupport::TestServer server;
    setenv(rootVariable().c_str(), server.url("/api/").c_str(), 1);
    launchOnPhone(375, 667);
    const struct {
        const char* name;
        const char* reply;
        std::vector<std::string> rows;
    } cases[] = {
        {"a dictionary", R"({"title": "TCF", "url": "http://127.0.0.1/a.html"})", {}},
        {"entries of other kinds",
         R"(["TCF", 5, null, {"title": 7}, {"url": "http://127.0.0.1/b.html"}])",
         {"", "", "", "7", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.route("GET", "/api/guidance", testsupport::Reply::json(c.reply));
        auto list = ns::make<KVNExamNotifycationListTableViewController>();
        navigation()->pushViewController(list, false);
        ASSERT_TRUE(runUntil([&] { return !list->isLoading(); }));
        host_->runFor(1.0);
        EXPECT_TRUE(hudTexts(*list->view()).empty()) << "no message";
        EXPECT_EQ(rowTitles(*list), c.rows);
        navigation()->popToRootViewControllerAnimated(false);
        host_->runFor(0.1);
    }
}

TEST_F(KVNGuidanceAndGrammar, LeavingTheGuidanceBeforeItsReplyRunsNothing) {
    showHomeAs(kPhone, kPassword);
    auto hold = std::make_shared<sampleservice::ReplyHold>();
    service_->setFault(kGuidanceRoute, Fault::held(hold));
    ns::Weak<KVNExamNotifycationListTableViewController> weak;
    {
        auto list = pressGuide();
        ASSERT_TRUE(list);
        EXPECT_TRUE(list->isLoading());
        weak = ns::Weak<KVNExamNotifycationListTableViewController>(list);
        list->navigationItem()->leftBarButtonItem()->sendAction();
    }
    host_->runFor(0.6);
    EXPECT_FALSE(home_screen_->presentedViewController());
    EXPECT_FALSE(weak.lock()) << "the list went with its stack";
    hold->release();
    EXPECT_TRUE(requestsSettled(*host_)) << "the reply, if it still came, came after the list had gone";
    host_->runFor(1.5);
    EXPECT_TRUE(hudTexts(*home_screen_->view()).empty());
    EXPECT_TRUE(ui::DialogWindow::shown().empty());
}

// Before its reply, the grammar list shows six placeholder rows, with row 2 at 33 points and the
// rest at 50, and a header reading [][1/0]. After the reply, the load carries user_id and the
// header shows the first question out of three.
TEST_F(KVNGuidanceAndGrammar, TheGrammarListCountsTheQuestionsOfItsPath) {
    showHomeAs(kPhone, kPassword);
    auto hold = std::make_shared<sampleservice::ReplyHold>();
    service_->setFault(kExerciseRoute, Fault::held(hold));
    auto grammar = pushGrammarList("q/E/G/9/exercise");
    EXPECT_EQ(grammar->title(), "普通语法题");
    grammar->tableView()->layoutIfNeeded();
    EXPECT_EQ(grammar->tableView()->numberOfRowsInSection(0), 6);
    for (std::int64_t row = 0; row < 6; ++row) {
        EXPECT_EQ(
            grammar->tableViewHeightForRowAtIndexPath(*grammar->tableView(), ns::IndexPath::indexPathForRow(row, 0)),
            row == 2 ? 33 : 50);
    }
    EXPECT_EQ(headerTexts(*grammar), "[][1/0]") << "before the reply";
    EXPECT_EQ(hudTexts(*grammar->view()), std::vector<std::string>{"正在加载..."});

    hold->release();
    ASSERT_TRUE(runUntil([&] { return !grammar->isLoading(); }));
    host_->runOnce();
    const auto loads = requestsTo(kExerciseRoute);
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].path, "/api/q/E/G/9/exercise");
    EXPECT_EQ(loads[0].query, "user_id=123");
    EXPECT_EQ(header(loads[0], "HTTP-AUTHORIZATION"), token_);
    EXPECT_EQ(headerTexts(*grammar), "[Complétez][1/3]");
    // The HUD is checked at 1.3 s and again after 2.0 s, which brackets its 1.5 s stay.
    host_->runFor(1.3);
    EXPECT_EQ(hudTexts(*grammar->view()).size(), 1u) << "the HUD stays 1.5 s";
    host_->runFor(0.7);
    EXPECT_TRUE(hudTexts(*grammar->view()).empty());
}

TEST_F(KVNGuidanceAndGrammar, AGrammarReplyWithAMessageStillBringsItsQuestions) {
    showHomeAs(kPhone, kPassword);
    service_->setFault(kExerciseRoute, Fault::errorBesideAnswer(3, "题目更新中"));
    // The path already has a query, so user_id is appended after it with "&".
    auto grammar = pushGrammarList("q/C/G/31/exercise?q_tcf_level=b1");
    ASSERT_TRUE(runUntil([&] { return !grammar->isLoading(); }));
    host_->runOnce();
    EXPECT_EQ(requestsTo(kExerciseRoute)[0].query, "q_tcf_level=b1&user_id=123");
    EXPECT_EQ(hudTexts(*grammar->view()), std::vector<std::string>{"题目更新中"});
    ASSERT_TRUE(grammar->testDataArray());
    EXPECT_EQ(grammar->testDataArray()->count(), 2u);
    EXPECT_EQ(headerTexts(*grammar), "[Choisissez le mot juste][1/2]");

    // A server error on reload keeps the questions and header from the earlier reply.
    service_->setFault(kExerciseRoute, Fault::of(Fault::Kind::ServerError));
    grammar->loadData();
    ASSERT_TRUE(runUntil([&] { return !grammar->isLoading(); }));
    host_->runOnce();
    EXPECT_EQ(grammar->testDataArray()->count(), 2u) << "a failure keeps the questions";
    EXPECT_EQ(headerTexts(*grammar), "[Choisissez le mot juste][1/2]");
}

// Logs in as an account with three articles and compares the whole window against a reference
// image.
TEST_F(KVNGuidanceAndGrammar, RenderGuidanceWithThreeArticles) {
    showHomeAs("13800000002", "salut2024");
    auto list = pressGuide();
    ASSERT_TRUE(list);
    ASSERT_TRUE(runUntil([&] { return !list->isLoading(); }));
    host_->runFor(1.0);
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 3);
    EXPECT_TRUE(testsupport::windowMatchesReference(*host_, *window_, "exam/guidance_three_articles.png"));
}

}  // namespace
