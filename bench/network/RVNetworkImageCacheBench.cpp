// Reads from the network image cache: a decoded image in memory, raw data in memory (decoded on
// every read), and a file (read, decoded and kept in memory), beside a synchronous store of a
// new URL. The picture is a 256 x 256 PNG.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "network/RVNetworkImageCache.h"
#include "tests/platform/ns/TemporaryHome.h"

namespace {

ns::Ref<ns::Data> picture() {
    const int side = 256;
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x)
            pixels.push_back(0xFF000000u | static_cast<std::uint32_t>((x << 16) | (y << 8) | (x ^ y)));
    }
    return ui::pngRepresentation(*ui::Image::withCGImage(cg::Image::create(side, side, std::move(pixels), true)));
}

ns::Ref<RVNetworkImageCache> freshCache() {
    static TemporaryHome home;
    auto cache = ns::make<RVNetworkImageCache>("Bench");
    cache->clearDisk();
    dispatch::sync(RVNetworkImageCache::diskQueue(), [] {});
    return cache;
}

void BM_ImageFromMemory(benchmark::State& state) {
    auto cache = freshCache();
    cache->storeImage(ui::Image::withData(*picture()), picture(), std::string("u"), true);
    for (auto _ : state) benchmark::DoNotOptimize(cache->imageFromURL(std::string("u")));
}
BENCHMARK(BM_ImageFromMemory);

void BM_ImageFromDataInMemory(benchmark::State& state) {
    auto cache = freshCache();
    cache->storeImageData(picture(), std::string("u"), true);
    for (auto _ : state) benchmark::DoNotOptimize(cache->imageFromURL(std::string("u")));
}
BENCHMARK(BM_ImageFromDataInMemory)->Unit(benchmark::kMicrosecond);

void BM_ImageFromFile(benchmark::State& state) {
    auto cache = freshCache();
    cache->storeImageData(picture(), std::string("u"), true);
    for (auto _ : state) {
        cache->clearMemory();
        benchmark::DoNotOptimize(cache->imageFromURL(std::string("u")));
    }
}
BENCHMARK(BM_ImageFromFile)->Unit(benchmark::kMicrosecond);

void BM_StoreDataSynchronously(benchmark::State& state) {
    auto cache = freshCache();
    auto data = picture();
    std::size_t n = 0;
    for (auto _ : state) cache->storeImageData(data, "u" + std::to_string(n++), true);
}
BENCHMARK(BM_StoreDataSynchronously)->Unit(benchmark::kMicrosecond);

}  // namespace
