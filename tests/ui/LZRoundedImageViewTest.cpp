/*
 * Renders a rounded image view into its layer contents at scale 1 and reads pixels back. The tests
 * cover corner clipping and the order of fill, gradient, image, border and mask. They check that
 * drawing reads only a snapshot of components, and that asynchronous drawing runs through an
 * operation queue. They also cover corner paths that follow the frame or are fixed, the mode that
 * shows the picture through inner image views instead of drawing, and objects that are not images.
 */
#include "ui/LZRoundedImageView.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/host/Host.h"
#include "platform/net/OperationQueue.h"
#include "platform/ns/DeviceProfile.h"
#include "tests/platform/cg/PixelTestSupport.h"

using namespace pixeltest;

namespace {

// A square of one colour, 4 by 4 by default, which scaled to fill covers the whole 30-point view.
ns::Ref<ui::Image> solid(RGBA colour, int size = 4) {
    return ui::Image::withCGImage(
        imageOf(size, size, std::vector<RGBA>(static_cast<std::size_t>(size * size), colour)));
}

class RoundedImageViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        view = ns::make<LZRoundedImageView>(cg::makeRect(0, 0, 30, 30));
        // At scale 1 pixel coordinates equal points, so (15, 15) is the centre of the 30 by 30
        // view.
        view->layer()->setContentsScale(1);
    }
    const ns::Ref<cg::Image>& drawn() {
        view->redraw();
        return view->layer()->contents();
    }

    host::Host host;
    ns::Ref<LZRoundedImageView> view;
};

TEST_F(RoundedImageViewTest, StartsSynchronousWithoutInteraction) {
    // Policy 1 goes with synchronous drawing and 0 with asynchronous, as the switch below shows.
    EXPECT_EQ(view->drawingPolicy(), 1);
    EXPECT_FALSE(view->enableAsyncDrawing());
    EXPECT_FALSE(view->isUserInteractionEnabled());
    view->setEnableAsyncDrawing(true);
    EXPECT_EQ(view->drawingPolicy(), 0);
}

TEST_F(RoundedImageViewTest, RoundAvatarIsACircleAndSquareWithoutCorners) {
    view->setImage(solid(kRed));
    // A radius of half the 30-point side makes a circle: (15, 15) lies inside, while (1, 1) and
    // (28, 28) fall outside it in the corners.
    view->setCornerRadius(15);
    auto circle = drawn();
    ASSERT_TRUE(circle);
    EXPECT_TRUE(near(circle->pixelAt(15, 15), kRed));
    EXPECT_TRUE(near(circle->pixelAt(1, 1), kClear));
    EXPECT_TRUE(near(circle->pixelAt(28, 28), kClear));
    view->setShowsCornerRadius(false);
    auto square = drawn();
    EXPECT_TRUE(near(square->pixelAt(1, 1), kRed));
}

TEST_F(RoundedImageViewTest, LayersFillGradientImageBorderAndMaskInOrder) {
    view->setGradientColors({ui::Color::colorWithRed(1, 0, 0, 1), ui::Color::colorWithRed(0, 0, 1, 1)});
    auto gradient = drawn();
    // The gradient runs from red at the top row to blue at the bottom; a tolerance of 12 allows
    // for interpolation at the edge rows.
    EXPECT_TRUE(near(gradient->pixelAt(15, 0), kRed, 12));
    EXPECT_TRUE(near(gradient->pixelAt(15, 29), kBlue, 12));

    // A border of width 1 with no colour: black at half alpha, its line as wide as the screen
    // scale in points, half of it inside the bounds.
    view->setGradientColors({});
    view->setFillColor(ui::Color::whiteColor());
    view->setBorderWidth(1);
    auto bordered = drawn();
    const RGBA edge = components(bordered->pixelAt(0, 15));
    EXPECT_NEAR(edge.r, 128, 3);
    EXPECT_EQ(edge.a, 255);
    // The number of line pixels inside the bounds. At screen scale 2 the line is 2 points wide and
    // 1 lies inside, so column 0 is border and column 1 is white fill.
    const int inside = static_cast<int>(ns::DeviceProfile::current().scale / 2);
    EXPECT_EQ(components(bordered->pixelAt(inside - 1, 15)).r, edge.r);
    EXPECT_EQ(components(bordered->pixelAt(inside, 15)).r, 255);
    EXPECT_TRUE(near(bordered->pixelAt(15, 15), {255, 255, 255, 255}));

    view->setMaskColor(ui::Color::colorWithRed(0, 0, 0, 1));
    // The mask is drawn last, over the picture.
    EXPECT_TRUE(near(drawn()->pixelAt(15, 15), {0, 0, 0, 255})) << "the mask covers the picture";
}

TEST_F(RoundedImageViewTest, DrawingReadsOnlyTheComponentsTakenAtItsStart) {
    view->setImage(solid(kRed));
    view->setCornerRadius(15);
    view->setBorderWidth(1);
    view->setBorderColor(ui::Color::colorWithRed(0, 1, 0, 1));
    // The snapshot the drawing will use; every later change to the view must leave it as it is.
    auto taken = view->drawingComponentDictionary();

    // Everything the drawing reads changes after the components were taken.
    view->setCornerRadius(0);
    view->setShowsCornerRadius(false);
    view->setBorderWidth(0);
    view->setBorderColor(ui::Color::colorWithRed(0, 0, 1, 1));
    view->setContentMode(ui::ContentMode::Center);
    view->setFrame(cg::makeRect(0, 0, 60, 60));

    auto context = cg::Context::createImageContext({30, 30}, false, 1);
    // The static draw gets only the snapshot and its own context, not the view.
    LZRoundedImageView::drawWithContext(*context, cg::makeRect(0, 0, 30, 30), *taken);
    EXPECT_TRUE(near(context->pixelAt(1, 1), kClear)) << "still clipped round";
    EXPECT_TRUE(near(context->pixelAt(15, 15), kRed)) << "still scaled to fill";
    // A tolerance of 10 allows for antialiasing along the circle's edge.
    EXPECT_TRUE(near(context->pixelAt(15, 0), kGreen, 10)) << "still the green border";
}

TEST_F(RoundedImageViewTest, AsynchronousDrawingOfANewPictureInstallsItOffTheMainThread) {
    auto queue = ns::make<ns::OperationQueue>();
    // The view's own queue, so the test can wait for its drawing to finish.
    view->setDrawQueue(queue);
    view->setEnableAsyncDrawing(true);
    view->setCornerRadius(15);
    view->setImage(solid(kBlue));
    EXPECT_TRUE(view->drawsAsynchronously()) << "a new picture draws asynchronously once";
    view->redraw();
    queue->waitUntilAllOperationsAreFinished();
    // The drawn image is installed on the main thread, so one loop pass is needed after the queue
    // empties.
    host.runOnce();
    ASSERT_TRUE(view->layer()->contents());
    EXPECT_TRUE(near(view->layer()->contents()->pixelAt(15, 15), kBlue));
    EXPECT_FALSE(view->drawsAsynchronously()) << "highlight and mask changes draw synchronously";
}

TEST_F(RoundedImageViewTest, CornerPathsFollowTheFrameUnlessReadyMade) {
    view->setImage(solid(kRed));
    view->setCornerRadius(15);
    auto first = view->drawingComponentDictionary();
    view->setFrame(cg::makeRect(0, 0, 60, 60));
    auto second = view->drawingComponentDictionary();
    // The round path is rebuilt for the new 60-point frame.
    EXPECT_NE(first->roundPath->boundingBox(), second->roundPath->boundingBox());

    // Ready-made paths, which the view keeps as they are when its size changes.
    auto fixed = ns::make<LZRoundedImageView>(cg::Path::ellipse(cg::makeRect(0, 0, 10, 10)),
                                              cg::Path::rect(cg::makeRect(0, 0, 10, 10)));
    EXPECT_FALSE(fixed->updatePathWhenViewSizeChanges());
    fixed->setFrame(cg::makeRect(0, 0, 60, 60));
    EXPECT_EQ(fixed->drawingComponentDictionary()->roundPath->boundingBox(), cg::makeRect(0, 0, 10, 10));
}

TEST_F(RoundedImageViewTest, InnerImageViewModeShowsThePictureThroughSubviews) {
    view->setImage(solid(kRed));
    view->setCornerRadius(8);
    view->setBorderWidth(2);
    view->setUseUIImageView(true);
    view->setMaskColor(ui::Color::colorWithRed(0, 0, 0, 0.3));
    // The image view comes first and the mask view above it, so the mask covers the picture.
    ASSERT_EQ(view->subviews().size(), 2u);
    EXPECT_EQ(view->subviews()[0].get(), view->imageView().get());
    EXPECT_EQ(view->subviews()[1].get(), view->maskView().get());
    EXPECT_EQ(view->imageView()->image(), view->image());
    EXPECT_EQ(view->imageView()->layer()->cornerRadius(), 8);
    EXPECT_EQ(view->imageView()->layer()->borderWidth(), 2);
    EXPECT_FALSE(view->maskView()->isHidden());
    view->redraw();
    EXPECT_FALSE(view->layer()->contents()) << "the layer draws nothing itself";

    // Turning the mode off removes both subviews and clears what the image view held.
    view->setUseUIImageView(false);
    EXPECT_TRUE(view->subviews().empty());
    EXPECT_FALSE(view->imageView()->image());
    EXPECT_EQ(view->imageView()->layer()->cornerRadius(), 0);
}

TEST_F(RoundedImageViewTest, ImageObjectOtherThanAnImageClearsThePicture) {
    view->setImageObject(solid(kRed));
    EXPECT_TRUE(view->image());
    // A non-image object clears the picture, and an empty view then fits a zero size.
    view->setImageObject(ns::make<ui::View>());
    EXPECT_FALSE(view->image());
    EXPECT_EQ(view->sizeThatFits({}), cg::Size{});
}

}  // namespace
