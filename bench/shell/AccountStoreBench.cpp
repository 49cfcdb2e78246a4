// Making the account store as a launch does: the user-defaults file read afresh, the saved
// account restored with its token from the keychain, the database queue opened on the account's
// existing file and the company groups built with the account's history in front.

#include <benchmark/benchmark.h>

#include <string>

#include "platform/ns/String.h"
#include "shell/KQAccountManager.h"
#include "tests/shell/AccountHome.h"

namespace {

void BM_CreateAccountStore(benchmark::State& state) {
    AccountHome home;
    {
        auto first = KQAccountManager::sharedManager();
        first->saveAccountDict(ns::Dictionary::of({{"phone", ns::str("13800000001")},
                                                   {"name", ns::str("Léa")},
                                                   {"head_img_url", ns::str("http://img.example.com/13800000001.png")},
                                                   {"access_token", ns::str("0123456789abcdef0123456789abcdef")}}));
        first->markAsIfLogin(true);
        for (int i = 0; i < 20; ++i) {
            first->saveQueryHistory(ns::Dictionary::of(
                {{"mail_num", ns::str("9" + std::to_string(100000000 + i))}, {"com_code", ns::str("SF")}}));
        }
        first->saveCompanyHistory(ns::Dictionary::of({{"com_name", ns::str("顺丰速运")}, {"com_code", ns::str("SF")}}));
    }
    for (auto _ : state) {
        AccountHome::relaunch();
        auto store = KQAccountManager::sharedManager();
        if (!store->currentDatabaseQueue() || !store->currentAccount()->token()) state.SkipWithError("not restored");
        state.PauseTiming();
        AccountHome::relaunch();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CreateAccountStore)->Unit(benchmark::kMillisecond);

}  // namespace
