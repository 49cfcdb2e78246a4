// The skin's colour look-up, which every view asks while it is built, against reading the colour
// table anew for each look-up. Run with --benchmark_repetitions=10
// --benchmark_enable_random_interleaving=true and compare the medians.

#include <benchmark/benchmark.h>

#include <string>

#include "platform/ns/Bundle.h"
#include "platform/ns/DataFile.h"
#include "platform/ns/Dictionary.h"
#include "platform/ns/PropertyList.h"
#include "platform/ns/String.h"
#include "ui/ColorSkin.h"
#include "tests/support/TreePaths.h"

namespace {

void useApplicationBundle() {
    ns::Bundle::setMainResourcePath(testsupport::sourcePath("resources"));
}

void BM_SkinColorForKey(benchmark::State& state) {
    useApplicationBundle();
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(skinColorForKey(LZSkinColorKeys[next]));
        next = (next + 1) % LZSkinColorKeys.size();
    }
}
BENCHMARK(BM_SkinColorForKey);

// What each look-up would cost if the table were read and parsed every time.
void BM_SkinColorReadingTheTableEachTime(benchmark::State& state) {
    useApplicationBundle();
    const std::string path = ns::Bundle::mainBundle()->resourcePath() + "/config.plist";
    std::size_t next = 0;
    for (auto _ : state) {
        const auto table = ns::cast<ns::Dictionary>(
            ns::PropertyListSerialization::propertyListWithData(*ns::dataWithContentsOfFile(path)));
        const auto text = ns::cast<ns::String>(table->objectForKey(LZSkinColorKeys[next]));
        benchmark::DoNotOptimize(colorWithRGBAString(text->str()));
        next = (next + 1) % LZSkinColorKeys.size();
    }
}
BENCHMARK(BM_SkinColorReadingTheTableEachTime);

}  // namespace
