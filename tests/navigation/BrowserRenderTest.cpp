/*
 * Renders the browser in the application's chrome and compares the whole window with reference
 * images: a page loaded in the mobile mode, and the prompt for a failed load. pushOnScreen puts
 * the first screen on the window before pushing the browser. finished waits until the first
 * request has finished and the engine is idle. drawsBlue checks the engine's picture, so the
 * comparison runs only once the page is drawn.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/web/WebKitEngine.h"
#include "tests/navigation/BrowserFixture.h"
#include "tests/support/ReferenceImage.h"
#include "ui/ApplicationChrome.h"

namespace {

using browsertest::BrowserTest;
using namespace std::chrono_literals;

// The browser pushed over a first screen in the application's chrome, rendered at scale 2 and
// compared with the reference images.
class BrowserRenderTest : public BrowserTest {
protected:
    void SetUp() override {
        BrowserTest::SetUp();
        // The chrome puts the bar's title in a label of its own, which the fixture's barTitle
        // reads.
        installApplicationChrome();
    }
    void TearDown() override {
        ui::WebView::setEngineFactory({});
        BrowserTest::TearDown();
    }

    // As the application does it: the browser is pushed on a stack already on screen.
    void pushOnScreen(const ns::Ref<LZUniversalWebViewController>& browser) {
        navigation = ns::make<ui::NavigationController>(first);
        window_->setRootViewController(navigation);
        // Each runOnce lets the host lay out the stack already on screen before the next step, so
        // the push happens over a shown first screen.
        host_.runOnce();
        navigation->pushViewController(browser, false);
        host_.runOnce();
    }
    bool finished(const ns::Ref<LZUniversalWebViewController>& browser) {
        return ns::RunLoop::current()->runUntil(
            [&] { return browser->isFirstRequestHasFinished() && !browser->webView()->isLoading(); }, 60s);
    }

    // Some pixel of the page's picture, down its middle, is the page's blue.
    static bool drawsBlue(ui::WebView& webView) {
        const auto& picture = webView.scrollView()->layer()->contents();
        if (!picture) return false;
        // Every fourth row of the middle column is sampled. A pixel counts as blue when its red
        // byte (bits 16 to 23) is under 100 and its blue byte (the low 8 bits) is over 150. The
        // block's #3c6eb4 has red 60 and blue 180 and passes; the white background, with red 255,
        // does not.
        for (int y = 0; y < picture->height(); y += 4) {
            auto p = picture->pixelAt(picture->width() / 2, y);
            if (((p >> 16) & 0xFF) < 100 && (p & 0xFF) > 150) return true;
        }
        return false;
    }
};

TEST_F(BrowserRenderTest, APageInTheMobileMode) {
    ::setenv("NO_AT_BRIDGE", "1", 0);
    // This test alone installs the web engine and skips without a display; the load-failed test
    // below does neither.
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "the web engine needs a display (scripts/test starts Xvfb)";
    ASSERT_TRUE(web::WebKitEngine::becomeDefault());
    auto reply = testsupport::Reply::text(
        "<html><head><meta name='viewport' content='width=device-width'><title>Leçon 3</title></head>"
        "<body style='margin:16px;font-family:sans-serif;background:#fff'>"
        "<h1 style='font-size:24px;color:#234'>Leçon 3 : le passé composé</h1>"
        "<p style='font-size:16px;line-height:24px'>On forme le passé composé avec l'auxiliaire avoir ou être "
        "au présent et le participe passé du verbe.</p>"
        "<div style='height:120px;background:#3c6eb4;border-radius:8px'></div>"
        "</body></html>");
    reply.contentType = "text/html; charset=utf-8";
    server.route("GET", "/lesson", reply);

    auto browser = browserOn("/lesson");
    pushOnScreen(browser);
    ASSERT_TRUE(finished(browser));
    // The browser has to settle on the mobile mode for this page before the picture can match.
    ASSERT_EQ(browser->browserMode(), LZWebBrowserModeMobile);
    ASSERT_EQ(pageTitleShown(browser), "Leçon 3");
    // The bar has run out and the engine has drawn the page down to its blue block.
    host_.runFor(1);
    ASSERT_TRUE(ns::RunLoop::current()->runUntil([&] { return drawsBlue(*browser->webView()); }, 60s));
    EXPECT_TRUE(testsupport::windowMatchesReference(host_, *window_, "navigation/browser_mobile_page.png"));
}

TEST_F(BrowserRenderTest, TheLoadFailedPrompt) {
    std::string refused;
    {
        // The server lives only inside this block, so the browser is later sent to the URL of a
        // server that is gone, and its load fails.
        testsupport::TestServer gone;
        refused = gone.url("/lesson");
    }
    auto browser = ns::make<LZWebViewController>()->initWithURLString(refused);
    pushOnScreen(browser);
    // settle is true only if loading stopped within its 30 seconds; the prompt is then expected to
    // be on show.
    ASSERT_TRUE(settle(browser));
    ASSERT_TRUE(browser->webView()->showingLoadFailedPrompt());
    host_.runFor(1);
    EXPECT_TRUE(testsupport::windowMatchesReference(host_, *window_, "navigation/browser_load_failed.png"));
}

}  // namespace
