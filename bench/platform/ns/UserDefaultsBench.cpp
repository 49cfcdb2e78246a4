/*
 * Times a single integer write to a defaults store that already holds range(0) string entries. The
 * store lives in a fresh temporary folder that is removed afterwards.
 */
#include "platform/ns/UserDefaults.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/ns/Number.h"
#include "platform/ns/String.h"

namespace {

// One change to a store of `range(0)` keys: every change rewrites the file atomically.
void BM_SetObjectWritesTheFile(benchmark::State& state) {
    std::string pattern = (std::filesystem::temp_directory_path() / "lz-bench-XXXXXX").string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    // mkdtemp replaces the trailing XXXXXX in place, so the pattern is first copied into a
    // writable, NUL-terminated buffer.
    if (!::mkdtemp(name.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    std::string folder = name.data();
    {
        auto defaults = ns::make<ns::UserDefaults>(folder, "Library/Preferences", "bench.plist");
        for (int i = 0; i < state.range(0); ++i)
            defaults->setObject(ns::str("value " + std::to_string(i)), "key" + std::to_string(i));
        std::int64_t counter = 0;
        for (auto _ : state) defaults->setInteger(++counter, "launchCount");
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SetObjectWritesTheFile)->Arg(10)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
