#include "platform/dispatch/Queue.h"
#include "platform/dispatch/RunLoop.h"

#include <benchmark/benchmark.h>

namespace {

// Posts a batch of empty tasks to the main queue and runs them, on the main thread.
void BM_MainQueuePostAndRun(benchmark::State& state) {
    const auto& queue = dispatch::mainQueue();
    auto loop = ns::RunLoop::main();
    const auto tasks = state.range(0);
    for (auto _ : state) {
        for (int64_t i = 0; i < tasks; ++i) dispatch::async(queue, [] {});
        loop->runOnce();
    }
    state.SetItemsProcessed(state.iterations() * tasks);
}
BENCHMARK(BM_MainQueuePostAndRun)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// One task at a time: the cost when the loop keeps up with a trickle of work.
void BM_MainQueuePostAndRunOneByOne(benchmark::State& state) {
    const auto& queue = dispatch::mainQueue();
    auto loop = ns::RunLoop::main();
    for (auto _ : state) {
        dispatch::async(queue, [] {});
        loop->runOnce();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MainQueuePostAndRunOneByOne);

}  // namespace
