/*
 * Exercises ns::IndexSet and ns::MutableIndexSet, which keep indexes as runs given by ns::Range as
 * {start, length}. Adding an index merges touching runs, and removing splits them. Queries answer
 * across gaps between runs. Enumeration goes either way and honours a stop flag. Shifting moves
 * every index from a point on, and copies are independent but compare equal by content.
 */
#include "platform/ns/IndexSet.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Indexes = std::vector<std::size_t>;

// Builds a mutable set by adding the indexes one at a time.
ns::Ref<ns::MutableIndexSet> setOf(const Indexes& indexes) {
    auto set = ns::MutableIndexSet::indexSet();
    for (std::size_t index : indexes) set->addIndex(index);
    return set;
}

TEST(IndexSet, AddingMergesTouchingRunsAndRemovingSplitsThem) {
    auto set = ns::MutableIndexSet::indexSet();
    set->addIndexesInRange({2, 3});  // 2-4
    set->addIndexesInRange({8, 2});  // 8-9
    set->addIndex(5);                // touches 2-4
    set->addIndex(7);                // touches 8-9
    // Adding 5 stretched 2-4 to 2-5, shown as {2, 4}. Adding 7 stretched 8-9 down to 7-9, shown as
    // {7, 3}.
    EXPECT_EQ(set->ranges(), (std::vector<ns::Range>{{2, 4}, {7, 3}}));
    set->addIndex(6);  // joins both
    // Index 6 bridges 2-5 and 7-9, leaving one run of 8 indexes that starts at 2.
    EXPECT_EQ(set->ranges(), (std::vector<ns::Range>{{2, 8}}));
    set->addIndexesInRange({0, 0});  // nothing
    EXPECT_EQ(set->count(), 8u);

    set->removeIndexesInRange({4, 2});
    // Removing {4, 2}, which is 4 and 5, splits 2-9 into 2-3 and 6-9.
    EXPECT_EQ(set->ranges(), (std::vector<ns::Range>{{2, 2}, {6, 4}}));
    set->removeIndex(2);
    set->removeIndex(9);
    // Removing an index that is not in the set, such as 42, changes nothing.
    set->removeIndex(42);
    EXPECT_EQ(set->allIndexes(), (Indexes{3, 6, 7, 8}));
    EXPECT_EQ(set->description(), "[number of indexes: 4 (in 2 ranges), indexes: (3 6-8)]");

    set->removeIndexes(*setOf({6, 8}));
    set->addIndexes(*setOf({0, 1}));
    EXPECT_EQ(set->allIndexes(), (Indexes{0, 1, 3, 7}));
    set->removeAllIndexes();
    EXPECT_TRUE(set->empty());
}

TEST(IndexSet, QueriesAnswerAcrossRuns) {
    auto set = setOf({1, 2, 3, 7, 9, 10});
    EXPECT_EQ(set->firstIndex(), 1u);
    EXPECT_EQ(set->lastIndex(), 10u);
    EXPECT_TRUE(set->containsIndex(2));
    EXPECT_FALSE(set->containsIndex(4));
    EXPECT_TRUE(set->containsIndexesInRange({1, 3}));
    // {2, 3} covers 2-4, and 4 is missing from the set.
    EXPECT_FALSE(set->containsIndexesInRange({2, 3}));
    EXPECT_TRUE(set->containsIndexes(*setOf({2, 9})));
    EXPECT_FALSE(set->containsIndexes(*setOf({2, 8})));
    // {2, 8} covers 2 through 9.
    EXPECT_EQ(set->countOfIndexesInRange({2, 8}), 4u);  // 2, 3, 7, 9
    // {5, 3} is 5-7 and meets 7; {4, 3} is 4-6 and meets nothing.
    EXPECT_TRUE(set->intersectsIndexesInRange({5, 3}));
    EXPECT_FALSE(set->intersectsIndexesInRange({4, 3}));

    struct Case {
        std::size_t index;
        std::size_t greater, greaterOrEqual, less, lessOrEqual;
    };
    const auto none = ns::NotFound;
    // Take index 5, which is not in the set: the next index up is 7 whether or not equality
    // counts, and the next down is 3 either way. NotFound means there is no index in that
    // direction.
    const std::vector<Case> cases = {
        {0, 1, 1, none, none}, {1, 2, 1, none, 1},    {3, 7, 3, 2, 3},
        {5, 7, 7, 3, 3},       {10, none, 10, 9, 10}, {20, none, none, 10, 10},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(set->indexGreaterThanIndex(test.index), test.greater) << test.index;
        EXPECT_EQ(set->indexGreaterThanOrEqualToIndex(test.index), test.greaterOrEqual) << test.index;
        EXPECT_EQ(set->indexLessThanIndex(test.index), test.less) << test.index;
        EXPECT_EQ(set->indexLessThanOrEqualToIndex(test.index), test.lessOrEqual) << test.index;
    }

    auto empty = ns::IndexSet::indexSet();
    EXPECT_EQ(empty->firstIndex(), ns::NotFound);
    EXPECT_EQ(empty->lastIndex(), ns::NotFound);
    EXPECT_EQ(empty->count(), 0u);
}

TEST(IndexSet, EnumerationGoesEitherWayAndStops) {
    auto set = setOf({1, 2, 5, 6, 7});
    Indexes forward;
    set->enumerateIndexesUsingBlock([&](std::size_t index, bool&) { forward.push_back(index); });
    EXPECT_EQ(forward, (Indexes{1, 2, 5, 6, 7}));

    Indexes backward;
    // The index that sets stop, here 5, is still recorded, and the walk ends right after it.
    set->enumerateIndexesWithOptions(ns::EnumerationReverse, [&](std::size_t index, bool& stop) {
        backward.push_back(index);
        stop = index == 5;
    });
    EXPECT_EQ(backward, (Indexes{7, 6, 5}));

    std::vector<ns::Range> runs;
    set->enumerateRangesUsingBlock([&](ns::Range run, bool& stop) {
        runs.push_back(run);
        stop = true;
    });
    // Setting stop in the first call ends the walk over ranges after the run 1-2.
    EXPECT_EQ(runs, (std::vector<ns::Range>{{1, 2}}));

    // Changing the set while walking it does not disturb the walk.
    Indexes seen;
    set->enumerateIndexesUsingBlock([&](std::size_t index, bool&) {
        seen.push_back(index);
        // Emptying the set inside the block does not cut the walk short.
        set->removeAllIndexes();
    });
    EXPECT_EQ(seen, (Indexes{1, 2, 5, 6, 7}));
}

TEST(IndexSet, ShiftingMovesTheTailAndDropsWhatItOverwrites) {
    struct Case {
        Indexes start;
        std::size_t at;
        std::ptrdiff_t delta;
        Indexes expected;
    };
    // In the first case every index from 3 up moves by 2, so 3, 4 and 8 become 5, 6 and 10, while
    // 1 stays put. A delta of 0 changes nothing.
    const std::vector<Case> cases = {
        {{1, 3, 4, 8}, 3, 2, {1, 5, 6, 10}},
        {{1, 3, 4, 8}, 4, 1, {1, 3, 5, 9}},  // splits the run 3-4
        {{1, 3, 4, 8}, 4, -2, {1, 2, 6}},    // 2 and 3 are overwritten, 4 moves to 2
        {{0, 1, 2, 5}, 2, -5, {0}},          // indexes pushed below zero fall off
        {{2, 3}, 0, 0, {2, 3}},
    };
    for (const auto& test : cases) {
        auto set = setOf(test.start);
        set->shiftIndexesStartingAtIndex(test.at, test.delta);
        EXPECT_EQ(set->allIndexes(), test.expected) << test.at << " by " << test.delta;
    }
}

TEST(IndexSet, CopiesAreIndependentAndCompareByContent) {
    auto set = setOf({1, 2});
    // copy takes a fixed snapshot, and the change made to mutableCopy reaches neither the snapshot
    // nor the original. isEqual compares the indexes held.
    auto frozen = set->copy();
    auto changeable = frozen->mutableCopy();
    changeable->addIndex(9);
    EXPECT_TRUE(frozen->isEqual(*set));
    EXPECT_FALSE(changeable->isEqual(*set));
    // The range {1, 2} holds 1 and 2, so it equals the set built one index at a time.
    EXPECT_TRUE(ns::IndexSet::indexSetWithIndexesInRange({1, 2})->isEqual(*set));
    EXPECT_TRUE(ns::IndexSet::indexSetWithIndex(4)->containsIndex(4));
}

}  // namespace
