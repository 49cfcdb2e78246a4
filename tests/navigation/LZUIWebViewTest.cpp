/*
 * Checks LZUIWebView's load-failed prompt, how it forwards callbacks to its observer, its hold on
 * its own delegate role, copying the selection, and the prompt view's layout. A local TestServer
 * serves /page, and Observer records each callback as a short string in log so tests can compare
 * exact sequences. load() runs the run loop until loading ends, for at most 30 seconds.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "navigation/LZUIWebView.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/host/Host.h"
#include "platform/net/URLError.h"
#include "platform/ns/String.h"
#include "platform/ui/Pasteboard.h"
#include "tests/support/TestServer.h"

namespace {

using namespace std::chrono_literals;
using ns::make;
using ns::Ref;

// Records callbacks in order; the button callbacks note whether a button came with them.
class Observer : public ns::Object, public LZUIWebObserverDelegate {
public:
    bool webViewShouldStartLoadWithRequest(ui::WebView&, const Ref<ns::URLRequest>& request,
                                           ui::WebViewNavigationType) override {
        log.push_back("should " + request->URL()->path());
        return true;
    }
    void webViewDidStartLoad(ui::WebView&) override { log.push_back("start"); }
    void webViewDidFinishLoad(ui::WebView&) override { log.push_back("finish"); }
    void webViewDidFailLoadWithError(ui::WebView&, const Ref<ns::Error>& error) override {
        log.push_back("fail " + std::to_string(error->code()));
    }
    void webObserverWebViewProgressChanged(LZUIWebView&, double) override { log.push_back("progress"); }
    void webObserverWebViewDidFinishedLoading(LZUIWebView&) override { log.push_back("finished loading"); }
    void webObserverWebViewDidPressReloadButton(LZUIWebView&, const Ref<ui::Button>& button) override {
        log.push_back(button ? "reload" : "reload without button");
    }
    void webObserverWebViewDidPressCloseButton(LZUIWebView&, const Ref<ui::Button>& button) override {
        log.push_back(button ? "close" : "close without button");
    }

    std::vector<std::string> log;
};

class LZUIWebViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto reply = testsupport::Reply::text("<html><head><title>Page</title></head><body>x</body></html>");
        reply.contentType = "text/html";
        server.route("GET", "/page", reply);
        web->setObserverDelegate(observer);
    }

    void load(const std::string& url) {
        web->loadRequest(ns::URLRequest::withURL(ns::URL::withString(url)));
        // The ASSERT only leaves this helper; the calling test goes on.
        ASSERT_TRUE(ns::RunLoop::current()->runUntil([this] { return !web->isLoading(); }, 30s));
    }
    static std::string refusedURL() {
        // This server goes out of scope before its URL is used, and the tests expect that URL to
        // fail.
        testsupport::TestServer gone;
        return gone.url("/page");
    }

    host::Host host;
    testsupport::TestServer server;
    // A 320 by 480 web view.
    Ref<LZUIWebView> web = make<LZUIWebView>(cg::makeRect(0, 0, 320, 480));
    Ref<Observer> observer = make<Observer>();
};

TEST_F(LZUIWebViewTest, AnUnreachableMainDocumentShowsThePromptUntilTheNextLoadStarts) {
    load(refusedURL());
    EXPECT_TRUE(web->showingLoadFailedPrompt());
    // The prompt view must be the topmost subview.
    EXPECT_EQ(observer->log, (std::vector<std::string>{"should /page", "start", "fail -1004"}));
    EXPECT_EQ(web->subviews().back().get(), web->loadFailedView().get());

    // A successful load removes the prompt.
    load(server.url("/page"));
    EXPECT_FALSE(web->showingLoadFailedPrompt());
    EXPECT_FALSE(web->currentMainDocumentURL());
    EXPECT_EQ(observer->log.back(), "finish");
}

TEST_F(LZUIWebViewTest, CancelledLoadsAndOtherHostsFailuresShowNoPrompt) {
    web->loadRequest(ns::URLRequest::withURL(ns::URL::withString(server.url("/page"))));
    web->stopLoading();
    // The log's last entry is the error code from stopLoading, and that failure shows no prompt.
    EXPECT_EQ(observer->log.back(), "fail -999");
    EXPECT_FALSE(web->showingLoadFailedPrompt());

    // An image of another host fails while the page's own host loads.
    load(server.url("/page"));
    auto next = ns::URLRequest::withURL(ns::URL::withString(server.url("/next")))->mutableCopy();
    next->setMainDocumentURL(next->URL());
    // The should-start callback, called directly, makes /next the main document.
    web->webViewShouldStartLoadWithRequest(*web, next, ui::WebViewNavigationType::LinkClicked);
    auto imageError =
        ns::makeURLError(ns::URLErrorCannotConnectToHost, ns::URL::withString("http://images.example/a.png"));
    // A failure on another host than the main document's shows no prompt.
    web->webViewDidFailLoadWithError(*web, imageError);
    EXPECT_FALSE(web->showingLoadFailedPrompt());

    // An error outside the URL error domain shows no prompt.
    auto otherDomain = ns::Error::make("WebKitErrorDomain", 102);
    web->webViewDidFailLoadWithError(*web, otherDomain);
    EXPECT_FALSE(web->showingLoadFailedPrompt());

    auto ownHost = ns::makeURLError(ns::URLErrorTimedOut, ns::URL::withString(server.url("/next")));
    // A URL error on the main document's own host shows the prompt.
    web->webViewDidFailLoadWithError(*web, ownHost);
    EXPECT_TRUE(web->showingLoadFailedPrompt());
}

TEST_F(LZUIWebViewTest, ThePromptsButtonsReachTheObserver) {
    load(refusedURL());
    observer->log.clear();
    // Retry and close reach the observer with their buttons, and the prompt stays shown.
    web->loadFailedView()->retryButton()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    web->loadFailedView()->closeButton()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    EXPECT_EQ(observer->log, (std::vector<std::string>{"reload", "close"}));
    EXPECT_TRUE(web->showingLoadFailedPrompt());
}

TEST_F(LZUIWebViewTest, AnOutsideDelegateChangesNothing) {
    auto outsider = make<Observer>();
    web->setDelegate(outsider);
    // The web view stays its own delegate, so the outsider gets no callbacks.
    EXPECT_EQ(web->delegate().get(), web.get());
    load(server.url("/page"));
    EXPECT_TRUE(outsider->log.empty());
    EXPECT_EQ(observer->log, (std::vector<std::string>{"should /page", "start", "finish"}));
}

// The page answers on a later turn of the run loop, never inside the copy.
TEST_F(LZUIWebViewTest, CopyPutsExactlyTheSelectionOnThePasteboard) {
    auto pasteboard = ui::Pasteboard::generalPasteboard();
    pasteboard->setString(std::string("before"));
    // With nothing selected, copy leaves the pasteboard unchanged even after the run loop turns.
    web->copy({});
    host.runFor(0.1);
    EXPECT_EQ(pasteboard->string(), "before");

    web->setSelectedText("选中的 text & more");
    web->copy({});
    // The copy is still unchanged right after the call and is set only on the next turn.
    EXPECT_EQ(pasteboard->string(), "before");
    host.runOnce();
    EXPECT_EQ(pasteboard->string(), "选中的 text & more");
    EXPECT_EQ(web->evaluatedScripts().back(), "window.getSelection().toString()");
}

// The expected horizontal centre, the vertical gap between the parts, and the share of the image's
// natural height.
struct PromptLayoutCase {
    double width, height;
    double centerX, gap, imageHeightShare;
};

TEST(LZUIWebViewLoadFailedViewTest, CentresItsPartsOnHalfTheWidth) {
    // Portrait rows expect a gap of 30 and the full image height; landscape rows expect 20 and
    // half the height; the centre is always half the width, for example 375 gives 187.5.
    for (const auto& c : std::vector<PromptLayoutCase>{
             {320, 480, 160, 30, 1}, {480, 320, 240, 20, 0.5}, {375, 667, 187.5, 30, 1}, {667, 375, 333.5, 20, 0.5}}) {
        auto prompt = make<LZUIWebViewLoadFailedView>(cg::makeRect(0, 0, c.width, c.height));
        prompt->layout();
        auto image = prompt->imageView()->frame();
        auto label = prompt->descriptionLabel()->frame();
        auto buttons = prompt->buttonsContainer()->frame();
        // Without an image the expected height is 0.
        double imageHeight = prompt->imageView()->image() ? prompt->imageView()->image()->size().height : 0;
        SCOPED_TRACE(c.width);
        EXPECT_DOUBLE_EQ(image.origin.x + image.size.width / 2, c.centerX);
        EXPECT_DOUBLE_EQ(label.origin.x + label.size.width / 2, c.centerX);
        EXPECT_DOUBLE_EQ(buttons.origin.x + buttons.size.width / 2, c.centerX);
        EXPECT_DOUBLE_EQ(image.size.height, imageHeight * c.imageHeightShare);
        EXPECT_DOUBLE_EQ(label.origin.y - (image.origin.y + image.size.height), c.gap);
        EXPECT_DOUBLE_EQ(buttons.origin.y - (label.origin.y + label.size.height), c.gap);
        // The space above the image equals the space below the buttons, so the whole group sits
        // vertically centred.
        EXPECT_DOUBLE_EQ(image.origin.y, c.height - (buttons.origin.y + buttons.size.height));
    }
}

}  // namespace
