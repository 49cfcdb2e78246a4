// The frames of a long GIF on a large screen: 10,000 one-pixel frames, each undone before the
// next ("restore previous"), on a 2000 x 2000 screen. Asking a fresh source for the last frame
// should take well under a second; stepping to the next frame costs that frame and one copy of
// the screen for the picture handed out.

#include <benchmark/benchmark.h>

#include "platform/cg/ImageSource.h"
#include "tests/platform/cg/ImageFixtures.h"

namespace {

constexpr int kSide = 2000;
constexpr int kFrames = 10000;

const ns::Data& longGif() {
    static const ns::Data data = [] {
        std::vector<fixtures::GifFrame> frames;
        frames.reserve(kFrames);
        for (int i = 0; i < kFrames; ++i) {
            frames.push_back({(i * 37) % kSide, (i * 53) % kSide, 1, 1, i % 4, 2, DISPOSE_PREVIOUS});
        }
        return fixtures::data(fixtures::gif(kSide, kSide, frames, 0));
    }();
    return data;
}

void BM_GifLastFrameOfAFreshSource(benchmark::State& state) {
    const ns::Data& data = longGif();
    for (auto _ : state) {
        auto source = cg::ImageSource::create(data);
        benchmark::DoNotOptimize(source->createImage(kFrames - 1));
    }
    state.counters["bytes"] = static_cast<double>(data.length());
}
BENCHMARK(BM_GifLastFrameOfAFreshSource)->Unit(benchmark::kMillisecond);

void BM_GifNextFrame(benchmark::State& state) {
    auto source = cg::ImageSource::create(longGif());
    std::size_t index = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(source->createImage(index));
        index = (index + 1) % kFrames;
    }
}
BENCHMARK(BM_GifNextFrame)->Unit(benchmark::kMillisecond);

}  // namespace
