#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/dispatch/RunLoop.h"
#include "platform/host/Host.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"
#include "platform/web/WebKitSpareEngines.h"
#include "tests/support/PageAnswer.h"
#include "tests/support/TestServer.h"

namespace {

using namespace std::chrono_literals;

class SpareFinishes : public ns::Object, public ui::WebViewDelegate {
public:
    void webViewDidFinishLoad(ui::WebView&) override { ++finished; }
    int finished = 0;
};

class WebKitSpareEnginesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("NO_AT_BRIDGE", "1", 0);
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "the web engine needs a display (scripts/test starts Xvfb)";
        ASSERT_TRUE(web::WebKitSpareEngines::install());
        auto page = testsupport::Reply::text(
            "<html><head><title>Question 3</title></head><body style='margin:0;background:#1060c0'></body></html>");
        page.contentType = "text/html; charset=utf-8";
        server.route("GET", "/stem", page);
    }
    void TearDown() override {
        ui::WebView::setEngineFactory({});
        web::WebKitSpareEngines::setRefillPatienceForTesting(web::WebKitSpareEngines::kRefillPatienceMilliseconds);
    }

    // A web view in a window, loading the stem, whose answer `hold` keeps back.
    ns::Ref<ui::WebView> loadHeldStem(const std::shared_ptr<sampleservice::ReplyHold>& hold) {
        auto page = testsupport::Reply::text("<html><body style='margin:0;background:#1060c0'></body></html>");
        page.contentType = "text/html; charset=utf-8";
        page.hold = hold;
        server.route("GET", "/held", page);
        heldWindow = ns::make<ui::Window>(cg::makeRect(0, 0, 375, 667));
        auto webView = ns::make<ui::WebView>(cg::makeRect(0, 0, 375, 667));
        heldWindow->addSubview(webView);
        heldWindow->makeKeyAndVisible();
        webView->loadRequest(ns::URLRequest::withURL(ns::URL::withString(server.url("/held"))));
        return webView;
    }

    // The bound is for a fault only: an engine of a loaded machine starts in seconds where it takes
    // a moment alone.
    static bool waitFor(const std::function<bool()>& done) { return ns::RunLoop::main()->runUntil(done, 60s); }
    static bool allStarted() { return web::WebKitSpareEngines::startedCount() == web::WebKitSpareEngines::kKept; }

    host::Host host{host::ClockMode::Real};
    testsupport::TestServer server;
    ns::Ref<ui::Window> heldWindow;
};

// The engines start a moment after the installation, not during it; a web view made then takes
// one whose process runs already, shows its first page as a fresh engine would (with nothing to
// go back to), and the taken engine is made up again.
TEST_F(WebKitSpareEnginesTest, AWebViewTakesAStartedEngineThatIsThenMadeUp) {
    EXPECT_EQ(web::WebKitSpareEngines::startedCount(), 0u) << "nothing started inside the installation";
    ASSERT_TRUE(waitFor(allStarted));

    auto window = ns::make<ui::Window>(cg::makeRect(0, 0, 375, 667));
    auto webView = ns::make<ui::WebView>(cg::makeRect(0, 0, 375, 667));
    window->addSubview(webView);
    window->makeKeyAndVisible();
    auto engine = ns::cast<web::WebKitEngine>(webView->engine());
    ASSERT_TRUE(engine);
    EXPECT_TRUE(engine->pageProcessStarted());
    EXPECT_EQ(web::WebKitSpareEngines::startedCount(), web::WebKitSpareEngines::kKept - 1);

    auto finishes = ns::make<SpareFinishes>();
    webView->setDelegate(finishes);
    webView->loadRequest(ns::URLRequest::withURL(ns::URL::withString(server.url("/stem"))));
    const auto drawn = [&] {
        const auto picture = webView->scrollView()->layer()->contents();
        return picture && (picture->pixelAt(4, 4) & 0xFFFFFFu) == 0x1060C0u;
    };
    ASSERT_TRUE(waitFor([&] { return finishes->finished == 1 && drawn(); })) << "the page is loaded and drawn";
    EXPECT_EQ(testsupport::pageAnswer(*webView, "document.title"), "Question 3");
    EXPECT_FALSE(webView->canGoBack()) << "starting the process ahead is no page of its history";

    EXPECT_TRUE(waitFor(allStarted)) << "the taken engine is made up again";
}

// A taken engine is made up only once the page shown has loaded and drawn: a page process started
// meanwhile would take the cores the page needs. A page that never ends its load holds the
// refill up only for a while.
TEST_F(WebKitSpareEnginesTest, AnEngineIsMadeUpOnceThePageShownHasDrawn) {
    ASSERT_TRUE(waitFor(allStarted));
    web::WebKitSpareEngines::setRefillPatienceForTesting(60'000);
    auto hold = std::make_shared<sampleservice::ReplyHold>();
    auto webView = loadHeldStem(hold);
    ASSERT_TRUE(waitFor([&] { return hold->waiting() == 1; })) << "the page is asked for";
    host.runFor(static_cast<double>(6 * web::WebKitSpareEngines::kRefillStepMilliseconds) / 1000);
    EXPECT_EQ(web::WebKitSpareEngines::keptCount(), web::WebKitSpareEngines::kKept - 1)
        << "an engine was made while the page shown loaded";

    hold->release();
    EXPECT_TRUE(waitFor(allStarted)) << "the engine is made up once the page has drawn";
}

TEST_F(WebKitSpareEnginesTest, APageThatNeverEndsItsLoadHoldsTheRefillUpForAWhile) {
    ASSERT_TRUE(waitFor(allStarted));
    auto hold = std::make_shared<sampleservice::ReplyHold>();
    auto webView = loadHeldStem(hold);
    ASSERT_TRUE(waitFor([&] { return hold->waiting() == 1; })) << "the page is asked for";
    EXPECT_TRUE(waitFor(allStarted)) << "the engine is made up after the patience";
    EXPECT_TRUE(webView->isLoading());
}

// Engines taken are made up one at a time, a while apart: page processes started together each
// take longer to be ready than one started alone, and the next page needs one ready. A timer never
// fires early, so each engine comes at least the spacing after the one before; it is seen a little
// after it is made, and half the spacing leaves room for that.
TEST_F(WebKitSpareEnginesTest, TakenEnginesAreMadeUpOneAtATimeAWhileApart) {
    ASSERT_TRUE(waitFor(allStarted));
    std::vector<ns::Ref<web::WebKitEngine>> taken;
    for (std::size_t i = 0; i < web::WebKitSpareEngines::kKept; ++i) taken.push_back(web::WebKitSpareEngines::take());
    ASSERT_EQ(web::WebKitSpareEngines::keptCount(), 0u);

    std::vector<std::chrono::steady_clock::time_point> made;
    ASSERT_TRUE(waitFor([&] {
        while (made.size() < web::WebKitSpareEngines::keptCount()) made.push_back(std::chrono::steady_clock::now());
        return made.size() == web::WebKitSpareEngines::kKept;
    }));
    const auto halfTheSpacing = std::chrono::milliseconds(web::WebKitSpareEngines::kBetweenSparesMilliseconds / 2);
    for (std::size_t i = 1; i < made.size(); ++i) EXPECT_GE(made[i] - made[i - 1], halfTheSpacing) << "engine " << i;
    EXPECT_TRUE(waitFor(allStarted));
}

// A made-up engine already has the size the last page was given, so that the page which takes
// it does not wait for its empty page to be drawn again at that size.
TEST_F(WebKitSpareEnginesTest, AMadeUpEngineHasTheLastPagesSize) {
    ASSERT_TRUE(waitFor(allStarted));
    auto window = ns::make<ui::Window>(cg::makeRect(0, 0, 375, 667));
    auto webView = ns::make<ui::WebView>(cg::makeRect(0, 0, 320, 410));
    window->addSubview(webView);
    window->makeKeyAndVisible();
    ASSERT_TRUE(waitFor(allStarted));

    for (std::size_t i = 0; i < web::WebKitSpareEngines::kKept - 1; ++i) web::WebKitSpareEngines::take();
    auto made = web::WebKitSpareEngines::take();
    ASSERT_TRUE(made);
    // The window takes its size on GTK's next layout, which may come after the process started,
    // and a page of a loaded machine may answer past the scripts' bound: the page is asked until
    // it has the size, bounded for a fault only.
    std::string size;
    const auto limit = std::chrono::steady_clock::now() + 60s;
    for (bool first = true; size != "320x410" && std::chrono::steady_clock::now() < limit; first = false) {
        if (!first) host.runFor(0.1);
        auto answer = std::make_shared<std::optional<std::string>>();
        made->evaluateScript("innerWidth + 'x' + innerHeight", [answer](const std::string& text) { *answer = text; });
        ASSERT_TRUE(waitFor([&] { return answer->has_value(); }));
        size = **answer;
    }
    EXPECT_EQ(size, "320x410");
}

}  // namespace
