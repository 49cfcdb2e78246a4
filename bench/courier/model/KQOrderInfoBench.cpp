// Reading the cached orders as the order list does on the main thread: a first page's rows of
// "all_order_list" (KQOrderPageLimit, the most the list reads) with their nested JSON (sender,
// receiver, postman, a route of five steps, goods) turned into records. The second side reads the
// same rows' columns as text without making records, to show what the records cost over the query
// itself. Run the two interleaved:
//     bench_KQOrderInfoBench --benchmark_enable_random_interleaving=true --benchmark_repetitions=20

#include <benchmark/benchmark.h>

#include <string>

#include "courier/model/KQOrderInfo.h"
#include "platform/ns/Json.h"
#include "shell/KQAccountManager.h"
#include "tests/shell/AccountHome.h"

namespace {

constexpr int kOrderCount = static_cast<int>(KQOrderPageLimit);

std::string orderJSON(int index) {
    const std::string id = std::to_string(1000 + index);
    return R"({"id": ")" + id + R"(", "create_time": "2026-12-01 09:30:00", "mail_num": "SF10000)" + id +
           R"(", "order_num": "KQ20261201)" + id + R"(", "status": )" + std::to_string(index % 6) +
           R"(, "identity": "SENDER", "remark": "易碎，请轻放",
             "sender": {"id": "17", "name": "小林", "phone": "13800000001", "address": "朝阳区建国路 88 号",
                        "region_code": "110105", "region_name": "北京市 北京市 朝阳区", "head_url": "http://h/a.png"},
             "receiver": {"id": "zvq1", "name": "王芳", "phone": "13800000002", "address": "徐汇区漕溪北路 1 号",
                          "region_code": "310104", "region_name": "上海市 上海市 徐汇区"},
             "postman_info": {"name": "张建国", "company": "顺丰速运", "phone": "13912345678", "job_num": "SF0231"},
             "routing_info": [{"message": "派送中，快递员 13912345678", "time": "2026-12-02 10:00:00"},
                              {"message": "到达上海徐汇营业点", "time": "2026-12-02 06:00:00"},
                              {"message": "离开北京转运中心", "time": "2026-12-01 21:00:00"},
                              {"message": "到达北京转运中心", "time": "2026-12-01 15:00:00"},
                              {"message": "已揽件", "time": "2026-12-01 10:00:00"}],
             "goods": {"name": "书和文件", "number": 2, "remark": "易碎，请轻放"}})";
}

// An account whose table holds the orders, for as long as it lives.
class CachedOrders {
public:
    CachedOrders() {
        auto account = ns::make<KQAccount>();
        account->setPhoneNumber(std::string("13800000001"));
        KQAccountManager::sharedManager()->setCurrentAccount(account);
        for (int i = 0; i < kOrderCount; ++i) {
            auto order = LZModelObject::objectWithDictionary<KQOrderInfo>(
                ns::JSONSerialization::JSONObjectWithString(orderJSON(i)));
            if (!order || !order->saveToDatabase()) ok = false;
        }
    }
    bool ok = true;

private:
    AccountHome home_;
};

void BM_GetAllOrders(benchmark::State& state) {
    CachedOrders orders;
    if (!orders.ok) state.SkipWithError("orders not stored");
    for (auto _ : state) {
        auto all = KQOrderInfo::getAllOrders();
        if (all->count() != kOrderCount) state.SkipWithError("rows missing");
        benchmark::DoNotOptimize(all);
    }
}
BENCHMARK(BM_GetAllOrders)->Unit(benchmark::kMillisecond);

void BM_ReadOrderRowsOnly(benchmark::State& state) {
    CachedOrders orders;
    if (!orders.ok) state.SkipWithError("orders not stored");
    for (auto _ : state) {
        std::size_t bytes = 0;
        KQAccountManager::sharedManager()->currentDatabaseQueue()->inDatabase([&](const ns::Ref<db::Database>& db) {
            auto rows = db->executeQuery("SELECT * FROM all_order_list");
            while (rows && rows->next()) {
                for (const char* column : {"id", "sender", "receiver", "create_time", "mail_num", "order_num",
                                           "postman_info", "routing_info", "goods", "identity", "remark"}) {
                    bytes += rows->stringForColumn(column).value_or("").size();
                }
                bytes += static_cast<std::size_t>(rows->longLongIntForColumn("status"));
            }
            if (rows) rows->close();
        });
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_ReadOrderRowsOnly)->Unit(benchmark::kMillisecond);

}  // namespace
