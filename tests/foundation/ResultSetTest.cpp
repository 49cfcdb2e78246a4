/*
 * Exercises LZResultSet's paging flag, reset and item editing. texts() flattens items() to
 * std::string so whole sequences compare at once. The editing test is one continuous script in
 * which each step changes the list left by the step before it, so changing one step shifts every
 * later expected vector.
 */
#include <gtest/gtest.h>

#include "foundation/LZResultSet.h"
#include "platform/ns/String.h"

namespace {

ns::Id s(const char* text) {
    return ns::str(text);
}

// Precondition: every item is an ns::String, since the cast result is dereferenced without a
// check.
std::vector<std::string> texts(LZResultSet& set) {
    std::vector<std::string> out;
    for (const ns::Id& item : *set.items()) out.push_back(ns::cast<ns::String>(item)->str());
    return out;
}

TEST(ResultSet, HasMore) {
    struct Case {
        std::uint64_t expected, pageSize, page;
        bool useForce, force, hasMore;
    };
    // Unforced rows expect hasMore when page times pageSize is below expected: 2*20=40 is not
    // below 40, but it is below 45. A zero expected count or a zero page size gives false, and
    // with useForce set, force alone decides, even at page 9 or page 0.
    const Case cases[] = {
        {40, 20, 1, false, false, true},  {40, 20, 2, false, false, false}, {45, 20, 2, false, false, true},
        {45, 20, 3, false, false, false}, {0, 20, 0, false, false, false},  {40, 0, 0, false, false, false},
        {40, 20, 9, true, true, true},    {40, 20, 0, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.expected << "/" << c.pageSize << " page " << c.page);
        auto set = LZResultSet::resultSet();
        set->setExpectedItemCount(c.expected);
        set->setPageSize(c.pageSize);
        set->setCurrentPage(c.page);
        set->setUseForceHasMore(c.useForce);
        set->setForceHasMore(c.force);
        EXPECT_EQ(set->hasMore(), c.hasMore);
    }
}

TEST(ResultSet, ResetKeepsPageSize) {
    auto set = LZResultSet::resultSet();
    // The default page size is 20; reset keeps 30 and useForceHasMore but clears everything else
    // set here.
    EXPECT_EQ(set->pageSize(), 20u);
    set->setPageSize(30);
    set->setCurrentPage(2);
    set->setExpectedItemCount(90);
    set->setKeyword("k");
    set->setUseForceHasMore(true);
    set->setForceHasMore(true);
    set->addItem(s("a"));
    set->setUserInfoObject(s("v"), "k");
    set->reset();
    EXPECT_EQ(set->pageSize(), 30u);
    EXPECT_EQ(set->currentPage(), 0u);
    EXPECT_EQ(set->expectedItemCount(), 0u);
    EXPECT_FALSE(set->keyword());
    EXPECT_TRUE(set->useForceHasMore());
    EXPECT_FALSE(set->forceHasMore());
    EXPECT_EQ(set->items()->count(), 0u);
    EXPECT_FALSE(set->objectInUserInfoForKey("k"));
}

TEST(ResultSet, ItemEditing) {
    auto set = LZResultSet::resultSet();
    // A null item and an addItems argument that is not an array are both ignored.
    set->addItem(ns::Id());
    set->addItems(s("not an array"));
    EXPECT_EQ(set->countOfItems(), 0u);
    // Duplicates are skipped within the input too, so the second a is dropped.
    set->insertItemsIfAbsent(ns::Array::of({s("a"), s("b"), s("a")}), 0);
    EXPECT_EQ(texts(*set), (std::vector<std::string>{"a", "b"}));
    set->insertObject(s("end"), 2);  // at count: appends
    set->insertObject(s("far"), 4);  // past count: nothing
    EXPECT_EQ(texts(*set), (std::vector<std::string>{"a", "b", "end"}));
    EXPECT_FALSE(set->addItemIfAbsent(s("a")));
    EXPECT_TRUE(set->addItemIfAbsent(s("c")));
    // Only d is new, so one item is reported added and the list becomes a, b, end, c, d.
    auto added = set->addItemsIfAbsent(ns::Array::of({s("c"), s("d")}));
    EXPECT_EQ(added->count(), 1u);
    EXPECT_FALSE(set->addItemsIfAbsent(s("x")));
    set->addItems(ns::Array::of({s("x"), s("y")}), 1);
    EXPECT_EQ(texts(*set), (std::vector<std::string>{"a", "x", "y", "b", "end", "c", "d"}));
    // Trace: removing x leaves a, y, b, end, c, d. Index 99 is ignored, removing index 0 drops a,
    // and then index 0 turns y into Y.
    set->removeItem(s("x"));
    set->removeObjectFromItemsAtIndex(99);
    set->removeObjectFromItemsAtIndex(0);
    set->replaceObjectInItemsAtIndex(0, s("Y"));
    set->replaceObjectInItemsAtIndex(99, s("nowhere"));
    EXPECT_EQ(texts(*set), (std::vector<std::string>{"Y", "b", "end", "c", "d"}));
    EXPECT_FALSE(set->objectInItemsAtIndex(5));
    EXPECT_EQ(ns::cast<ns::String>(set->lastObject())->str(), "d");
    // getItems clamps at the end: from index 3 only c and d remain, and a start past the end
    // returns none.
    EXPECT_EQ(set->getItems(3, 10).size(), 2u);
    EXPECT_TRUE(set->getItems(9, 1).empty());
    auto pair = ns::IndexSet::indexSetWithIndexesInRange(ns::Range{0, 2});
    set->replaceItemsAtIndexes(*pair, ns::Array::of({s("r0"), s("r1")}));
    set->insertItems(ns::Array::of({s("i0"), s("i5")}),
                     *ns::IndexSet::indexSetWithIndexesInRange(ns::Range{0, 1}));  // counts differ
    set->removeItemsAtIndexes(*ns::IndexSet::indexSetWithIndex(99));               // does not fit: nothing
    EXPECT_EQ(texts(*set), (std::vector<std::string>{"r0", "r1", "end", "c", "d"}));
    // Removing indexes 0 and 1 leaves end, c, d, and inserting at 2 and 3 puts x and y before d.
    set->removeItemsAtIndexes(*pair);
    set->insertItems(ns::Array::of({s("x"), s("y")}), *ns::IndexSet::indexSetWithIndexesInRange(ns::Range{2, 2}));
    EXPECT_EQ(texts(*set), (std::vector<std::string>{"end", "c", "x", "y", "d"}));
    set->removeAllItems();
    EXPECT_FALSE(set->firstObject());
    EXPECT_FALSE(set->lastObject());
}

}  // namespace
