/*
 * Checks a context that draws into an 8-bit grey buffer owned by the caller, whose row stride may
 * exceed the width. Drawing is y-up by default and colours become single grey levels. Results
 * reach the caller's bytes on flush() and when the context is released. Creation returns null for
 * a null buffer, a stride below the width, a zero size or an oversized one.
 */
#include "platform/cg/GreyBitmapContext.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "platform/cg/GraphicsContext.h"
#include "platform/cg/UIImage.h"

namespace {

// Reads one byte from rows laid out stride bytes apart, row 0 being the first in memory.
std::uint8_t at(const std::vector<std::uint8_t>& bytes, int stride, int x, int y) {
    return bytes[static_cast<std::size_t>(y) * stride + x];
}

}  // namespace

TEST(GreyBitmapContextTest, DrawsGreyLevelsIntoTheCallersRowsAndKeepsWhatIsNotDrawn) {
    constexpr int kStride = 12;
    // Every byte starts at 7, so bytes the context writes can be told from bytes it leaves alone.
    // With stride 12 and width 10, each row has two padding bytes.
    std::vector<std::uint8_t> bytes(kStride * 6, 7);
    {
        auto context = cg::GreyBitmapContext::create(bytes.data(), 10, 6, kStride);
        ASSERT_TRUE(context);
        context->setFillColor(cg::Color::rgba(1, 1, 1));
        // y up: the rectangle's first two rows are the two bottom rows of memory.
        context->fillRect(cg::makeRect(0, 0, 4, 2));
        context->setFillColor(cg::Color::rgba(0, 1, 0));
        context->fillRect(cg::makeRect(5, 0, 1, 1));
        context->flush();
        EXPECT_EQ(at(bytes, kStride, 0, 5), 255);
        // Rect rows 0 and 1 land in memory rows 5 and 4 of 6, and row 3 keeps its 7.
        EXPECT_EQ(at(bytes, kStride, 3, 4), 255);
        EXPECT_EQ(at(bytes, kStride, 0, 3), 7);
        // Pure green becomes a grey level below 255, so the level depends on which channels are
        // lit.
        EXPECT_EQ(at(bytes, kStride, 5, 5), 149);
        context->setFillColor(cg::Color::rgba(0, 0, 0));
        // User (9, 5) is the top row of a y-up context, which is memory row 0; no flush follows
        // this fill.
        context->fillRect(cg::makeRect(9, 5, 1, 1));
    }
    // Released, the context has written its last drawing; bytes past the width are never touched.
    EXPECT_EQ(at(bytes, kStride, 9, 0), 0);
    EXPECT_EQ(at(bytes, kStride, 10, 0), 7);
    EXPECT_EQ(at(bytes, kStride, 11, 5), 7);
}

TEST(GreyBitmapContextTest, WithoutAntialiasingEdgesAtFractionsGiveNoMiddleLevels) {
    for (const bool antialias : {true, false}) {
        std::vector<std::uint8_t> bytes(20 * 20, 0);
        auto context = cg::GreyBitmapContext::create(bytes.data(), 20, 20, 20);
        // A rect at fractional edges gives partial-coverage levels only with antialiasing; without
        // it the buffer holds just 0 and 255.
        context->setShouldAntialias(antialias);
        context->setFillColor(cg::Color::rgba(1, 1, 1));
        context->fillRect(cg::makeRect(3.3, 4.6, 9.5, 7.2));
        context->flush();
        const std::set<std::uint8_t> levels(bytes.begin(), bytes.end());
        EXPECT_EQ(levels.size() == 2, !antialias) << "antialias " << antialias;
    }
}

TEST(GreyBitmapContextTest, ADrawnImageLandsUprightWhenTheContextIsFlipped) {
    // A 2 × 2 image: top row black, bottom row white.
    auto source = cg::Context::createImageContext({2, 2}, true, 1);
    source->setFillColor(cg::Color::rgba(1, 1, 1));
    source->fillRect(cg::makeRect(0, 1, 2, 1));
    auto image = ui::Image::withCGImage(source->makeImage());

    std::vector<std::uint8_t> bytes(4, 128);
    auto context = cg::GreyBitmapContext::create(bytes.data(), 2, 2, 2);
    context->setInterpolationQuality(cg::InterpolationQuality::None);
    // Translating by the height and flipping y makes user y run down, so the image is drawn with
    // its top row first in memory.
    context->translateCTM(0, 2);
    context->scaleCTM(1, -1);
    // Pushing makes this context current, so drawInRect without a context argument draws into it.
    cg::pushContext(context);
    image->drawInRect(cg::makeRect(0, 0, 2, 2));
    cg::popContext();
    context->flush();
    // Memory row 0 is the top: black from the image's top row, then white; none of the starting
    // 128s survive.
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{0, 0, 255, 255}));
}

TEST(GreyBitmapContextTest, RefusesWhatCannotBeDrawn) {
    std::vector<std::uint8_t> bytes(16);
    EXPECT_FALSE(cg::GreyBitmapContext::create(nullptr, 4, 4, 4));
    EXPECT_FALSE(cg::GreyBitmapContext::create(bytes.data(), 4, 4, 3));
    EXPECT_FALSE(cg::GreyBitmapContext::create(bytes.data(), 0, 4, 4));
    EXPECT_FALSE(cg::GreyBitmapContext::create(bytes.data(), 40000, 40000, 40000));
}
