// One frame of a 375 x 667 point screen made of 200 layers with text and images: backgrounds,
// rounded corners, borders, image contents and text drawn by layer delegates. Text and images
// are drawn into the layers' contents once, as on the platform. A full frame composites the whole
// tree; a steady frame keeps the last picture and draws again where one text layer changed.
// Compare with --benchmark_repetitions=10 --benchmark_enable_random_interleaving=true (medians).

#include <benchmark/benchmark.h>

#include <string>

#include "platform/ca/Renderer.h"
#include "platform/ca/RetainedFrame.h"
#include "platform/cg/TextEngine.h"

namespace {

struct TextDrawer : ns::Object, ca::LayerDelegate {
    std::string text;
    explicit TextDrawer(std::string t) : text(std::move(t)) {}
    void drawLayer(ca::Layer& layer, cg::Context& context) override {
        cg::TextEngine::pango().draw(context, text, layer.bounds(), {cg::Font::system(15)}, cg::Color::black());
    }
};

ns::Ref<cg::Image> thumbnail() {
    std::vector<std::uint32_t> pixels(120 * 120);
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 120; ++x)
            pixels[static_cast<std::size_t>(y) * 120 + x] =
                cg::premultipliedPixel(static_cast<std::uint8_t>(x * 2), static_cast<std::uint8_t>(y * 2), 160, 255);
    return cg::Image::create(120, 120, std::move(pixels), true);
}

struct Screen {
    ns::Ref<ca::Layer> root = ns::make<ca::Layer>();
    std::vector<ns::Ref<TextDrawer>> drawers;
    std::vector<ns::Ref<ca::Layer>> texts;

    Screen() {
        root->setFrame(cg::makeRect(0, 0, 375, 667));
        root->setBackgroundColor(cg::Color::white(0.95));
        const ns::Ref<cg::Image> image = thumbnail();
        // 40 rows of a cell, an avatar, a title and a subtitle: 5 layers each.
        for (int row = 0; row < 40; ++row) {
            auto cell = ns::make<ca::Layer>();
            cell->setFrame(cg::makeRect(8, 8 + row * 16.5, 359, 60));
            cell->setBackgroundColor(cg::Color::white());
            cell->setCornerRadius(6);
            cell->setBorderWidth(0.5);
            cell->setBorderColor(cg::Color::white(0.8));
            root->addSublayer(cell);

            auto avatar = ns::make<ca::Layer>();
            avatar->setFrame(cg::makeRect(8, 8, 44, 44));
            avatar->setContents(image);
            avatar->setContentsScale(2);
            avatar->setContentsGravity(ca::ContentsGravity::ResizeAspectFill);
            avatar->setCornerRadius(22);
            avatar->setMasksToBounds(true);
            cell->addSublayer(avatar);

            for (int line = 0; line < 2; ++line) {
                auto text = ns::make<ca::Layer>();
                text->setFrame(cg::makeRect(60, 8 + line * 22, 280, 20));
                text->setContentsScale(2);
                auto drawer = ns::make<TextDrawer>(line == 0 ? "法语考试练习 " + std::to_string(row)
                                                             : "Compréhension écrite, niveau B2");
                text->setDelegate(drawer);
                text->setNeedsDisplay();
                drawers.push_back(drawer);
                texts.push_back(text);
                cell->addSublayer(text);
            }

            auto badge = ns::make<ca::Layer>();
            badge->setFrame(cg::makeRect(330, 20, 20, 20));
            badge->setBackgroundColor(cg::Color::rgba(1, 0.2, 0.2));
            badge->setCornerRadius(10);
            cell->addSublayer(badge);
        }
    }
};

void RenderLayerTree(benchmark::State& state) {
    const double scale = static_cast<double>(state.range(0));
    Screen screen;
    auto context = cg::Context::createImageContext({375, 667}, true, scale);
    ca::Renderer::render(*screen.root, *context);  // draws the text into contents once
    for (auto _ : state) {
        ca::Renderer::render(*screen.root, *context);
        benchmark::DoNotOptimize(context->data());
    }
    state.counters["layers"] = 201;
}

}  // namespace

BENCHMARK(RenderLayerTree)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void RetainedFrameOneLayerChanged(benchmark::State& state) {
    const double scale = static_cast<double>(state.range(0));
    ca::Transaction::begin();
    ca::Transaction::setDisableActions(true);
    Screen screen;
    ca::RetainedFrame frame({375, 667}, scale, [&](cg::Context& c) { ca::Renderer::render(*screen.root, c); });
    frame.update();
    std::size_t frameNumber = 0;
    for (auto _ : state) {
        // A counter on one row of the middle of the screen moves on.
        auto& drawer = *screen.drawers[40];
        drawer.text = "法语考试练习 " + std::to_string(++frameNumber);
        screen.texts[40]->setNeedsDisplay();
        benchmark::DoNotOptimize(frame.update());
    }
    ca::Transaction::commit();
    state.counters["layers"] = 201;
}

BENCHMARK(RetainedFrameOneLayerChanged)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
