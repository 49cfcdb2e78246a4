// The waybill search's work on the main thread, each beside a lighter form of the same work, so
// that the two sides of a pair run in one process. Run them interleaved:
//     bench_KQWaybillSearchBench --benchmark_enable_random_interleaving=true --benchmark_repetitions=20
//
// - The company guess of one keystroke, over numbers that reach every rule, beside the same guess
//   handed to the list as {code: name} dictionaries, as the number search builds its rows (the
//   guess must stay well under 20 µs a call).
// - The waybill's route from the service's answer to its laid-out table with 50 route steps, beside
//   the same with 3 (the answer must be on show within a 16 ms frame).

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/courier/CourierBenchWindow.h"
#include "courier/KQCommonOrderInfoTableViewController.h"
#include "courier/KQCompanyGuess.h"
#include "courier/KQSearchDetailTableViewController.h"
#include "foundation/ArrayTypeCast.h"
#include "foundation/DictionaryTypeCast.h"
#include "platform/ns/Json.h"
#include "platform/ns/String.h"
#include "platform/ui/NavigationController.h"

namespace {

// One number for each rule of the guess.
const std::vector<std::string>& numbers() {
    static const std::vector<std::string> all = {
        "1234567",       "12345678",      "1234567890",    "-1a4567890",        "12345678901",
        "268456789012",  "688456789012",  "abc456789012",  "SF1234567890",      "1204567890123",
        "1804567890123", "12a4567890123", "1a34567890123", "1z345678901234567", "顺丰1234567890",
    };
    return all;
}

void BM_CompanyGuess(benchmark::State& state) {
    const auto& all = numbers();
    std::size_t index = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(guessCompanies(all[index]));
        index = (index + 1) % all.size();
    }
}
BENCHMARK(BM_CompanyGuess)->Unit(benchmark::kMicrosecond);

void BM_CompanyGuessAsRows(benchmark::State& state) {
    const auto& all = numbers();
    auto screen = ns::make<KQSearchDetailTableViewController>();
    std::size_t index = 0;
    for (auto _ : state) {
        screen->setSearchWord(all[index]);
        benchmark::DoNotOptimize(screen->getCompanysWithSearchWord());
        index = (index + 1) % all.size();
    }
}
BENCHMARK(BM_CompanyGuessAsRows)->Unit(benchmark::kMicrosecond);

// The service's answer text for a waybill with that many route steps, a telephone link in the
// newest.
std::string answerText(int steps) {
    std::string nodes;
    for (int step = 0; step < steps; ++step) {
        if (step) nodes += ",";
        const std::string message = step == 0 ? "快递员李师傅 tel:13800138000 正在为您派件"
                                              : "快件已到达第" + std::to_string(steps - step) + "站，正在发往下一站";
        nodes += R"({"message": ")" + message + R"(", "time": "2026-11-20 09:)" + std::to_string(10 + step % 50) +
                 R"(:00"})";
    }
    return R"({"result": {"list": [{"com_code": "SF", "com_name": "顺丰速运", "mail_num": "SF1234567890", )"
           R"("com_img_url": "", "com_phone": "95338", "result": [)" +
           nodes + "]}]}}";
}

void routeFromAnswer(benchmark::State& state, int steps) {
    CourierBenchWindow bench;
    const std::string answer = answerText(steps);
    auto screen = ns::make<KQCommonOrderInfoTableViewController>();
    screen->setOrderInfo(
        ns::Dictionary::of({{"com_code", ns::str("sf")}, {"mail_num", ns::str("SF1234567890")}})->mutableCopy());
    bench.window->setRootViewController(ns::make<ui::NavigationController>(screen));
    bench.renderFrame();
    // The refused query ends before the measured answers come.
    bench.host.runFor(2);
    for (auto _ : state) {
        auto reply = ns::cast<ns::Dictionary>(ns::JSONSerialization::JSONObjectWithString(answer));
        auto record = lz_dictAtIndex(lz_arrayForKey(lz_dictForKey(reply, "result"), "list"), 0);
        screen->setOrderInfo(record->mutableCopy());
        screen->finishLoadingData();
        bench.window->layoutIfNeeded();
        if (screen->tableView()->numberOfRowsInSection(0) != steps) state.SkipWithError("rows missing");
    }
}

void BM_WaybillRouteOf50StepsFromAnswer(benchmark::State& state) {
    routeFromAnswer(state, 50);
}
BENCHMARK(BM_WaybillRouteOf50StepsFromAnswer)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WaybillRouteOf3StepsFromAnswer(benchmark::State& state) {
    routeFromAnswer(state, 3);
}
BENCHMARK(BM_WaybillRouteOf3StepsFromAnswer)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
