/*
 * Checks the geometry helpers against worked values. It covers placing a rectangle in a container
 * by horizontal and vertical alignment codes, clamping sizes and negating insets. It also covers
 * centres, flooring, point sums and which geometry kind a boxed value holds.
 */
#include <gtest/gtest.h>

#include "platform/ns/Number.h"
#include "ui/GeometryFunctions.h"
#include "ui/ValueGeometryAdditions.h"

namespace {

TEST(GeometryFunctions, AlignedRectInRect) {
    const cg::Rect container{{10, 20}, {100, 50}};
    const cg::Rect rect{{3, 4}, {10, 10}};
    struct Case {
        std::uint64_t horizontal, vertical;
        cg::Point origin;
    };
    // The container is at (10, 20) and sized 100 by 50. Code 0 centres: 10 + (100 − 10) / 2 = 55
    // and 20 + (50 − 10) / 2 = 40. Code 1 aligns to the origin. Code 2 aligns to the far edges: 10
    // + 100 − 10 = 100. Code 7 leaves the rect's own origin (3, 4).
    const Case cases[] = {
        {0, 0, {55, 40}}, {1, 1, {10, 20}}, {2, 2, {100, 60}}, {7, 7, {3, 4}}, {2, 0, {100, 40}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(alignedRectInRect(c.horizontal, c.vertical, container, rect), (cg::Rect{c.origin, {10, 10}}))
            << c.horizontal << "," << c.vertical;
    }
    // Larger than the container: sticks out on both sides.
    EXPECT_EQ(alignedRectInRect(0, 0, {{0, 0}, {10, 10}}, {{0, 0}, {20, 30}}), (cg::Rect{{-5, -10}, {20, 30}}));
}

TEST(GeometryFunctions, SmallHelpers) {
    EXPECT_EQ(clampedSize({5, 50}, {10, 10}, {40, 40}), (cg::Size{10, 40}));
    // When the minimum exceeds the maximum the maximum wins: 30 is cut to 20.
    EXPECT_EQ(clampedSize({5, 50}, {30, 30}, {20, 20}), (cg::Size{20, 20}));
    EXPECT_EQ(negatedEdgeInsets({1, -2, 3, 0}), (cg::EdgeInsets{-1, 2, -3, -0.0}));
    // A negative size is measured back from the origin, so both rectangles cover x 6 to 10 and y 4
    // to 10 and share the centre (8, 7).
    EXPECT_EQ(rectCenter({{10, 10}, {-4, -6}}), (cg::Point{8, 7}));
    EXPECT_EQ(rectCenter({{6, 4}, {4, 6}}), (cg::Point{8, 7}));
    // Origin and size are both floored: −0.5 becomes −1 and 2.7 becomes 2.
    EXPECT_EQ(flooredRect({{1.5, -0.5}, {2.7, 3.0}}), (cg::Rect{{1, -1}, {2, 3}}));
    EXPECT_EQ(addedPoints({1, 2}, {-3, 0.5}), (cg::Point{-2, 2.5}));
}

TEST(GeometryFunctions, BoxedGeometryKinds) {
    EXPECT_EQ(ziv_geometryStructType(ziv_valueWithRect({{1, 2}, {3, 4}})), 1u);
    EXPECT_EQ(ziv_geometryStructType(ziv_valueWithPoint({1, 2})), 2u);
    EXPECT_EQ(ziv_geometryStructType(ziv_valueWithSize({1, 2})), 3u);
    // Kinds other than rect, point and size, such as edge insets or a plain number, report 0.
    EXPECT_EQ(ziv_geometryStructType(ns::Value::valueWithUIEdgeInsets({})), 0u);
    EXPECT_EQ(ziv_geometryStructType(ns::Number::withInt(1)), 0u);
    EXPECT_EQ(ziv_rectValue(*ziv_valueWithRect({{1, 2}, {3, 4}})), (cg::Rect{{1, 2}, {3, 4}}));
}

}  // namespace
