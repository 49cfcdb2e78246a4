/*
 * Checks how LZImage decodes fixture JPEG, GIF and WebP bytes: frame counts, loop counts,
 * per-frame delays, sizes and premultiplied pixels, and that bytes it cannot read give no image.
 * Each test builds bytes with the fixtures helpers, wraps them as data, passes them to
 * imageWithData, then probes the result through imageCount, imageAtIndex and cgImage.
 */
#include "LZImage/LZImage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "tests/platform/cg/ImageFixtures.h"

namespace {

using fixtures::GifFrame;

// Builds a 4 by 4 GIF of two full-size frames whose fifth field is 0 and then 1; the checks below
// see the first as red and the second as green. An empty optional leaves that value out of the
// file, so the decoder's default applies.
fixtures::Bytes twoFrameGif(std::optional<int> loop, std::optional<int> firstDelay, std::optional<int> secondDelay) {
    return fixtures::gif(4, 4, {{0, 0, 4, 4, 0, firstDelay}, {0, 0, 4, 4, 1, secondDelay}}, loop);
}

TEST(LZImageTest, StillImagesKeepNoSourceAndAreNotAnimated) {
    const auto image = LZImage::imageWithData(fixtures::data(fixtures::jpeg(16, 8, false)));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->imageCount(), 1);
    EXPECT_FALSE(image->isGifImage());
    EXPECT_FALSE(image->isWebP());
    EXPECT_EQ(image->size().width, 16);
    float delay = 0;
    // A still image has no frame to hand out, not even at index 0, and the delay is set to
    // infinity rather than left at its input.
    EXPECT_FALSE(image->imageAtIndex(0, &delay));
    EXPECT_TRUE(std::isinf(delay));
}

TEST(LZImageTest, GifKeepsItsFramesLoopCountAndDelays) {
    struct Case {
        std::optional<int> loop;
        std::uint64_t expectedLoop;
    };
    // A file with no loop value reports 1; an explicit 0 or 3 is reported as given.
    for (const Case& c : {Case{std::nullopt, 1}, Case{0, 0}, Case{3, 3}}) {
        const auto image = LZImage::imageWithData(fixtures::data(twoFrameGif(c.loop, 2, 10)));
        ASSERT_TRUE(image);
        EXPECT_TRUE(image->isGifImage());
        EXPECT_EQ(image->imageCount(), 2);
        EXPECT_EQ(image->loopCount(), c.expectedLoop);
    }

    // The image itself is the first frame; frames come one at a time with their own delays.
    const auto image = LZImage::imageWithData(fixtures::data(twoFrameGif(0, 2, std::nullopt)));
    ASSERT_TRUE(image);
    EXPECT_TRUE(pixeltest::near(image->cgImage()->pixelAt(1, 1), pixeltest::kRed));
    float delay = 0;
    const auto second = image->imageAtIndex(1, &delay);
    ASSERT_TRUE(second);
    EXPECT_TRUE(pixeltest::near(second->cgImage()->pixelAt(1, 1), pixeltest::kGreen));
    EXPECT_FLOAT_EQ(delay, 0.08f);  // no delay in the file
    ASSERT_TRUE(image->imageAtIndex(0, &delay));
    // A stored delay of 2 is read as hundredths of a second, which gives 0.02.
    EXPECT_FLOAT_EQ(delay, 0.02f);
    // Past the last frame the result is empty and the delay is set to infinity, as for a still
    // image.
    EXPECT_FALSE(image->imageAtIndex(2, &delay));
    EXPECT_TRUE(std::isinf(delay));

    // A stored delay of 0 is replaced by the same 0.08 seconds as a missing delay.
    const auto zeroDelay = LZImage::imageWithData(fixtures::data(twoFrameGif(0, 0, 0)));
    ASSERT_TRUE(zeroDelay->imageAtIndex(1, &delay));
    EXPECT_FLOAT_EQ(delay, 0.08f);
}

TEST(LZImageTest, WebpGoesThroughLibwebpWithPremultipliedColours) {
    const auto image = LZImage::imageWithData(fixtures::data(fixtures::webpLosslessAlpha(6, 4, {200, 100, 50, 128})));
    ASSERT_TRUE(image);
    EXPECT_TRUE(image->isWebP());
    EXPECT_FALSE(image->isGifImage());
    EXPECT_EQ(image->size().width, 6);
    EXPECT_EQ(image->size().height, 4);
    // The colour (200,100,50) at alpha 128 comes out premultiplied: each channel is multiplied by
    // 128/255, which roughly halves it to (100,50,25).
    EXPECT_TRUE(pixeltest::near(image->cgImage()->pixelAt(2, 2), {100, 50, 25, 128}));

    // The WebP-only entry point reads lossy files as well as the lossless one above.
    EXPECT_TRUE(LZImage::imageWithWebPData(fixtures::data(fixtures::webpLossy(8, 8)))->isWebP());
}

TEST(LZImageTest, BytesNeitherDecoderReadsGiveNothing) {
    for (const std::string& bytes :
         {std::string(), std::string("not an image at all"), std::string("RIFF\x10\0\0\0WEBPVP8 ", 16)}) {
        // Each of the three byte strings, including the empty one, gives no image; a failing
        // string is printed to name the case.
        EXPECT_FALSE(LZImage::imageWithData(*ns::Data::fromString(bytes))) << bytes;
    }
    // A path that cannot be read gives an empty result rather than an error.
    EXPECT_FALSE(LZImage::imageWithContentsOfFile("/nonexistent/file.jpg"));
}

}  // namespace
