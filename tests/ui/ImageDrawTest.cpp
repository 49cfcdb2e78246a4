/*
 * Tests the image drawing helpers: where an image lands for each content mode, and how drawing
 * clips or spills over the target rectangle. It also tests turning EXIF-oriented images upright
 * and stamping pictures and text onto a copy of an image, one at a time or from a batch of
 * LZImageDrawBatchObject values. Images are solid-colour bitmaps built from pixel arrays, and
 * results are read back pixel by pixel. boxOf finds the bounding box of a colour to check where a
 * stamp landed. Mode numbers are cast straight into ui::ContentMode, so the cases can also pass
 * 13.
 */
#include "ui/ImageDraw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/cg/GraphicsContext.h"
#include "platform/ns/String.h"
#include "platform/ui/Text.h"
#include "tests/platform/cg/PixelTestSupport.h"
#include "ui/LZImageDrawBatchObject.h"

using namespace pixeltest;

namespace {

constexpr RGBA kWhite{255, 255, 255, 255};

// The scale divides the pixel size into points: 81 by 41 pixels at scale 2 is 40.5 by 20.5 points.
ns::Ref<ui::Image> solidImage(int pixelWidth, int pixelHeight, RGBA colour, double scale = 1) {
    const std::vector<RGBA> pixels(static_cast<std::size_t>(pixelWidth * pixelHeight), colour);
    return ui::Image::withCGImage(imageOf(pixelWidth, pixelHeight, pixels), scale);
}

ns::Ref<cg::Context> whiteCanvas(double width, double height) {
    // A scale 1 image context, so canvas pixels and points coincide, filled white so any drawn
    // pixel stands out.
    auto context = cg::Context::createImageContext({width, height}, false, 1);
    context->setFillColor(cg::Color::white());
    context->fillRect(cg::makeRect(0, 0, width, height));
    return context;
}

// Casts without any check, so a value such as 13 reaches the code under test as it is.
ui::ContentMode mode(int value) {
    return static_cast<ui::ContentMode>(value);
}

TEST(ImageDrawTest, LandingRectangleForEachContentMode) {
    struct Case {
        cg::Size pixels;
        double scale;
        cg::Rect rect;
        int mode;
        cg::Rect expected;
    };
    const cg::Rect box = cg::makeRect(10, 10, 100, 50);
    // Fitting 200 by 100 into 100 by 100 gives 100 by 50 centred at y 25; filling gives 200 by 100
    // at x −50. In the box cases, 40 by 20 goes into (10, 10, 100, 50). Centring across gives x 10
    // + (100 − 40) / 2 = 40, and aligning to the bottom gives y 10 + 50 − 20 = 40. Modes 0, 3 and
    // 13 return the rectangle unchanged.
    const Case cases[] = {
        {{200, 100}, 1, cg::makeRect(0, 0, 100, 100), 1, cg::makeRect(0, 25, 100, 50)},
        {{200, 100}, 1, cg::makeRect(0, 0, 100, 100), 2, cg::makeRect(-50, 0, 200, 100)},
        {{100, 200}, 1, cg::makeRect(0, 0, 100, 100), 2, cg::makeRect(0, -50, 100, 200)},
        // Aspect fit fills the height of an image that is not landscape...
        {{100, 200}, 1, cg::makeRect(0, 0, 200, 50), 1, cg::makeRect(87, 0, 25, 50)},
        // ... and the width of a landscape one, even where that spills over the rectangle.
        {{200, 100}, 1, cg::makeRect(0, 0, 300, 50), 1, cg::makeRect(0, -50, 300, 150)},
        {{40, 40}, 1, cg::makeRect(0, 0, 100, 100), 4, cg::makeRect(30, 30, 40, 40)},
        {{40, 20}, 1, box, 0, box},
        {{40, 20}, 1, box, 3, box},
        {{40, 20}, 1, box, 13, box},
        {{40, 20}, 1, box, 5, cg::makeRect(40, 10, 40, 20)},
        {{40, 20}, 1, box, 6, cg::makeRect(40, 40, 40, 20)},
        {{40, 20}, 1, box, 7, cg::makeRect(10, 25, 40, 20)},
        {{40, 20}, 1, box, 8, cg::makeRect(70, 25, 40, 20)},
        {{40, 20}, 1, box, 9, cg::makeRect(10, 10, 40, 20)},
        {{40, 20}, 1, box, 10, cg::makeRect(70, 10, 40, 20)},
        {{40, 20}, 1, box, 11, cg::makeRect(10, 40, 40, 20)},
        {{40, 20}, 1, box, 12, cg::makeRect(70, 40, 40, 20)},
        // A 40.5 by 20.5 point image: only some placements round down.
        {{81, 41}, 2, cg::makeRect(0, 0, 100, 50), 4, cg::makeRect(29, 14, 40.5, 20.5)},
        {{81, 41}, 2, cg::makeRect(0, 0, 100, 50), 11, cg::makeRect(0, 29, 40.5, 20.5)},
        {{81, 41}, 2, cg::makeRect(0, 0, 100, 50), 12, cg::makeRect(59.5, 29.5, 40.5, 20.5)},
    };
    // The portrait fit gives x (200 − 25) / 2 = 87.5, landing at 87. At scale 2, centring gives
    // 29.75 and 14.75, landing at 29 and 14. Bottom left gives y 29.5, landing at 29, while bottom
    // right keeps 59.5 and 29.5.
    for (const Case& c : cases) {
        const auto image =
            solidImage(static_cast<int>(c.pixels.width), static_cast<int>(c.pixels.height), kRed, c.scale);
        EXPECT_EQ(convertRect(*image, c.rect, mode(c.mode)), c.expected)
            << c.pixels.width << "x" << c.pixels.height << " mode " << c.mode;
    }
    // A rectangle of the image's own size is kept whatever the mode.
    const auto image = solidImage(40, 20, kRed);
    // Modes 0 through 13 all return a rectangle of the image's own size unchanged.
    for (int m = 0; m <= 13; ++m) {
        EXPECT_EQ(convertRect(*image, cg::makeRect(3, 4, 40, 20), mode(m)), cg::makeRect(3, 4, 40, 20)) << m;
    }
}

TEST(ImageDrawTest, AspectModesSpillOverTheRectangleOthersAreClipped) {
    const auto image = solidImage(100, 50, kRed);
    // The 100 by 50 image is wider than the 50 by 50 rectangle.
    const cg::Rect rect = cg::makeRect(25, 25, 50, 50);

    // Aspect fill lands at (0, 25, 100, 50) and is drawn whole.
    auto fill = whiteCanvas(100, 100);
    // Filling scales to the rectangle's height of 50, keeping the image 100 by 50. It lands at x
    // 25 + (50 − 100) / 2 = 0 and spans the canvas from y 25 to 75.
    drawInRect(*image, rect, ui::ContentMode::ScaleAspectFill, *fill);
    EXPECT_TRUE(near(fill->pixelAt(5, 50), kRed));
    EXPECT_TRUE(near(fill->pixelAt(50, 20), kWhite));

    // Centre lands at the same place but only the rectangle shows.
    auto centre = whiteCanvas(100, 100);
    // Centre keeps the image's own size at the same place, but the drawing is clipped to x 25 to
    // 75.
    drawInRect(*image, rect, ui::ContentMode::Center, *centre);
    EXPECT_TRUE(near(centre->pixelAt(5, 50), kWhite));
    EXPECT_TRUE(near(centre->pixelAt(30, 50), kRed));
    EXPECT_TRUE(near(centre->pixelAt(80, 50), kWhite));
    // The clip does not outlive the call.
    EXPECT_EQ(centre->clipBoundingBox(), cg::makeRect(0, 0, 100, 100));

    // Scale to fill stretches into the rectangle.
    auto stretch = whiteCanvas(100, 100);
    drawInRect(*image, rect, ui::ContentMode::ScaleToFill, *stretch);
    // Pixels just inside the corners, (26, 26) and (73, 73), are filled; x 24, just outside, is
    // not.
    EXPECT_TRUE(near(stretch->pixelAt(26, 26), kRed));
    EXPECT_TRUE(near(stretch->pixelAt(73, 73), kRed));
    EXPECT_TRUE(near(stretch->pixelAt(24, 50), kWhite));
}

TEST(ImageDrawTest, RectangleOfTheImageSizeIsDrawnThereInEveryModeIntoTheCurrentContext) {
    const auto image = solidImage(30, 20, kBlue);
    // The canvas is pushed so drawInRect without a context argument draws into it, and popped
    // before the pixels are read.
    for (int m = 0; m <= 12; ++m) {
        auto canvas = whiteCanvas(60, 40);
        cg::pushContext(canvas);
        drawInRect(*image, cg::makeRect(10, 10, 30, 20), mode(m));
        cg::popContext();
        // (10, 10) and (39, 29) are the first and last pixels of the 30 by 20 rectangle; (9, 9)
        // and (40, 30) lie just outside it.
        EXPECT_TRUE(near(canvas->pixelAt(10, 10), kBlue)) << m;
        EXPECT_TRUE(near(canvas->pixelAt(39, 29), kBlue)) << m;
        EXPECT_TRUE(near(canvas->pixelAt(9, 9), kWhite)) << m;
        EXPECT_TRUE(near(canvas->pixelAt(40, 30), kWhite)) << m;
    }
    // Without a current context nothing happens.
    drawInRect(*image, cg::makeRect(0, 0, 30, 20), ui::ContentMode::Center);
}

// A stored bitmap of 3 by 2 distinct colours and, for each EXIF orientation, what a viewer shows.
RGBA storedColour(int x, int y) {
    // Row index first: colours[y][x] for a bitmap 3 wide and 2 high.
    static const RGBA colours[2][3] = {{{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}},
                                       {{255, 255, 0, 255}, {0, 255, 255, 255}, {255, 0, 255, 255}}};
    return colours[y][x];
}

RGBA shownColour(int exif, int x, int y) {
    // sw and sh are the stored width and height.
    constexpr int sw = 3, sh = 2;
    switch (exif) {
        // Orientations 2, 3 and 4 mirror the stored image left to right, both ways, or top to
        // bottom.
        case 2: return storedColour(sw - 1 - x, y);
        case 3: return storedColour(sw - 1 - x, sh - 1 - y);
        case 4: return storedColour(x, sh - 1 - y);
        // Orientations 5 to 8 swap the axes, so the shown image is 2 wide and 3 high, each shown
        // (x, y) reading a stored pixel with x and y exchanged and perhaps mirrored. For 6, shown
        // (0, 0) reads stored (0, 1).
        case 5: return storedColour(y, x);
        case 6: return storedColour(y, sh - 1 - x);
        case 7: return storedColour(sw - 1 - y, sh - 1 - x);
        case 8: return storedColour(sw - 1 - y, x);
        // Orientation 1, and any value outside 2 to 8, shows the stored pixels as they are.
        default: return storedColour(x, y);
    }
}

TEST(ImageDrawTest, FixOrientationMakesEveryOrientationUpright) {
    std::vector<RGBA> stored;
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) stored.push_back(storedColour(x, y));
    }
    const ns::Ref<cg::Image> bitmap = imageOf(3, 2, stored);
    for (int exif = 1; exif <= 8; ++exif) {
        // Every orientation tags the same stored bitmap, so only fixOrientation's redraw can make
        // the pixels match.
        const auto image = ui::Image::withCGImage(bitmap, 1, ui::orientationFromExif(exif));
        const auto upright = fixOrientation(image);
        ASSERT_TRUE(upright) << exif;
        EXPECT_EQ(upright->imageOrientation(), ui::ImageOrientation::Up);
        EXPECT_EQ(upright->scale(), 1);
        // Axis-swapping orientations must give a 2 by 3 bitmap instead of 3 by 2.
        const bool transposed = exif >= 5;
        ASSERT_EQ(upright->cgImage()->width(), transposed ? 2 : 3) << exif;
        ASSERT_EQ(upright->cgImage()->height(), transposed ? 3 : 2) << exif;
        for (int y = 0; y < upright->cgImage()->height(); ++y) {
            for (int x = 0; x < upright->cgImage()->width(); ++x) {
                EXPECT_TRUE(near(upright->cgImage()->pixelAt(x, y), shownColour(exif, x, y)))
                    << "exif " << exif << " at " << x << "," << y;
            }
        }
    }
}

TEST(ImageDrawTest, FixOrientationKeepsUprightImagesAndTheSizeInPoints) {
    const auto up = solidImage(4, 2, kRed, 2);
    // An image already upright comes back as the same object, not a copy.
    EXPECT_EQ(fixOrientation(up).get(), up.get());
    // A null image gives null.
    EXPECT_FALSE(fixOrientation({}));

    // The same 4 by 2 pixel bitmap at scale 2, tagged as turned right.
    const auto turned = ui::Image::withCGImage(up->cgImage(), 2, ui::ImageOrientation::Right);
    const auto upright = fixOrientation(turned);
    ASSERT_TRUE(upright);
    EXPECT_EQ(upright->scale(), 1);
    // The point size is kept while the scale falls from 2 to 1, so the new bitmap has half as many
    // pixels each way.
    EXPECT_EQ(upright->size(), turned->size());
    // The bitmap's own layout: an opaque picture stays opaque.
    const auto opaque = ui::Image::withCGImage(
        cg::Image::create(2, 2, std::vector<std::uint32_t>(4, pixel(kRed)), true), 1, ui::ImageOrientation::Down);
    EXPECT_TRUE(fixOrientation(opaque)->cgImage()->isOpaque());
}

// The bounding box of the pixels whose colour is close to the target (straight colour).
cg::Rect boxOf(const ui::Image& image, RGBA target, int tolerance) {
    const cg::Image& bitmap = *image.cgImage();
    // The bounds start inverted so the first match sets all four; maxX still at −1 after the scan
    // means nothing matched.
    int minX = bitmap.width(), minY = bitmap.height(), maxX = -1, maxY = -1;
    for (int y = 0; y < bitmap.height(); ++y) {
        for (int x = 0; x < bitmap.width(); ++x) {
            if (!near(bitmap.pixelAt(x, y), target, tolerance)) continue;
            minX = std::min(minX, x);
            minY = std::min(minY, y);
            maxX = std::max(maxX, x);
            maxY = std::max(maxY, y);
        }
    }
    if (maxX < 0) return cg::rectZero;
    // Bounds are inclusive, hence the + 1: pixels 10 to 17 give a width of 8.
    return cg::makeRect(minX, minY, maxX - minX + 1, maxY - minY + 1);
}

TEST(ImageDrawTest, PictureStampsKeepTheImageScale) {
    const auto base = solidImage(40, 30, kWhite, 2);
    const auto logo = solidImage(4, 4, kRed);
    // The base is 40 by 30 pixels at scale 2, so 20 by 15 points; the logo is 4 by 4 points placed
    // at point (5, 5).
    const auto stamped = drawImageLogo(*base, *logo, {5, 5});
    ASSERT_TRUE(stamped);
    EXPECT_EQ(stamped->scale(), 2);
    EXPECT_EQ(stamped->size(), base->size());
    // At scale 2 the logo covers pixels 10 to 17 each way, a box of 8 by 8.
    EXPECT_EQ(boxOf(*stamped, kRed, 2), cg::makeRect(10, 10, 8, 8));
    // The original is left alone.
    EXPECT_EQ(boxOf(*base, kRed, 2), cg::rectZero);
}

TEST(ImageDrawTest, TextStampIsOneLineFromThePositionToTheRightEdge) {
    const auto base = solidImage(300, 60, kWhite);
    const auto font = ui::Font::boldSystemFontOfSize(20);
    const auto red = ui::Color::redColor();

    const auto stamped = drawText(*base, "MMMM", font, red, {20, 10});
    ASSERT_TRUE(stamped);
    // A tolerance of 60 also counts the partly blended red pixels at the edges of the letters.
    const cg::Rect ink = boxOf(*stamped, kRed, 60);
    const double lineHeight = ui::sizeWithFont("MMMM", *font).height;
    EXPECT_GE(cg::minX(ink), 20);
    EXPECT_GT(cg::maxX(ink), 20 + 50) << "the text is not cut to the 50 points it is measured in";
    EXPECT_GE(cg::minY(ink), 10);
    // The ink stays within one line height below y 10, so the text is drawn on a single line.
    EXPECT_LE(cg::maxY(ink), 10 + lineHeight);

    // A long text is truncated at the image's right edge: the same as one line drawn 280 points wide.
    const std::string text(60, 'W');
    const auto longStamp = drawText(*base, text, font, red, {20, 10});
    // The reference draws the same base and text with tail truncation into a rectangle of the
    // given width. 280 is the distance from x 20 to the base's right edge at 300.
    auto reference = [&](double width) {
        cg::beginImageContext(base->size(), false, 1);
        base->drawInRect(cg::makeRect(0, 0, 300, 60));
        ui::drawText(text, cg::makeRect(20, 10, width, ui::sizeWithFont(text, *font).height),
                     {font.get(), ui::LineBreakMode::TailTruncation, ui::TextAlignment::Left, 1},
                     cg::Color::rgba(1, 0, 0));
        auto image = cg::imageFromCurrentImageContext();
        cg::endImageContext();
        return image;
    };
    EXPECT_EQ(longStamp->cgImage()->pixels(), reference(280)->cgImage()->pixels());
    // A 200-point rectangle gives different pixels, so the width really changes the result.
    EXPECT_NE(longStamp->cgImage()->pixels(), reference(200)->cgImage()->pixels());
}

TEST(ImageDrawTest, BatchDrawsStampsInOrderAndSkipsWhatIsNoStamp) {
    const auto base = solidImage(60, 40, kWhite);
    const auto red = solidImage(6, 6, kRed);
    const auto blue = solidImage(5, 5, kBlue);
    // Blue 5 by 5 drawn at (20, 2) but given a size of 10 by 10, so it covers x 20 to 29 and y 2
    // to 11.
    auto sized = LZImageDrawBatchObject::imageDrawBatchObjectWithImage(blue, {20, 2});
    sized->setSize({10, 10});
    auto unknown = LZImageDrawBatchObject::imageDrawBatchObjectWithImage(solidImage(5, 5, kGreen), {40, 25});
    // An object of type 2 is not drawn: no green appears in the result.
    unknown->setType(2);
    // A stamp without an image is skipped.
    auto noPicture = LZImageDrawBatchObject::imageDrawBatchObjectWithImage({}, {0, 0});
    const auto objects = ns::Array::of({
        LZImageDrawBatchObject::imageDrawBatchObjectWithImage(red, {2, 2}),
        sized,
        // Later stamps go over earlier ones.
        LZImageDrawBatchObject::imageDrawBatchObjectWithImage(blue, {5, 5}),
        ns::make<ns::String>("not a stamp"),
        unknown,
        noPicture,
    });
    const auto stamped = drawWaterMarkWithBathObjects(*base, *objects);
    ASSERT_TRUE(stamped);
    const cg::Image& bitmap = *stamped->cgImage();
    // Red covers 2 to 7 each way, and the later blue at (5, 5) covers 5 to 9 over it. So (4, 7)
    // stays red, (6, 6) and (9, 9) are blue, and (10, 10) is white.
    EXPECT_TRUE(near(bitmap.pixelAt(2, 2), kRed));
    EXPECT_TRUE(near(bitmap.pixelAt(4, 7), kRed));
    EXPECT_TRUE(near(bitmap.pixelAt(6, 6), kBlue));
    EXPECT_TRUE(near(bitmap.pixelAt(9, 9), kBlue));
    EXPECT_TRUE(near(bitmap.pixelAt(10, 10), kWhite));
    // Blue's box joins both blue stamps, x 5 to 29 and y 2 to 11, which is (5, 2, 25, 10).
    EXPECT_EQ(boxOf(*stamped, kBlue, 2), cg::makeRect(5, 2, 25, 10));
    EXPECT_EQ(boxOf(*stamped, kGreen, 2), cg::rectZero);
}

TEST(ImageDrawTest, BatchTextStampCarriesItsShadow) {
    const auto base = solidImage(200, 40, kWhite);
    const auto font = ui::Font::boldSystemFontOfSize(24);
    // Blue text with a green shadow and the points (4, 4) and (10, 5). The checks below expect the
    // text to start at or after x 10 and the shadow to reach further right and lower than the
    // text.
    const auto objects = ns::Array::of({LZImageDrawBatchObject::imageDrawBatchObjectWithText(
        "HHHH", font, ui::Color::colorWithRed(0, 0, 1, 1), ui::Color::colorWithRed(0, 1, 0, 1), {4, 4}, {10, 5})});
    const auto stamped = drawWaterMarkWithBathObjects(*base, *objects);
    ASSERT_TRUE(stamped);
    const cg::Rect text = boxOf(*stamped, kBlue, 60);
    const cg::Rect shadow = boxOf(*stamped, kGreen, 60);
    ASSERT_FALSE(cg::isEmpty(text));
    ASSERT_FALSE(cg::isEmpty(shadow));
    EXPECT_GE(cg::minX(text), 10);
    EXPECT_GT(cg::maxX(shadow), cg::maxX(text));
    EXPECT_GT(cg::maxY(shadow), cg::maxY(text));
}

}  // namespace
