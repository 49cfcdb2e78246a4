// A 60 x 60 content image view with corner radius, border and mask drawn synchronously (one full
// drawing cycle, the bitmap installed), beside making and reading back an empty bitmap of the
// same pixel size, which every drawing pays for. Run with --benchmark_repetitions=10
// --benchmark_enable_random_interleaving=true and compare the medians.

#include <benchmark/benchmark.h>

#include <vector>

#include "platform/cg/Context.h"
#include "platform/ns/DeviceProfile.h"
#include "ui/LZContentImageView.h"

namespace {

ns::Ref<ui::Image> picture() {
    std::vector<std::uint32_t> pixels(120 * 120);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 2654435761u >> 8);
    return ui::Image::withCGImage(cg::Image::create(120, 120, std::move(pixels)), 2);
}

void BM_ContentImageViewDrawSynchronously(benchmark::State& state) {
    auto view = ns::make<LZContentImageView>(cg::makeRect(0, 0, 60, 60));
    view->setImage(picture());
    view->setCornerRadius(8);
    view->setBorderWidth(1);
    view->setBorderColor(ui::Color::colorWithWhite(0, 0.3));
    view->setMaskColor(ui::Color::colorWithWhite(0, 0.2));
    for (auto _ : state) {
        view->redraw();
        benchmark::DoNotOptimize(view->layer()->contents().get());
    }
}
BENCHMARK(BM_ContentImageViewDrawSynchronously);

void BM_EmptyBitmapOfTheSameSize(benchmark::State& state) {
    const double scale = ns::DeviceProfile::current().scale;
    for (auto _ : state) {
        auto context = cg::Context::createBitmap(static_cast<int>(60 * scale), static_cast<int>(60 * scale));
        benchmark::DoNotOptimize(context->makeImage().get());
    }
}
BENCHMARK(BM_EmptyBitmapOfTheSameSize);

}  // namespace
