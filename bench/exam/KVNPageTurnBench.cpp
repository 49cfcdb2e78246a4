// The page turn as the learner sees it in the desktop window, with the web engine laying out the
// stems: from a tapped option, or a page opened with nothing around it, to the frame on the
// desktop that shows the page's stem. The stems come from a loopback server, one page each.
// Needs a display (Xvfb will do, at least 1334 pixels high). The learner's reading time between
// two turns, in which the pages around the shown one load, is not timed. Each benchmark reports
// the median of its turns (median_ms) beside the mean, which one slow turn on a busy machine
// moves; compare two builds by running them alternately.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench/ManualTimes.h"
#include "bench/exam/ExamBenchWindow.h"
#include "exam/KVNExamViewController.h"
#include "exam/KVNQuestionRecords.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/host/desktop/DesktopWindow.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/WebView.h"
#include "platform/web/WebKitSpareEngines.h"
#include "tests/support/TestServer.h"

namespace {

using namespace std::chrono_literals;

constexpr std::size_t kPages = 40;

std::string stemPath(std::size_t page) {
    return "/stem/" + std::to_string(page);
}

// Each page's background, by which a picture of its stem is told from a blank one or another
// page's.
std::uint32_t stemColour(std::size_t page) {
    return 0xE080F0u + static_cast<std::uint32_t>(page % 64) * 0x100u;
}

// A stem as the exam service serves them: the instruction, a passage in two languages and a
// picture.
std::string stemPage(std::size_t page) {
    const std::string number = std::to_string(page + 1);
    char colour[8];
    std::snprintf(colour, sizeof colour, "%06x", stemColour(page));
    return "<!DOCTYPE html><html lang='fr'><head><meta charset='utf-8'><title>Question " + number +
           "</title><style>body{font:17px sans-serif;margin:16px;background:#" + colour +
           "}</style></head><body>"
           "<p>" +
           number +
           ". 阅读下面的短文，然后回答问题。Lisez le texte suivant et répondez à la question.</p>"
           "<p>Le marché du samedi attire chaque semaine des habitants de tout le quartier : on y trouve des "
           "fruits, des fromages et des fleurs. 周六的集市吸引了整个街区的居民。</p>"
           "<svg width='120' height='80'><rect width='120' height='80' fill='#1060c0'/></svg></body></html>";
}

// An exercise screen in the desktop window, its pages given directly, each with its stem on the
// loopback server.
struct TurnWindow : ExamBenchWindow {
    TurnWindow() : ExamBenchWindow(host::ClockMode::Real) {
        for (std::size_t page = 0; page < kPages; ++page) {
            auto reply = testsupport::Reply::text(stemPage(page));
            reply.contentType = "text/html; charset=utf-8";
            server.route("GET", stemPath(page), reply);
        }
        // As the application does.
        engine = web::WebKitSpareEngines::install();
        exam = ns::make<KVNExamViewController>();
        exam->setPath("q/E/L/1/exercise");
        show(ns::make<ui::NavigationController>(exam));
        ns::RunLoop::main()->runUntil([&] { return !exam->isLoading(); }, 10s);
        desktop = std::make_unique<host::DesktopWindow>(host, 2);
        desktop->show();
        host.runFor(0.5);
        auto list = ns::make<ns::MutableArray>();
        for (std::size_t page = 0; page < kPages; ++page) {
            auto question = benchQuestion(std::to_string(1000 + page), false);
            question->setObject(ns::str(server.url(stemPath(page))), KVNQuestionURLKey);
            list->addObject(question);
        }
        exam->setupData(list);
    }
    ~TurnWindow() { ui::WebView::setEngineFactory({}); }

    ns::Ref<ui::WebView> stemView(std::int64_t page) const {
        const auto view = exam->pageView(page);
        return view ? view->headerView()->webView() : nullptr;
    }

    // Whether the page's web view shows a picture of its own stem.
    bool stemDrawn(std::int64_t page) const {
        const auto web = stemView(page);
        const auto picture = web ? web->scrollView()->layer()->contents() : nullptr;
        return picture && (picture->pixelAt(2, 2) & 0xFFFFFFu) == stemColour(static_cast<std::size_t>(page));
    }

    // Until a frame after `presented` shows the page's stem.
    bool waitForStemOnScreen(std::int64_t page, int presented) const {
        return ns::RunLoop::main()->runUntil([&] { return stemDrawn(page) && desktop->framesPresented() > presented; },
                                             20s);
    }

    // The learner reads the page shown for the time given, from when its stem shows.
    void read(double seconds) {
        const auto shown = static_cast<std::int64_t>(exam->currentIndex());
        ns::RunLoop::main()->runUntil([&] { return stemDrawn(shown); }, 20s);
        host.runFor(seconds);
    }

    // Everything settles: every kept page's stem loads and is drawn, and a second passes.
    void settle() {
        ns::RunLoop::main()->runUntil(
            [&] {
                for (const auto& [page, view] : exam->pageScrollView()->scrollViewAvailablePages()) {
                    if (!stemDrawn(page) || stemView(page)->isLoading()) return false;
                }
                return true;
            },
            20s);
        host.runFor(1.0);
    }

    testsupport::TestServer server;
    bool engine = false;
    ns::Ref<KVNExamViewController> exam;
    std::unique_ptr<host::DesktopWindow> desktop;
};

// The times of the turns (a median beside the mean: one slow turn on a busy machine says little).
using Turns = benchsupport::ManualTimes;

bool canRun(benchmark::State& state, const TurnWindow& window) {
    if (!window.engine) {
        state.SkipWithError("no web engine");
        return false;
    }
    return true;
}

bool canOpenWindows(benchmark::State& state) {
    if (std::getenv("DISPLAY") && host::DesktopWindow::displayAvailable()) return true;
    state.SkipWithError("no display");
    return false;
}

// From a tapped option to the frame that shows the next page's stem, the learner having read
// the page for the argument's milliseconds (the pages around it load meanwhile).
void BM_AnswerToNextStemOnScreen(benchmark::State& state) {
    const double reading = static_cast<double>(state.range(0)) / 1000;
    if (!canOpenWindows(state)) return;
    TurnWindow window;
    if (!canRun(state, window)) return;
    const auto choice = ns::Dictionary::of({{"selectedAnswer", ns::Number::withInt(2)}});
    Turns turns;
    for (auto _ : state) {
        if (window.exam->currentIndex() + 2 >= kPages) {
            window.exam->pageScrollView()->displayPage(0);
            window.settle();
        }
        window.read(reading);
        const auto next = static_cast<std::int64_t>(window.exam->currentIndex()) + 1;
        const int presented = window.desktop->framesPresented();
        const auto start = turns.start();
        window.exam->didSelectedExamView(*window.exam->pageView(next - 1), choice);
        if (!window.waitForStemOnScreen(next, presented)) {
            state.SkipWithError("the next stem did not show");
            break;
        }
        turns.end(state, start);
    }
    turns.report(state);
}
BENCHMARK(BM_AnswerToNextStemOnScreen)
    ->Arg(1000)
    ->Arg(300)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(20);

// From the lift of a finger that swiped the shown page away to the frame that shows the next page
// at rest with its stem (the page slides into place first), the learner having read for a
// second.
void BM_SwipeToNextStemOnScreen(benchmark::State& state) {
    if (!canOpenWindows(state)) return;
    TurnWindow window;
    if (!canRun(state, window)) return;
    Turns turns;
    for (auto _ : state) {
        if (window.exam->currentIndex() + 2 >= kPages) {
            window.exam->pageScrollView()->displayPage(0);
            window.settle();
        }
        window.read(1.0);
        const auto next = static_cast<std::int64_t>(window.exam->currentIndex()) + 1;
        window.window->layoutIfNeeded();
        window.host.touchDown(window.window, {300, 400});
        for (int step = 1; step <= 6; ++step) {
            window.host.runFor(host::Host::kStep);
            window.host.touchMove({300 - 40.0 * step, 402});
        }
        window.host.runFor(host::Host::kStep);
        const auto start = turns.start();
        window.host.touchUp({60, 402});
        std::optional<int> presentedAtRest;
        const bool shown = ns::RunLoop::main()->runUntil(
            [&] {
                if (!presentedAtRest && window.exam->currentIndex() == static_cast<std::uint64_t>(next)) {
                    presentedAtRest = window.desktop->framesPresented();
                }
                return presentedAtRest && window.stemDrawn(next) &&
                       window.desktop->framesPresented() > *presentedAtRest;
            },
            20s);
        if (!shown) {
            state.SkipWithError("the swipe did not show the next stem");
            break;
        }
        turns.end(state, start);
    }
    turns.report(state);
}
BENCHMARK(BM_SwipeToNextStemOnScreen)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

// A page opened with nothing loaded around it (as from the answer sheet), to the frame that
// shows its stem: the first stem of an exercise.
void BM_FirstStemOnScreen(benchmark::State& state) {
    if (!canOpenWindows(state)) return;
    TurnWindow window;
    if (!canRun(state, window)) return;
    std::int64_t page = 0;
    Turns turns;
    double startedSpares = 0;
    for (auto _ : state) {
        window.settle();
        page = page == 0 ? static_cast<std::int64_t>(kPages) / 2 : 0;
        const int presented = window.desktop->framesPresented();
        startedSpares += static_cast<double>(web::WebKitSpareEngines::startedCount());
        const auto start = turns.start();
        window.exam->pageScrollView()->displayPage(page);
        if (!window.waitForStemOnScreen(page, presented)) {
            state.SkipWithError("the stem did not show");
            break;
        }
        turns.end(state, start);
    }
    turns.report(state);
    // A turn that finds no spare engine started waits for a page process: on a busy machine the
    // turns' times split by this count.
    state.counters["started_spares"] = benchmark::Counter(startedSpares, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FirstStemOnScreen)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

}  // namespace
