#pragma once

// The times a benchmark measures itself (UseManualTime), of which the median and the longest are
// reported as counters (median_ms, max_ms) beside the mean: one slow iteration on a busy machine
// says little of the rest, and a frame waits on the longest.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace benchsupport {

class ManualTimes {
public:
    std::chrono::steady_clock::time_point start() const { return std::chrono::steady_clock::now(); }
    void end(benchmark::State& state, std::chrono::steady_clock::time_point start) {
        record(state, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    // A time measured elsewhere (in a child process, say).
    void record(benchmark::State& state, double seconds) {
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

}  // namespace benchsupport
