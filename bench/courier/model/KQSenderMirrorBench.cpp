// Mirroring the account's senders as the send form and the sender list do on the main thread when
// the courier service lists them: every stored sender deleted, 100 records built from the reply's
// dictionaries and saved, on the account's queue. The mirror runs in one transaction; the second
// side runs the same statements each in its own implicit transaction, to show what that costs.
// Run the two interleaved:
//     bench_KQSenderMirrorBench --benchmark_enable_random_interleaving=true --benchmark_repetitions=20

#include <benchmark/benchmark.h>

#include <string>

#include "courier/model/KQSenderMirror.h"
#include "courier/model/KQUser.h"
#include "platform/ns/Json.h"
#include "shell/KQAccountManager.h"
#include "tests/shell/AccountHome.h"

namespace {

constexpr int kSenderCount = 100;

ns::Ref<ns::Array> senderList() {
    std::string json = "[";
    for (int i = 0; i < kSenderCount; ++i) {
        if (i > 0) json += ",";
        json += R"({"id": ")" + std::to_string(1000 + i) +
                R"(", "name": "小林", "phone": "13800000001", "address": "朝阳区建国路 88 号 3 号楼 1201",
                    "region_code": "110105", "region_name": "北京市 北京市 朝阳区", "head_url": "http://h/a.png"})";
    }
    json += "]";
    return ns::cast<ns::Array>(ns::JSONSerialization::JSONObjectWithString(json));
}

// An account with its database, for as long as it lives.
class SenderAccount {
public:
    SenderAccount() {
        auto account = ns::make<KQAccount>();
        account->setPhoneNumber(std::string("13800000001"));
        KQAccountManager::sharedManager()->setCurrentAccount(account);
    }

private:
    AccountHome home_;
};

void BM_MirrorServiceSenders(benchmark::State& state) {
    SenderAccount account;
    const auto list = senderList();
    for (auto _ : state) {
        auto senders = mirrorServiceSenders(list);
        if (senders->count() != kSenderCount) state.SkipWithError("senders missing");
        benchmark::DoNotOptimize(senders);
    }
    if (KQUser::getAllSenders()->count() != kSenderCount) state.SkipWithError("senders not stored");
}
BENCHMARK(BM_MirrorServiceSenders)->Unit(benchmark::kMillisecond);

void BM_MirrorStatementByStatement(benchmark::State& state) {
    SenderAccount account;
    const auto list = senderList();
    for (auto _ : state) {
        auto senders = LZModelObject::objectsWithArray<KQUser>(list, [](KQUser& user) { user.setIsSender(true); });
        KQAccountManager::sharedManager()->currentDatabaseQueue()->inDatabase([&](const ns::Ref<db::Database>& db) {
            KQUser::deleteAllSendersFromDB(db);
            for (const auto& sender : *senders) ns::cast<KQUser>(sender)->saveToDB(db);
        });
        benchmark::DoNotOptimize(senders);
    }
    if (KQUser::getAllSenders()->count() != kSenderCount) state.SkipWithError("senders not stored");
}
BENCHMARK(BM_MirrorStatementByStatement)->Unit(benchmark::kMillisecond);

}  // namespace
