/*
 * Checks the cap sizes that the centre-stretch helpers give images of several sizes, each built
 * from a blank bitmap. The expected caps follow one rule: the left or top cap is (side − 1) / 2 in
 * integer division, and the right or bottom cap takes the rest less one, so exactly one middle
 * pixel stretches.
 */
#include <gtest/gtest.h>

#include "platform/cg/Context.h"
#include "ui/ImageStretch.h"

namespace {

ns::Ref<ui::Image> imageOfSize(int width, int height) {
    return ui::Image::withCGImage(cg::Context::createBitmap(width, height)->makeImage());
}

TEST(ImageStretchTest, CentreCapsByTheSideLength) {
    struct Case {
        int width, height;
        std::int64_t left, top, right, bottom;
    };
    // For example, 10x11 gives left (10 − 1) / 2 = 4 and right 10 − 4 − 1 = 5, with top and bottom
    // 5 each; 3x20 gives top 9 and bottom 10; 1x1 leaves every cap at 0.
    const Case cases[] = {
        {10, 11, 4, 5, 5, 5},
        {1, 1, 0, 0, 0, 0},
        {2, 2, 0, 0, 1, 1},
        {3, 20, 1, 9, 1, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        const ns::Ref<ui::Image> image = imageOfSize(c.width, c.height);
        const ns::Ref<ui::Image> both = stretchableImageByCenter(*image);
        EXPECT_EQ(both->leftCapWidth(), c.left);
        EXPECT_EQ(both->topCapHeight(), c.top);
        EXPECT_EQ(rightCapWidth(*both), c.right);
        EXPECT_EQ(bottomCapHeight(*both), c.bottom);
        // The one-axis forms give their own axis the same cap as the two-axis form and give the
        // other axis a zero cap.
        const ns::Ref<ui::Image> across = stretchableImageByWidthCenter(*image);
        EXPECT_EQ(across->leftCapWidth(), c.left);
        EXPECT_EQ(across->topCapHeight(), 0);
        const ns::Ref<ui::Image> down = stretchableImageByHeightCenter(*image);
        EXPECT_EQ(down->leftCapWidth(), 0);
        EXPECT_EQ(down->topCapHeight(), c.top);
    }
}

}  // namespace
