#include <glib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/cg/Codecs.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/host/Host.h"
#include "platform/net/HTTPCookieStorage.h"
#include "platform/net/URLError.h"
#include "platform/ns/DeviceProfile.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"
#include "platform/web/WebKitEngine.h"
#include "tests/platform/ns/TemporaryHome.h"
#include "tests/support/ChildTest.h"
#include "tests/support/PageAnswer.h"
#include "tests/support/TestServer.h"

namespace {

using namespace std::chrono_literals;
using ns::make;
using ns::Ref;
using testsupport::pageAnswer;

std::string typeName(ui::WebViewNavigationType type) {
    switch (type) {
        case ui::WebViewNavigationType::LinkClicked: return "link";
        case ui::WebViewNavigationType::BackForward: return "backforward";
        case ui::WebViewNavigationType::Reload: return "reload";
        case ui::WebViewNavigationType::Other: return "other";
        default: return "form";
    }
}

class Recorder : public ns::Object, public ui::WebViewDelegate {
public:
    bool webViewShouldStartLoadWithRequest(ui::WebView&, const Ref<ns::URLRequest>& request,
                                           ui::WebViewNavigationType type) override {
        log.push_back("should " + typeName(type) + " " + request->URL()->path());
        const auto& main = request->mainDocumentURL();
        mainDocuments.push_back(request->URL()->path() + " in " + (main ? main->path() : "nothing"));
        return request->URL()->path() != refusedPath;
    }
    void webViewDidStartLoad(ui::WebView&) override { log.push_back("start"); }
    void webViewDidFinishLoad(ui::WebView& view) override {
        // A script inside a load event: the spin must not deliver the next event in here.
        log.push_back("finish " + pageAnswer(view, "document.title"));
        ++finished;
    }
    void webViewDidFailLoadWithError(ui::WebView&, const Ref<ns::Error>& error) override {
        log.push_back("fail " + std::to_string(error->code()));
        ++failed;
    }

    std::vector<std::string> log;
    // "<path> in <main document's path>" for every question.
    std::vector<std::string> mainDocuments;
    std::string refusedPath;
    int finished = 0;
    int failed = 0;
};

// A second of silence, enough for an audio element to have something to play.
std::string silentWave() {
    const std::uint32_t rate = 8000;
    const std::uint32_t samples = rate;
    std::string wave = "RIFF";
    auto put32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) wave += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    auto put16 = [&](std::uint16_t v) {
        for (int i = 0; i < 2; ++i) wave += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    put32(36 + samples);
    wave += "WAVEfmt ";
    put32(16);
    put16(1);
    put16(1);
    put32(rate);
    put32(rate);
    put16(1);
    put16(8);
    wave += "data";
    put32(samples);
    wave.append(samples, static_cast<char>(0x80));
    return wave;
}

const char* const kStemPage =
    "<!DOCTYPE html><html><head><meta charset='utf-8'><title>Question 7</title></head>"
    "<body style='margin:0;background:#fff;font-size:20px'>"
    "<p id='stem'>Lisez le texte et choisissez la bonne réponse. 请阅读下面的短文，然后选择正确答案。"
    "Le musée est ouvert du mardi au dimanche, de dix heures à dix-huit heures.</p>"
    "<img src='/square.svg' width='60' height='60'>"
    "<audio id='listening' src='/tone.wav' preload='auto'></audio>"
    "<a id='next' href='/next'>Suivant</a>"
    "</body></html>";

testsupport::Reply html(std::string body) {
    auto reply = testsupport::Reply::text(std::move(body));
    reply.contentType = "text/html; charset=utf-8";
    return reply;
}

class WebKitEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // No accessibility bridge: it talks to a D-Bus session the tests do not have and keeps
        // what it allocated until the process ends.
        ::setenv("NO_AT_BRIDGE", "1", 0);
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "the web engine needs a display (scripts/test starts Xvfb)";
        ASSERT_TRUE(web::WebKitEngine::becomeDefault());
        server.route("GET", "/stem", html(kStemPage));
        server.route("GET", "/next", html("<html><head><title>Next</title></head><body>suite</body></html>"));
        auto svg = testsupport::Reply::text(
            "<svg xmlns='http://www.w3.org/2000/svg' width='60' height='60'><rect width='60' height='60' "
            "fill='#1060c0'/></svg>");
        svg.contentType = "image/svg+xml";
        server.route("GET", "/square.svg", svg);
        auto wave = testsupport::Reply::text(silentWave());
        wave.contentType = "audio/wav";
        server.route("GET", "/tone.wav", wave);
        // Never answered (until the server goes), so that its load is surely under way when stopped.
        auto slow = html("<html><head><title>Slow</title></head></html>");
        slow.hold = std::make_shared<sampleservice::ReplyHold>();
        server.route("GET", "/slow", slow);

        window = make<ui::Window>(cg::makeRect(0, 0, 375, 667));
        webView = make<ui::WebView>(cg::makeRect(0, 0, 375, 667));
        ASSERT_TRUE(webView->engine());
        webView->setDelegate(recorder);
        window->addSubview(webView);
        window->makeKeyAndVisible();
    }
    void TearDown() override { ui::WebView::setEngineFactory({}); }

    Ref<ns::URLRequest> requestFor(const std::string& path) const {
        return ns::URLRequest::withURL(ns::URL::withString(server.url(path)));
    }
    // The bound is for a fault only: a page of a loaded machine takes seconds where it takes a
    // moment alone.
    bool waitFor(const std::function<bool()>& done) { return ns::RunLoop::current()->runUntil(done, 60s); }
    // Runs the main loop until what was queued on it before has run.
    void passMainLoop() {
        bool passed = false;
        ns::RunLoop::main()->perform([&passed] { passed = true; });
        ASSERT_TRUE(waitFor([&] { return passed; }));
    }
    bool open(const std::string& path) {
        int before = recorder->finished;
        webView->loadRequest(requestFor(path));
        return waitFor([&] { return recorder->finished > before; });
    }

    host::Host host{host::ClockMode::Real};
    testsupport::TestServer server;
    Ref<ui::Window> window;
    Ref<ui::WebView> webView;
    Ref<Recorder> recorder = make<Recorder>();
};

// Share of the pixels in a rectangle of the image that are not near white.
double inkIn(const cg::Image& image, int x0, int y0, int x1, int y1) {
    int ink = 0;
    int total = 0;
    for (int y = y0; y < std::min(y1, image.height()); ++y) {
        for (int x = x0; x < std::min(x1, image.width()); ++x) {
            auto p = image.pixelAt(x, y);
            int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            if (r + g + b < 600) ++ink;
            ++total;
        }
    }
    return total ? static_cast<double>(ink) / total : 0;
}

TEST_F(WebKitEngineTest, AStemPageIsLaidOutAndDrawnIntoTheWindow) {
    ASSERT_TRUE(open("/stem"));
    EXPECT_EQ(recorder->log, (std::vector<std::string>{"should other /stem", "start", "finish Question 7"}));
    EXPECT_EQ(pageAnswer(*webView, "document.title"), "Question 7");
    // Loaded and laid out at its 60 points (the page is zoomed to the screen's pixels, which an SVG
    // picture's natural size takes in).
    EXPECT_EQ(pageAnswer(*webView, "document.images[0].complete && document.images[0].width"), "60");

    // The page may first be drawn without its text (the new document's background before its
    // layout): the picture to check is the one with the text block.
    ASSERT_TRUE(waitFor([&] {
        const auto picture = webView->scrollView()->layer()->contents();
        return picture && inkIn(*picture, 0, 0, picture->width(), picture->height() / 7) > 0.03 &&
               webView->scrollView()->contentSize().height >= 667;
    }));

    auto path = (std::filesystem::temp_directory_path() / ("stem-" + std::to_string(::getpid()) + ".png")).string();
    ASSERT_TRUE(host.writePNG(*window, path, 1));
    std::ifstream file(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::filesystem::remove(path);
    std::string error;
    auto png = cg::codec::decodePng(cg::codec::Bytes(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
                                    error);
    ASSERT_TRUE(png);
    // The text block at the top has glyphs on it; the empty bottom of the page does not.
    EXPECT_GT(inkIn(*png, 0, 0, 375, 100), 0.03);
    EXPECT_LT(inkIn(*png, 0, 500, 375, 667), 0.01);
}

TEST_F(WebKitEngineTest, APageThatChangesItselfAfterItsLoadIsShownChanged) {
    server.route("GET", "/later",
                 html("<html><body style='margin:0;background:#fff'><script>setTimeout(function(){"
                      "document.body.style.background='#108040'},1000)</script></body></html>"));
    const auto centre = [&] {
        const auto picture = webView->scrollView()->layer()->contents();
        return picture ? picture->pixelAt(picture->width() / 2, picture->height() / 2) & 0xFFFFFFu : 0u;
    };
    ASSERT_TRUE(open("/later"));
    ASSERT_TRUE(waitFor([&] { return centre() != 0; }));
    // Nothing of the application's asks for a picture after the load: the page's own drawing
    // brings the change.
    EXPECT_TRUE(waitFor([&] { return centre() == 0x108040u; }));
}

// A static page draws itself once for each size it is given: its picture follows every size,
// however the drawing and the view's new size come in turn, with no input to ask for another.
TEST_F(WebKitEngineTest, AStaticPagesPictureFollowsEachSizeWithoutAnInput) {
    server.route("GET", "/still", html("<html><body style='margin:0;background:#108040'></body></html>"));
    ASSERT_TRUE(open("/still"));
    const double scale = std::max(1.0, ns::DeviceProfile::current().scale);
    const double heights[] = {667, 400, 667, 500, 300, 667};
    for (const double height : heights) {
        SCOPED_TRACE(height);
        webView->setFrame(cg::makeRect(0, 0, 375, height));
        EXPECT_TRUE(waitFor([&] {
            const auto picture = webView->scrollView()->layer()->contents();
            return picture && picture->height() == static_cast<int>(height * scale) &&
                   (picture->pixelAt(picture->width() / 2, picture->height() / 2) & 0xFFFFFFu) == 0x108040u;
        }));
    }
}

TEST_F(WebKitEngineTest, ScriptsAnswerAsTextAndThePauseScriptPausesPlayingAudio) {
    ASSERT_TRUE(open("/stem"));
    const std::vector<std::pair<std::string, std::string>> answers = {
        {"1 + 2", "3"}, {"undefined", ""}, {"null", ""}, {"'中文 é'", "中文 é"}, {"throw new Error('x')", ""},
    };
    // An empty answer is the page's own here: only one that is not is asked for again.
    for (const auto& [script, answer] : answers) {
        EXPECT_EQ(
            answer.empty() ? webView->stringByEvaluatingJavaScriptFromString(script) : pageAnswer(*webView, script),
            answer)
            << script;
    }

    EXPECT_EQ(pageAnswer(*webView, "var a=document.getElementById('listening');a.muted=true;a.play();String(a.paused)"),
              "false");
    webView->stringByEvaluatingJavaScriptFromString(
        "var audios=document.getElementsByTagName('audio');for(var i=0;i<audios.length;i++){audios[i].pause();}");
    EXPECT_EQ(pageAnswer(*webView, "String(document.getElementById('listening').paused)"), "true");

    webView->stringByEvaluatingJavaScriptFromString(
        "var r=document.createRange();r.selectNodeContents(document.getElementById('next'));"
        "var s=window.getSelection();s.removeAllRanges();s.addRange(r);");
    EXPECT_EQ(pageAnswer(*webView, "window.getSelection().toString()"), "Suivant");
}

TEST_F(WebKitEngineTest, NavigationsAreAskedWithTheirTypeAndFailuresCarryThePlatformsCodes) {
    ASSERT_TRUE(open("/stem"));
    recorder->log.clear();
    recorder->refusedPath = "/next";
    webView->followLink(requestFor("/next"));
    ASSERT_TRUE(waitFor([&] { return !recorder->log.empty(); }));
    EXPECT_EQ(pageAnswer(*webView, "document.title"), "Question 7");

    // The link followed again, and let go this time: a refused load that went on all the same
    // would show among this one's events.
    recorder->refusedPath.clear();
    webView->followLink(requestFor("/next"));
    ASSERT_TRUE(waitFor([&] { return recorder->finished == 2; }));
    EXPECT_EQ(recorder->log,
              (std::vector<std::string>{"should link /next", "should link /next", "start", "finish Next"}));
    EXPECT_TRUE(webView->canGoBack());
    webView->goBack();
    ASSERT_TRUE(waitFor([&] { return recorder->finished == 3; })) << ::testing::PrintToString(recorder->log);
    EXPECT_EQ(recorder->log.back(), "finish Question 7");

    std::string deadURL;
    {
        testsupport::TestServer gone;
        deadURL = gone.url("/missing");
    }
    webView->loadRequest(ns::URLRequest::withURL(ns::URL::withString(deadURL)));
    ASSERT_TRUE(waitFor([&] { return recorder->failed == 1; }));
    EXPECT_EQ(recorder->log.back(), "fail " + std::to_string(ns::URLErrorCannotConnectToHost));

    webView->loadRequest(requestFor("/slow"));
    ASSERT_TRUE(waitFor([&] { return recorder->log.back() == "start"; }));
    webView->stopLoading();
    ASSERT_TRUE(waitFor([&] { return recorder->failed == 2; }));
    EXPECT_EQ(recorder->log.back(), "fail " + std::to_string(ns::URLErrorCancelled));
}

TEST_F(WebKitEngineTest, AFramesNavigationKeepsThePagesMainDocumentAndRequestsCarryTheirHeaders) {
    server.route("GET", "/framed",
                 html("<html><head><title>Framed</title></head><body><iframe src='/inner'></iframe></body></html>"));
    server.route("GET", "/inner", html("<html><body>inner</body></html>"));
    auto request = ns::MutableURLRequest::withURL(ns::URL::withString(server.url("/framed")));
    request->setValue(std::string("ios-phone"), "X-User-Agent");
    request->setValue(std::string("1"), "Retina_Display");
    webView->loadRequest(request);
    ASSERT_TRUE(waitFor([&] { return recorder->finished == 1; }));
    const auto sent = server.requests();
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(sent[0].path, "/framed");
    EXPECT_EQ(sent[0].header("X-User-Agent"), "ios-phone");
    EXPECT_EQ(sent[0].header("Retina_Display"), "1");
    EXPECT_EQ(sent[1].path, "/inner");
    EXPECT_EQ(recorder->mainDocuments, (std::vector<std::string>{"/framed in /framed", "/inner in /framed"}));

    // A link the user follows in the page is a document of its own.
    recorder->mainDocuments.clear();
    webView->followLink(requestFor("/next"));
    ASSERT_TRUE(waitFor([&] { return recorder->finished == 2; }));
    EXPECT_EQ(recorder->mainDocuments, std::vector<std::string>{"/next in /next"});
}

// A finger's tap reaches the page as the user's own click where it lands: a button's handler runs,
// and a link tapped is a link navigation the delegate is asked about. A drag across the page
// clicks nothing: its button would note a click in the title before the tap's that follows.
TEST_F(WebKitEngineTest, ATapClicksThePageWhereTheFingerLands) {
    const std::string noteClick = "document.title=(document.title=='untouched'?'':document.title+' ')+";
    server.route("GET", "/controls",
                 html("<html><head><title>untouched</title></head><body style='margin:0'>"
                      "<button style='display:block;width:375px;height:200px;margin:0' onclick=\"" +
                      noteClick +
                      "'dragged'\">Drag</button>"
                      "<button style='display:block;width:375px;height:200px;margin:0' onclick=\"" +
                      noteClick +
                      "'pressed'\">Play</button>"
                      "<a href='/next' style='display:block;height:200px'>Suivant</a></body></html>"));
    ASSERT_TRUE(open("/controls"));
    const auto title = [&] { return webView->stringByEvaluatingJavaScriptFromString("document.title"); };

    host.touchDown(window, {100, 40});
    for (int step = 1; step <= 5; ++step) host.touchMove({100, 40.0 + 30 * step});
    host.touchUp({100, 190});
    host.touchDown(window, {100, 300});
    host.touchUp({100, 300});
    EXPECT_TRUE(waitFor([&] { return title().find("pressed") != std::string::npos; })) << title();
    EXPECT_EQ(pageAnswer(*webView, "document.title"), "pressed") << "a drag is no click";

    recorder->log.clear();
    recorder->refusedPath = "/next";
    host.touchDown(window, {100, 500});
    host.touchUp({100, 500});
    ASSERT_TRUE(waitFor([&] { return !recorder->log.empty(); }));
    EXPECT_EQ(recorder->log.front(), "should link /next");
}

TEST_F(WebKitEngineTest, APageCannotReachALocalFile) {
    const auto secret =
        std::filesystem::temp_directory_path() / ("webkit-secret-" + std::to_string(::getpid()) + ".html");
    std::ofstream(secret) << "<html><head><title>Secret</title></head></html>";
    const std::string fileURL = "file://" + secret.string();
    server.route("GET", "/to-file", testsupport::Reply::redirect(fileURL));

    // The engine stops the page's process as it asks for the file: the load fails.
    webView->loadRequest(requestFor("/to-file"));
    ASSERT_TRUE(waitFor([&] { return recorder->failed == 1; }));
    EXPECT_EQ(recorder->log.back(), "fail " + std::to_string(ns::URLErrorUnknown));
    EXPECT_EQ(recorder->finished, 0);
    EXPECT_NE(webView->stringByEvaluatingJavaScriptFromString("document.title"), "Secret");

    // The page's own navigation to the file: the page asks for it before it answers the script,
    // and what it asks reaches the delegate on the main loop, before a mark queued after the answer.
    ASSERT_TRUE(open("/stem"));
    const auto heard = recorder->log;
    EXPECT_EQ(pageAnswer(*webView, "location.href = '" + fileURL + "'; 'sent'"), "sent");
    passMainLoop();
    EXPECT_EQ(recorder->log, heard) << "the navigation was not even started";
    EXPECT_EQ(pageAnswer(*webView, "document.title"), "Question 7");

    // The application's own request for the file is loaded: the checks above would see the page.
    webView->loadRequest(ns::URLRequest::withURL(ns::URL::withString(fileURL)));
    EXPECT_TRUE(waitFor([&] { return webView->stringByEvaluatingJavaScriptFromString("document.title") == "Secret"; }));
    std::filesystem::remove(secret);
}

// The mean width, in pixels, of the soft edges of the glyphs on one row of the picture: the runs
// of pixels that are neither the white page nor the black ink.
double glyphEdgeWidth(const cg::Image& image, int y) {
    int edges = 0, soft = 0, run = 0;
    for (int x = 0; x < image.width(); ++x) {
        const auto p = image.pixelAt(x, y);
        const int grey = (((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF)) / 3;
        if (grey > 40 && grey < 215) {
            ++run;
            continue;
        }
        if (run > 0) {
            ++edges;
            soft += run;
            run = 0;
        }
    }
    return edges ? static_cast<double>(soft) / edges : 0;
}

TEST_F(WebKitEngineTest, StemTextIsDrawnAtTheScreensScaleAsSharpAsTheApplicationsOwn) {
    server.route(
        "GET", "/glyphs",
        html("<html><body style='margin:0;background:#fff'>"
             "<div style='font:bold 40px sans-serif;color:#000;padding:10px'>lllll IIIII</div></body></html>"));
    // The same page in a web view made for a screen of scale 1, drawn at scale 2 as the window is.
    auto edgeAtProfileScale = [&](double scale) {
        ns::DeviceProfile profile = ns::DeviceProfile::current();
        const ns::DeviceProfile before = profile;
        profile.scale = scale;
        ns::DeviceProfile::setCurrent(profile);
        auto view = make<ui::WebView>(cg::makeRect(0, 0, 375, 667));
        auto viewRecorder = make<Recorder>();
        view->setDelegate(viewRecorder);
        window->addSubview(view);
        view->loadRequest(requestFor("/glyphs"));
        const bool drawn = waitFor([&] {
            auto contents = view->scrollView()->layer()->contents();
            return viewRecorder->finished == 1 && contents && contents->width() == static_cast<int>(375 * scale) &&
                   inkIn(*contents, 0, 0, contents->width(), contents->height() / 4) > 0.01;
        });
        ns::DeviceProfile::setCurrent(before);
        EXPECT_TRUE(drawn) << "a snapshot of the screen's pixels at scale " << scale;
        auto context = cg::Context::createImageContext({375, 667}, true, 2);
        host::drawWindow(*window, *context);
        view->removeFromSuperview();
        // A row through the middle of the glyphs (10 + 20 points down, in pixels).
        return glyphEdgeWidth(*context->makeImage(), 2 * 34);
    };
    const double sharp = edgeAtProfileScale(2);
    const double stretched = edgeAtProfileScale(1);
    EXPECT_LE(sharp, 1.5);
    EXPECT_GT(stretched, sharp + 0.4) << "pixels stretched from scale 1 blur the edges";
}

TEST_F(WebKitEngineTest, TwoWebViewsShowTheirOwnPages) {
    auto other = make<ui::WebView>(cg::makeRect(0, 0, 200, 200));
    auto otherRecorder = make<Recorder>();
    other->setDelegate(otherRecorder);
    other->loadRequest(requestFor("/next"));
    ASSERT_TRUE(open("/stem"));
    ASSERT_TRUE(waitFor([&] { return otherRecorder->finished == 1; }));
    EXPECT_EQ(pageAnswer(*other, "document.title"), "Next");
    EXPECT_EQ(pageAnswer(*webView, "document.title"), "Question 7");
}

TEST_F(WebKitEngineTest, PagesShareTheURLLoadingSystemsCookies) {
    auto storage = ns::HTTPCookieStorage::sharedHTTPCookieStorage();
    storage->deleteAllCookies();
    auto url = ns::URL::withString(server.url("/"));
    storage->setCookie(ns::HTTPCookie::fromSetCookie("session=from-app; Path=/", *url));
    auto setter = html("<html><head><title>Set</title></head></html>");
    setter.headers.emplace_back("Set-Cookie", "visited=page; Path=/; Max-Age=3600");
    server.route("GET", "/set", setter);

    ASSERT_TRUE(open("/set"));
    auto sent = server.requests().back().header("Cookie");
    ASSERT_TRUE(sent);
    EXPECT_NE(sent->find("session=from-app"), std::string::npos) << *sent;
    // By the time the delegate hears of the load, what the page set is in the shared storage.
    auto header = storage->cookieHeaderForURL(*url);
    ASSERT_TRUE(header);
    EXPECT_NE(header->find("visited=page"), std::string::npos) << *header;
    // A cookie the page's script sets after its load reaches the shared storage when it lands.
    webView->evaluateJavaScript("document.cookie='late=script; path=/'", nullptr);
    EXPECT_TRUE(waitFor([&] {
        auto later = storage->cookieHeaderForURL(*url);
        return later && later->find("late=script") != std::string::npos;
    }));

    // Cookies the application removes are gone from the pages too.
    storage->deleteCookiesForURL(*url);
    ASSERT_TRUE(open("/next"));
    EXPECT_FALSE(server.requests().back().header("Cookie")) << *server.requests().back().header("Cookie");
    storage->deleteAllCookies();
}

// The engine's helper processes end with the application: run a page in a child of this test and
// look for its helpers once it has gone. The engine's sandbox starts a page process under a
// launcher of its own: the helpers are all the application's descendants.
std::vector<pid_t> descendantsOf(pid_t ancestor) {
    std::vector<std::pair<pid_t, pid_t>> parents;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const auto name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line)) continue;
        auto close = line.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream rest(line.substr(close + 2));
        char state;
        pid_t ppid;
        if (rest >> state >> ppid) parents.emplace_back(std::stoi(name), ppid);
    }
    std::vector<pid_t> found{ancestor};
    for (std::size_t next = 0; next < found.size(); ++next) {
        for (const auto& [pid, parent] : parents) {
            if (parent == found[next]) found.push_back(pid);
        }
    }
    found.erase(found.begin());
    return found;
}

bool alive(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return false;
    auto close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] != 'Z';
}

// A field of the process's status, "" once the process has gone.
std::string statusField(pid_t pid, const std::string& field) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(field + ":", 0) == 0) {
            const auto value = line.find_first_not_of(" \t", field.size() + 1);
            return value == std::string::npos ? "" : line.substr(value);
        }
    }
    return "";
}

// Whether the process has been sent SIGKILL, to it or to its whole group, and not yet ended by it.
bool killPending(pid_t pid) {
    const unsigned long long kill = 1ULL << (SIGKILL - 1);
    for (const char* field : {"SigPnd", "ShdPnd"}) {
        const auto pending = statusField(pid, field);
        if (!pending.empty() && (std::stoull(pending, nullptr, 16) & kill)) return true;
    }
    return false;
}

// A page process runs in the engine's sandbox: it sees no file of the application's home, and the
// runtime folder it is given is the application's own (where the session has none, GLib's stand-in
// would be the user's cache folder); no bus proxy is started for it where the session has no bus.
TEST_F(WebKitEngineTest, APageProcessSeesNoFileOfTheHome) {
    const TemporaryHome home;
    std::ofstream(home.path() + "/Documents.marker") << "mine";
    ASSERT_TRUE(open("/stem"));
    std::vector<pid_t> pages;
    bool busProxy = false;
    for (pid_t helper : descendantsOf(::getpid())) {
        const auto name = statusField(helper, "Name");
        if (name == "WebKitWebProces") pages.push_back(helper);
        busProxy = busProxy || name == "xdg-dbus-proxy";
    }
    ASSERT_FALSE(pages.empty());
    EXPECT_FALSE(busProxy);
    const std::string runtime = g_get_user_runtime_dir();
    EXPECT_NE(runtime, g_get_user_cache_dir());
    EXPECT_EQ(std::filesystem::status(runtime).permissions(), std::filesystem::perms::owner_all);
    for (pid_t page : pages) {
        const std::string root = "/proc/" + std::to_string(page) + "/root";
        std::error_code error;
        EXPECT_TRUE(std::filesystem::exists(root + "/usr/share", error))
            << "the page process's files are readable here";
        EXPECT_FALSE(std::filesystem::exists(root + home.path() + "/Documents.marker", error));
    }
}

TEST_F(WebKitEngineTest, ChildPageForTheExitCheck) {
    const char* report = std::getenv("LZ_ENGINE_CHILD_REPORT");
    if (!report) GTEST_SKIP() << "run by LeavesNoEngineProcessBehindAtExit";
    ASSERT_TRUE(open("/stem"));
    std::ofstream out(report);
    for (pid_t helper : descendantsOf(::getpid())) out << helper << "\n";
    out.close();
    // As the application does: the program exits with its page still shown.
    std::exit(0);
}

TEST_F(WebKitEngineTest, LeavesNoEngineProcessBehindAtExit) {
    if (std::getenv("LZ_ENGINE_CHILD_REPORT")) GTEST_SKIP();
    auto report = (std::filesystem::temp_directory_path() / ("engine-children-" + std::to_string(::getpid()))).string();
    const int status =
        testsupport::runTestInChild("WebKitEngineTest.ChildPageForTheExitCheck", "LZ_ENGINE_CHILD_REPORT=" + report);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::ifstream in(report);
    std::vector<pid_t> helpers;
    for (pid_t pid; in >> pid;) helpers.push_back(pid);
    std::filesystem::remove(report);
    EXPECT_FALSE(helpers.empty());
    // The page processes (and their sandbox's launchers) end before their application does: each is
    // gone, or has been sent its end, by the time the application has exited. The network process
    // writes nothing to the display and ends by itself.
    for (pid_t pid : helpers) {
        if (statusField(pid, "Name") == "WebKitNetworkPr") continue;
        EXPECT_TRUE(!alive(pid) || killPending(pid)) << "page process " << pid << " outlived the application";
    }
    // A bound for a fault only: the helpers go within moments of their application.
    auto deadline = std::chrono::steady_clock::now() + 60s;
    for (pid_t pid : helpers) {
        while (alive(pid) && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(20ms);
        EXPECT_FALSE(alive(pid)) << "engine helper " << pid << " outlived the application";
    }
}

}  // namespace
