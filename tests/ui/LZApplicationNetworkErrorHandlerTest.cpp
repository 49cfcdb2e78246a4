/*
 * Tests how the application's network error handler turns failed requests into user-facing text,
 * an alert carrying an error link, a timed error HUD, or a captcha sheet that resends the request.
 * The fixture installs the handler, a recording URL router and a key window as the application
 * window, and points the captcha service root at a local test server; its destructor closes
 * dialogs and modal views and undoes each setting, so one test leaves nothing behind for the next.
 * fetch routes one reply to GET /r and waits for the caller's single outcome. CaptchaLoopTest
 * answers with a challenge until the query carries an answer.
 */
#include "ui/LZApplicationNetworkErrorHandler.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "network/LZNetworkClient.h"
#include "platform/host/Host.h"
#include "platform/ns/Bundle.h"
#include "platform/ns/Number.h"
#include "platform/ns/String.h"
#include "platform/ui/DialogWindow.h"
#include "tests/network/NetworkTestSupport.h"
#include "tests/ui/ModalViewTestSupport.h"
#include "tests/support/RecordingOpenUrlRouter.h"
#include "tests/ui/ScreenQueries.h"
#include "ui/LZAlertView.h"
#include "ui/LZApplicationWindow.h"
#include "ui/LZCustomCaptchaModalView.h"
#include "ui/LZShownText.h"
#include "foundation/DictionaryTypeCast.h"
#include "foundation/ObjectSafeBlock.h"
#include "network/LZServiceRoots.h"
#include "tests/support/TreePaths.h"

using namespace networktest;
using testsupport::Reply;
using testsupport::TestServer;

namespace {

// The last modal captcha sheet is taken as the one on top; the result is null when no sheet is
// shown.
ns::Ref<LZCustomCaptchaModalView> shownSheet() {
    auto sheets = modaltest::shownModalViews<LZCustomCaptchaModalView>();
    return sheets.empty() ? nullptr : sheets.back();
}

// Only direct subviews are checked, so a HUD nested deeper is not counted.
std::vector<ns::Ref<LZProgressHUD>> hudsIn(const ns::Ref<ui::View>& view) {
    std::vector<ns::Ref<LZProgressHUD>> huds;
    for (const auto& subview : view->subviews()) {
        if (auto* hud = dynamic_cast<LZProgressHUD*>(subview.get())) huds.push_back(ns::retained(hud));
    }
    return huds;
}

class NetworkErrorHandlerTest : public ::testing::Test {
protected:
    NetworkErrorHandlerTest() {
        // Resources come from the source tree, so lookups such as the error icon find their files.
        ns::Bundle::setMainResourcePath(testsupport::sourcePath("resources"));
        LZApplicationNetworkErrorHandler::install();
        LZOpenUrlRouter::setSharedRouter(router);
        window->makeKeyAndVisible();
        // The window source captures its own reference, so the window stays valid for as long as
        // the source is held.
        setApplicationDelegateWindowSource([window = window] { return window; });
    }
    ~NetworkErrorHandlerTest() override {
        // Teardown undoes the constructor's settings and also clears the application error
        // handler.
        ui::DialogWindow::closeAll();
        modaltest::closeAllModalViews();
        setApplicationDelegateWindowSource({});
        LZOpenUrlRouter::setSharedRouter(nullptr);
        setLZApplicationErrorHandler(nullptr);
        ns::Bundle::setMainResourcePath(std::nullopt);
    }

    // The failure the caller of GET /r hears of, with the server answering `reply`.
    std::shared_ptr<Outcome> fetch(Reply reply) {
        server.route("GET", "/r", std::move(reply));
        auto client = HTTPClient::create<LZNetworkClient>(ns::URL::withString(server.url("/")));
        auto outcome = std::make_shared<Outcome>();
        client->getPath("r", nullptr, recordInto(outcome));
        // This waits until the callback has run once; the extra 0.1 s lets any alert or sheet the
        // handler starts appear before the test looks.
        EXPECT_TRUE(runMainLoopUntil([&] { return outcome->calls == 1; }));
        host.runFor(0.1);
        return outcome;
    }

    host::Host host;
    TestServer server;
    // Captcha service requests, such as the refresh below, go to the test server.
    ServiceRootOverride captchaRoot{LZServiceRoots::CaptchaService, server.url("/")};
    ns::Ref<RecordingOpenUrlRouter> router = ns::make<RecordingOpenUrlRouter>();
    ns::Ref<ui::Window> window = ns::make<ui::Window>(cg::Rect{{0, 0}, {320, 480}});
};

TEST_F(NetworkErrorHandlerTest, FailuresReadTheirUserFacingText) {
    struct Case {
        const char* name;
        Reply reply;
        const char* text;
    };
    // Status 500 gives the network text whatever the body holds, a non-JSON body gives the parse
    // text, and an errno reply gives its errmsg. A blank errurl, annotations that are not a
    // dictionary, and annotations without cpt all leave the failure without an alert or a sheet.
    const Case cases[] = {
        {"server error", Reply::json(R"({"a":1})", 500), LZApplicationNetworkErrorHandler::kNetworkErrorText},
        {"not json", Reply::json("<html>busy</html>"), LZApplicationNetworkErrorHandler::kParseErrorText},
        {"business error", Reply::json(R"({"errno":20003,"errmsg":"余额不足"})"), "余额不足"},
        {"blank error url", Reply::json(R"({"errno":5,"errmsg":"m","errurl":" \n "})"), "m"},
        {"annotations not a dictionary", Reply::json(R"({"errno":5,"errmsg":"m","annotations":[1]})"), "m"},
        {"annotations without cpt", Reply::json(R"({"errno":5,"errmsg":"m","annotations":{"pic":"x"}})"), "m"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto outcome = fetch(c.reply);
        ASSERT_TRUE(outcome->error);
        EXPECT_EQ(outcome->error->localizedDescription(), c.text);
        EXPECT_FALSE(shownAlert());
        EXPECT_FALSE(shownSheet());
    }

    // handleError keeps a transport error's domain and code but replaces its description with the
    // network text.
    auto transport = LZApplicationNetworkErrorHandler::handleError(
        ns::Error::withDescription("NSURLErrorDomain", -1004, "Could not connect"), nullptr);
    EXPECT_EQ(transport->domain(), "NSURLErrorDomain");
    EXPECT_EQ(transport->code(), -1004);
    EXPECT_EQ(transport->localizedDescription(), LZApplicationNetworkErrorHandler::kNetworkErrorText);
}

TEST_F(NetworkErrorHandlerTest, ErrorURLAlertOpensTheLinkThroughTheRouterOnlyFromItsOKButton) {
    struct Case {
        const char* name;
        std::string titles;
        std::vector<std::string> buttons;
        std::int64_t tapped;
        bool opens;
    };
    // An empty title drops its button. With only an OK title, that button sits at index 0, so
    // tapping 0 opens the link. An errurl that comes with captcha annotations still shows the
    // alert, not the sheet.
    const std::vector<Case> cases = {
        {"default titles, OK", "", {"取消", "确定"}, 1, true},
        {"default titles, cancel", "", {"取消", "确定"}, 0, false},
        {"own titles, OK", R"(,"canclebtntext":"算了","okbtntext":"去看看")", {"算了", "去看看"}, 1, true},
        {"only a cancel title", R"(,"canclebtntext":"知道了","okbtntext":"")", {"知道了"}, 0, false},
        {"only an OK title", R"(,"canclebtntext":"","okbtntext":"去看看")", {"去看看"}, 0, true},
        {"with captcha annotations", R"(,"annotations":{"cpt":"c1"})", {"取消", "确定"}, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        router->addContextCalls.clear();
        auto outcome =
            fetch(Reply::json(R"({"errno":7,"errmsg":"请先验证","errurl":"http://s.example/v")" + c.titles + "}"));
        ASSERT_TRUE(outcome->error) << "the caller hears of the failure at once";
        EXPECT_EQ(outcome->error->localizedDescription(), "请先验证");
        auto alert = shownAlert();
        ASSERT_TRUE(alert);
        EXPECT_FALSE(shownSheet());
        EXPECT_EQ(alert->title(), "提示");
        EXPECT_EQ(alert->message(), "请先验证");
        EXPECT_EQ(alert->tag(), LZApplicationNetworkErrorHandler::kErrorURLAlertTag);
        ASSERT_EQ(alert->numberOfButtons(), static_cast<std::int64_t>(c.buttons.size()));
        for (std::size_t i = 0; i < c.buttons.size(); ++i)
            EXPECT_EQ(alert->buttonTitleAtIndex(static_cast<std::int64_t>(i)), c.buttons[i]);
        host.runFor(0.3);
        alert->tapButtonAtIndex(c.tapped);
        host.runFor(0.3);
        EXPECT_FALSE(shownAlert());
        if (!c.opens) {
            EXPECT_TRUE(router->addContextCalls.empty());
            continue;
        }
        ASSERT_EQ(router->addContextCalls.size(), 1u);
        const auto& call = router->addContextCalls[0];
        EXPECT_EQ(call.link, "http://s.example/v");
        // The router receives no base view controller, invoke and eject types of 1, and a single
        // parameter, allowNonAccount, whose description is 1.
        EXPECT_FALSE(call.baseViewController);
        EXPECT_EQ(call.appInvokeType, 1);
        EXPECT_EQ(call.ejectType, 1);
        ASSERT_TRUE(call.paraDict);
        EXPECT_EQ(call.paraDict->count(), 1u);
        EXPECT_EQ(call.paraDict->objectForKey("allowNonAccount")->description(), "1");
    }
}

TEST_F(NetworkErrorHandlerTest, ErrorHUDShowsOnTheApplicationWindowForOneAndAHalfSeconds) {
    // The HUD goes on the window given by the fixture's application window source.
    auto hud = LZApplicationNetworkErrorHandler::showError(ns::Error::withDescription("d", 1, "没有网络"));
    ASSERT_TRUE(hud);
    EXPECT_EQ(hudsIn(window).size(), 1u);
    EXPECT_EQ(hud->text(), "没有网络");
    EXPECT_EQ(hud->image(), ui::Image::imageNamed("alert_error_icon.png"));
    ASSERT_TRUE(hud->image());
    EXPECT_EQ(hud->coverOption(), LZProgressHUDCoverOptionAll);
    // The HUD is still up at 1.4 s and gone by 2.0 s, bracketing the one and a half seconds it is
    // shown.
    host.runFor(1.4);
    EXPECT_EQ(hudsIn(window).size(), 1u);
    host.runFor(0.6);
    EXPECT_TRUE(hudsIn(window).empty());
}

TEST_F(NetworkErrorHandlerTest, ErrorHUDLeavesOutMarkedErrorsAndKeepsTheBlocksText) {
    // An error whose user info carries LZNetworkErrorHandlerIgnoreShowingErrorKey gets no HUD, and
    // neither does a missing message; both calls return null.
    auto marked = ns::Error::make(
        "d", 1, ns::Dictionary::of({{LZNetworkErrorHandlerIgnoreShowingErrorKey, ns::Number::withBool(true)}}));
    EXPECT_FALSE(LZApplicationNetworkErrorHandler::showError(marked));
    EXPECT_FALSE(LZApplicationNetworkErrorHandler::showErrorMessage(std::nullopt));
    EXPECT_TRUE(hudsIn(window).empty());

    auto other = ns::make<ui::Window>(cg::Rect{{0, 0}, {320, 480}});
    // The block receives the shown HUD and may replace its text; the last argument puts the HUD on
    // another window instead of the application window.
    auto hud = LZApplicationNetworkErrorHandler::showErrorMessage(
        "m", [](const ns::Ref<LZProgressHUD>& shown) { shown->setText("自己的话"); }, other);
    ASSERT_TRUE(hud);
    EXPECT_EQ(hudsIn(other).size(), 1u);
    EXPECT_EQ(hud->text(), "自己的话");
    EXPECT_FALSE(hud->image());
}

// A reply's error message of twice the characters shown: the HUD and the alert show its first
// LZShownTextLimit characters and "…", cut between characters, as they would of megabytes they
// must not lay out on the main thread.
TEST_F(NetworkErrorHandlerTest, AHugeErrorMessageShowsItsStartOnly) {
    std::string message;
    // Each chunk is five characters, as the division by 5 assumes, so the message has twice the
    // limit's characters when the limit is a multiple of 5, and shownStart has the first limit's
    // worth plus the mark.
    for (std::size_t i = 0; i < 2 * LZShownTextLimit / 5; ++i) message += "余额不足,";
    const std::string shownStart = [&] {
        std::string start;
        for (std::size_t i = 0; i < LZShownTextLimit / 5; ++i) start += "余额不足,";
        return start + "…";
    }();
    auto outcome = fetch(Reply::json(R"({"errno":7,"errmsg":")" + message + R"(","errurl":"http://s.example/v"})"));
    ASSERT_TRUE(outcome->error);
    auto alert = shownAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message(), shownStart);
    // Tapping index 0 closes the alert without opening the link, so the HUD check that follows
    // starts with no alert up.
    alert->tapButtonAtIndex(0);
    host.runFor(0.3);

    auto hud = LZApplicationNetworkErrorHandler::showError(outcome->error);
    ASSERT_TRUE(hud);
    EXPECT_EQ(hud->text(), shownStart);
    EXPECT_EQ(hud->accessibilityLabel(), shownStart);
    // A text within the bound is shown whole.
    hud->setText("余额不足");
    EXPECT_EQ(hud->text(), "余额不足");
    // The HUD's timer removes it before the fixture tears down.
    host.runFor(2.0);
}

// A screen's request to /r that the service answers with a captcha challenge first, then with
// `{"ok":1}` once the answer comes with it.
class CaptchaLoopTest : public NetworkErrorHandlerTest {
protected:
    CaptchaLoopTest() {
        // While the query has no cptcode, the reply is a challenge whose errno comes from
        // errorCode, with cpt c1 and a picture on the test server; once an answer is sent, the
        // reply is a success.
        server.route("GET", "/r", [this](const testsupport::RecordedRequest& request) {
            if (request.query.find("cptcode=") != std::string::npos) return Reply::json(R"({"ok":1})");
            return Reply::json(
                R"({"errno":)" + std::to_string(errorCode) +
                R"(,"errmsg":"请输入验证码","annotations":{"cpt":"c1","entry":"login","q":"图中是什么","pic":")" +
                server.url("/c1.png") + R"("}})");
        });
        // The refresh endpoint answers in XML with a new picture, question and cpt c2, which the
        // resend must then carry.
        server.route("GET", "/interface/f/ttt/captcha/get.php", [this](const testsupport::RecordedRequest&) {
            Reply reply = Reply::text("<r><pic>" + server.url("/c2.png") + "</pic><q>新问题</q><cpt>c2</cpt></r>");
            reply.contentType = "text/xml";
            return reply;
        });
    }

    // request starts GET /r on a new client and, when given an owner, ties the request's blocks to
    // it; it waits for the sheet, then 0.5 s for it to finish appearing.
    ns::Ref<LZCustomCaptchaModalView> request(const ns::Ref<ns::Object>& owner = {}) {
        client = HTTPClient::create<LZNetworkClient>(ns::URL::withString(server.url("/")));
        auto wrapper = client->getPath("r", nullptr, recordInto(outcome));
        if (owner) wrapper->setSafeBlockObjectIdentifier(safeBlockIdentifier(*owner));
        EXPECT_TRUE(runMainLoopUntil([&] { return shownSheet() != nullptr; }));
        host.runFor(0.5);
        return shownSheet();
    }

    int errorCode = 20001;
    ns::Ref<LZNetworkClient> client;
    std::shared_ptr<Outcome> outcome = std::make_shared<Outcome>();
};

TEST_F(CaptchaLoopTest, TheAnswerResendsTheRequestAndOnlyItsOutcomeReachesTheCaller) {
    auto sheet = request();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(outcome->calls, 0) << "the failure is held back while the sheet is up";
    EXPECT_EQ(sheet->tag(), LZApplicationNetworkErrorHandler::kCaptchaModalViewTag);
    EXPECT_EQ(sheet->textInputTitleLabel()->text(), "请输入验证码");
    EXPECT_EQ(sheet->questionLabel()->text(), "图中是什么");

    // An answer of spaces only is refused: the sheet stays up, the prompt shows the empty-answer
    // text in red, and no spinner runs.
    host.type("   ");
    host.tap(*sheet->buttons()[1]);
    host.runFor(0.5);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_FALSE(sheet->textInputPromptLabel()->isHidden());
    EXPECT_EQ(sheet->textInputPromptLabel()->text(), LZApplicationNetworkErrorHandler::kEmptyAnswerText);
    EXPECT_TRUE(ns::isEqual(sheet->textInputPromptLabel()->textColor(), ui::Color::redColor()));
    EXPECT_FALSE(sheet->textInputIndicatorView()->isAnimating());

    // The refresh asks the captcha service for a new challenge; the wait ends when the new
    // question is shown.
    ASSERT_TRUE(host.tap(*sheet->refreshButton()));
    ASSERT_TRUE(runMainLoopUntil([&] { return sheet->questionLabel()->text() == "新问题"; }));

    host.type("x7");
    auto requestsTo = [&](const std::string& path) {
        std::vector<testsupport::RecordedRequest> found;
        for (const auto& request : server.requests()) {
            if (request.path == path) found.push_back(request);
        }
        return found;
    };
    // The resend's answer is held, so that the resend stays in the client's queue once enqueued;
    // the first request has left it.
    auto answer = std::make_shared<sampleservice::ReplyHold>();
    server.route("GET", "/r", testsupport::heldJSON(answer, R"({"ok":1})"));
    // Waiting for the first request to leave the queue means a count of 1 later can only be the
    // resend.
    ASSERT_TRUE(runMainLoopUntil([&] { return client->operationQueue()->operationCount() == 0; }));
    host.tap(*sheet->buttons()[1]);
    host.runFor(0.1);
    EXPECT_EQ(client->operationQueue()->operationCount(), 0u) << "the resend waits 0.2 s";
    host.runFor(0.2);
    EXPECT_EQ(client->operationQueue()->operationCount(), 1u);
    answer->release();
    ASSERT_TRUE(runMainLoopUntil([&] { return outcome->calls == 1; }));
    EXPECT_FALSE(outcome->error);
    auto sent = requestsTo("/r");
    // Exactly two requests reach /r, the first and the resend. The resend carries the typed
    // answer, the refreshed cpt c2 rather than c1, and the entry given in the first challenge.
    ASSERT_EQ(sent.size(), 2u);
    const auto& resent = sent.back();
    EXPECT_NE(resent.query.find("cptcode=x7"), std::string::npos) << resent.query;
    EXPECT_NE(resent.query.find("cpt=c2"), std::string::npos) << resent.query;
    EXPECT_NE(resent.query.find("entry=login"), std::string::npos) << resent.query;
    host.runFor(0.5);
    // Another 0.5 s shows that the caller was told only once.
    EXPECT_EQ(outcome->calls, 1);
    EXPECT_FALSE(sheet->isVisible());
}

TEST_F(CaptchaLoopTest, CancelDeliversTheErrorOnceAndItIsNotShown) {
    auto sheet = request();
    ASSERT_TRUE(sheet);
    host.tap(*sheet->buttons()[0]);
    ASSERT_TRUE(runMainLoopUntil([&] { return outcome->calls == 1; }));
    host.runFor(0.5);
    EXPECT_EQ(outcome->calls, 1);
    ASSERT_TRUE(outcome->error);
    // Cancelling delivers the held challenge error unchanged: its code and its errmsg.
    EXPECT_EQ(outcome->error->code(), 20001);
    EXPECT_EQ(outcome->error->localizedDescription(), "请输入验证码");
    // showError declines this error, so no HUD appears.
    EXPECT_FALSE(LZApplicationNetworkErrorHandler::showError(outcome->error));
    EXPECT_TRUE(hudsIn(window).empty());
    EXPECT_FALSE(shownSheet());
}

TEST_F(CaptchaLoopTest, CancelTellsNothingToAScreenThatHasGone) {
    ns::Ref<ns::Object> screen = ns::make<ui::View>();
    auto sheet = request(screen);
    ASSERT_TRUE(sheet);
    // Dropping the only reference frees the screen before the cancel, so the caller's block is
    // never called.
    screen = nullptr;
    host.tap(*sheet->buttons()[0]);
    host.runFor(0.5);
    EXPECT_EQ(outcome->calls, 0);
    EXPECT_FALSE(shownSheet());
}

TEST_F(CaptchaLoopTest, AccountErrorMinus1006OffersNoRefresh) {
    // With this error code the sheet has no refresh button, and its text field is 274 wide.
    errorCode = -1006;
    auto sheet = request();
    ASSERT_TRUE(sheet);
    EXPECT_FALSE(sheet->refreshButton());
    EXPECT_EQ(sheet->textInputTextField()->frame().size.width, 274);
}

}  // namespace
