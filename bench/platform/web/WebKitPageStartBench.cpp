// How long each step of a page's start holds the main thread, a frame waiting on it: the engine
// made at a stem's size, and its page process started. The spare engines take these as two steps
// a moment apart; taken as one, the hold is their sum. Every engine's page process is waited for,
// untimed, so that each step starts a real one; the engine then goes, its window after it, before
// the next. Needs a display (Xvfb will do). Each benchmark reports the median and the longest of
// its holds (median_ms, max_ms): a frame waits on the longest.

#include "platform/web/WebKitEngine.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "platform/dispatch/RunLoop.h"

namespace {

using namespace std::chrono_literals;

// The size the exam screen gives a stem's view.
constexpr cg::Size kStemViewport{375, 400};
// The spare engines' pause between an engine made and its process started.
constexpr auto kBetweenRefillSteps = 50ms;

// The times the main thread was held, of which the median and the longest are reported.
class MainThreadHolds {
public:
    std::chrono::steady_clock::time_point start() const { return std::chrono::steady_clock::now(); }
    void end(benchmark::State& state, std::chrono::steady_clock::time_point start) {
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        times_.push_back(seconds);
    }
    void report(benchmark::State& state) {
        if (times_.empty()) return;
        std::sort(times_.begin(), times_.end());
        state.counters["median_ms"] = times_[times_.size() / 2] * 1000;
        state.counters["max_ms"] = times_.back() * 1000;
    }

private:
    std::vector<double> times_;
};

void turnMainLoopFor(std::chrono::duration<double> time) {
    ns::RunLoop::main()->runUntil([] { return false; }, time);
}

// The bound is for a fault only: a page process of a loaded machine takes seconds.
bool waitForPageProcess(const web::WebKitEngine& engine) {
    return ns::RunLoop::main()->runUntil([&] { return engine.pageProcessStarted(); }, 60s);
}

// The engine's window outlives it for a moment, its page process ended at once: both are gone when
// this returns.
void drop(ns::Ref<web::WebKitEngine>& engine) {
    engine = nullptr;
    turnMainLoopFor(std::chrono::milliseconds(web::WebKitEngine::kTeardownDelayMilliseconds) + 200ms);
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

// The spare engines' first step: an engine made at the stem's size.
void BM_EngineMadeHoldsTheMainThread(benchmark::State& state) {
    if (!engineRunsHere(state)) return;
    MainThreadHolds holds;
    for (auto _ : state) {
        const auto start = holds.start();
        auto engine = stemEngine();
        holds.end(state, start);
        engine->startPageProcess();
        if (!waitForPageProcess(*engine)) {
            state.SkipWithError("the page process did not start");
            break;
        }
        drop(engine);
    }
    holds.report(state);
}
BENCHMARK(BM_EngineMadeHoldsTheMainThread)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

// The spare engines' second step, a moment after the first: the engine's page process started.
void BM_PageProcessStartHoldsTheMainThread(benchmark::State& state) {
    if (!engineRunsHere(state)) return;
    MainThreadHolds holds;
    for (auto _ : state) {
        auto engine = stemEngine();
        turnMainLoopFor(kBetweenRefillSteps);
        const auto start = holds.start();
        engine->startPageProcess();
        holds.end(state, start);
        if (!waitForPageProcess(*engine)) {
            state.SkipWithError("the page process did not start");
            break;
        }
        drop(engine);
    }
    holds.report(state);
}
BENCHMARK(BM_PageProcessStartHoldsTheMainThread)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

// Both steps in one hold, as a page opened with no spare engine left takes them.
void BM_EngineMadeAndStartedHoldsTheMainThread(benchmark::State& state) {
    if (!engineRunsHere(state)) return;
    MainThreadHolds holds;
    for (auto _ : state) {
        const auto start = holds.start();
        auto engine = stemEngine();
        engine->startPageProcess();
        holds.end(state, start);
        if (!waitForPageProcess(*engine)) {
            state.SkipWithError("the page process did not start");
            break;
        }
        drop(engine);
    }
    holds.report(state);
}
BENCHMARK(BM_EngineMadeAndStartedHoldsTheMainThread)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

}  // namespace
