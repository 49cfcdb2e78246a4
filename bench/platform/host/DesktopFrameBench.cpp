// Frames of the desktop window at the phone's scale of 2, presented to the display: the
// demonstration screen's 20-row table scrolled by 10 points a frame (back and forth), the frames
// of push and pop transitions, the table's frames drawn from scratch, and a question stem page loaded by the web engine
// from loopback until its snapshot is on screen. Needs a display (Xvfb will do); the screen must be at least 1334
// pixels high for the whole window to be shown. Compare with
// --benchmark_repetitions=10 --benchmark_enable_random_interleaving=true (medians).

#include <benchmark/benchmark.h>
#include <gtk/gtk.h>

#include <chrono>
#include <cstdlib>
#include <memory>

#include "platform/dispatch/RunLoop.h"
#include "platform/host/DemoScreen.h"
#include "platform/host/desktop/DesktopWindow.h"
#include "platform/ui/ViewRendering.h"
#include "platform/ui/WebView.h"
#include "platform/web/WebKitEngine.h"
#include "tests/support/TestServer.h"

namespace {

using namespace std::chrono_literals;

bool canOpenWindows(benchmark::State& state) {
    if (std::getenv("DISPLAY") && host::DesktopWindow::displayAvailable()) return true;
    state.SkipWithError("no display");
    return false;
}

// The next offset of a table scrolled by 10 points a frame, turning at either end.
double nextOffset(double offset, double& step, double most) {
    if (offset + step > most || offset + step < 0) step = -step;
    return offset + step;
}

void ScrollTableInWindow(benchmark::State& state) {
    if (!canOpenWindows(state)) return;
    host::Host host;
    auto demo = host::buildDemoScreen(host);
    host::DesktopWindow window(host, 2);
    window.show();
    ns::RunLoop::main()->runUntil([&] { return window.framesPresented() > 0; }, 5s);
    const double most = demo.table->contentSize().height - demo.table->bounds().size.height;
    double offset = 0, step = 10;
    GdkDisplay* display = gdk_display_get_default();
    for (auto _ : state) {
        offset = nextOffset(offset, step, most);
        demo.table->setContentOffset({0, offset});
        window.update();
        gdk_display_sync(display);
    }
}
BENCHMARK(ScrollTableInWindow)->Unit(benchmark::kMillisecond);

// The frames of push and pop transitions, one per 60th of a second on the manual clock: the
// practice list slides in over the home screen and back out, both screens drawn where they are
// in flight.
void PushTransitionFrame(benchmark::State& state) {
    if (!canOpenWindows(state)) return;
    host::Host host;
    auto demo = host::buildDemoScreen(host);
    host::DesktopWindow window(host, 2);
    window.show();
    GdkDisplay* display = gdk_display_get_default();
    gdk_display_sync(display);
    window.update();
    const auto list = demo.navigation->topViewController();
    const int framesPerTransition = static_cast<int>(ui::ViewController::kTransitionDuration / host::Host::kStep) + 2;
    int frame = 0;
    bool pushed = true;
    for (auto _ : state) {
        if (frame++ % framesPerTransition == 0) {
            if (pushed) {
                demo.navigation->popViewControllerAnimated(true);
            } else {
                demo.navigation->pushViewController(list, true);
            }
            pushed = !pushed;
        }
        host.manualClock()->advanceSeconds(host::Host::kStep);
        host.runOnce();
        window.update();
        gdk_display_sync(display);
    }
}
BENCHMARK(PushTransitionFrame)->Unit(benchmark::kMillisecond);

// The same frames drawn whole, as before frames kept their picture.
void ScrollTableDrawnWhole(benchmark::State& state) {
    host::Host host;
    auto demo = host::buildDemoScreen(host);
    auto context = cg::Context::createImageContext(demo.window->bounds().size, true, 2);
    const double most = demo.table->contentSize().height - demo.table->bounds().size.height;
    double offset = 0, step = 10;
    for (auto _ : state) {
        offset = nextOffset(offset, step, most);
        demo.table->setContentOffset({0, offset});
        host::drawWindow(*demo.window, *context);
        benchmark::DoNotOptimize(context->data());
    }
}
BENCHMARK(ScrollTableDrawnWhole)->Unit(benchmark::kMillisecond);

constexpr const char* kStemPage =
    "<html><head><meta charset='utf-8'><title>Question 7</title></head>"
    "<body style='font:17px sans-serif;margin:16px'>"
    "<p>阅读下面的短文，然后回答问题。Lisez le texte suivant et répondez à la question.</p>"
    "<p>Le marché du samedi attire chaque semaine des habitants de tout le quartier : on y trouve des "
    "fruits, des fromages et des fleurs. 周六的集市吸引了整个街区的居民。</p>"
    "<svg width='120' height='80'><rect width='120' height='80' fill='#1060c0'/></svg>"
    "<audio id='listening' controls src='/tone.wav'></audio></body></html>";

void LoadStemPageUntilOnScreen(benchmark::State& state) {
    if (!canOpenWindows(state)) return;
    host::Host host(host::ClockMode::Real);
    if (!web::WebKitEngine::becomeDefault()) {
        state.SkipWithError("no web engine");
        return;
    }
    testsupport::TestServer server;
    auto page = testsupport::Reply::text(kStemPage);
    page.contentType = "text/html; charset=utf-8";
    server.route("GET", "/stem", page);
    auto window = ns::make<ui::Window>(cg::makeRect(0, 0, 375, 667));
    auto webView = ns::make<ui::WebView>(cg::makeRect(0, 0, 375, 667));
    window->addSubview(webView);
    window->makeKeyAndVisible();
    host::DesktopWindow desktop(host, 2);
    desktop.show();
    auto request = ns::URLRequest::withURL(ns::URL::withString(server.url("/stem")));
    for (auto _ : state) {
        const int presented = desktop.framesPresented();
        webView->layer()->setContents(nullptr);
        webView->loadRequest(request);
        const bool shown = ns::RunLoop::main()->runUntil(
            [&] { return webView->scrollView()->layer()->contents() && desktop.framesPresented() > presented; }, 20s);
        if (!shown) {
            state.SkipWithError("the page did not show");
            break;
        }
    }
    ui::WebView::setEngineFactory({});
}
BENCHMARK(LoadStemPageUntilOnScreen)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
