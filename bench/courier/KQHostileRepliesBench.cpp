// The main thread's work for hostile replies of the sample service, from the reply to the frame
// that shows it: the sender list over senders whose addresses are 1 MiB each and over a list of
// 20,000 senders, the waybill result over a route of 20,000 steps, and the order detail over a
// route of 2,000 steps of 4 KiB each. Each iteration opens the screen afresh against the service,
// which serves the fault once, and times the longest pass of the main run loop until the reply is
// shown (turn_ms) and the frame drawn after it (frame_ms); the time of an iteration is their sum,
// what the user waits for, which must stay well within a second. A crafted account database is
// timed the same way, from the screen's opening to its first frame, while the service refuses the
// refresh (the benchmarks' closed port): the order detail over that route stored, the sender list
// over 100,000 stored senders, the receiver list over 100,000 stored receivers, the order list over
// 100,000 stored orders in each of its tables, and the notification centre over 100,000 stored
// notifications; the centre's leaving too, from its pop to the next frame, which marks its list
// read. The older shop shell's product page is timed as the replies are, over a title of 1 MiB and
// of 8 MiB. Read the medians:
//     bench_KQHostileRepliesBench --benchmark_repetitions=10 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include "bench/courier/CourierBenchWindow.h"
#include "courier/KQAddressChoiceListTableViewController.h"
#include "courier/KQCommonOrderInfoTableViewController.h"
#include "courier/KQNotifycationListTableViewController.h"
#include "courier/KQOrderInfoDetailTableViewController.h"
#include "courier/KQOrderListTableViewController.h"
#include "courier/KQReceiverListTableViewController.h"
#include "courier/KQSenderListTableViewController.h"
#include "courier/model/KQCourierDatabase.h"
#include "courier/model/KQNotification.h"
#include "courier/model/KQOrderInfo.h"
#include "courier/model/KQUser.h"
#include "network/LZServiceRoots.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/ns/Json.h"
#include "platform/ns/String.h"
#include "platform/ui/NavigationController.h"
#include "shell/KQCourierRequest.h"
#include "shell/legacy/QadixProductViewController.h"
#include "tests/platform/ns/TemporaryHome.h"
#include "tools/sample_service/SampleService.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kHugeAddressBytes = 1 << 20;
constexpr std::size_t kHugeListLength = 20000;
constexpr std::size_t kLongRouteSteps = 2000;
constexpr std::size_t kLongStepBytes = 4096;
// The rows of each crafted table.
constexpr std::size_t kStoredRows = 100000;
constexpr const char* kBenchAccountPhone = "13800000001";
// An order of the account on the sample service.
constexpr const char* kBenchOrderID = "5";

// A route of the steps, current first, each message a repeated phrase of the bytes.
sampleservice::Json longRoute(std::size_t steps, std::size_t bytes) {
    std::string message;
    while (message.size() + 3 <= bytes) message += "件";
    auto route = sampleservice::Json::array();
    for (std::size_t step = 0; step < steps; ++step)
        route.push_back({{"message", message}, {"time", "2026-11-13 09:05"}});
    return route;
}

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

std::string shopRootVariable() {
    return std::string("LZ_SERVICE_ROOT_") + LZServiceRoots::QadixShopService;
}

// The courier benchmarks' window with the sample service answering as the courier service, the
// fixture account signed in on it, and as the shop service.
struct HostileCourierBench {
    HostileCourierBench() {
        setenv((std::string("LZ_SERVICE_ROOT_") + LZServiceRoots::KQCourierService).c_str(),
               service.roots().courier.c_str(), 1);
        setenv(shopRootVariable().c_str(), service.roots().shop.c_str(), 1);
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
    ~HostileCourierBench() { unsetenv(shopRootVariable().c_str()); }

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

void BM_OrderDetailRouteOf2000LongSteps(benchmark::State& state) {
    HostileCourierBench bench;
    if (!bench.signedIn) return state.SkipWithError("not signed in");
    if (!bench.service.setOrderStateAndRoute(kBenchAccountPhone, kBenchOrderID, 2,
                                             longRoute(kLongRouteSteps, kLongStepBytes)))
        return state.SkipWithError("no order");
    for (auto _ : state) {
        // Each opening starts without the stored order, so that only the reply's route is laid out.
        inCurrentCourierDatabase([](const ns::Ref<db::Database>& db) {
            KQOrderInfo::deleteAllOrderInfosFromDB(db);
            KQUnReceivedOrderInfo::deleteAllOrderInfosFromDB(db);
        });
        auto screen = ns::make<KQOrderInfoDetailTableViewController>();
        screen->setOrderID(std::string(kBenchOrderID));
        bench.show(screen);
        if (!bench.timeReply(state, [&] { return screen->tableView()->numberOfRowsInSection(0) > 0; }))
            return state.SkipWithError("no route");
        bench.window.window->setRootViewController(nullptr);
    }
    bench.reportTurnsAndFrames(state);
}
BENCHMARK(BM_OrderDetailRouteOf2000LongSteps)->Unit(benchmark::kMillisecond)->UseManualTime();

// Shows the screen in the window and draws its first frame, the iteration's time, then lets its
// refused refresh end untimed.
void timeOpening(benchmark::State& state, CourierBenchWindow& bench, const ns::Ref<ui::ViewController>& screen) {
    const auto start = Clock::now();
    bench.window->setRootViewController(ns::make<ui::NavigationController>(screen));
    bench.renderFrame();
    state.SetIterationTime(secondsSince(start));
    ns::RunLoop::main()->runUntil([&] { return KQCourierRequest::requestCountOfOwner(*screen) == 0; },
                                  std::chrono::seconds(120));
}

void BM_StoredOrderRouteOf2000LongSteps(benchmark::State& state) {
    CourierBenchWindow bench;
    auto order = ns::make<KQOrderInfo>();
    order->setOrderID(std::string(kBenchOrderID));
    order->setRouteInfo(ns::cast<ns::Array>(
        ns::JSONSerialization::JSONObjectWithString(longRoute(kLongRouteSteps, kLongStepBytes).dump())));
    if (!order->saveToDatabase()) return state.SkipWithError("order not stored");
    for (auto _ : state) {
        auto screen = ns::make<KQOrderInfoDetailTableViewController>();
        screen->setOrderID(std::string(kBenchOrderID));
        timeOpening(state, bench, screen);
        if (screen->tableView()->numberOfRowsInSection(0) == 0) return state.SkipWithError("no stored route");
        bench.window->setRootViewController(nullptr);
    }
}
BENCHMARK(BM_StoredOrderRouteOf2000LongSteps)->Unit(benchmark::kMillisecond)->UseManualTime();

// Stores kStoredRows rows in one transaction on the account's database, each put in by `insert`
// with its index; NO without account.
bool storeRows(const std::function<void(const ns::Ref<db::Database>&, std::size_t)>& insert) {
    return inCurrentCourierDatabase([&](const ns::Ref<db::Database>& db) {
        db->beginTransaction();
        for (std::size_t index = 0; index < kStoredRows; ++index) insert(db, index);
        db->commit();
    });
}

bool storeAddresses(bool isSender) {
    return storeRows([isSender](const ns::Ref<db::Database>& db, std::size_t index) {
        auto user = ns::make<KQUser>();
        user->setUserID((isSender ? "s" : "r") + std::to_string(index));
        user->setName(std::string(isSender ? "小林" : "王芳"));
        user->setPhoneNumber(std::string("13800000009"));
        user->setAddress(std::string("朝阳区建国路 88 号"));
        user->setIsSender(isSender);
        user->insertIntoDB(db);
    });
}

void addressListOverStoredAddresses(benchmark::State& state, bool isSender) {
    CourierBenchWindow bench;
    if (!storeAddresses(isSender)) return state.SkipWithError("addresses not stored");
    for (auto _ : state) {
        ns::Ref<KQAddressChoiceListTableViewController> list;
        if (isSender) {
            list = ns::make<KQSenderListTableViewController>();
        } else {
            list = ns::make<KQReceiverListTableViewController>();
        }
        timeOpening(state, bench, list);
        if (list->listArray()->count() == 0) return state.SkipWithError("no stored addresses");
        bench.window->setRootViewController(nullptr);
    }
}

void BM_SenderListOf100000StoredSenders(benchmark::State& state) {
    addressListOverStoredAddresses(state, true);
}
BENCHMARK(BM_SenderListOf100000StoredSenders)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_ReceiverListOf100000StoredReceivers(benchmark::State& state) {
    addressListOverStoredAddresses(state, false);
}
BENCHMARK(BM_ReceiverListOf100000StoredReceivers)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_OrderListOf100000StoredOrders(benchmark::State& state) {
    CourierBenchWindow bench;
    auto order = LZModelObject::objectWithDictionary<KQOrderInfo>(ns::JSONSerialization::JSONObjectWithString(R"({
        "create_time": "2026-12-01 09:30:00", "mail_num": "SF1000012345", "status": 2, "identity": "SENDER",
        "sender": {"id": "17", "name": "小林", "phone": "13800000001", "address": "朝阳区建国路 88 号"},
        "receiver": {"id": "zvq1", "name": "王芳", "phone": "13800000002", "address": "徐汇区漕溪北路 1 号"},
        "routing_info": [{"message": "快件已到达上海徐汇营业点", "time": "2026-12-02 06:00:00"}],
        "goods": {"name": "书和文件", "number": 2}})"));
    const bool stored = order && storeRows([&](const ns::Ref<db::Database>& db, std::size_t index) {
                            order->setOrderID(std::to_string(index));
                            order->insertIntoDB(db);
                            KQUnReceivedOrderInfo::unReceivedOrderInfoWithInfo(order)->insertIntoDB(db);
                        });
    if (!stored) return state.SkipWithError("orders not stored");
    for (auto _ : state) {
        auto list = ns::make<KQOrderListTableViewController>();
        timeOpening(state, bench, list);
        if (list->allOrderList()->count() == 0) return state.SkipWithError("no stored orders");
        bench.window->setRootViewController(nullptr);
    }
}
BENCHMARK(BM_OrderListOf100000StoredOrders)->Unit(benchmark::kMillisecond)->UseManualTime();

bool storeNotifications() {
    return storeRows([](const ns::Ref<db::Database>& db, std::size_t index) {
        auto notification = ns::make<KQNotification>();
        notification->setOrderID(std::to_string(index));
        notification->setIdentity(std::string("SENDER"));
        notification->setCompany(std::string("顺丰速运"));
        notification->setMailNum(std::string("SF1000012345"));
        notification->setMessage(std::string("您的快件已被揽收"));
        notification->insertIntoDB(db);
    });
}

void BM_NotificationCentreOf100000StoredNotifications(benchmark::State& state) {
    CourierBenchWindow bench;
    if (!storeNotifications()) return state.SkipWithError("notifications not stored");
    for (auto _ : state) {
        auto centre = ns::make<KQNotifycationListTableViewController>();
        timeOpening(state, bench, centre);
        if (!centre->listArray()) return state.SkipWithError("no stored notifications");
        bench.window->setRootViewController(nullptr);
    }
}
BENCHMARK(BM_NotificationCentreOf100000StoredNotifications)->Unit(benchmark::kMillisecond)->UseManualTime();

// The newest stored notification is marked read.
bool newestNotificationRead() {
    bool read = false;
    inCurrentCourierDatabase([&](const ns::Ref<db::Database>& db) {
        auto rows = db->executeQuery("SELECT hasRead FROM notificationlist ORDER BY rowid DESC LIMIT 1");
        read = rows && rows->next() && rows->boolForColumn("hasRead");
        if (rows) rows->close();
    });
    return read;
}

void BM_NotificationCentreLeavingOver100000StoredNotifications(benchmark::State& state) {
    CourierBenchWindow bench;
    if (!storeNotifications()) return state.SkipWithError("notifications not stored");
    for (auto _ : state) {
        // Each leaving finds the rows unread, as the first one does.
        inCurrentCourierDatabase(
            [](const ns::Ref<db::Database>& db) { db->executeUpdate("UPDATE notificationlist SET hasRead = 0"); });
        auto navigation = ns::make<ui::NavigationController>(ns::make<ui::ViewController>());
        bench.window->setRootViewController(navigation);
        navigation->pushViewController(ns::make<KQNotifycationListTableViewController>(), false);
        bench.renderFrame();
        const auto start = Clock::now();
        navigation->popViewControllerAnimated(false);
        bench.renderFrame();
        state.SetIterationTime(secondsSince(start));
        if (!newestNotificationRead()) return state.SkipWithError("the list was not marked read");
        bench.window->setRootViewController(nullptr);
    }
}
BENCHMARK(BM_NotificationCentreLeavingOver100000StoredNotifications)->Unit(benchmark::kMillisecond)->UseManualTime();

void productPageOfTitle(benchmark::State& state, std::size_t titleBytes) {
    HostileCourierBench bench;
    for (auto _ : state) {
        bench.service.setFault("GET /json/conver.asp", sampleservice::Fault::hugeText({"title"}, titleBytes));
        auto page = ns::make<QadixProductViewController>();
        page->setPath(std::string("1001"));
        bench.show(page);
        if (!bench.timeReply(state, [&] { return !page->textLabel()->text().value_or("").empty(); }))
            return state.SkipWithError("no title");
        bench.window.window->setRootViewController(nullptr);
    }
    bench.reportTurnsAndFrames(state);
}

void BM_ProductPageOf1MiBTitle(benchmark::State& state) {
    productPageOfTitle(state, 1 << 20);
}
BENCHMARK(BM_ProductPageOf1MiBTitle)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_ProductPageOf8MiBTitle(benchmark::State& state) {
    productPageOfTitle(state, 8 << 20);
}
BENCHMARK(BM_ProductPageOf8MiBTitle)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
