#include "platform/ns/SecretFile.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/platform/ns/TemporaryHome.h"

namespace {

// A file of secrets `size` bytes long: a token and a padding secret.
std::string secretsOfSize(std::size_t size) {
    const std::string opening = R"({"KQAccountToken": {"13800000001": "token"}, "padding": {"a": ")";
    const std::string closing = R"("}})";
    return opening + std::string(size - opening.size() - closing.size(), 't') + closing;
}

// One read and one update of the token, as the launch and an account edit do, with the file
// `range(0)` bytes long; the file is laid down again, untimed, when a call set it aside.
void BM_ReadAndUpdateTheToken(benchmark::State& state) {
    const TemporaryHome home;
    const std::string folder = home / "Library/Secrets";
    const std::string contents = secretsOfSize(static_cast<std::size_t>(state.range(0)));
    std::int64_t counter = 0;
    for (auto _ : state) {
        if (!std::filesystem::exists(ns::SecretFile::path())) {
            state.PauseTiming();
            std::filesystem::remove_all(folder);
            std::filesystem::create_directories(folder);
            std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
            std::ofstream(ns::SecretFile::path(), std::ios::binary) << contents;
            std::filesystem::permissions(ns::SecretFile::path(),
                                         std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(ns::SecretFile::password("KQAccountToken", "13800000001"));
        benchmark::DoNotOptimize(
            ns::SecretFile::updatePassword("KQAccountToken", "13800000001", "token-" + std::to_string(++counter)));
    }
}
// Just within the file's bound, and a file of the size the general state-file bound let through.
BENCHMARK(BM_ReadAndUpdateTheToken)->Arg(60 << 10)->Arg(15 << 20)->Unit(benchmark::kMillisecond);

}  // namespace
