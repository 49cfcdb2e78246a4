// The main thread's work for hostile replies of the sample service, from the reply to the frame
// that shows it: the sender list over senders whose addresses are 1 MiB each and over a list of
// 20,000 senders, and the waybill result over a route of 20,000 steps. Each iteration opens the
// screen afresh against the service, which serves the fault once, and times the longest pass of
// the main run loop until the reply is shown (turn_ms) and the frame drawn after it (frame_ms);
// the time of an iteration is their sum, what the user waits for, which must stay well within a
// second. Read the medians:
//     bench_KQHostileRepliesBench --benchmark_repetitions=10 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include "bench/courier/CourierBenchWindow.h"
#include "courier/KQCommonOrderInfoTableViewController.h"
#include "courier/KQSenderListTableViewController.h"
#include "courier/model/KQCourierDatabase.h"
#include "courier/model/KQUser.h"
#include "network/LZServiceRoots.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/ns/String.h"
#include "platform/ui/NavigationController.h"
#include "tests/platform/ns/TemporaryHome.h"
#include "tools/sample_service/SampleService.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kHugeAddressBytes = 1 << 20;
constexpr std::size_t kHugeListLength = 20000;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The courier benchmarks' window with the sample service answering as the courier service, the
// fixture account signed in on it.
struct HostileCourierBench {
    HostileCourierBench() {
        setenv((std::string("LZ_SERVICE_ROOT_") + LZServiceRoots::KQCourierService).c_str(),
               service.roots().courier.c_str(), 1);
        LZNetworkClient::sharedClient()->resetBaseURL(ns::URL::withString(service.roots().courier));
        auto client = HTTPClient::create<LZNetworkClient>(ns::URL::withString(service.roots().exam));
        ns::Id reply;
        bool done = false;
        client->postPath(
            "user/login",
            ns::Dictionary::of({{"phone_number", ns::str("13800000001")}, {"password", ns::str("bonjour123")}}),
            [&](const auto&, const ns::Id& answer, const ns::Ref<ns::Error>&) {
                reply = answer;
                done = true;
            });
        ns::RunLoop::main()->runUntil([&] { return done; }, std::chrono::seconds(10));
        signedIn = static_cast<bool>(ns::cast<ns::Dictionary>(reply));
        if (!signedIn) return;
        KQAccountManager::sharedManager()->saveAccountDict(ns::cast<ns::Dictionary>(reply), false);
        KQAccountManager::sharedManager()->markAsIfLogin(true);
    }

    // Shows the screen in a navigation controller as the window's root and draws its first frame.
    void show(const ns::Ref<ui::ViewController>& screen) {
        window.window->setRootViewController(ns::make<ui::NavigationController>(screen));
        window.renderFrame();
    }

    // Turns the main run loop until `shown`, timing its longest pass, then draws the frame that
    // shows the reply; the iteration is timed by both. NO when the reply never came.
    bool timeReply(benchmark::State& state, const std::function<bool()>& shown) {
        auto loop = ns::RunLoop::main();
        const auto limit = Clock::now() + std::chrono::seconds(120);
        double turn = 0;
        while (!shown()) {
            if (Clock::now() > limit) return false;
            const auto start = Clock::now();
            if (!loop->runOnce()) std::this_thread::yield();
            turn = std::max(turn, secondsSince(start));
        }
        const auto start = Clock::now();
        window.renderFrame();
        const double frame = secondsSince(start);
        state.SetIterationTime(turn + frame);
        turns += turn;
        frames += frame;
        return true;
    }

    // The turn and the frame apart, each an average of the iterations.
    void reportTurnsAndFrames(benchmark::State& state) const {
        state.counters["turn_ms"] = benchmark::Counter(turns * 1000, benchmark::Counter::kAvgIterations);
        state.counters["frame_ms"] = benchmark::Counter(frames * 1000, benchmark::Counter::kAvgIterations);
    }

    CourierBenchWindow window;
    TemporaryHome serviceHome;
    sampleservice::SampleService service{sampleservice::SampleService::Options{.database = serviceHome / "s.sqlite"}};
    bool signedIn = false;
    double turns = 0;
    double frames = 0;
};

void senderListOverFault(benchmark::State& state, const sampleservice::Fault& fault) {
    HostileCourierBench bench;
    if (!bench.signedIn) return state.SkipWithError("not signed in");
    for (auto _ : state) {
        // Each opening starts from an empty table, so that only the reply's senders are laid out.
        inCurrentCourierDatabase([](const ns::Ref<db::Database>& db) { KQUser::deleteAllSendersFromDB(db); });
        bench.service.setFault("POST /customer/mine/list_sender", fault);
        auto list = ns::make<KQSenderListTableViewController>();
        bench.show(list);
        if (!bench.timeReply(state, [&] { return list->listArray()->count() > 0; }))
            return state.SkipWithError("no senders");
        bench.window.window->setRootViewController(nullptr);
    }
    bench.reportTurnsAndFrames(state);
}

void BM_SenderListOfHugeAddresses(benchmark::State& state) {
    senderListOverFault(state, sampleservice::Fault::hugeText({"address"}, kHugeAddressBytes));
}
BENCHMARK(BM_SenderListOfHugeAddresses)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_SenderListOf20000Senders(benchmark::State& state) {
    senderListOverFault(state, sampleservice::Fault::hugeList({"sender_list"}, kHugeListLength));
}
BENCHMARK(BM_SenderListOf20000Senders)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_WaybillRouteOf20000Steps(benchmark::State& state) {
    HostileCourierBench bench;
    if (!bench.signedIn) return state.SkipWithError("not signed in");
    for (auto _ : state) {
        bench.service.setFault("POST /customer/mine/search_express",
                               sampleservice::Fault::hugeList({"result"}, kHugeListLength));
        auto screen = ns::make<KQCommonOrderInfoTableViewController>();
        screen->setOrderInfo(
            ns::Dictionary::of(
                {{"com_code", ns::str("sf")}, {"com_name", ns::str("顺丰速运")}, {"mail_num", ns::str("SF1234567890")}})
                ->mutableCopy());
        bench.show(screen);
        if (!bench.timeReply(state, [&] { return screen->tableView()->numberOfRowsInSection(0) > 0; }))
            return state.SkipWithError("no route");
        bench.window.window->setRootViewController(nullptr);
    }
    bench.reportTurnsAndFrames(state);
}
BENCHMARK(BM_WaybillRouteOf20000Steps)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
