/*
 * Checks the drawing context: where each kind of context puts its origin, which sizes it refuses,
 * clipping and restoring, gradients, rounded-corner paths, blend modes, opaque bitmaps, global
 * alpha and strokes. It also covers image orientation, interpolation, nine-slice images and the
 * per-thread stack of current contexts. Bitmap contexts keep a y-up identity transform, while
 * image contexts flip and scale it; pixelAt() counts rows from the top of memory in both, and most
 * expectations rest on that. Pixels read back premultiplied, so half-transparent blue reads as 128
 * blue with 128 alpha.
 */
#include "platform/cg/Context.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/cg/GraphicsContext.h"
#include "platform/cg/UIImage.h"
#include "tests/platform/cg/PixelTestSupport.h"

using namespace pixeltest;

namespace {

// A non-opaque image context at scale 1, in which user y runs down and one point is one pixel.
ns::Ref<cg::Context> topDown(double w, double h) {
    return cg::Context::createImageContext({w, h}, false, 1);
}

}  // namespace

TEST(ContextTest, BitmapContextsStartAtTheBottomLeftAndImageContextsAtTheTopLeft) {
    auto bitmap = cg::Context::createBitmap(10, 10);
    // With the identity transform, user y = 0 is the bottom row of memory, so a rect from 0 to 1
    // high lands on pixel row 9 of 10.
    EXPECT_EQ(bitmap->ctm(), cg::affineIdentity);
    bitmap->setFillColor(cg::Color::rgba(1, 0, 0));
    bitmap->fillRect(cg::makeRect(0, 0, 10, 1));
    EXPECT_TRUE(near(bitmap->pixelAt(5, 9), kRed));
    EXPECT_TRUE(near(bitmap->pixelAt(5, 0), kClear));

    auto image = cg::Context::createImageContext({5, 4}, false, 2);
    ASSERT_EQ(image->width(), 10);
    ASSERT_EQ(image->height(), 8);
    // At scale 2 the 5 × 4 point context is 10 × 8 pixels. The transform maps (x, y) to (2x, 8 −
    // 2y), putting user y = 0 at the top, so the 1-point-high fill covers pixel rows 0 and 1.
    EXPECT_EQ(image->ctm(), (cg::AffineTransform{2, 0, 0, -2, 0, 8}));
    image->setFillColor(cg::Color::rgba(1, 0, 0));
    image->fillRect(cg::makeRect(0, 0, 5, 1));
    EXPECT_TRUE(near(image->pixelAt(9, 0), kRed));
    EXPECT_TRUE(near(image->pixelAt(9, 1), kRed));
    EXPECT_TRUE(near(image->pixelAt(9, 2), kClear));

    // Creation returns null for a zero dimension and for a 40000 × 40000 bitmap.
    EXPECT_FALSE(cg::Context::createBitmap(0, 10));
    EXPECT_FALSE(cg::Context::createBitmap(40000, 40000));
    EXPECT_FALSE(cg::Context::createImageContext({0, 5}, false, 1));
}

TEST(ContextTest, ClipsToRectsAndPathsAndRestoresTheClip) {
    auto c = topDown(20, 20);
    c->saveGState();
    c->clipToRect(cg::makeRect(5, 5, 10, 10));
    // The bounding box reports the clip in user space, here exactly the rect just set.
    EXPECT_EQ(c->clipBoundingBox(), cg::makeRect(5, 5, 10, 10));
    c->setFillColor(cg::Color::rgba(1, 0, 0));
    c->fillRect(cg::makeRect(0, 0, 20, 20));
    c->restoreGState();
    // (16, 10) lies past the clip's right edge at 15, while (5, 5) and (14, 14) are its first and
    // last pixels inside.
    EXPECT_TRUE(near(c->pixelAt(2, 2), kClear));
    EXPECT_TRUE(near(c->pixelAt(16, 10), kClear));
    EXPECT_TRUE(near(c->pixelAt(5, 5), kRed));
    EXPECT_TRUE(near(c->pixelAt(14, 14), kRed));

    // After the restore the whole context is drawable again; then an elliptical clip.
    c->clipToPath(cg::Path::ellipse(cg::makeRect(0, 0, 20, 20)));
    c->setFillColor(cg::Color::rgba(0, 0, 1));
    c->fillRect(cg::makeRect(0, 0, 20, 20));
    EXPECT_TRUE(near(c->pixelAt(10, 10), kBlue));
    // The corners lie outside the circle inscribed in 20 × 20, while (10, 1) is just inside its
    // top.
    EXPECT_TRUE(near(c->pixelAt(0, 0), kClear));
    EXPECT_TRUE(near(c->pixelAt(19, 19), kClear));
    EXPECT_TRUE(near(c->pixelAt(10, 1), kBlue));
}

TEST(ContextTest, LinearGradientPaintsOnlyBetweenItsEnds) {
    auto c = topDown(100, 4);
    const cg::Gradient gradient{{cg::Color::rgba(1, 0, 0), cg::Color::rgba(0, 0, 1)}, {}};
    // With no locations given, the two colours sit at the ends; the gradient runs from x = 20 to x
    // = 80, and x = 10 and x = 95 must stay clear.
    c->drawLinearGradient(gradient, {20, 2}, {80, 2});
    EXPECT_TRUE(near(c->pixelAt(10, 2), kClear));
    EXPECT_TRUE(near(c->pixelAt(95, 2), kClear));
    EXPECT_TRUE(near(c->pixelAt(20, 2), kRed, 6));
    EXPECT_TRUE(near(c->pixelAt(79, 2), kBlue, 6));
    // Halfway, at x = 50, the colour is about half red and half blue; the tolerance of 6 allows
    // for where the pixel centre falls.
    EXPECT_TRUE(near(c->pixelAt(50, 2), {125, 0, 130, 255}, 6));
}

TEST(ContextTest, RadialGradientPaintsOnlyInsideItsOuterCircle) {
    auto c = topDown(100, 100);
    const cg::Gradient gradient{{cg::Color::white(), cg::Color::black(), cg::Color::rgba(0, 1, 0)}, {0, 0.5, 1}};
    // Stops 0, 0.5 and 1 on a radius of 40 put white at the centre, black 20 out (x = 70) and
    // green near 39 out (y = 89). At 45 out (y = 95) the pixel is past the outer circle and stays
    // clear.
    c->drawRadialGradient(gradient, {50, 50}, 0, {50, 50}, 40);
    EXPECT_TRUE(near(c->pixelAt(50, 50), {255, 255, 255, 255}, 12));
    EXPECT_TRUE(near(c->pixelAt(70, 50), {0, 0, 0, 255}, 8));
    EXPECT_TRUE(near(c->pixelAt(50, 89), kGreen, 12));
    EXPECT_TRUE(near(c->pixelAt(50, 95), kClear));
    EXPECT_TRUE(near(c->pixelAt(2, 2), kClear));
}

TEST(ContextTest, RoundedCornersStayTransparentAndTheMaskPicksCorners) {
    struct Case {
        unsigned corners;
        bool topLeftClear, topRightClear, bottomLeftClear, bottomRightClear;
    };
    // Each case names with bit flags the corners to round; in this y-down context, top-left is the
    // corner at the origin.
    for (const Case& k : {Case{cg::RectCornerAllCorners, true, true, true, true},
                          Case{cg::RectCornerTopLeft, true, false, false, false},
                          Case{cg::RectCornerTopRight | cg::RectCornerBottomLeft, false, true, true, false}}) {
        auto c = topDown(40, 40);
        // A 10 × 10 corner radius leaves each rounded corner pixel outside the path, while the
        // middle of the top edge, (20, 0), stays inside.
        c->clipToPath(cg::Path::roundedRect(cg::makeRect(0, 0, 40, 40), k.corners, {10, 10}));
        c->setFillColor(cg::Color::rgba(0, 0, 1));
        c->fillRect(cg::makeRect(0, 0, 40, 40));
        auto expect = [&](int x, int y, bool clear) {
            EXPECT_TRUE(near(c->pixelAt(x, y), clear ? kClear : kBlue))
                << "corners " << k.corners << " at " << x << "," << y;
        };
        expect(0, 0, k.topLeftClear);
        expect(39, 0, k.topRightClear);
        expect(0, 39, k.bottomLeftClear);
        expect(39, 39, k.bottomRightClear);
        expect(20, 20, false);
        expect(20, 0, false);
    }
}

TEST(ContextTest, ClearBlendModeErasesOnlyTheShape) {
    auto c = topDown(30, 30);
    c->setFillColor(cg::Color::rgba(1, 0, 0));
    c->fillRect(cg::makeRect(0, 0, 30, 30));
    // Clear erases pixels inside the shape only; (10, 10) is the corner of the ellipse's box but
    // lies outside the ellipse.
    c->setBlendMode(cg::BlendMode::Clear);
    c->fillEllipseInRect(cg::makeRect(10, 10, 10, 10));
    EXPECT_TRUE(near(c->pixelAt(15, 15), kClear));
    EXPECT_TRUE(near(c->pixelAt(5, 5), kRed));
    EXPECT_TRUE(near(c->pixelAt(10, 10), kRed));  // outside the ellipse, inside its box

    c->setBlendMode(cg::BlendMode::Normal);
    // clearRect erases even with the blend mode back to Normal.
    c->clearRect(cg::makeRect(0, 0, 5, 30));
    EXPECT_TRUE(near(c->pixelAt(2, 20), kClear));
}

TEST(ContextTest, SourceInStaysInsideTheShape) {
    auto c = topDown(20, 20);
    c->setFillColor(cg::Color::rgba(1, 0, 0));
    c->fillRect(cg::makeRect(0, 0, 20, 20));
    // With SourceIn the blue fill replaces the red only where the shape falls; the right half,
    // outside the shape, keeps its red.
    c->setBlendMode(cg::BlendMode::SourceIn);
    c->setFillColor(cg::Color::rgba(0, 0, 1));
    c->fillRect(cg::makeRect(0, 0, 10, 20));
    EXPECT_TRUE(near(c->pixelAt(5, 5), kBlue));
    EXPECT_TRUE(near(c->pixelAt(15, 5), kRed));
}

TEST(ContextTest, OpaqueBitmapsHaveNoTransparency) {
    // An opaque bitmap keeps alpha at 255: half-transparent red over its black comes out as 128
    // red, and clearRect leaves opaque black rather than transparency.
    auto c = cg::Context::createBitmap(4, 4, true);
    c->setFillColor(cg::Color::rgba(1, 0, 0, 0.5));
    c->fillRect(cg::makeRect(0, 0, 4, 4));
    c->clearRect(cg::makeRect(0, 0, 2, 4));
    auto image = c->makeImage();
    EXPECT_TRUE(image->isOpaque());
    EXPECT_TRUE(near(image->pixelAt(0, 0), {0, 0, 0, 255}));
    EXPECT_TRUE(near(image->pixelAt(3, 0), {128, 0, 0, 255}));
}

TEST(ContextTest, GlobalAlphaAndStrokes) {
    auto c = topDown(20, 20);
    // Global alpha 0.5 scales every fill: full blue reads back premultiplied as 128 blue at 128
    // alpha.
    c->setAlpha(0.5);
    c->setFillColor(cg::Color::rgba(0, 0, 1));
    c->fillRect(cg::makeRect(0, 0, 10, 10));
    EXPECT_TRUE(near(c->pixelAt(5, 5), {0, 0, 128, 128}));
    c->setAlpha(1);
    c->setStrokeColor(cg::Color::rgba(1, 0, 0));
    c->setLineWidth(2);
    // A 2-wide stroke is centred on the rect's edges, so it covers x 10..12 around the left edge
    // at 11 and leaves the inside at 15 untouched.
    c->strokeRect(cg::makeRect(11, 11, 8, 8));
    EXPECT_TRUE(near(c->pixelAt(11, 15), kRed));
    EXPECT_TRUE(near(c->pixelAt(15, 15), kClear));
}

TEST(ContextTest, CGImagesAreUprightInBitmapContextsAndUIImagesInImageContexts) {
    // Top row red, bottom row blue.
    auto image = imageOf(1, 2, {kRed, kBlue});
    auto bitmap = cg::Context::createBitmap(4, 4);
    // A CGImage drawn into the y-up bitmap still shows its top row at the top of memory.
    bitmap->drawImage(cg::makeRect(0, 0, 4, 4), *image);
    EXPECT_TRUE(near(bitmap->pixelAt(2, 0), kRed));
    EXPECT_TRUE(near(bitmap->pixelAt(2, 3), kBlue));

    auto context = topDown(4, 4);
    // Drawn through a UIImage into the flipped image context, the picture is upright as well.
    ui::Image::withCGImage(image)->drawInRect(cg::makeRect(0, 0, 4, 4), *context);
    EXPECT_TRUE(near(context->pixelAt(2, 0), kRed));
    EXPECT_TRUE(near(context->pixelAt(2, 3), kBlue));
}

TEST(ContextTest, InterpolationQualityNoneKeepsHardEdges) {
    auto image = imageOf(2, 1, {kRed, kBlue});
    for (const auto quality : {cg::InterpolationQuality::None, cg::InterpolationQuality::High}) {
        auto c = topDown(20, 2);
        c->setInterpolationQuality(quality);
        // The 2 × 1 image is stretched tenfold, so its colours meet between pixels 9 and 10. Pixel
        // 9 picks up blue only when the quality interpolates.
        ui::Image::withCGImage(image)->drawInRect(cg::makeRect(0, 0, 20, 2), *c);
        const bool blended = pixeltest::components(c->pixelAt(9, 1)).b > 10;
        EXPECT_EQ(blended, quality != cg::InterpolationQuality::None);
        EXPECT_TRUE(near(c->pixelAt(0, 1), kRed));
    }
}

TEST(ContextTest, NineSliceStretchesOnlyTheMiddle) {
    // 3 x 3: distinct corners, edges and middle.
    const RGBA tl{255, 0, 0, 255}, t{0, 255, 0, 255}, tr{0, 0, 255, 255}, l{255, 255, 0, 255}, m{0, 255, 255, 255},
        r{255, 0, 255, 255}, bl{128, 0, 0, 255}, b{0, 128, 0, 255}, br{0, 0, 128, 255};
    // stretchableImage(1, 1) sets left and top caps of one pixel, and the right and bottom insets
    // come out as 1 too, so only the middle pixel stretches.
    auto image = ui::Image::withCGImage(imageOf(3, 3, {tl, t, tr, l, m, r, bl, b, br}))->stretchableImage(1, 1);
    EXPECT_EQ(image->capInsets(), cg::makeEdgeInsets(1, 1, 1, 1));
    auto c = topDown(30, 20);
    image->drawInRect(cg::makeRect(0, 0, 30, 20), *c);
    struct Probe {
        int x, y;
        RGBA colour;
    };
    // In 30 × 20, the one-pixel caps keep columns 0 and 29 and rows 0 and 19; everything between
    // shows stretched edges and middle.
    for (const Probe& p : {Probe{0, 0, tl}, Probe{1, 0, t}, Probe{28, 0, t}, Probe{29, 0, tr}, Probe{0, 1, l},
                           Probe{0, 18, l}, Probe{15, 10, m}, Probe{1, 1, m}, Probe{28, 18, m}, Probe{29, 10, r},
                           Probe{0, 19, bl}, Probe{15, 19, b}, Probe{29, 19, br}}) {
        EXPECT_TRUE(near(c->pixelAt(p.x, p.y), p.colour)) << p.x << "," << p.y;
    }
}

TEST(ContextTest, NineSliceAtScaleTwoKeepsCapsInPoints) {
    // A 4 x 2 pixel image at scale 2 is 2 x 1 points; caps of one point are two pixels.
    auto base = ui::Image::withCGImage(imageOf(4, 2, {kRed, kRed, kBlue, kBlue, kRed, kRed, kBlue, kBlue}), 2);
    auto image = base->resizableImage(cg::makeEdgeInsets(0, 1, 0, 1));
    EXPECT_EQ(image->size(), (cg::Size{2, 1}));
    // The 10-point-wide target at scale 2 is 20 pixels, so pixels 0 and 1 come from the red left
    // cap and 18 and 19 from the blue right cap.
    auto c = cg::Context::createImageContext({10, 1}, false, 2);
    image->drawInRect(cg::makeRect(0, 0, 10, 1), *c);
    EXPECT_TRUE(near(c->pixelAt(0, 0), kRed));
    EXPECT_TRUE(near(c->pixelAt(1, 0), kRed));
    EXPECT_TRUE(near(c->pixelAt(18, 0), kBlue));
    EXPECT_TRUE(near(c->pixelAt(19, 0), kBlue));
}

TEST(ContextTest, CurrentContextStackIsPerThread) {
    EXPECT_FALSE(cg::currentContext());
    // beginImageContext pushes a 3 × 2 point context at scale 2 onto this thread's stack only; a
    // fresh thread sees an empty stack.
    cg::beginImageContext({3, 2}, false, 2);
    auto context = cg::currentContext();
    ASSERT_TRUE(context);
    std::thread([] { EXPECT_FALSE(cg::currentContext()); }).join();

    auto other = cg::Context::createBitmap(1, 1);
    cg::pushContext(other);
    EXPECT_EQ(cg::currentContext(), other);
    // With a plain bitmap on top, there is no current image context to take an image from.
    EXPECT_FALSE(cg::imageFromCurrentImageContext());
    cg::popContext();

    context->setFillColor(cg::Color::rgba(0, 1, 0));
    context->fillRect(cg::makeRect(0, 0, 3, 2));
    auto image = cg::imageFromCurrentImageContext();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), (cg::Size{3, 2}));
    EXPECT_EQ(image->scale(), 2);
    // The image is 3 × 2 points at scale 2, so its pixel (5, 3) is the bottom-right corner.
    EXPECT_TRUE(near(image->cgImage()->pixelAt(5, 3), kGreen));
    // Ending the image context pops it, leaving the stack empty as at the start.
    cg::endImageContext();
    EXPECT_FALSE(cg::currentContext());
}

TEST(ContextTest, AnOnDemandContextIsMadeOnceAndOnlyWhenAskedFor) {
    int made = 0;
    auto maker = [&made] {
        ++made;
        return cg::Context::createBitmap(2, 2);
    };

    // The maker runs only when the current context is first asked for; popping before that returns
    // null and makes nothing.
    cg::pushContextOnDemand(maker);
    EXPECT_FALSE(cg::popContext());
    EXPECT_EQ(made, 0);

    cg::pushContextOnDemand(maker);
    auto first = cg::currentContext();
    ASSERT_TRUE(first);
    // A second ask returns the same context without calling the maker again.
    EXPECT_EQ(cg::currentContext(), first);
    EXPECT_EQ(cg::popContext(), first);
    EXPECT_EQ(made, 1);
    EXPECT_FALSE(cg::currentContext());

    // A maker that itself asks for the current context finds none rather than making it again.
    cg::pushContextOnDemand([&made] {
        ++made;
        EXPECT_FALSE(cg::currentContext());
        return cg::Context::createBitmap(1, 1);
    });
    EXPECT_TRUE(cg::currentContext());
    EXPECT_EQ(made, 2);
    cg::popContext();
}
