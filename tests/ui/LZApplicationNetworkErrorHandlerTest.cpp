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
#include "tests/support/RecordingOpenUrlRouter.h"
#include "ui/LZAlertView.h"
#include "ui/LZApplicationWindow.h"

using namespace networktest;
using testsupport::Reply;
using testsupport::TestServer;

namespace {

ns::Ref<LZAlertView> shownAlert() {
    auto shown = ui::DialogWindow::shown();
    if (shown.empty()) return {};
    return ns::Ref<LZAlertView>(dynamic_cast<LZAlertView*>(shown.back()->dialog().get()));
}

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
        ns::Bundle::setMainResourcePath(std::string(LZ_SOURCE_DIR) + "/resources");
        LZApplicationNetworkErrorHandler::install();
        LZOpenUrlRouter::setSharedRouter(router);
        window->makeKeyAndVisible();
        setApplicationDelegateWindowSource([window = window] { return window; });
    }
    ~NetworkErrorHandlerTest() override {
        ui::DialogWindow::closeAll();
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
        EXPECT_TRUE(runMainLoopUntil([&] { return outcome->calls == 1; }));
        host.runFor(0.1);
        return outcome;
    }

    host::Host host;
    TestServer server;
    ns::Ref<RecordingOpenUrlRouter> router = ns::make<RecordingOpenUrlRouter>();
    ns::Ref<ui::Window> window = ns::make<ui::Window>(cg::Rect{{0, 0}, {320, 480}});
};

TEST_F(NetworkErrorHandlerTest, FailuresReadTheirUserFacingText) {
    struct Case {
        const char* name;
        Reply reply;
        const char* text;
    };
    const Case cases[] = {
        {"server error", Reply::json(R"({"a":1})", 500), LZApplicationNetworkErrorHandler::kNetworkErrorText},
        {"not json", Reply::json("<html>busy</html>"), LZApplicationNetworkErrorHandler::kParseErrorText},
        {"business error", Reply::json(R"({"errno":20003,"errmsg":"余额不足"})"), "余额不足"},
        {"blank error url", Reply::json(R"({"errno":5,"errmsg":"m","errurl":" \n "})"), "m"},
        {"annotations not a dictionary", Reply::json(R"({"errno":5,"errmsg":"m","annotations":[1]})"), "m"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto outcome = fetch(c.reply);
        ASSERT_TRUE(outcome->error);
        EXPECT_EQ(outcome->error->localizedDescription(), c.text);
        EXPECT_FALSE(shownAlert());
    }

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
    const std::vector<Case> cases = {
        {"default titles, OK", "", {"取消", "确定"}, 1, true},
        {"default titles, cancel", "", {"取消", "确定"}, 0, false},
        {"own titles, OK", R"(,"canclebtntext":"算了","okbtntext":"去看看")", {"算了", "去看看"}, 1, true},
        {"only a cancel title", R"(,"canclebtntext":"知道了","okbtntext":"")", {"知道了"}, 0, false},
        {"only an OK title", R"(,"canclebtntext":"","okbtntext":"去看看")", {"去看看"}, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        router->addContextCalls.clear();
        auto outcome = fetch(Reply::json(R"({"errno":7,"errmsg":"请先验证","errurl":"http://s.example/v")" + c.titles + "}"));
        ASSERT_TRUE(outcome->error) << "the caller hears of the failure at once";
        EXPECT_EQ(outcome->error->localizedDescription(), "请先验证");
        auto alert = shownAlert();
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->title(), "提示");
        EXPECT_EQ(alert->message(), "请先验证");
        EXPECT_EQ(alert->tag(), LZApplicationNetworkErrorHandler::kErrorURLAlertTag);
        ASSERT_EQ(alert->numberOfButtons(), static_cast<std::int64_t>(c.buttons.size()));
        for (std::size_t i = 0; i < c.buttons.size(); ++i) EXPECT_EQ(alert->buttonTitleAtIndex(static_cast<std::int64_t>(i)), c.buttons[i]);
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
        EXPECT_FALSE(call.baseViewController);
        EXPECT_EQ(call.appInvokeType, 1);
        EXPECT_EQ(call.ejectType, 1);
        ASSERT_TRUE(call.paraDict);
        EXPECT_EQ(call.paraDict->count(), 1u);
        EXPECT_EQ(call.paraDict->objectForKey("allowNonAccount")->description(), "1");
    }
}

TEST_F(NetworkErrorHandlerTest, ErrorHUDShowsOnTheApplicationWindowForOneAndAHalfSeconds) {
    auto hud = LZApplicationNetworkErrorHandler::showError(ns::Error::withDescription("d", 1, "没有网络"));
    ASSERT_TRUE(hud);
    EXPECT_EQ(hudsIn(window).size(), 1u);
    EXPECT_EQ(hud->text(), "没有网络");
    EXPECT_EQ(hud->image(), ui::Image::imageNamed("alert_error_icon.png"));
    ASSERT_TRUE(hud->image());
    EXPECT_EQ(hud->coverOption(), LZProgressHUDCoverOptionAll);
    host.runFor(1.4);
    EXPECT_EQ(hudsIn(window).size(), 1u);
    host.runFor(0.6);
    EXPECT_TRUE(hudsIn(window).empty());
}

TEST_F(NetworkErrorHandlerTest, ErrorHUDLeavesOutMarkedErrorsAndKeepsTheBlocksText) {
    auto marked = ns::Error::make(
        "d", 1, ns::Dictionary::of({{LZNetworkErrorHandlerIgnoreShowingErrorKey, ns::Number::withBool(true)}}));
    EXPECT_FALSE(LZApplicationNetworkErrorHandler::showError(marked));
    EXPECT_FALSE(LZApplicationNetworkErrorHandler::showErrorMessage(std::nullopt));
    EXPECT_TRUE(hudsIn(window).empty());

    auto other = ns::make<ui::Window>(cg::Rect{{0, 0}, {320, 480}});
    auto hud = LZApplicationNetworkErrorHandler::showErrorMessage(
        "m", [](const ns::Ref<LZProgressHUD>& shown) { shown->setText("自己的话"); }, other);
    ASSERT_TRUE(hud);
    EXPECT_EQ(hudsIn(other).size(), 1u);
    EXPECT_EQ(hud->text(), "自己的话");
    EXPECT_FALSE(hud->image());
}

}  // namespace
