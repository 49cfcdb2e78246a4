#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/ns/Object.h"
#include "platform/ns/Range.h"

namespace ns {

enum EnumerationOptions : unsigned {
    EnumerationConcurrent = 1u << 0,  // accepted; enumeration stays on the calling thread
    EnumerationReverse = 1u << 1,
};

// A sorted set of indexes, kept as disjoint runs.
class IndexSet : public Object {
    NS_OBJECT_NAMED(IndexSet, "NSIndexSet", Object)
public:
    IndexSet() = default;
    static Ref<IndexSet> indexSet() { return make<IndexSet>(); }
    static Ref<IndexSet> indexSetWithIndex(std::size_t index);
    static Ref<IndexSet> indexSetWithIndexesInRange(Range range);

    std::size_t count() const;
    bool empty() const { return ranges_.empty(); }
    // NotFound when the set is empty.
    std::size_t firstIndex() const { return ranges_.empty() ? NotFound : ranges_.front().location; }
    std::size_t lastIndex() const { return ranges_.empty() ? NotFound : ranges_.back().max() - 1; }
    bool containsIndex(std::size_t index) const;
    bool containsIndexesInRange(Range range) const;
    bool containsIndexes(const IndexSet& other) const;
    bool intersectsIndexesInRange(Range range) const;
    std::size_t countOfIndexesInRange(Range range) const;
    // The nearest member on that side, or NotFound.
    std::size_t indexGreaterThanIndex(std::size_t index) const;
    std::size_t indexGreaterThanOrEqualToIndex(std::size_t index) const;
    std::size_t indexLessThanIndex(std::size_t index) const;
    std::size_t indexLessThanOrEqualToIndex(std::size_t index) const;

    // The block may set `stop` to end the enumeration.
    using IndexBlock = std::function<void(std::size_t index, bool& stop)>;
    using RangeBlock = std::function<void(Range range, bool& stop)>;
    void enumerateIndexesUsingBlock(const IndexBlock& block) const { enumerateIndexesWithOptions(0, block); }
    void enumerateIndexesWithOptions(unsigned options, const IndexBlock& block) const;
    void enumerateRangesUsingBlock(const RangeBlock& block) const { enumerateRangesWithOptions(0, block); }
    void enumerateRangesWithOptions(unsigned options, const RangeBlock& block) const;
    const std::vector<Range>& ranges() const { return ranges_; }
    std::vector<std::size_t> allIndexes() const;

    Ref<IndexSet> copy() const;
    Ref<class MutableIndexSet> mutableCopy() const;

    bool isEqual(const Object& other) const override;
    std::size_t hash() const override { return count(); }
    // "[number of indexes: 3 (in 2 ranges), indexes: (1-2 5)]"
    std::string description() const override;

protected:
    void add(Range range);
    void remove(Range range);
    // Index of the first run whose end lies beyond `index`.
    std::size_t firstRunEndingAfter(std::size_t index) const;

    std::vector<Range> ranges_;
};

class MutableIndexSet : public IndexSet {
    NS_OBJECT_NAMED(MutableIndexSet, "NSMutableIndexSet", IndexSet)
public:
    MutableIndexSet() = default;
    static Ref<MutableIndexSet> indexSet() { return make<MutableIndexSet>(); }

    void addIndex(std::size_t index) { add({index, 1}); }
    void addIndexesInRange(Range range) { add(range); }
    void addIndexes(const IndexSet& other);
    void removeIndex(std::size_t index) { remove({index, 1}); }
    void removeIndexesInRange(Range range) { remove(range); }
    void removeIndexes(const IndexSet& other);
    void removeAllIndexes() { ranges_.clear(); }
    // Moves every index at or above `index` by `delta`. Moving down first removes the indexes
    // that the move would overwrite (index + delta up to index), as the platform does.
    void shiftIndexesStartingAtIndex(std::size_t index, std::ptrdiff_t delta);
};

}  // namespace ns
