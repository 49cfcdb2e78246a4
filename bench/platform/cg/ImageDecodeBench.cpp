// Decoding a 1080p JPEG and a 1080p PNG through ui::Image, beside the same decode done with
// libjpeg-turbo and libpng alone; the two should stay within 1.15x of each other.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdio>
#include <jpeglib.h>
#include <png.h>

#include <cmath>
#include <vector>

#include "platform/cg/UIImage.h"

namespace {

// The size shared by the generated picture and by both direct decoders' output buffers, which hold
// 1920 * 1080 * 4 = 8,294,400 bytes.
constexpr int kWidth = 1920, kHeight = 1080;

// A photograph-like picture: smooth gradients with fine detail and a translucent band.
ns::Ref<ui::Image> picture(bool translucent) {
    // One packed pixel per point, stored row by row at index y * kWidth + x, so there are
    // 2,073,600 entries.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            // The sine term stays within 28 to 228 and the remainder adds at most 6, so the value
            // always fits a byte before the cast.
            const auto r = static_cast<std::uint8_t>(128 + 100 * std::sin(x * 0.01) + ((x * y) % 7));
            const auto g = static_cast<std::uint8_t>(128 + 100 * std::cos(y * 0.013) + ((x + y) % 5));
            const auto b = static_cast<std::uint8_t>((x ^ y) & 0xFF);
            // Only rows below 540 are translucent, and their alpha climbs from 0 to 255 and then
            // repeats every 256 columns; the JPEG source passes false and stays fully opaque.
            const std::uint8_t a = translucent && y > kHeight / 2 ? static_cast<std::uint8_t>(x % 256) : 255;
            pixels[static_cast<std::size_t>(y) * kWidth + x] = cg::premultipliedPixel(r, g, b, a);
        }
    return ui::Image::withCGImage(cg::Image::create(kWidth, kHeight, std::move(pixels), !translucent));
}

const ns::Data& jpegData() {
    // The picture is encoded once, at quality 0.85, on the first call and kept for the process, so
    // no timed loop pays for encoding.
    static const ns::Ref<ns::Data> data = ui::jpegRepresentation(*picture(false), 0.85);
    return *data;
}

const ns::Data& pngData() {
    // The PNG comes from the translucent picture, so its decode has to carry alpha.
    static const ns::Ref<ns::Data> data = ui::pngRepresentation(*picture(true));
    return *data;
}

void UIImageJpeg(benchmark::State& state) {
    const ns::Data& data = jpegData();
    for (auto _ : state) {
        ns::Ref<ui::Image> image = ui::Image::withData(data);
        benchmark::DoNotOptimize(image.get());
    }
}

void LibjpegDirect(benchmark::State& state) {
    const ns::Data& data = jpegData();
    // The buffer is allocated once and reused by every decode, so allocation is not timed.
    std::vector<std::uint8_t> out(static_cast<std::size_t>(kWidth) * kHeight * 4);
    for (auto _ : state) {
        jpeg_decompress_struct cinfo;
        jpeg_error_mgr err;
        cinfo.err = jpeg_std_error(&err);
        jpeg_create_decompress(&cinfo);
        jpeg_mem_src(&cinfo, data.data(), static_cast<unsigned long>(data.length()));
        jpeg_read_header(&cinfo, TRUE);
        // This must be set after the header is read and before decompression starts; BGRA gives 4
        // bytes a pixel, matching the row stride below.
        cinfo.out_color_space = JCS_EXT_BGRA;
        jpeg_start_decompress(&cinfo);
        while (cinfo.output_scanline < cinfo.output_height) {
            // For example, scanline 10 starts at 10 * 1920 * 4 = 76,800 bytes.
            JSAMPROW row = out.data() + static_cast<std::size_t>(cinfo.output_scanline) * kWidth * 4;
            jpeg_read_scanlines(&cinfo, &row, 1);
        }
        jpeg_finish_decompress(&cinfo);
        jpeg_destroy_decompress(&cinfo);
        benchmark::DoNotOptimize(out.data());
    }
}

void UIImagePng(benchmark::State& state) {
    const ns::Data& data = pngData();
    for (auto _ : state) {
        ns::Ref<ui::Image> image = ui::Image::withData(data);
        benchmark::DoNotOptimize(image.get());
    }
}

void LibpngDirect(benchmark::State& state) {
    const ns::Data& data = pngData();
    std::vector<std::uint8_t> out(static_cast<std::size_t>(kWidth) * kHeight * 4);
    for (auto _ : state) {
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        png_image_begin_read_from_memory(&image, data.data(), data.length());
        // The format is set between reading the header and finishing, so libpng converts to BGRA.
        image.format = PNG_FORMAT_BGRA;
        // A row stride of 0 lets libpng derive the stride from the width and format.
        png_image_finish_read(&image, nullptr, out.data(), 0, nullptr);
        png_image_free(&image);
        benchmark::DoNotOptimize(out.data());
    }
}

}  // namespace

BENCHMARK(UIImageJpeg)->Unit(benchmark::kMillisecond);
BENCHMARK(LibjpegDirect)->Unit(benchmark::kMillisecond);
BENCHMARK(UIImagePng)->Unit(benchmark::kMillisecond);
BENCHMARK(LibpngDirect)->Unit(benchmark::kMillisecond);
