// Hostile pages in the in-app browser, on the real engine and loopback only.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/ui/Application.h"
#include "platform/web/WebKitEngine.h"
#include "tests/navigation/BrowserFixture.h"

namespace {

using browsertest::BrowserTest;
using namespace std::chrono_literals;

testsupport::Reply page(std::string body) {
    auto reply = testsupport::Reply::text(std::move(body));
    reply.contentType = "text/html; charset=utf-8";
    return reply;
}

class BrowserHostilePageTest : public BrowserTest {
protected:
    void SetUp() override {
        BrowserTest::SetUp();
        ::setenv("NO_AT_BRIDGE", "1", 0);
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "the web engine needs a display (scripts/test starts Xvfb)";
        ASSERT_TRUE(web::WebKitEngine::becomeDefault());
        host_.application()->setOpenableSchemes({"http", "https", "tel", "sms", "mailto"});
    }
    void TearDown() override {
        ui::WebView::setEngineFactory({});
        host_.application()->setOpenableSchemes({});
        BrowserTest::TearDown();
    }
    // The bound is for a fault only: a page of a loaded machine takes seconds where it takes a
    // moment alone.
    bool waitFor(const std::function<bool()>& done) { return ns::RunLoop::current()->runUntil(done, 60s); }
};

// The redirect to a local file kills the page's engine: the browser says the load failed and
// offers the reload, which brings the page back.
TEST_F(BrowserHostilePageTest, ACrashedPageEngineIsAFailedLoadThatAReloadMends) {
    const auto secret = std::filesystem::temp_directory_path() / ("browser-secret-" + std::to_string(::getpid()));
    std::ofstream(secret) << "<html><head><title>Secret</title></head></html>";
    bool redirect = true;
    server.route("GET", "/to-file", [&](const testsupport::RecordedRequest&) {
        return redirect ? testsupport::Reply::redirect("file://" + secret.string())
                        : page("<html><head><title>Back again</title></head></html>");
    });
    auto browser = browserOn("/to-file");
    show(browser);
    ASSERT_TRUE(waitFor([&] { return browser->webView()->showingLoadFailedPrompt(); }));
    host_.runOnce();
    EXPECT_EQ(browser->navigationItem()->title(), "加载失败");
    EXPECT_EQ(browser->progressView()->alpha(), 0.0);

    redirect = false;
    browser->refreshButtonPressed(nullptr);
    ASSERT_TRUE(waitFor([&] { return browser->navigationItem()->title() == "Back again"; }));
    EXPECT_FALSE(browser->webView()->showingLoadFailedPrompt());
    std::filesystem::remove(secret);
}

// A page's title reaches the bar cut to what a bar could show.
TEST_F(BrowserHostilePageTest, APagesHugeTitleReachesTheBarCut) {
    server.route("GET", "/titled",
                 page("<html><head><title>t</title><script>document.title='标'.repeat(5000000);</script></head>"
                      "<body>title</body></html>"));
    auto browser = browserOn("/titled");
    show(browser);
    const auto title = pageTitleShown(browser);
    ASSERT_TRUE(title.starts_with("标")) << title;
    EXPECT_LE(title.size(), 256u);
    EXPECT_EQ(title.size() % 3, 0u) << "no character is cut in two";
}

// Frames and scripts of a page cannot open another application, while the page loads or after;
// the user's tap on such a link still does.
TEST_F(BrowserHostilePageTest, OtherApplicationsOpenOnlyFromATap) {
    const std::string port = std::to_string(server.port());
    server.route("GET", "/frames",
                 page("<html><head><title>Frames</title></head><body>"
                      "<iframe style='display:none' src='tel:10086'></iframe>"
                      "<iframe style='display:none' src='sms:10086'></iframe>"
                      "<iframe style='display:none' src='mailto:a@example.test'></iframe>"
                      "<iframe style='display:none' src='http://127.0.0.1:" +
                      port +
                      "/out?tolvinternalbrowser=external'></iframe>"
                      "<script>var a=document.createElement('a');a.href='tel:10010';"
                      "document.body.appendChild(a);a.click();"
                      "var f=document.createElement('iframe');f.style.display='none';f.src='sms:10000';"
                      "document.body.appendChild(f);</script>"
                      "</body></html>"));
    auto browser = browserOn("/frames");
    // Counted from before the load: every attempt of the page is asked about during it.
    const auto before = host_.application()->openedURLs().size();
    show(browser);
    EXPECT_EQ(host_.application()->openedURLs().size(), before)
        << ::testing::PrintToString(host_.application()->openedURLs());

    browser->webView()->followLink(ns::URLRequest::withURL(ns::URL::withString("tel:10086")));
    ASSERT_TRUE(waitFor([&] { return host_.application()->openedURLs().size() > before; }));
    EXPECT_EQ(host_.application()->openedURLs().back(), "tel:10086");
}

}  // namespace
