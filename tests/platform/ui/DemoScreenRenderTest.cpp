#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/cg/Codecs.h"
#include "platform/host/DemoScreen.h"

namespace {

// The demonstration screen (a navigation stack with a table and a button) rendered at scale 2
// must match the reference image: at most 0.5 % of the pixels may differ by more than 16 in
// any channel (room for font rasterisation, none for a misplaced view).
constexpr int kChannelTolerance = 16;
constexpr double kDifferingShare = 0.005;

ns::Ref<cg::Image> readPng(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    return cg::codec::decodePng(bytes, error);
}

int channelDifference(std::uint32_t a, std::uint32_t b) {
    int worst = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        worst = std::max(worst, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
    }
    return worst;
}

TEST(DemoScreenRender, MatchesTheReferenceImage) {
    host::Host host;
    auto demo = host::buildDemoScreen(host);
    auto path = testing::TempDir() + "demo_screen.png";
    ASSERT_TRUE(host.writePNG(*demo.window, path));
    auto rendered = readPng(path);
    auto reference = readPng(std::string(LZ_SOURCE_DIR) + "/tests/fixtures/platform/ui/demo_screen.png");
    ASSERT_TRUE(rendered);
    ASSERT_TRUE(reference);
    ASSERT_EQ(rendered->width(), 750);
    ASSERT_EQ(rendered->height(), 1334);
    ASSERT_EQ(reference->width(), rendered->width());
    ASSERT_EQ(reference->height(), rendered->height());
    long differing = 0;
    for (int y = 0; y < rendered->height(); ++y) {
        for (int x = 0; x < rendered->width(); ++x) {
            if (channelDifference(rendered->pixelAt(x, y), reference->pixelAt(x, y)) > kChannelTolerance) ++differing;
        }
    }
    double share = static_cast<double>(differing) / (rendered->width() * rendered->height());
    EXPECT_LE(share, kDifferingShare) << differing << " pixels differ";
}

TEST(DemoScreenRender, TheScreenHoldsTheStackTheTableAndTheButton) {
    host::Host host;
    auto demo = host::buildDemoScreen(host);
    EXPECT_EQ(demo.navigation->viewControllers().size(), 2u);
    EXPECT_TRUE(demo.navigation->navigationBar()->backButtonView());
    EXPECT_EQ(demo.table->numberOfRowsInSection(0), 20);
    EXPECT_EQ(demo.table->visibleCells().size(), 10u);
    bool tapped = false;
    demo.button->addTarget({}, "tap", [&](const ns::Id&, ui::Event*) { tapped = true; }, ui::ControlEventTouchUpInside);
    host.tap(*demo.button);
    EXPECT_TRUE(tapped);
}

}  // namespace
