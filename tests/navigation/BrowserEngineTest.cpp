/*
 * Drives the in-app browser on the desktop web engine against the loopback server and checks what
 * its loads send and what its pages may reach. Each test builds a browser through the fixture,
 * shows it, and reads back the requests the server recorded, filtered by path through requestsTo.
 * SetUp skips without a display and makes the engine the default; TearDown clears the engine
 * factory before the fixture's own teardown. A browser subclass records each navigation question
 * with the base class's answer, so a test can see what was refused.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "platform/web/WebKitEngine.h"
#include "tests/navigation/BrowserFixture.h"
#include "tests/network/NetworkTestSupport.h"
#include "tests/support/PageAnswer.h"

namespace {

using browsertest::BrowserTest;
using namespace std::chrono_literals;
using testsupport::pageAnswer;

// The browser, noting each navigation it is asked about and its answer.
class QuestionedBrowser : public LZWebViewController {
public:
    // Leaves the decision to the base browser and only records it, as the URL's last path
    // component followed by allowed or refused, in the order asked.
    bool webViewShouldStartLoadWithRequest(ui::WebView& webView, const ns::Ref<ns::URLRequest>& request,
                                           ui::WebViewNavigationType type) override {
        const bool allowed = LZWebViewController::webViewShouldStartLoadWithRequest(webView, request, type);
        questions.push_back(request->URL()->lastPathComponent() + (allowed ? " allowed" : " refused"));
        return allowed;
    }
    std::vector<std::string> questions;
};

// The browser on the desktop web engine, against the loopback server.
class BrowserEngineTest : public BrowserTest {
protected:
    void SetUp() override {
        // The fixture's SetUp runs first, so the server, window and defaults are ready even when
        // the test is then skipped.
        BrowserTest::SetUp();
        ::setenv("NO_AT_BRIDGE", "1", 0);
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "the web engine needs a display (scripts/test starts Xvfb)";
        // Web views made after this use the web engine; if it cannot become the default, the test
        // stops here.
        ASSERT_TRUE(web::WebKitEngine::becomeDefault());
    }
    void TearDown() override {
        // The empty factory is set before the fixture's teardown, so later tests do not inherit
        // this engine.
        ui::WebView::setEngineFactory({});
        BrowserTest::TearDown();
    }

    // Matches the path exactly, in the server's recorded order; the query is held apart, so a
    // request to /a?lat=31.25&long=121.5 still counts for /a.
    std::vector<testsupport::RecordedRequest> requestsTo(const std::string& path) const {
        std::vector<testsupport::RecordedRequest> found;
        for (const auto& request : server.requests()) {
            if (request.path == path) found.push_back(request);
        }
        return found;
    }
};

// The stored platform string goes out as X-User-Agent on every load the browser starts, and the
// profile's scale decides Retina_Display: "1" at scale 2, absent at scale 1.
TEST_F(BrowserEngineTest, EveryLoadTheBrowserStartsCarriesItsHeaders) {
    ns::UserDefaults::standardUserDefaults()->setObject(ns::str("ios-phone-8.0"), "machinePlatForm");
    ns::DeviceProfile profile;
    profile.scale = 2;
    ns::DeviceProfile::setCurrent(profile);
    auto browser = browserOn("/a");
    show(browser);
    auto sent = requestsTo("/a");
    // show waits for the first load, so exactly one request to /a has reached the server by now.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].header("X-User-Agent"), "ios-phone-8.0");
    EXPECT_EQ(sent[0].header("Retina_Display"), "1");

    // The retry of the load-failed prompt starts the browser's load again, headers and all.
    browser->loadWebViewRequest();
    // A second request to /a must arrive within 60 seconds, and it carries the same agent header
    // as the first.
    ASSERT_TRUE(ns::RunLoop::current()->runUntil([&] { return requestsTo("/a").size() == 2; }, 60s));
    EXPECT_EQ(requestsTo("/a")[1].header("X-User-Agent"), "ios-phone-8.0");

    // The scale is set again before the next browser is made, so its load is the one checked
    // without the retina header.
    profile.scale = 1;
    ns::DeviceProfile::setCurrent(profile);
    show(browserOn("/b"));
    sent = requestsTo("/b");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_FALSE(sent[0].header("Retina_Display")) << "not at scale 1";
}

// With a standing fix and locating before loading on, the page gets lat=31.25&long=121.5 only when
// the service root is on its own host. The root server.url("/api/") differs from /a in path alone
// and still gets the location; a root on another host gives an empty query.
TEST_F(BrowserEngineTest, TheLocationGoesOnlyToTheServiceHostsByDefault) {
    cl::LocationProvider::shared().setStandingFix(cl::LocationCoordinate2D{31.25, 121.5}, 10);
    struct Case {
        const char* name;
        std::string serviceRoot;
        const char* query;
    };
    const Case cases[] = {
        {"a page of a service host", server.url("/api/"), "lat=31.25&long=121.5"},
        {"a page elsewhere", "http://service.example/api/", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        networktest::ServiceRootOverride root("KVNService", c.serviceRoot);
        // Requests to /a from earlier cases stay in the server's record, so the count is taken
        // first and the wait is for exactly one more.
        const std::size_t before = requestsTo("/a").size();
        auto browser = browserOn("/a");
        browser->setLocatesBeforeLoading(true);
        show(browser);
        ASSERT_TRUE(ns::RunLoop::current()->runUntil([&] { return requestsTo("/a").size() == before + 1; }, 60s));
        EXPECT_EQ(requestsTo("/a").back().query, c.query);
    }
}

// Inline HTML given a file base loads and shows its own title, yet a click on its link to a file
// beside that base is asked about, refused, and leaves the page as it was.
TEST_F(BrowserEngineTest, TheBrowsersOwnHTMLLoadsOnAFileBaseButItsPagesReachNoFile) {
    // The process id keeps the folder apart from other runs of the tests.
    const auto folder = std::filesystem::temp_directory_path() / ("browser-base-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const auto secret = folder / "secret.html";
    std::ofstream(secret) << "<html><head><title>Secret</title></head></html>";
    const std::string base = "file://" + folder.string() + "/";
    auto questioned = ns::make<QuestionedBrowser>();
    auto browser = questioned->initWithHTMLString(
        "<html><head><title>Inline</title></head><body><a id='next' href='secret.html'>next</a></body></html>",
        ns::URL::withString(base));
    show(browser);
    EXPECT_EQ(pageAnswer(*browser->webView(), "document.title"), "Inline") << "its own HTML loads";

    // Questions raised by the inline load itself are cleared, so only the click's question
    // remains.
    questioned->questions.clear();
    // The script's last expression, 'clicked', is its answer, which shows that the click ran.
    EXPECT_EQ(pageAnswer(*browser->webView(), "document.getElementById('next').click();'clicked'"), "clicked");
    ASSERT_TRUE(ns::RunLoop::current()->runUntil([&] { return !questioned->questions.empty(); }, 60s));
    // Exactly one question is asked, for secret.html, and it is refused.
    EXPECT_EQ(questioned->questions, std::vector<std::string>{"secret.html refused"});
    settle(browser);
    EXPECT_EQ(pageAnswer(*browser->webView(), "document.title"), "Inline")
        << "a link of the page to a file stays refused";
    std::filesystem::remove_all(folder);
}

}  // namespace
