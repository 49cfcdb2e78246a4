#include <benchmark/benchmark.h>
#include <jpeglib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "LZImage/LZImage.h"
#include "LZImage/LZImageCache.h"
#include "platform/ns/Paths.h"

namespace {

// About 100 KB of JPEG: a noisy photo-like picture at quality 90.
std::vector<std::uint8_t> photoJpeg() {
    const int width = 440, height = 330;
    std::vector<std::uint8_t> pixels;
    unsigned seed = 11;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            seed = seed * 1103515245u + 12345u;
            const int noise = static_cast<int>((seed >> 16) & 0x3F);
            pixels.push_back(static_cast<std::uint8_t>((x + noise) & 0xFF));
            pixels.push_back(static_cast<std::uint8_t>((y * 2 + noise) & 0xFF));
            pixels.push_back(static_cast<std::uint8_t>((x + y + noise * 2) & 0xFF));
        }
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = width;
    cinfo.image_height = height;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 90, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = pixels.data() + static_cast<std::size_t>(cinfo.next_scanline) * width * 3;
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::vector<std::uint8_t> out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

struct Home {
    Home() {
        path = std::filesystem::temp_directory_path() / ("lz-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        ns::setApplicationHomeDirectory(path.string());
    }
    ~Home() {
        ns::setApplicationHomeDirectory(std::nullopt);
        std::filesystem::remove_all(path);
    }
    std::filesystem::path path;
};

void BM_MemoryCacheHit(benchmark::State& state) {
    Home home;
    auto cache = ns::make<LZImageCache>();
    const auto key = LZImageCache::keyWithURL("http://example.com/avatar.jpg");
    cache->cacheImageForKey(LZImage::imageWithData(ns::Data(photoJpeg())), key);
    for (auto _ : state) benchmark::DoNotOptimize(cache->imageForKey(key));
}
BENCHMARK(BM_MemoryCacheHit);

void BM_DiskCacheHitJpeg(benchmark::State& state) {
    Home home;
    auto cache = ns::make<LZImageCache>();
    const auto bytes = ns::make<ns::Data>(photoJpeg());
    const std::string url = "http://example.com/photo.jpg";
    cache->cacheImageDataForUrl(bytes, url);
    dispatch::sync(cache->ioQueue(), [] {});
    cache->setMaxMemoryCost(1);  // nothing stays in memory: every look-up reads and decodes the file
    state.counters["bytes"] = static_cast<double>(bytes->length());
    for (auto _ : state) benchmark::DoNotOptimize(cache->imageForURL(url));
}
BENCHMARK(BM_DiskCacheHitJpeg)->Unit(benchmark::kMicrosecond);

void BM_DecodeJpegDirectly(benchmark::State& state) {
    const ns::Data bytes(photoJpeg());
    state.counters["bytes"] = static_cast<double>(bytes.length());
    for (auto _ : state) benchmark::DoNotOptimize(LZImage::imageWithData(bytes));
}
BENCHMARK(BM_DecodeJpegDirectly)->Unit(benchmark::kMicrosecond);

}  // namespace
