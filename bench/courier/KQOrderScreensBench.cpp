// The order screens' work on the main thread, each beside the same work done another way, so that
// the two sides of a pair run in one process. Run them interleaved:
//     bench_KQOrderScreensBench --benchmark_enable_random_interleaving=true --benchmark_repetitions=20
//
// - The order list from its view load to its first frame with 20 cached orders in each table,
//   beside the same list over empty tables (what the cached rows cost).
// - Marking the centre's whole list read as it goes (KQNotificationListLimit notifications, one
//   statement), beside saving them one by one, each in a transaction of its own.

#include <benchmark/benchmark.h>

#include <string>

#include "bench/courier/CourierBenchWindow.h"
#include "courier/KQNotifycationListTableViewController.h"
#include "courier/KQOrderListTableViewController.h"
#include "courier/model/KQNotification.h"
#include "courier/model/KQOrderInfo.h"
#include "platform/ns/Number.h"
#include "platform/ns/String.h"
#include "platform/ui/NavigationController.h"

namespace {

constexpr int kCachedOrders = 20;
constexpr int kNotifications = static_cast<int>(KQNotificationListLimit);

ns::Ref<ns::Dictionary> person(const std::string& name, const std::string& phone) {
    return ns::Dictionary::of({{"name", ns::str(name)},
                               {"phone", ns::str(phone)},
                               {"address", ns::str("朝阳区建国路 88 号 3 号楼 1201")},
                               {"region_code", ns::str("110105")},
                               {"region_name", ns::str("北京市 北京市 朝阳区")}});
}

ns::Ref<ns::Dictionary> orderObject(int index) {
    const std::string id = std::to_string(1000 + index);
    return ns::Dictionary::of(
        {{"id", ns::str(id)},
         {"sender", person("小林", "13800000001")},
         {"receiver", person("王芳", "13800000002")},
         {"create_time", ns::str("2026-12-01 09:30:00")},
         {"mail_num", ns::str("SF10000" + id)},
         {"status", ns::Number::withInt(index % 6)},
         {"routing_info", ns::Array::of({ns::Dictionary::of({{"message", ns::str("快件已到达上海徐汇营业点")},
                                                             {"time", ns::str("2026-12-02 06:00:00")}})})},
         {"goods", ns::Dictionary::of({{"name", ns::str("书和文件")}, {"number", ns::Number::withInt(2)}})},
         {"identity", ns::str(index % 2 ? "SENDER" : "RECEIVER")}});
}

void cacheOrders() {
    for (int index = 0; index < kCachedOrders; ++index) {
        auto order = LZModelObject::objectWithDictionary<KQOrderInfo>(orderObject(index));
        order->saveToDatabase();
        KQUnReceivedOrderInfo::unReceivedOrderInfoWithInfo(order)->saveToDatabase();
    }
}

void orderListToFirstFrame(benchmark::State& state, bool cached) {
    CourierBenchWindow bench;
    if (cached) cacheOrders();
    for (auto _ : state) {
        auto list = ns::make<KQOrderListTableViewController>();
        bench.window->setRootViewController(ns::make<ui::NavigationController>(list));
        bench.renderFrame();
        if (list->tableView()->numberOfRowsInSection(0) != (cached ? kCachedOrders : 0))
            state.SkipWithError("rows missing");
        state.PauseTiming();
        // The refused refresh ends before the next screen comes.
        bench.host.runFor(2);
        bench.window->setRootViewController(nullptr);
        state.ResumeTiming();
    }
}

void BM_OrderListCachedToFirstFrame(benchmark::State& state) {
    orderListToFirstFrame(state, true);
}
BENCHMARK(BM_OrderListCachedToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OrderListEmptyToFirstFrame(benchmark::State& state) {
    orderListToFirstFrame(state, false);
}
BENCHMARK(BM_OrderListEmptyToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void storeNotifications() {
    for (int index = 0; index < kNotifications; ++index) {
        auto notification = ns::make<KQNotification>();
        notification->setOrderID(std::to_string(index));
        notification->setIdentity(std::string(index % 2 ? "SENDER" : "RECEIVER"));
        notification->setCompany(std::string("顺丰速运"));
        notification->setMessage(std::string("您的快件已被揽收"));
        notification->saveToDatabase();
    }
}

// The centre shown, then covered: its list is marked read as it goes.
void BM_NotificationCentreMarksReadInOneStatement(benchmark::State& state) {
    CourierBenchWindow bench;
    storeNotifications();
    for (auto _ : state) {
        state.PauseTiming();
        auto centre = ns::make<KQNotifycationListTableViewController>();
        auto navigation = ns::make<ui::NavigationController>(centre);
        bench.window->setRootViewController(navigation);
        bench.host.runOnce();
        if (!centre->listArray() || centre->listArray()->count() != kNotifications) state.SkipWithError("rows missing");
        state.ResumeTiming();
        centre->viewWillDisappear(false);
        state.PauseTiming();
        bench.window->setRootViewController(nullptr);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_NotificationCentreMarksReadInOneStatement)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same rows saved one by one, each save a statement pair of its own.
void BM_NotificationsSavedOneByOne(benchmark::State& state) {
    CourierBenchWindow bench;
    storeNotifications();
    for (auto _ : state) {
        state.PauseTiming();
        auto list = KQNotification::getAllNotifications();
        state.ResumeTiming();
        for (const auto& item : *list) {
            auto notification = ns::cast<KQNotification>(item);
            notification->setHasRead(true);
            notification->saveToDatabase();
        }
    }
}
BENCHMARK(BM_NotificationsSavedOneByOne)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
