/*
 * Measures one post of "Tick" to a center holding 10, 100 or 1000 observers. Every tenth observer
 * is registered for "Tick" and each of the rest for its own distinct name.
 */
#include "platform/ns/NotificationCenter.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

class Observer : public ns::Object {
    NS_OBJECT(Observer, ns::Object)
public:
    int calls = 0;
};

// A post among many observers of other names: the cost every notification pays for matching.
void BM_PostAmongObservers(benchmark::State& state) {
    auto center = ns::make<ns::NotificationCenter>();
    std::vector<ns::Ref<Observer>> observers;
    for (int i = 0; i < state.range(0); ++i) {
        auto observer = ns::make<Observer>();
        // The block captures the raw pointer. The observers vector holds every observer until the
        // benchmark returns, which keeps that pointer valid for each post.
        Observer* raw = observer.get();
        center->addObserver(raw, i % 10 == 0 ? "Tick" : "Other" + std::to_string(i), nullptr,
                            [raw](const auto&) { ++raw->calls; });
        observers.push_back(observer);
    }
    for (auto _ : state) center->postNotificationName("Tick");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PostAmongObservers)->Arg(10)->Arg(100)->Arg(1000);

}  // namespace
