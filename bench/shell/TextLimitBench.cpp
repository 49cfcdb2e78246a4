// A paste into a field with a weight limit (the nickname, the feedback suggestion), as the
// screens handle it: the whole text weighed, then cut to the limit. The cut as it was, one
// character off per pass with the whole text weighed again each time, runs beside the one-pass
// cut on a 16,000-character paste; the one-pass cut alone on a 1 MiB paste, where the target is
// under 50 ms. Run with --benchmark_repetitions=10 --benchmark_enable_random_interleaving=true
// and compare the medians.

#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

#include "foundation/StringUtils.h"
#include "platform/ns/Text.h"
#include "shell/KQTextLimit.h"

namespace {

constexpr std::int32_t kSuggestionWeight = 200;

// The weight and the cut as they were before the cut took one pass: kept here as the reference.
std::int32_t weighedPerUnit(std::string_view text) {
    std::int32_t count = 0;
    for (char16_t unit : ns::toUtf16(text)) count += unit >= 0x80 ? 2 : 1;
    return count;
}

std::string cutOneCharacterPerPass(std::string_view text, std::int32_t limit) {
    std::string cut(text);
    while (!cut.empty() && weighedPerUnit(cut) > limit) cut = textWithoutLastCharacter(cut);
    return cut;
}

// Chinese and Latin letters mixed, as a pasted page of notes would be, about `bytes` long.
std::string paste(std::size_t bytes) {
    const std::string piece = "法语考试练习 TCF 口语与听力, ";
    std::string text;
    text.reserve(bytes + piece.size());
    while (text.size() < bytes) text += piece;
    return text;
}

void BM_PasteCutAsItWas(benchmark::State& state) {
    const std::string text = paste(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        if (weighedPerUnit(text) > kSuggestionWeight) {
            benchmark::DoNotOptimize(cutOneCharacterPerPass(text, kSuggestionWeight));
        }
    }
    state.counters["characters"] = static_cast<double>(ns::toUtf16(text).size());
}

void BM_PasteCutInOnePass(benchmark::State& state) {
    const std::string text = paste(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        if (lzt_asciiCount(text) > kSuggestionWeight) {
            benchmark::DoNotOptimize(textCutToWeight(text, kSuggestionWeight));
        }
    }
    state.counters["characters"] = static_cast<double>(ns::toUtf16(text).size());
}

// About 16,000 characters: the paste both cuts can take.
constexpr std::int64_t kSmallPaste = 36'000;
constexpr std::int64_t kMebibyte = 1 << 20;

BENCHMARK(BM_PasteCutAsItWas)->Arg(kSmallPaste)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PasteCutInOnePass)->Arg(kSmallPaste)->Arg(kMebibyte)->Unit(benchmark::kMillisecond);

}  // namespace
