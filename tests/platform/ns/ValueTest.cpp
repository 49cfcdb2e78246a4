/*
 * Checks Value boxes of points, sizes, rects, insets and ranges: reading back, descriptions,
 * reading as another kind, and equality and hashing, which make them usable as dictionary keys.
 * IndexPath is checked for row and section access, lexicographic ordering, and adding or removing
 * an index.
 */
#include "platform/ns/Value.h"

#include <gtest/gtest.h>

#include "platform/ns/Array.h"
#include "platform/ns/Dictionary.h"
#include "platform/ns/IndexPath.h"

namespace {

TEST(Value, BoxesGeometryAndRangesWithThePlatformDescriptions) {
    auto point = ns::Value::valueWithCGPoint({1, 2.5});
    auto size = ns::Value::valueWithCGSize({320, 480});
    auto rect = ns::Value::valueWithCGRect(cg::makeRect(1, 2, 3, 4));
    auto insets = ns::Value::valueWithUIEdgeInsets({1, 2, 3, 4});
    auto range = ns::Value::valueWithRange({3, 7});

    EXPECT_EQ(point->CGPointValue(), (cg::Point{1, 2.5}));
    EXPECT_EQ(size->CGSizeValue(), (cg::Size{320, 480}));
    EXPECT_EQ(rect->CGRectValue(), cg::makeRect(1, 2, 3, 4));
    EXPECT_EQ(insets->UIEdgeInsetsValue(), (cg::EdgeInsets{1, 2, 3, 4}));
    EXPECT_EQ(range->rangeValue(), (ns::Range{3, 7}));

    EXPECT_EQ(point->description(), "NSPoint: {1, 2.5}");
    EXPECT_EQ(size->description(), "NSSize: {320, 480}");
    EXPECT_EQ(rect->description(), "NSRect: {{1, 2}, {3, 4}}");
    EXPECT_EQ(insets->description(), "UIEdgeInsets: {1, 2, 3, 4}");
    EXPECT_EQ(range->description(), "NSRange: {3, 7}");
}

// A rect read as a point or as a size gives its first two fields, here 1 and 2, not its width and
// height. A point read as a rect fills the missing fields with zero, and read as a range it gives
// {0, 0}.
TEST(Value, OtherKindsReadTheStoredFieldsInOrder) {
    auto rect = ns::Value::valueWithCGRect(cg::makeRect(1, 2, 3, 4));
    EXPECT_EQ(rect->CGPointValue(), (cg::Point{1, 2}));
    EXPECT_EQ(rect->CGSizeValue(), (cg::Size{1, 2}));
    auto point = ns::Value::valueWithCGPoint({5, 6});
    EXPECT_EQ(point->CGRectValue(), cg::makeRect(5, 6, 0, 0));
    EXPECT_EQ(point->rangeValue(), (ns::Range{0, 0}));
}

TEST(Value, EqualityNeedsTheSameKindAndFields) {
    auto a = ns::Value::valueWithCGPoint({1, 2});
    EXPECT_TRUE(a->isEqual(*ns::Value::valueWithCGPoint({1, 2})));
    EXPECT_EQ(a->hash(), ns::Value::valueWithCGPoint({1, 2})->hash());
    // Equal fields of a different kind do not make the values equal.
    EXPECT_FALSE(a->isEqual(*ns::Value::valueWithCGSize({1, 2})));
    EXPECT_FALSE(a->isEqual(*ns::Value::valueWithCGPoint({1, 3})));

    // Usable as dictionary values and keys, like any other object.
    auto dict = ns::make<ns::MutableDictionary>();
    // Lookup with a separately made equal point finds the entry, which depends on isEqual and hash
    // agreeing.
    dict->setObject(ns::str("origin"), ns::Id(a));
    EXPECT_EQ(dict->objectForKey(ns::Id(ns::Value::valueWithCGPoint({1, 2})))->description(), "origin");
}

TEST(IndexPath, RowsSectionsAndOrdering) {
    // The arguments are row then section, but the indexes are stored section first, as {1, 3}.
    auto path = ns::IndexPath::indexPathForRow(3, 1);
    EXPECT_EQ(path->section(), 1);
    EXPECT_EQ(path->row(), 3);
    EXPECT_EQ(path->item(), 3);
    EXPECT_EQ(path->length(), 2u);
    // A position past the length answers NotFound rather than failing.
    EXPECT_EQ(path->indexAtPosition(2), ns::NotFound);
    EXPECT_TRUE(path->isEqual(*ns::IndexPath::indexPathWithIndexes({1, 3})));
    EXPECT_EQ(path->hash(), ns::IndexPath::indexPathWithIndexes({1, 3})->hash());
    EXPECT_NE(path->description().find("{length = 2, path = 1 - 3}"), std::string::npos);

    struct Case {
        std::vector<std::size_t> a;
        std::vector<std::size_t> b;
        int order;
    };
    // Paths compare index by index, and when one is a prefix of the other the shorter sorts first:
    // {1} comes before {1, 0}.
    const std::vector<Case> cases = {
        {{0, 5}, {1, 0}, -1}, {{1, 0}, {0, 5}, 1}, {{1, 2}, {1, 2}, 0}, {{1}, {1, 0}, -1}, {{1, 0, 0}, {1, 0}, 1},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(ns::IndexPath(test.a).compare(ns::IndexPath(test.b)), test.order);
    }

    auto longer = path->indexPathByAddingIndex(9);
    EXPECT_EQ(longer->indexes(), (std::vector<std::size_t>{1, 3, 9}));
    EXPECT_TRUE(longer->indexPathByRemovingLastIndex()->isEqual(*path));
    // indexPathByAddingIndex makes a new path, so the original keeps its two indexes.
    EXPECT_EQ(path->indexes().size(), 2u);
}

}  // namespace
