// How long a page's start holds the main thread, a frame waiting on it: the engine made at a
// stem's size, and its page process started. The spare engines take both in one hold, as a page
// opened with no spare engine left does; each is also timed alone, to tell what the hold is made
// of. Every engine's page process is waited for, untimed, so that each start is a real one; the
// engine then goes, its window after it, before the next. Needs a display (Xvfb will do). Each
// benchmark reports the median and the longest of its holds (median_ms, max_ms): a frame waits on
// the longest.

#include "platform/web/WebKitEngine.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

#include "bench/ManualTimes.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/web/WebKitDroppedPages.h"

namespace {

using namespace std::chrono_literals;

// The size the exam screen gives a stem's view.
constexpr cg::Size kStemViewport{375, 400};
// How long a made engine is left before its process is started alone: its window is shown by then.
constexpr auto kBeforeStartAlone = 50ms;

void turnMainLoopFor(std::chrono::duration<double> time) {
    ns::RunLoop::main()->runUntil([] { return false; }, time);
}

// The bound is for a fault only: a page process of a loaded machine takes seconds.
bool waitForPageProcess(const web::WebKitEngine& engine) {
    return ns::RunLoop::main()->runUntil([&] { return engine.pageProcessStarted(); }, 60s);
}

// With no page shown, a dropped engine's page process ends, and its window goes, a step after it:
// both are gone when this returns.
void drop(ns::Ref<web::WebKitEngine>& engine) {
    engine = nullptr;
    turnMainLoopFor(std::chrono::milliseconds(web::WebKitDroppedPages::kStepMilliseconds) + 200ms);
}

ns::Ref<web::WebKitEngine> stemEngine() {
    auto engine = web::WebKitEngine::create();
    if (engine) engine->setViewportSize(kStemViewport);
    return engine;
}

// The first engine of the program also connects to the display and makes the engine's context,
// once for the application's life: that is left out.
bool engineRunsHere(benchmark::State& state) {
    static const bool runs = [] {
        if (!std::getenv("DISPLAY")) return false;
        auto engine = stemEngine();
        if (!engine) return false;
        engine->startPageProcess();
        const bool started = waitForPageProcess(*engine);
        drop(engine);
        return started;
    }();
    if (!runs) state.SkipWithError("the web engine cannot start a page process here (no display?)");
    return runs;
}

// Which part of a page's start a benchmark times.
enum class Timed {
    // An engine made at the stem's size.
    EngineMade,
    // The engine's page process started, a moment after it was made.
    ProcessStarted,
    // Both in one hold, as the spare engines and a page opened with none left take them.
    Both,
};

void measureHolds(benchmark::State& state, Timed timed) {
    if (!engineRunsHere(state)) return;
    benchsupport::ManualTimes holds;
    for (auto _ : state) {
        auto start = holds.start();
        auto engine = stemEngine();
        if (timed == Timed::EngineMade) holds.end(state, start);
        if (timed == Timed::ProcessStarted) {
            turnMainLoopFor(kBeforeStartAlone);
            start = holds.start();
        }
        engine->startPageProcess();
        if (timed != Timed::EngineMade) holds.end(state, start);
        if (!waitForPageProcess(*engine)) {
            state.SkipWithError("the page process did not start");
            break;
        }
        drop(engine);
    }
    holds.report(state);
}

void BM_EngineMadeHoldsTheMainThread(benchmark::State& state) {
    measureHolds(state, Timed::EngineMade);
}
BENCHMARK(BM_EngineMadeHoldsTheMainThread)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

void BM_PageProcessStartHoldsTheMainThread(benchmark::State& state) {
    measureHolds(state, Timed::ProcessStarted);
}
BENCHMARK(BM_PageProcessStartHoldsTheMainThread)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

void BM_EngineMadeAndStartedHoldsTheMainThread(benchmark::State& state) {
    measureHolds(state, Timed::Both);
}
BENCHMARK(BM_EngineMadeAndStartedHoldsTheMainThread)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

}  // namespace
