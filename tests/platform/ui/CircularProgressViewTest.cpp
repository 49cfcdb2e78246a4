/*
 * Checks CircularProgressView by rendering it to an image and sampling pixels. The sampled pixels
 * show the track colour, a progress sector running clockwise from twelve, and a hollow centre.
 * Progress values are clamped to stay below a full circle. An optional separator line is drawn at
 * the inner edge.
 */
#include "platform/ui/CircularProgressView.h"

#include <gtest/gtest.h>

#include "platform/cg/GraphicsContext.h"
#include "tests/platform/cg/PixelTestSupport.h"

using namespace pixeltest;

namespace {

// Renders the whole bounds at scale 1, so pixel coordinates equal points. pushContext makes the
// image current for drawRect, and popContext must follow.
ns::Ref<cg::Context> drawn(ui::CircularProgressView& view) {
    auto context = cg::Context::createImageContext(view.bounds().size, false, 1);
    cg::pushContext(context);
    view.drawRect(view.bounds());
    cg::popContext();
    return context;
}

TEST(CircularProgressViewTest, RingShowsTrackAndProgressClockwiseFromTwelve) {
    auto view = ns::make<ui::CircularProgressView>(cg::makeRect(0, 0, 100, 100));
    view->setTrackTintColor(ui::Color::colorWithRed(0, 0, 1, 1));
    view->setProgressTintColor(ui::Color::colorWithRed(1, 0, 0, 1));
    view->setProgress(0.25);
    auto context = drawn(*view);
    EXPECT_TRUE(near(context->pixelAt(50, 50), kClear)) << "the centre is cut out";
    EXPECT_TRUE(near(context->pixelAt(2, 2), kClear)) << "outside the disc";
    // A quarter turn clockwise from twelve covers the upper-right quadrant; (85, 30) is right of
    // and above the centre (50, 50), while (15, 30) is upper-left.
    EXPECT_TRUE(near(context->pixelAt(85, 30), kRed)) << "first quarter, right of twelve o'clock";
    EXPECT_TRUE(near(context->pixelAt(15, 30), kBlue)) << "not yet reached";
    EXPECT_TRUE(near(context->pixelAt(50, 92), kBlue));
}

TEST(CircularProgressViewTest, ProgressNeverClosesTheCircle) {
    auto view = ns::make<ui::CircularProgressView>(cg::makeRect(0, 0, 30, 30));
    view->setProgress(1.5);
    EXPECT_LT(view->progress(), 1);
    view->setProgress(-1);
    EXPECT_EQ(view->progress(), 0);
}

TEST(CircularProgressViewTest, SeparatingLineSitsAlongTheInnerEdge) {
    auto view = ns::make<ui::CircularProgressView>(cg::makeRect(0, 0, 100, 100));
    view->setTrackTintColor(ui::Color::colorWithRed(0, 0, 1, 1));
    view->setProgressTintColor(ui::Color::colorWithRed(1, 0, 0, 1));
    view->setProgress(0.5);
    view->setShowsSeparatorLine(true);
    auto context = drawn(*view);
    // Inner radius 36: the line covers 35...37 and the centre stays clear.
    EXPECT_TRUE(near(context->pixelAt(50, 50), kClear));
    // This point is 33 from the centre, inside the line's inner edge at 35.
    EXPECT_TRUE(near(context->pixelAt(50, 50 + 33), kClear));
    // This point is 36 from the centre, on the inner edge of the ring where the line is drawn.
    const RGBA line = components(context->pixelAt(86, 50));
    EXPECT_GT(line.a, 200) << "the line is painted on the ring";
    EXPECT_TRUE(near(context->pixelAt(92, 50), kRed)) << "the sector outside the line";
}

}  // namespace
