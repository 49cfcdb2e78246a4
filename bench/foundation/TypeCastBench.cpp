// Typed reads over a parsed server reply, plain and guarded: the figure to watch is
// items_per_second (reads).

#include <benchmark/benchmark.h>

#include <string>

#include "foundation/ArrayTypeCast.h"
#include "foundation/DictionaryTypeCast.h"
#include "foundation/LZResponseObject.h"
#include "foundation/LZResponseObjectTypeCast.h"
#include "platform/ns/Json.h"

namespace {

// Twenty items, each with an integer id, a title, a score given as a string, a true flag, a tag
// array and a null extra.
ns::Ref<ns::Dictionary> parsedReply() {
    std::string json = R"({"code":0,"message":"ok","data":{"total":"125","list":[)";
    for (int i = 0; i < 20; ++i) {
        if (i) json += ",";
        json += R"({"id":)" + std::to_string(1000 + i) + R"(,"title":"第)" + std::to_string(i) +
                R"(题","score":"12.5","passed":true,"tags":["a","b"],"extra":null})";
    }
    json += "]}}";
    return ns::cast<ns::Dictionary>(ns::JSONSerialization::JSONObjectWithString(json));
}

constexpr int kReads = 100000;

template <class Reply>
void readReplies(benchmark::State& state, const Reply& reply) {
    auto list = lz_arrayForKey(lz_dictForKey(reply, "data"), "list");
    for (auto _ : state) {
        std::int64_t sum = 0;
        // Each step makes five typed reads, the item and four of its members, so stepping i by 5
        // up to kReads gives 20,000 steps and kReads reads, the count reported as items.
        for (int i = 0; i < kReads; i += 5) {
            auto item = lz_dictAtIndex(list, static_cast<std::size_t>(i % 20));
            sum += lz_integerForKey(item, "id");
            sum += lz_stringForKey(item, "title") ? 1 : 0;
            sum += lz_boolForKey(item, "passed");
            // extra holds null in every item, so this read always meets a present key without a
            // number, with 3 as its default.
            sum += lz_integerForKey(item, "extra", 3);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kReads);
}

void BM_TypedReads(benchmark::State& state) {
    readReplies(state, parsedReply());
}
BENCHMARK(BM_TypedReads)->Unit(benchmark::kMillisecond);

// The same reply wrapped in the response-object proxy and read through the same template, so the
// two figures differ only by the wrapping.
void BM_GuardedTypedReads(benchmark::State& state) {
    readReplies(state, ns::cast<LZResponseDictionaryProxy>(LZResponseObject::responseObjectWithObject(parsedReply())));
}
BENCHMARK(BM_GuardedTypedReads)->Unit(benchmark::kMillisecond);

}  // namespace
