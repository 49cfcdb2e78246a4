/*
 * Times three ways of getting a decoded image from one generated JPEG: a hit in the cache's
 * memory, a hit on its disk with memory capped so each look-up reads and decodes the file, and
 * decoding the bytes directly as a baseline for the disk case. The cache benchmarks run in a
 * temporary home.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "LZImage/LZImage.h"
#include "LZImage/LZImageCache.h"
#include "platform/cg/Image.h"
#include "platform/cg/UIImage.h"
#include "tests/platform/ns/TemporaryHome.h"

namespace {

// About 100 KB of JPEG: a noisy photo-like picture at quality 90.
ns::Ref<ns::Data> photoJpeg() {
    // 440 × 330 gives 145,200 pixels, all opaque.
    const int width = 440, height = 330;
    std::vector<std::uint32_t> pixels;
    unsigned seed = 11;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Each pixel advances a linear congruential seed, so the picture is the same on every
            // call.
            seed = seed * 1103515245u + 12345u;
            // Bits 16 to 21 of the seed give noise from 0 to 63, added to every channel.
            const int noise = static_cast<int>((seed >> 16) & 0x3F);
            pixels.push_back(cg::premultipliedPixel(static_cast<std::uint8_t>((x + noise) & 0xFF),
                                                    static_cast<std::uint8_t>((y * 2 + noise) & 0xFF),
                                                    static_cast<std::uint8_t>((x + y + noise * 2) & 0xFF), 255));
        }
    return ui::jpegRepresentation(*ui::Image::withCGImage(cg::Image::create(width, height, std::move(pixels), true)),
                                  0.9);
}

void BM_MemoryCacheHit(benchmark::State& state) {
    TemporaryHome home;
    auto cache = ns::make<LZImageCache>();
    const auto key = LZImageCache::keyWithURL("http://example.com/avatar.jpg");
    cache->cacheImageForKey(LZImage::imageWithData(*photoJpeg()), key);
    for (auto _ : state) benchmark::DoNotOptimize(cache->imageForKey(key));
}
BENCHMARK(BM_MemoryCacheHit);

void BM_DiskCacheHitJpeg(benchmark::State& state) {
    TemporaryHome home;
    auto cache = ns::make<LZImageCache>();
    const ns::Ref<ns::Data> bytes = photoJpeg();
    const std::string url = "http://example.com/photo.jpg";
    cache->cacheImageDataForUrl(bytes, url);
    // Waits for an empty block on the I/O queue, so the store queued there by the line above has
    // been reached before timing.
    dispatch::sync(cache->ioQueue(), [] {});
    cache->setMaxMemoryCost(1);  // nothing stays in memory: every look-up reads and decodes the file
    // Reports the JPEG's size, as the direct decode does, so the two can be set side by side.
    state.counters["bytes"] = static_cast<double>(bytes->length());
    for (auto _ : state) benchmark::DoNotOptimize(cache->imageForURL(url));
}
BENCHMARK(BM_DiskCacheHitJpeg)->Unit(benchmark::kMicrosecond);

void BM_DecodeJpegDirectly(benchmark::State& state) {
    const ns::Ref<ns::Data> bytes = photoJpeg();
    state.counters["bytes"] = static_cast<double>(bytes->length());
    for (auto _ : state) benchmark::DoNotOptimize(LZImage::imageWithData(*bytes));
}
BENCHMARK(BM_DecodeJpegDirectly)->Unit(benchmark::kMicrosecond);

}  // namespace
