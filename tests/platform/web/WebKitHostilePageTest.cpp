// Hostile pages against the real engine, on loopback: what a page may not make the application
// do (save files, crash it into loading for ever, stop its run loop, make it hold answers of any
// size, widen its cookies).

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <webkit2/webkit2.h>

#include "platform/dispatch/RunLoop.h"
#include "platform/host/Host.h"
#include "platform/net/HTTPCookieStorage.h"
#include "platform/ui/Scheduler.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"
#include "platform/web/WebKitDroppedPages.h"
#include "platform/web/WebKitEngine.h"
#include "tests/support/ChildTest.h"
#include "tests/support/PageAnswer.h"
#include "tests/platform/web/WebPageFixture.h"
#include "tests/support/TestServer.h"

namespace {

using namespace std::chrono_literals;
using ns::make;
using ns::Ref;

testsupport::Reply page(std::string body) {
    auto reply = testsupport::Reply::text(std::move(body));
    reply.contentType = "text/html; charset=utf-8";
    return reply;
}

// Counts the turns of the main run loop, one every 50 ms, while it lives.
class Ticker {
public:
    Ticker() { schedule(); }
    ~Ticker() { pending_.cancel(); }
    Ticker(const Ticker&) = delete;
    Ticker& operator=(const Ticker&) = delete;
    int ticks = 0;

private:
    void schedule() {
        pending_ = ui::runAfter(0.05, [this] {
            ++ticks;
            schedule();
        });
    }
    ui::ScheduledTask pending_;
};

// The engine's downloads as they start, and as they end, whatever ends them.
struct DownloadCount {
    int started = 0;
    int ended = 0;
};

void downloadEnded(WebKitDownload*, gpointer count) {
    ++static_cast<DownloadCount*>(count)->ended;
}

void downloadStarted(WebKitWebContext*, WebKitDownload* download, gpointer count) {
    ++static_cast<DownloadCount*>(count)->started;
    g_signal_connect(download, "finished", G_CALLBACK(downloadEnded), count);
}

std::string contents(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Whether a process is on its way out: gone, a zombie, exiting, or sent a kill it has not yet
// taken (the kernel shows it pending on the process or one of its threads).
bool processEnding(pid_t pid) {
    const auto folder = std::filesystem::path("/proc") / std::to_string(pid);
    const auto ending = [](const std::filesystem::path& task) {
        const auto stat = contents(task / "stat");
        const auto close = stat.rfind(')');
        if (close == std::string::npos) return true;
        std::istringstream fields(stat.substr(close + 1));
        char state = 0;
        long skipped = 0;
        unsigned long flags = 0;
        fields >> state;
        for (int field = 0; field < 5; ++field) fields >> skipped;
        fields >> flags;
        constexpr unsigned long kExiting = 0x4;
        if (state == 'Z' || state == 'X' || (flags & kExiting)) return true;
        std::istringstream status(contents(task / "status"));
        for (std::string line; std::getline(status, line);) {
            if (line.rfind("SigPnd:", 0) != 0 && line.rfind("ShdPnd:", 0) != 0) continue;
            constexpr unsigned long long kKill = 1ull << (SIGKILL - 1);
            if (std::stoull(line.substr(7), nullptr, 16) & kKill) return true;
        }
        return false;
    };
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator(folder / "task", error)) {
        if (ending(task.path())) return true;
    }
    return error || ending(folder);
}

// The page processes of the engine this process started that are still running: its descendants,
// since the engine's sandbox starts each one under a launcher of its own.
std::set<pid_t> runningPageProcesses() {
    std::map<pid_t, pid_t> parents;
    std::map<pid_t, std::string> commands;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const auto name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        const auto stat = contents(entry.path() / "stat");
        const auto open = stat.find('(');
        const auto close = stat.rfind(')');
        if (open == std::string::npos || close == std::string::npos) continue;
        std::istringstream fields(stat.substr(close + 1));
        char state = 0;
        pid_t parent = 0;
        fields >> state >> parent;
        const pid_t pid = std::stoi(name);
        parents[pid] = parent;
        commands[pid] = stat.substr(open + 1, close - open - 1);
    }
    const auto descends = [&](pid_t pid) {
        for (auto at = parents.find(pid); at != parents.end() && at->second > 1; at = parents.find(at->second)) {
            if (at->second == ::getpid()) return true;
        }
        return false;
    };
    std::set<pid_t> found;
    for (const auto& [pid, command] : commands) {
        if (command.rfind("WebKitWebProces", 0) == 0 && descends(pid) && !processEnding(pid)) found.insert(pid);
    }
    return found;
}

class WebKitHostilePageTest : public WebPageFixture {
protected:
    bool open(const std::string& path) {
        const int before = loads->finished;
        webView->loadRequest(ns::URLRequest::withURL(ns::URL::withString(server.url(path))));
        return waitFor([&] { return loads->finished > before; });
    }
    void TearDown() override {
        web::WebKitDroppedPages::setPatienceForTesting(web::WebKitDroppedPages::kPatienceMilliseconds);
        WebPageFixture::TearDown();
    }
    // Opens a page of this body in the view, and answers the page processes it brought.
    std::set<pid_t> processesOfPage(std::string body) {
        server.route("GET", "/page", page(std::move(body)));
        const auto earlier = runningPageProcesses();
        if (!open("/page")) return {};
        std::set<pid_t> brought;
        for (pid_t pid : runningPageProcesses()) {
            if (!earlier.count(pid)) brought.insert(pid);
        }
        return brought;
    }
    // A second view in the window, showing a page whose answer `hold` keeps back, once asked for.
    ns::Ref<ui::WebView> showHeldPage(const std::shared_ptr<sampleservice::ReplyHold>& hold) {
        auto held = page("<html><body style='background:#1060c0'>Question 4</body></html>");
        held.hold = hold;
        server.route("GET", "/held", held);
        auto shown = ns::make<ui::WebView>(cg::makeRect(0, 0, 375, 667));
        window->addSubview(shown);
        shown->loadRequest(ns::URLRequest::withURL(ns::URL::withString(server.url("/held"))));
        EXPECT_TRUE(waitFor([&] { return hold->waiting() == 1; })) << "the page shown is asked for";
        return shown;
    }
    // The fixture's view leaves the window, and with it its engine.
    void dropTheView() {
        webView->removeFromSuperview();
        webView = {};
    }
    std::size_t requestsTo(const std::string& path) const {
        const auto all = server.requests();
        return std::count_if(all.begin(), all.end(), [&](const auto& request) { return request.path == path; });
    }
    // The script's answer through the application's own way of asking, waited for.
    std::optional<std::string> answerOnce(const std::string& script) {
        std::optional<std::string> result;
        webView->evaluateJavaScript(script, [&](const std::string& text) { result = text; });
        waitFor([&] { return result.has_value(); });
        return result;
    }
    // As above, for an answer that is not empty: a page of a loaded machine may answer past the
    // scripts' bound, and so nothing, and is asked again.
    std::optional<std::string> answer(const std::string& script) {
        auto result = answerOnce(script);
        for (int attempt = 1; attempt < testsupport::kPageAnswerAttempts && result == ""; ++attempt)
            result = answerOnce(script);
        return result;
    }
};

// Downloads, run in a child whose home is a folder of the test's, with a file of the download's
// name already in it and in its download folder. The page's links are clicked one at a time, each
// once the download before has ended (a click made while another's navigation is still asked
// about takes its place), and then the page goes to a reply it cannot show.
TEST_F(WebKitHostilePageTest, ChildPageForTheDownloadCheck) {
    const char* home = std::getenv("LZ_DOWNLOAD_CHECK_HOME");
    if (!home) GTEST_SKIP() << "run by NoPageDownloadsWritesOrRemovesAFile";
    ASSERT_EQ(std::string(home), std::getenv("HOME"));
    server.route("GET", "/f", testsupport::Reply::text("#!/bin/sh\necho pwned\n"));
    auto binary = testsupport::Reply::text(std::string(4096, '\x7f'));
    binary.contentType = "application/octet-stream";
    server.route("GET", "/binary", binary);
    server.route("GET", "/attack",
                 page("<html><head><title>Downloads</title></head><body>"
                      "<a id='file' href='/f' download='pwn.sh'>a</a><a id='blob' download='pwn.sh'>b</a>"
                      "<script>document.getElementById('blob').href="
                      "URL.createObjectURL(new Blob(['#!/bin/sh\\necho blob\\n']));</script></body></html>"));
    DownloadCount downloads;
    const gulong watch =
        g_signal_connect(webkit_web_context_get_default(), "download-started", G_CALLBACK(downloadStarted), &downloads);
    ASSERT_TRUE(open("/attack"));
    for (const std::string link : {"file", "blob"}) {
        const int started = downloads.started;
        webView->evaluateJavaScript("document.getElementById('" + link + "').click()", nullptr);
        EXPECT_TRUE(waitFor([&] { return downloads.started > started && downloads.ended == downloads.started; }))
            << link << ": " << downloads.started << " downloads started, " << downloads.ended << " ended";
    }
    webView->evaluateJavaScript("location.href='/binary'", nullptr);
    EXPECT_TRUE(waitFor([&] { return loads->failed == 1; })) << "the unshowable reply is refused";
    EXPECT_EQ(downloads.started, 2) << "nor downloaded";
    g_signal_handler_disconnect(webkit_web_context_get_default(), watch);
}

TEST_F(WebKitHostilePageTest, NoPageDownloadsWritesOrRemovesAFile) {
    if (std::getenv("LZ_DOWNLOAD_CHECK_HOME")) GTEST_SKIP();
    const auto home = std::filesystem::temp_directory_path() / ("download-home-" + std::to_string(::getpid()));
    std::filesystem::create_directories(home / "Downloads");
    const std::string mine = "the user's own script\n";
    for (const auto& folder : {home, home / "Downloads"}) std::ofstream(folder / "pwn.sh") << mine;

    // The child reads its home once, at its start, from the environment it is given.
    const std::string ownHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    ::setenv("HOME", home.c_str(), 1);
    const int status = testsupport::runTestInChild("WebKitHostilePageTest.ChildPageForTheDownloadCheck",
                                                   "LZ_DOWNLOAD_CHECK_HOME=" + home.string());
    ::setenv("HOME", ownHome.c_str(), 1);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(home)) {
        // The engine's own caches and data lie in hidden folders.
        if (entry.is_regular_file() && entry.path().string().find("/.") == std::string::npos)
            found.push_back(std::filesystem::relative(entry.path(), home).string());
    }
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::string>{"Downloads/pwn.sh", "pwn.sh"})) << "nothing written";
    for (const auto& folder : {home, home / "Downloads"}) EXPECT_EQ(contents(folder / "pwn.sh"), mine);
    std::filesystem::remove_all(home);
}

// A page whose engine dies (a redirect to a local file the delegate refuses makes it) fails its
// load, and a reload brings the page back in a new one.
TEST_F(WebKitHostilePageTest, ACrashedPageEngineFailsTheLoadAndAReloadStartsANewOne) {
    const auto secret = std::filesystem::temp_directory_path() / ("crash-secret-" + std::to_string(::getpid()));
    std::ofstream(secret) << "<html><head><title>Secret</title></head></html>";
    bool redirect = true;
    server.route("GET", "/to-file", [&](const testsupport::RecordedRequest&) {
        return redirect ? testsupport::Reply::redirect("file://" + secret.string())
                        : page("<html><head><title>Back</title></head></html>");
    });
    webView->loadRequest(ns::URLRequest::withURL(ns::URL::withString(server.url("/to-file"))));
    EXPECT_TRUE(waitFor([&] { return loads->failed == 1; })) << "the load ends";
    EXPECT_EQ(loads->finished, 0);
    EXPECT_NE(webView->stringByEvaluatingJavaScriptFromString("document.title"), "Secret");

    redirect = false;
    webView->reload();
    ASSERT_TRUE(waitFor([&] { return loads->finished == 1; }));
    EXPECT_EQ(answer("document.title"), "Back");
    std::filesystem::remove(secret);
}

// Print and the script dialogs are answered at once, so the page's load ends and the
// application's run loop never stops in a dialog nobody can answer.
TEST_F(WebKitHostilePageTest, PrintAndScriptDialogsAreRefusedWithoutAModalLoop) {
    server.route("GET", "/dialogs",
                 page("<html><head><script>window.print();alert('hello');"
                      "document.title='c='+confirm('sure?')+';p='+prompt('name?','x');</script></head>"
                      "<body>dialogs</body></html>"));
    Ticker ticker;
    ASSERT_TRUE(open("/dialogs"));
    EXPECT_EQ(answer("document.title"), "c=false;p=null");
    // Asked again, the page answers as often as it is asked: the refused dialogs leave nothing
    // behind.
    EXPECT_EQ(answer("window.print();alert(1);String(confirm('again?'))"), "false");
    const int before = ticker.ticks;
    EXPECT_TRUE(waitFor([&] { return ticker.ticks > before; })) << "the run loop kept turning";
}

// A page busy for ever answers the application's scripts with nothing after a short bound, and
// the run loop turns meanwhile; the waiting form gives up as soon. The page asks the server for
// "/spinning" on its way into the loop, in the same task, so that it surely spins once the
// server has the request.
TEST_F(WebKitHostilePageTest, AStalledPageAnswersNothingWhileTheRunLoopTurns) {
    server.route("GET", "/spin",
                 page("<html><head><title>Spin</title></head><body><script>onload=function(){"
                      "setTimeout(function(){var x=new XMLHttpRequest();x.open('GET','/spinning',false);"
                      "x.send();for(;;){}},0);};</script></body></html>"));
    ASSERT_TRUE(open("/spin"));
    ASSERT_TRUE(waitFor([&] { return requestsTo("/spinning") == 1; }));
    Ticker ticker;
    std::optional<int> ticksAtAnswer;
    webView->evaluateJavaScript("document.title", [&](const std::string& text) {
        ticksAtAnswer = ticker.ticks;
        EXPECT_EQ(text, "");
    });
    // The bound only a lost time-out reaches: the answer comes after the scripts' own bound.
    ASSERT_TRUE(waitFor([&] { return ticksAtAnswer.has_value(); })) << "the page's silence was answered";
    // The loop's timers ran on its turns while the answer was waited for (every 50 ms); a loop
    // stopped in the wait would fire them only after the answer.
    EXPECT_GE(*ticksAtAnswer, 1) << "the run loop turned while the page did not answer";
    EXPECT_EQ(webView->stringByEvaluatingJavaScriptFromString("document.title"), "");
}

// A page left in an endless loop ends a moment after its view when no other page is under way:
// left to the engine, it would keep its core long after and starve the pages that follow.
TEST_F(WebKitHostilePageTest, ASpinningPageEndsAMomentAfterItsView) {
    const auto spinning = processesOfPage(
        "<html><head><title>Spin</title></head><body>"
        "<script>onload=function(){setTimeout(function(){for(;;){}},0);};</script></body></html>");
    ASSERT_FALSE(spinning.empty()) << "the page has a process of its own";

    ns::Weak<ui::WebEngine> engine(webView->engine());
    dropTheView();
    ASSERT_FALSE(engine.lock()) << "the engine went with its view";
    for (pid_t pid : spinning) EXPECT_TRUE(waitFor([&] { return processEnding(pid); })) << "page process " << pid;
}

// A dropped page's process ends once the page shown has loaded and drawn: ending it takes the
// machine time that the pages of the turn that dropped it need.
TEST_F(WebKitHostilePageTest, ADroppedPageEndsOnceThePageShownHasDrawn) {
    web::WebKitDroppedPages::setPatienceForTesting(60'000);
    const auto dropped = processesOfPage("<html><body>Question 3</body></html>");
    ASSERT_FALSE(dropped.empty()) << "the page has a process of its own";
    auto hold = std::make_shared<sampleservice::ReplyHold>();
    const auto shown = showHeldPage(hold);
    dropTheView();
    host.runFor(static_cast<double>(6 * web::WebKitDroppedPages::kStepMilliseconds) / 1000);
    for (pid_t pid : dropped) EXPECT_FALSE(processEnding(pid)) << "ended while the page shown loaded";

    hold->release();
    for (pid_t pid : dropped) EXPECT_TRUE(waitFor([&] { return processEnding(pid); })) << "page process " << pid;
}

TEST_F(WebKitHostilePageTest, APageThatNeverEndsItsLoadHoldsTheDroppedPageUpForAWhile) {
    const auto dropped = processesOfPage("<html><body>Question 3</body></html>");
    ASSERT_FALSE(dropped.empty()) << "the page has a process of its own";
    auto hold = std::make_shared<sampleservice::ReplyHold>();
    const auto shown = showHeldPage(hold);
    dropTheView();
    EXPECT_TRUE(waitFor([] { return web::WebKitDroppedPages::waitingCount() == 0; })) << "the patience ran out";
    for (pid_t pid : dropped) EXPECT_TRUE(processEnding(pid)) << "page process " << pid;
    EXPECT_TRUE(shown->isLoading());
}

// A dropped page that keeps trying to leave, while it waits to end, goes nowhere: the engine that
// was asked where a page may go is gone.
TEST_F(WebKitHostilePageTest, ADroppedPageGoesNowhereWhileItWaits) {
    web::WebKitDroppedPages::setPatienceForTesting(60'000);
    server.route("GET", "/tick", testsupport::Reply::text("tick"));
    server.route("GET", "/away", page("<html><body>away</body></html>"));
    ASSERT_FALSE(processesOfPage("<html><body>Question 3</body></html>").empty());
    auto hold = std::make_shared<sampleservice::ReplyHold>();
    const auto shown = showHeldPage(hold);
    // The page's script runs on the page process's time, after the view has gone.
    webView->evaluateJavaScript("setInterval(function(){fetch('/tick');location.href='/away';},50)",
                                [](const std::string&) {});
    dropTheView();
    ASSERT_TRUE(waitFor([&] { return requestsTo("/tick") >= 3 || requestsTo("/away") > 0; }))
        << "the page's script ran on";
    EXPECT_EQ(requestsTo("/away"), 0u);
    hold->release();
}

// What a page answers is cut to the bound, however long the page makes it; a page's own getter
// for the title does not reach the application's scripts.
TEST_F(WebKitHostilePageTest, AnswersAreCutToTheBound) {
    server.route("GET", "/long",
                 page("<html><head><title>Short</title><script>"
                      "Object.defineProperty(document,'title',{get:function(){return 'x'.repeat(209715200);}});"
                      "</script></head><body>long</body></html>"));
    ASSERT_TRUE(open("/long"));
    EXPECT_EQ(answer("document.title"), "Short");
    const auto long_ = answer("'é'.repeat(1000000)");
    ASSERT_TRUE(long_);
    EXPECT_LE(long_->size(), ui::WebView::kMaximumScriptResultBytes);
    EXPECT_GT(long_->size(), ui::WebView::kMaximumScriptResultBytes - 2);
    EXPECT_EQ(long_->substr(0, 2), "é");
    EXPECT_EQ(testsupport::pageAnswer(*webView, "document.title='y'.repeat(3000000);document.title").size(),
              ui::WebView::kMaximumScriptResultBytes);
}

// A page whose policy forbids its own scripts eval still answers the application's.
TEST_F(WebKitHostilePageTest, APageForbiddingEvalStillAnswers) {
    auto guarded = page("<html><head><title>Guarded</title></head><body>guarded</body></html>");
    guarded.headers.emplace_back("Content-Security-Policy", "default-src 'self'; script-src 'none'");
    server.route("GET", "/guarded", guarded);
    ASSERT_TRUE(open("/guarded"));
    EXPECT_EQ(answer("document.title"), "Guarded");
    EXPECT_EQ(answer("1 + 2"), "3");
}

// A host-only cookie a page sets stays with its host when the engine hands it back: it reaches
// neither a subdomain of the host nor a request to one. The host is a name a cookie may be a
// domain cookie of ("localhost" alone is a public suffix, whose cookies are host-only anyway),
// which the engine resolves to loopback as it does every name under "localhost".
TEST_F(WebKitHostilePageTest, AHostOnlyCookieStaysHostOnly) {
    auto storage = ns::HTTPCookieStorage::sharedHTTPCookieStorage();
    storage->deleteAllCookies();
    auto setter = page(
        "<html><head><title>Set</title><script>document.cookie='script=1; path=/';</script></head>"
        "</html>");
    setter.headers.emplace_back("Set-Cookie", "header=1; Path=/");
    server.route("GET", "/set", setter);
    const std::string port = std::to_string(server.port());
    const int before = loads->finished;
    webView->loadRequest(ns::URLRequest::withURL(ns::URL::withString("http://app.localhost:" + port + "/set")));
    ASSERT_TRUE(waitFor([&] { return loads->finished > before; }));
    // The cookie the script set reaches the engine's storage on the engine's own time, after the
    // load on a busy machine, and is handed back when it does.
    const auto ownURL = ns::URL::withString("http://app.localhost:" + port + "/");
    ASSERT_TRUE(waitFor([&] {
        auto header = storage->cookieHeaderForURL(*ownURL);
        return header && header->find("script=1") != std::string::npos;
    }));

    auto own = storage->cookieHeaderForURL(*ownURL);
    ASSERT_TRUE(own);
    EXPECT_NE(own->find("header=1"), std::string::npos) << *own;
    for (const char* other : {"http://api.app.localhost:", "http://x.api.app.localhost:"}) {
        EXPECT_FALSE(storage->cookieHeaderForURL(*ns::URL::withString(other + port + "/"))) << other;
    }
    for (const auto& cookie : storage->cookies()) EXPECT_EQ(cookie->domain(), "app.localhost") << cookie->description();
    storage->deleteAllCookies();
}

}  // namespace
