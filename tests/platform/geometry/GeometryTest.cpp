/*
 * Checks the geometry helpers: getters that standardise negative sizes, the Null rectangle passing
 * through operations, intersection, union and inset rules, half-open point containment, transform
 * order and inversion, and the braced text form with its round trip and zero result for malformed
 * text.
 */
#include "platform/geometry/Geometry.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

using cg::makeRect;

void expectNear(const cg::Rect& actual, const cg::Rect& expected) {
    EXPECT_NEAR(actual.origin.x, expected.origin.x, 1e-9);
    EXPECT_NEAR(actual.origin.y, expected.origin.y, 1e-9);
    EXPECT_NEAR(actual.size.width, expected.size.width, 1e-9);
    EXPECT_NEAR(actual.size.height, expected.size.height, 1e-9);
}

}  // namespace

TEST(GeometryTest, GettersStandardiseNegativeSizes) {
    // Width -4 and height -6 from (10, 20) span x 6 to 10 and y 14 to 20, so midX is 8 and midY is
    // 17.
    const cg::Rect r = makeRect(10, 20, -4, -6);
    EXPECT_EQ(cg::minX(r), 6);
    EXPECT_EQ(cg::maxX(r), 10);
    EXPECT_EQ(cg::midX(r), 8);
    EXPECT_EQ(cg::minY(r), 14);
    EXPECT_EQ(cg::maxY(r), 20);
    EXPECT_EQ(cg::midY(r), 17);
    EXPECT_EQ(cg::width(r), 4);
    EXPECT_EQ(cg::height(r), 6);
    EXPECT_EQ(cg::standardize(r), makeRect(6, 14, 4, 6));
}

TEST(GeometryTest, NullAndEmptyRects) {
    EXPECT_TRUE(cg::isNull(cg::rectNull));
    EXPECT_TRUE(cg::isEmpty(cg::rectNull));
    EXPECT_TRUE(cg::isEmpty(makeRect(5, 5, 0, 10)));
    // A width of -1 still has extent 1, so only a zero side makes a rectangle empty.
    EXPECT_FALSE(cg::isEmpty(makeRect(5, 5, -1, 10)));
    EXPECT_FALSE(cg::isNull(cg::rectZero));

    // Disjoint and edge-touching rectangles share no area.
    EXPECT_TRUE(cg::isNull(cg::intersection(makeRect(0, 0, 10, 10), makeRect(20, 0, 5, 5))));
    // The first spans x 0 to 10 and the second starts at 10, so sharing only that edge is not
    // intersecting.
    EXPECT_FALSE(cg::intersects(makeRect(0, 0, 10, 10), makeRect(10, 0, 5, 5)));
    // Null contributes nothing to a union and stays Null under offset and integral.
    EXPECT_EQ(cg::unionRect(cg::rectNull, makeRect(1, 2, -3, 4)), makeRect(-2, 2, 3, 4));
    EXPECT_TRUE(cg::isNull(cg::offset(cg::rectNull, 3, 3)));
    EXPECT_TRUE(cg::isNull(cg::integral(cg::rectNull)));
    EXPECT_FALSE(cg::contains(cg::rectNull, cg::Point{0, 0}));
}

TEST(GeometryTest, RectOperations) {
    const cg::Rect a = makeRect(0, 0, 10, 10);
    EXPECT_EQ(cg::intersection(a, makeRect(5, -5, 10, 10)), makeRect(5, 0, 5, 5));
    EXPECT_EQ(cg::unionRect(a, makeRect(20, 5, 5, 10)), makeRect(0, 0, 25, 15));
    // Integral floors the minimum edges and ceils the maximum ones. Here x 0.5 to 2.5 becomes 0 to
    // 3, and y 1.2 to 4.1 becomes 1 to 5.
    EXPECT_EQ(cg::integral(makeRect(0.5, 1.2, 2.0, 2.9)), makeRect(0, 1, 3, 4));
    EXPECT_EQ(cg::inset(a, 2, 3), makeRect(2, 3, 6, 4));
    EXPECT_EQ(cg::inset(a, -1, -1), makeRect(-1, -1, 12, 12));
    // Insetting 6 from both sides of a 10-wide rectangle would leave width -2, which gives Null.
    EXPECT_TRUE(cg::isNull(cg::inset(a, 6, 0)));
    // The insets are top, left, bottom, right, so x runs from 2 to 10-4 and y from 1 to 10-3.
    EXPECT_EQ(cg::inset(a, cg::makeEdgeInsets(1, 2, 3, 4)), makeRect(2, 1, 4, 6));
    EXPECT_EQ(cg::offset(a, 3, -2), makeRect(3, -2, 10, 10));
    EXPECT_TRUE(cg::contains(a, cg::makeRect(2, 2, 8, 8)));
    EXPECT_FALSE(cg::contains(a, cg::makeRect(2, 2, 9, 8)));
}

TEST(GeometryTest, ContainsPointIsHalfOpen) {
    const cg::Rect r = makeRect(0, 0, 10, 10);
    struct Case {
        cg::Point p;
        bool inside;
    };
    for (const Case& c : {Case{{0, 0}, true}, Case{{9.99, 9.99}, true}, Case{{10, 5}, false}, Case{{5, 10}, false},
                          Case{{-0.01, 5}, false}}) {
        EXPECT_EQ(cg::contains(r, c.p), c.inside) << cg::toString(c.p);
    }
}

TEST(GeometryTest, AffineTransforms) {
    // Translate-then-scale in drawing order: the scale applies first to the point.
    const cg::AffineTransform t = cg::scale(cg::makeTranslation(10, 20), 2, 3);
    // The point is scaled to (2, 3) and then translated by (10, 20).
    EXPECT_EQ(cg::apply(cg::Point{1, 1}, t), (cg::Point{12, 23}));
    EXPECT_EQ(cg::concat(cg::makeScale(2, 3), cg::makeTranslation(10, 20)), t);

    const cg::AffineTransform r = cg::makeRotation(std::numbers::pi / 2);
    const cg::Point p = cg::apply(cg::Point{1, 0}, r);
    EXPECT_NEAR(p.x, 0, 1e-12);
    EXPECT_NEAR(p.y, 1, 1e-12);
    // A quarter turn maps the corners (4,0) to (0,4) and (0,2) to (-2,0), so the bounding box is
    // origin (-2, 0), size 2 by 4.
    expectNear(cg::apply(makeRect(0, 0, 4, 2), r), makeRect(-2, 0, 2, 4));

    const cg::AffineTransform combined = cg::rotate(t, 0.3);
    const cg::AffineTransform back = cg::concat(combined, cg::invert(combined));
    EXPECT_NEAR(back.a, 1, 1e-12);
    EXPECT_NEAR(back.b, 0, 1e-12);
    EXPECT_NEAR(back.tx, 0, 1e-12);
    EXPECT_NEAR(back.ty, 0, 1e-12);

    const cg::AffineTransform singular = cg::makeScale(0, 1);
    // A zero scale has no inverse, and invert returns its input unchanged; sizes below ignore
    // translation.
    EXPECT_EQ(cg::invert(singular), singular);
    EXPECT_EQ(cg::apply(cg::Size{3, 4}, cg::makeTranslation(100, 100)), (cg::Size{3, 4}));
    EXPECT_TRUE(cg::isIdentity(cg::concat(cg::makeTranslation(1, 1), cg::makeTranslation(-1, -1))));
}

TEST(GeometryTest, TextFormsRoundTrip) {
    EXPECT_EQ(cg::toString(cg::Point{10, -2.5}), "{10, -2.5}");
    EXPECT_EQ(cg::toString(cg::Size{0.1, -0.0}), "{0.1, 0}");
    EXPECT_EQ(cg::toString(makeRect(1, 2, 3, 4)), "{{1, 2}, {3, 4}}");
    EXPECT_EQ(cg::toString(cg::makeEdgeInsets(1, 2, 3, 4)), "{1, 2, 3, 4}");

    EXPECT_EQ(cg::pointFromString("{10, -2.5}"), (cg::Point{10, -2.5}));
    EXPECT_EQ(cg::pointFromString(" {1,2} "), (cg::Point{1, 2}));
    EXPECT_EQ(cg::sizeFromString("{3e2, +4}"), (cg::Size{300, 4}));
    EXPECT_EQ(cg::rectFromString("{{1, 2}, {3, 4}}"), makeRect(1, 2, 3, 4));
    EXPECT_EQ(cg::edgeInsetsFromString("{1, 2, 3, 4}"), cg::makeEdgeInsets(1, 2, 3, 4));
    const cg::Rect odd = makeRect(0.1, 1e-7, 1234567.125, -3);
    // Awkward values must come back exactly equal, so toString has to print enough digits.
    EXPECT_EQ(cg::rectFromString(cg::toString(odd)), odd);
}

TEST(GeometryTest, TextNotInTheFormGivesZero) {
    for (const char* text : {"", "abc", "{1, 2", "{1 2}", "1, 2", "{1, 2}x", "{{1, 2}, {3}}", "{a, b}"}) {
        EXPECT_EQ(cg::pointFromString(text), cg::pointZero) << text;
        EXPECT_EQ(cg::rectFromString(text), cg::rectZero) << text;
    }
    EXPECT_EQ(cg::rectFromString("{1, 2}"), cg::rectZero);
    EXPECT_EQ(cg::edgeInsetsFromString("{1, 2, 3}"), cg::edgeInsetsZero);
}
