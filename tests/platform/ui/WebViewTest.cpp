/*
 * Drives ui::WebView against a loopback TestServer, with a Recorder delegate that writes every
 * delegate call as a line of text, then compares the logs. Each fixture test serves pages a to d
 * or routes of its own, waits through settle for loading to stop, and checks the order of should,
 * start, finish and fail messages across history moves, redirects, refusals, cancellation, blocked
 * file redirects, oversized bodies and HTML strings. Recorder's finish line reads document.title
 * through stringByEvaluatingJavaScriptFromString, so each finish also shows in evaluatedScripts.
 * HTMLTitleTest checks htmlDocumentTitle's entity decoding and its speed on a title of 8 MiB of
 * ampersands.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/dispatch/RunLoop.h"
#include "platform/host/Host.h"
#include "platform/net/URLConnection.h"
#include "platform/net/URLError.h"
#include "platform/ns/String.h"
#include "platform/ui/HTMLTitle.h"
#include "platform/ui/WebView.h"
#include "tests/support/TestServer.h"

namespace {

using namespace std::chrono_literals;
using ns::make;
using ns::Ref;

// Maps a navigation type to the word used in log lines; any type not listed comes out as form.
std::string typeName(ui::WebViewNavigationType type) {
    switch (type) {
        case ui::WebViewNavigationType::LinkClicked: return "link";
        case ui::WebViewNavigationType::BackForward: return "backforward";
        case ui::WebViewNavigationType::Reload: return "reload";
        case ui::WebViewNavigationType::Other: return "other";
        default: return "form";
    }
}

// Writes every delegate message down as a line of text; refuses requests whose path it is told to.
class Recorder : public ns::Object, public ui::WebViewDelegate {
public:
    bool webViewShouldStartLoadWithRequest(ui::WebView&, const Ref<ns::URLRequest>& request,
                                           ui::WebViewNavigationType type) override {
        log.push_back("should " + typeName(type) + " " + request->URL()->path());
        // A false return refuses the navigation, and the log then holds only its should line.
        return request->URL()->path() != refusedPath;
    }
    // Logs the path of the request the view holds when loading starts, which for a redirect is
    // still the first URL.
    void webViewDidStartLoad(ui::WebView& view) override { log.push_back("start " + view.request()->URL()->path()); }
    void webViewDidFinishLoad(ui::WebView& view) override {
        log.push_back("finish " + view.stringByEvaluatingJavaScriptFromString("document.title"));
    }
    void webViewDidFailLoadWithError(ui::WebView&, const Ref<ns::Error>& error) override {
        log.push_back("fail " + error->domain() + " " + std::to_string(error->code()));
        // Kept so a test can inspect domain, code and userInfo.
        errors.push_back(error);
    }

    std::vector<std::string> log;
    std::vector<Ref<ns::Error>> errors;
    std::string refusedPath;
};

std::string page(const std::string& title) {
    return "<html><head><title>" + title + "</title></head><body>x</body></html>";
}

class WebViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Routes /a to /d, each serving a page titled Page a to Page d.
        for (const char* name : {"a", "b", "c", "d"}) {
            auto reply = testsupport::Reply::text(page(std::string("Page ") + name));
            reply.contentType = "text/html; charset=utf-8";
            server.route("GET", std::string("/") + name, reply);
        }
        // The delegate is set before any load, so no message is missed.
        web->setDelegate(recorder);
    }

    Ref<ns::URLRequest> requestFor(const std::string& path) const {
        return ns::URLRequest::withURL(ns::URL::withString(server.url(path)));
    }
    // Real I/O on loopback: waits for the page to stop loading. The bound is for a fault only: one
    // case streams 64 MiB, which a sanitizer build on a loaded machine has taken over a minute for.
    bool settle() {
        // runUntil returns false if 180 seconds pass with the view still loading.
        return ns::RunLoop::current()->runUntil([this] { return !web->isLoading(); }, 180s);
    }
    void open(const std::string& path) {
        web->loadRequest(requestFor(path));
        // ASSERT_TRUE in a helper ends only this function; the calling test carries on.
        ASSERT_TRUE(settle());
    }

    host::Host host;
    testsupport::TestServer server;
    // Members are built in declaration order, so host and server exist before the view and
    // recorder.
    Ref<ui::WebView> web = make<ui::WebView>(cg::makeRect(0, 0, 320, 480));
    Ref<Recorder> recorder = make<Recorder>();
};

TEST_F(WebViewTest, FetchesTheMainDocumentAndReportsTheLoad) {
    auto reply = testsupport::Reply::text(
        "<HTML><HEAD><Title lang=\"fr\">\n  Caf&eacute; &amp;\tcr&#232;me &#x4E2D;文  </tItle></HEAD></HTML>");
    reply.contentType = "text/html";
    server.route("GET", "/article", reply);

    web->loadRequest(requestFor("/article"));
    // isLoading and request are already set when loadRequest returns.
    EXPECT_TRUE(web->isLoading());
    ASSERT_TRUE(web->request());
    EXPECT_EQ(web->request()->mainDocumentURL()->absoluteString(), server.url("/article"));
    ASSERT_TRUE(settle());

    EXPECT_EQ(recorder->log,
              (std::vector<std::string>{"should other /article", "start /article", "finish Café & crème 中文"}));
    EXPECT_EQ(web->stringByEvaluatingJavaScriptFromString(" document.title; "), "Café & crème 中文");
    ASSERT_EQ(server.requestCount(), 1u);
    EXPECT_EQ(server.requests()[0].path, "/article");
    EXPECT_FALSE(web->canGoBack());
}

TEST_F(WebViewTest, UnreachableHostFailsWithURLDomainError) {
    std::string deadURL;
    {
        // A server built and destroyed at once leaves a loopback URL with nothing listening, so
        // connecting fails.
        testsupport::TestServer gone;
        deadURL = gone.url("/missing");
    }
    web->loadRequest(ns::URLRequest::withURL(ns::URL::withString(deadURL)));
    ASSERT_TRUE(settle());

    ASSERT_EQ(recorder->errors.size(), 1u);
    const auto& error = recorder->errors[0];
    EXPECT_EQ(error->domain(), ns::kURLErrorDomain);
    EXPECT_EQ(error->code(), ns::URLErrorCannotConnectToHost);
    auto failing = ns::cast<ns::String>(error->userInfo()->objectForKey(ns::kURLErrorFailingURLStringErrorKey));
    ASSERT_TRUE(failing);
    EXPECT_EQ(failing->str(), deadURL);
    // URLErrorCannotConnectToHost appears in the log as -1004.
    EXPECT_EQ(recorder->log.back(), "fail NSURLErrorDomain -1004");
    // A failed page joins no history and leaves no title.
    EXPECT_FALSE(web->canGoBack());
    EXPECT_EQ(web->stringByEvaluatingJavaScriptFromString("document.title"), "");
    EXPECT_EQ(web->request()->URL()->absoluteString(), deadURL);
}

TEST_F(WebViewTest, BackAndForwardWalkTheHistoryAndANewPageCutsTheForwardList) {
    open("/a");
    // followLink loads as a link click; history then holds a, b and, after the next open, c.
    web->followLink(requestFor("/b"));
    ASSERT_TRUE(settle());
    open("/c");
    EXPECT_TRUE(web->canGoBack());
    EXPECT_FALSE(web->canGoForward());

    recorder->log.clear();
    web->goBack();
    ASSERT_TRUE(settle());
    web->goBack();
    ASSERT_TRUE(settle());
    EXPECT_FALSE(web->canGoBack());
    EXPECT_TRUE(web->canGoForward());
    web->goBack();  // nothing further back
    EXPECT_FALSE(web->isLoading());
    web->goForward();
    ASSERT_TRUE(settle());
    // Each step back or forward is logged as backforward, visiting b, a, then b.
    EXPECT_EQ(recorder->log, (std::vector<std::string>{"should backforward /b", "start /b", "finish Page b",
                                                       "should backforward /a", "start /a", "finish Page a",
                                                       "should backforward /b", "start /b", "finish Page b"}));
    EXPECT_TRUE(web->canGoForward());

    open("/d");
    // Loading d from b drops c from the forward list, so back from d lands on b again.
    EXPECT_FALSE(web->canGoForward());
    web->goBack();
    ASSERT_TRUE(settle());
    EXPECT_EQ(web->stringByEvaluatingJavaScriptFromString("document.title"), "Page b");
}

TEST_F(WebViewTest, LinkClicksAndReloadsAskTheDelegateWithTheirKind) {
    open("/a");
    recorder->refusedPath = "/b";
    web->followLink(requestFor("/b"));
    // The refused link starts no load at all.
    EXPECT_FALSE(web->isLoading());
    web->reload();
    ASSERT_TRUE(settle());

    EXPECT_EQ(recorder->log, (std::vector<std::string>{"should other /a", "start /a", "finish Page a", "should link /b",
                                                       "should reload /a", "start /a", "finish Page a"}));
    // The refused link was never fetched, and the reload added no history entry.
    EXPECT_EQ(server.requestCount(), 2u);
    EXPECT_EQ(web->request()->URL()->path(), "/a");
    EXPECT_FALSE(web->canGoBack());
}

TEST_F(WebViewTest, ServerRedirectsAskTheDelegateAndARefusalCancelsTheLoad) {
    server.route("GET", "/jump", testsupport::Reply::redirect("/b"));
    // The redirect asks the delegate again about its target, as other, and the request and main
    // document URL both become /b.
    open("/jump");
    EXPECT_EQ(recorder->log,
              (std::vector<std::string>{"should other /jump", "start /jump", "should other /b", "finish Page b"}));
    EXPECT_EQ(web->request()->URL()->path(), "/b");
    EXPECT_EQ(web->request()->mainDocumentURL()->path(), "/b");

    recorder->log.clear();
    recorder->refusedPath = "/b";
    // Refusing the redirect target cancels the load with -999, and the title stays at the earlier
    // Page b.
    open("/jump");
    EXPECT_EQ(recorder->log, (std::vector<std::string>{"should other /jump", "start /jump", "should other /b",
                                                       "fail NSURLErrorDomain -999"}));
    EXPECT_EQ(web->stringByEvaluatingJavaScriptFromString("document.title"), "Page b");
    // Back from the redirected page lands on the page it came from, not on the redirect.
    recorder->refusedPath.clear();
    open("/a");
    web->goBack();
    ASSERT_TRUE(settle());
    EXPECT_EQ(web->request()->URL()->path(), "/b");
    // Going back fetched /b again from the server, not /jump.
    EXPECT_EQ(server.requests().back().path, "/b");
}

TEST_F(WebViewTest, NeitherALocalFileNorAnEndlessPageIsLoaded) {
    // The process id keeps concurrent test runs from sharing a file name.
    auto secret = std::filesystem::temp_directory_path() / ("webview-secret-" + std::to_string(::getpid()) + ".html");
    std::ofstream(secret) << page("Secret");
    server.route("GET", "/to-file", testsupport::Reply::redirect("file://" + secret.string()));
    auto huge =
        testsupport::Reply::text(std::string(static_cast<std::size_t>(ns::kMaximumInMemoryBodyLength) + 1, 'x'));
    huge.dropAfter = 1000;
    server.route("GET", "/announced", std::move(huge));
    auto streamed =
        testsupport::Reply::text(std::string(static_cast<std::size_t>(ns::kMaximumInMemoryBodyLength) + 1, 'x'));
    streamed.chunked = true;
    // Sent chunked in 1 MiB pieces, so no length is announced and the limit has to be applied
    // while the body arrives.
    streamed.chunkSize = 1 << 20;
    server.route("GET", "/streamed", std::move(streamed));

    const std::pair<const char*, int> cases[] = {
        {"/to-file", ns::URLErrorUnsupportedURL},
        {"/announced", ns::URLErrorDataLengthExceedsMaximum},
        {"/streamed", ns::URLErrorDataLengthExceedsMaximum},
    };
    for (auto [path, code] : cases) {
        recorder->errors.clear();
        open(path);
        ASSERT_EQ(recorder->errors.size(), 1u) << path;
        EXPECT_EQ(recorder->errors[0]->code(), code) << path;
        // A refused or failed load leaves no title behind.
        EXPECT_EQ(web->stringByEvaluatingJavaScriptFromString("document.title"), "") << path;
    }
    std::filesystem::remove(secret);
}

TEST_F(WebViewTest, ANewNavigationOrStopCancelsTheLoadUnderWay) {
    auto slow = testsupport::Reply::text(page("Slow"));
    slow.contentType = "text/html";
    // Never answered (until the server goes), so that each load of it is surely under way when
    // it is replaced or stopped.
    slow.hold = std::make_shared<sampleservice::ReplyHold>();
    server.route("GET", "/slow", slow);

    web->loadRequest(requestFor("/slow"));
    // Starting /a while /slow is pending cancels /slow with -999 before /a starts.
    web->loadRequest(requestFor("/a"));
    ASSERT_TRUE(settle());
    EXPECT_EQ(recorder->log, (std::vector<std::string>{"should other /slow", "start /slow", "should other /a",
                                                       "fail NSURLErrorDomain -999", "start /a", "finish Page a"}));

    recorder->log.clear();
    web->loadRequest(requestFor("/slow"));
    // stopLoading reports the cancel at once, so the log is complete when it returns.
    web->stopLoading();
    EXPECT_FALSE(web->isLoading());
    EXPECT_EQ(recorder->log,
              (std::vector<std::string>{"should other /slow", "start /slow", "fail NSURLErrorDomain -999"}));
    // The stopped load never finishes later.
    ns::RunLoop::current()->runUntil([] { return false; }, 300ms);
    EXPECT_EQ(recorder->log.size(), 3u);
    EXPECT_EQ(web->stringByEvaluatingJavaScriptFromString("document.title"), "Page a");
}

TEST_F(WebViewTest, HTMLStringLoadsAsAPageAtTheBaseURLAndScriptsAreRecorded) {
    // No fetch is made; the base URL becomes the request URL, and its path is logged without the
    // trailing slash.
    web->loadHTMLString(page("Local &lt;page&gt;"), ns::URL::withString("http://example.invalid/base/"));
    EXPECT_TRUE(web->isLoading());
    ASSERT_TRUE(settle());
    EXPECT_EQ(recorder->log, (std::vector<std::string>{"should other /base", "start /base", "finish Local <page>"}));
    EXPECT_EQ(web->request()->URL()->absoluteString(), "http://example.invalid/base/");

    // The blank page is built in and ends the page's title.
    web->loadRequest(ns::URLRequest::withURL(ns::URL::withString("about:blank")));
    ASSERT_TRUE(settle());
    EXPECT_EQ(recorder->log.back(), "finish ");
    EXPECT_TRUE(web->canGoBack());

    // Both scripts return empty strings; evaluatedScripts lists every evaluation in order,
    // starting with the two document.title reads made by the recorder's finish lines.
    const std::string pause = "var audios = document.getElementsByTagName('audio') || [];";
    EXPECT_EQ(web->stringByEvaluatingJavaScriptFromString("window.getSelection().toString()"), "");
    EXPECT_EQ(web->stringByEvaluatingJavaScriptFromString(pause), "");
    EXPECT_EQ(web->evaluatedScripts(), (std::vector<std::string>{"document.title", "document.title",
                                                                 "window.getSelection().toString()", pause}));
}

TEST(HTMLTitleTest, ReadsTheFirstTitleElement) {
    // Only a tag named exactly title counts and the first wins; an unclosed title runs to the end;
    // unknown or malformed entities stay as written; &#0; becomes the replacement bytes shown; a
    // hex reference of nine digits decodes but one of ten is left as written.
    struct Case {
        const char* html;
        const char* title;
    } cases[] = {
        {"<html><body>no title</body></html>", ""},
        {"<title></title>", ""},
        {"<titlex>not it</titlex><title>It</title>", "It"},
        {"<title>One</title><title>Two</title>", "One"},
        {"<title>Unclosed &amp; kept", "Unclosed & kept"},
        {"<title>&unknown; &amp &#xZZ; &#0; &#65;</title>", "&unknown; &amp &#xZZ; \xEF\xBF\xBD A"},
        {"<title>&quot;a&quot; &lt;b&gt; &#39;c&apos;</title>", "\"a\" <b> 'c'"},
        {"<title>&#x000000041; &#x0000000041;</title>", "A &#x0000000041;"},
    };
    for (const auto& c : cases) EXPECT_EQ(ui::htmlDocumentTitle(c.html), c.title) << c.html;
}

TEST(HTMLTitleTest, ATitleFullOfAmpersandsEndsWithinTheTestsTimeLimit) {
    // Every "&" once looked for its ";" through the rest of the page: 2 MB took half a minute, so
    // 8 MB ran past the test's time limit. Read in one pass, it takes milliseconds.
    std::string html = "<title>" + std::string(8 << 20, '&') + ";</title>";
    // 8 MiB of ampersands plus the semicolon are all kept as written, so the title is (8 << 20) +
    // 1 bytes long.
    EXPECT_EQ(ui::htmlDocumentTitle(html).size(), (8u << 20) + 1);
}

}  // namespace
