// The browser's title as the learner sees it: from a page's load to the page's own title in the
// navigation bar, read from the page by the browser's script, with the web engine on loopback.
// Each turn is timed twice, interleaved: alone, and while four other pages spin in endless loops
// (each holding a core), which are started for the turn and dropped after it. Reports the medians
// and the longest of each side, and how many titles came back blank (the page's answer given up);
// run it on a loaded machine too. Needs a display (Xvfb will do).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "navigation/LZWebViewController.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/host/Host.h"
#include "platform/ns/Bundle.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"
#include "platform/web/WebKitSpareEngines.h"
#include "tests/support/TestServer.h"
#include "tests/support/TreePaths.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int kSpinningPages = 4;

testsupport::Reply html(std::string body) {
    auto reply = testsupport::Reply::text(std::move(body));
    reply.contentType = "text/html; charset=utf-8";
    return reply;
}

class Finishes : public ns::Object, public ui::WebViewDelegate {
public:
    void webViewDidFinishLoad(ui::WebView&) override { ++finished; }
    int finished = 0;
};

struct Side {
    std::vector<double> milliseconds;
    int blank = 0;

    void report(benchmark::State& state, const std::string& name) {
        if (milliseconds.empty()) return;
        std::sort(milliseconds.begin(), milliseconds.end());
        state.counters[name + "_median_ms"] = milliseconds[milliseconds.size() / 2];
        state.counters[name + "_max_ms"] = milliseconds.back();
        state.counters[name + "_blank"] = blank;
    }
};

struct BrowserWindow {
    BrowserWindow() {
        ns::Bundle::setMainResourcePath(testsupport::sourcePath("resources"));
        server.route("GET", "/spin",
                     html("<html><head><title>Spin</title></head><body>"
                          "<script>onload=function(){setTimeout(function(){for(;;){}},0);};</script></body></html>"));
        server.route("GET", "/first", html("<html><head><title>First</title></head><body>first</body></html>"));
        // As the application does.
        engine = web::WebKitSpareEngines::install();
        if (!engine) return;
        window = ns::make<ui::Window>(cg::makeRect(0, 0, 375, 667));
        browser = ns::make<LZWebViewController>()->initWithURLString(server.url("/first"));
        window->setRootViewController(ns::make<ui::NavigationController>(browser));
        window->makeKeyAndVisible();
        ns::RunLoop::main()->runUntil([&] { return title() == "First"; }, 60s);
    }
    ~BrowserWindow() { ui::WebView::setEngineFactory({}); }

    std::string title() const { return browser->navigationItem()->title().value_or(""); }
    // Waits for the browser to show the page's title, or none when the page's answer was given up
    // (it shows its loading text meanwhile).
    bool titled(const std::string& expected) {
        return ns::RunLoop::main()->runUntil([&] { return title() == expected || title().empty(); }, 60s);
    }

    // Pages spinning in endless loops, each in its own engine, until they are dropped.
    std::vector<ns::Ref<ui::WebView>> spin() {
        std::vector<ns::Ref<ui::WebView>> pages;
        auto finishes = ns::make<Finishes>();
        for (int i = 0; i < kSpinningPages; ++i) {
            auto page = ns::make<ui::WebView>(cg::makeRect(0, 0, 375, 667));
            page->setDelegate(finishes);
            page->loadRequest(ns::URLRequest::withURL(ns::URL::withString(server.url("/spin"))));
            pages.push_back(page);
        }
        ns::RunLoop::main()->runUntil([&] { return finishes->finished == kSpinningPages; }, 60s);
        return pages;
    }

    // Loads a page and times it from the load to its title in the bar.
    void turn(int number, Side& side) {
        const std::string expected = "Page " + std::to_string(number);
        const std::string path = "/page/" + std::to_string(number);
        server.route("GET", path, html("<html><head><title>" + expected + "</title></head><body>p</body></html>"));
        const auto start = Clock::now();
        browser->webView()->loadRequest(ns::URLRequest::withURL(ns::URL::withString(server.url(path))));
        titled(expected);
        side.milliseconds.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        if (title() != expected) ++side.blank;
    }

    testsupport::TestServer server;
    host::Host host{host::ClockMode::Real};
    bool engine = false;
    ns::Ref<ui::Window> window;
    ns::Ref<LZUniversalWebViewController> browser;
};

void BM_BrowserTitleAloneAndBesideSpinningPages(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no display");
        return;
    }
    BrowserWindow window;
    if (!window.engine) {
        state.SkipWithError("no web engine");
        return;
    }
    Side alone;
    Side besideSpinning;
    int number = 0;
    for (auto _ : state) {
        window.turn(++number, alone);
        auto spinning = window.spin();
        window.turn(++number, besideSpinning);
    }
    alone.report(state, "alone");
    besideSpinning.report(state, "spinning");
}
BENCHMARK(BM_BrowserTitleAloneAndBesideSpinningPages)->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace
