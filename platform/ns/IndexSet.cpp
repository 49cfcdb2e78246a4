/*
 * Keeps indexes as a sorted vector of runs that neither overlap nor touch. Only add and remove
 * change the runs, and both restore that rule; MutableIndexSet's operations are built from them.
 * Queries binary-search for the first run ending after an index, and enumeration walks a copy of
 * the runs.
 */
#include "platform/ns/IndexSet.h"

#include <algorithm>

namespace ns {

Ref<IndexSet> IndexSet::indexSetWithIndex(std::size_t index) {
    return indexSetWithIndexesInRange({index, 1});
}

Ref<IndexSet> IndexSet::indexSetWithIndexesInRange(Range range) {
    auto set = make<IndexSet>();
    set->add(range);
    return set;
}

std::size_t IndexSet::count() const {
    std::size_t total = 0;
    for (const auto& range : ranges_) total += range.length;
    return total;
}

// Finds the first run whose max() is greater than the index. With runs 2..4 and 8..9, index 5
// gives run 1, and since 8 > 5, index 5 is not in the set.
std::size_t IndexSet::firstRunEndingAfter(std::size_t index) const {
    auto it = std::upper_bound(ranges_.begin(), ranges_.end(), index,
                               [](std::size_t value, const Range& run) { return value < run.max(); });
    return static_cast<std::size_t>(it - ranges_.begin());
}

bool IndexSet::containsIndex(std::size_t index) const {
    const std::size_t at = firstRunEndingAfter(index);
    return at < ranges_.size() && ranges_[at].location <= index;
}

bool IndexSet::containsIndexesInRange(Range range) const {
    // An empty range is never contained.
    if (range.length == 0) return false;
    const std::size_t at = firstRunEndingAfter(range.location);
    // A single run must cover the whole range; because runs never touch, a range spanning two runs
    // always includes a gap.
    return at < ranges_.size() && ranges_[at].location <= range.location && ranges_[at].max() >= range.max();
}

bool IndexSet::containsIndexes(const IndexSet& other) const {
    return std::all_of(other.ranges_.begin(), other.ranges_.end(),
                       [this](const Range& range) { return containsIndexesInRange(range); });
}

bool IndexSet::intersectsIndexesInRange(Range range) const {
    return countOfIndexesInRange(range) > 0;
}

std::size_t IndexSet::countOfIndexesInRange(Range range) const {
    std::size_t total = 0;
    for (std::size_t at = firstRunEndingAfter(range.location); at < ranges_.size(); ++at) {
        const Range& run = ranges_[at];
        if (run.location >= range.max()) break;
        // Sums each run's overlap with the range and stops at the first run starting at or past
        // its end. With range 3..8 and runs 2..4 and 8..9, the overlaps are 2 and 1, giving 3.
        total += std::min(run.max(), range.max()) - std::max(run.location, range.location);
    }
    return total;
}

std::size_t IndexSet::indexGreaterThanOrEqualToIndex(std::size_t index) const {
    const std::size_t at = firstRunEndingAfter(index);
    if (at >= ranges_.size()) return NotFound;
    // This is the index itself when it lies inside the run, or otherwise the start of the run.
    return std::max(ranges_[at].location, index);
}

std::size_t IndexSet::indexGreaterThanIndex(std::size_t index) const {
    // Without the NotFound guard, index + 1 would wrap to 0.
    return index == NotFound ? NotFound : indexGreaterThanOrEqualToIndex(index + 1);
}

std::size_t IndexSet::indexLessThanOrEqualToIndex(std::size_t index) const {
    std::size_t at = firstRunEndingAfter(index);
    // When the index lies inside a run it is the answer; otherwise it is the last index of the
    // previous run. Index 6 with runs 2..4 and 8..9 gives 4.
    if (at < ranges_.size() && ranges_[at].location <= index) return index;
    if (at == 0) return NotFound;
    return ranges_[at - 1].max() - 1;
}

std::size_t IndexSet::indexLessThanIndex(std::size_t index) const {
    // Index 0 has nothing below it, and this check avoids computing 0 - 1.
    return index == 0 ? NotFound : indexLessThanOrEqualToIndex(index - 1);
}

void IndexSet::enumerateIndexesWithOptions(unsigned options, const IndexBlock& block) const {
    bool stop = false;
    enumerateRangesWithOptions(options, [&](Range run, bool& stopRanges) {
        // The stop flag is shared, so a stop from the index block also ends the walk over the
        // runs. In reverse, each run is walked from its top down.
        for (std::size_t i = 0; i < run.length && !stop; ++i) {
            block(options & EnumerationReverse ? run.max() - 1 - i : run.location + i, stop);
        }
        stopRanges = stop;
    });
}

void IndexSet::enumerateRangesWithOptions(unsigned options, const RangeBlock& block) const {
    // A copy, so that a block changing a mutable set cannot invalidate the walk.
    const std::vector<Range> runs = ranges_;
    bool stop = false;
    for (std::size_t i = 0; i < runs.size() && !stop; ++i) {
        block(options & EnumerationReverse ? runs[runs.size() - 1 - i] : runs[i], stop);
    }
}

std::vector<std::size_t> IndexSet::allIndexes() const {
    std::vector<std::size_t> indexes;
    // Reserving count() fits the whole output in one allocation.
    indexes.reserve(count());
    for (const auto& run : ranges_) {
        for (std::size_t i = run.location; i < run.max(); ++i) indexes.push_back(i);
    }
    return indexes;
}

Ref<IndexSet> IndexSet::copy() const {
    auto set = make<IndexSet>();
    set->ranges_ = ranges_;
    return set;
}

Ref<MutableIndexSet> IndexSet::mutableCopy() const {
    auto set = make<MutableIndexSet>();
    set->ranges_ = ranges_;
    return set;
}

bool IndexSet::isEqual(const Object& other) const {
    auto* set = dynamic_cast<const IndexSet*>(&other);
    return set && set->ranges_ == ranges_;
}

std::string IndexSet::description() const {
    std::string runs;
    for (const auto& run : ranges_) {
        if (!runs.empty()) runs += ' ';
        runs += std::to_string(run.location);
        // A single-index run prints as "5", and a longer run prints as "2-4".
        if (run.length > 1) runs += "-" + std::to_string(run.max() - 1);
    }
    return "[number of indexes: " + std::to_string(count()) + " (in " + std::to_string(ranges_.size()) +
           " ranges), indexes: (" + runs + ")]";
}

void IndexSet::add(Range range) {
    if (range.length == 0) return;
    if (range.max() < range.location) range.length = NotFound - range.location;  // clamp an overflowing run
    // Runs that touch or overlap the new one merge with it.
    auto first = std::lower_bound(ranges_.begin(), ranges_.end(), range.location,
                                  [](const Range& run, std::size_t value) { return run.max() < value; });
    // first is the first run whose end reaches the new run's location, so touching counts. Adding
    // {5,3} to 2..4 and 8..9 absorbs both runs into one run, 2..10.
    auto last = first;
    std::size_t start = range.location;
    std::size_t end = range.max();
    while (last != ranges_.end() && last->location <= end) {
        start = std::min(start, last->location);
        end = std::max(end, last->max());
        ++last;
    }
    first = ranges_.erase(first, last);
    // The merged run is inserted where the absorbed runs were erased, which keeps the vector
    // sorted.
    ranges_.insert(first, Range{start, end - start});
}

void IndexSet::remove(Range range) {
    if (range.length == 0) return;
    if (range.max() < range.location) range.length = NotFound - range.location;
    std::vector<Range> kept;
    kept.reserve(ranges_.size() + 1);
    for (const auto& run : ranges_) {
        // Runs clear of the range are kept. An overlapped run keeps only its parts outside the
        // range, so removing {3,1} from 2..4 leaves 2 and 4.
        if (run.max() <= range.location || run.location >= range.max()) {
            kept.push_back(run);
            continue;
        }
        if (run.location < range.location) kept.push_back({run.location, range.location - run.location});
        if (run.max() > range.max()) kept.push_back({range.max(), run.max() - range.max()});
    }
    ranges_ = std::move(kept);
}

void MutableIndexSet::addIndexes(const IndexSet& other) {
    for (const auto& run : other.ranges()) add(run);
}

void MutableIndexSet::removeIndexes(const IndexSet& other) {
    for (const auto& run : other.ranges()) remove(run);
}

// With runs 2..4, a shift at 3 by +2 gives 2, 5 and 6. A shift at 3 by -1 first removes index 2
// and then moves 3..4 down to 2..3.
void MutableIndexSet::shiftIndexesStartingAtIndex(std::size_t index, std::ptrdiff_t delta) {
    if (delta == 0) return;
    if (delta < 0) {
        const auto down = static_cast<std::size_t>(-delta);
        // The removed span is clamped at 0 when the shift reaches below it.
        const std::size_t floor = index >= down ? index - down : 0;
        remove({floor, index - floor});
    }
    std::vector<Range> moved;
    std::vector<Range> kept;
    for (const auto& run : ranges_) {
        if (run.max() <= index) {
            kept.push_back(run);
        } else if (run.location >= index) {
            moved.push_back(run);
        } else {
            kept.push_back({run.location, index - run.location});
            moved.push_back({index, run.max() - index});
        }
    }
    ranges_ = std::move(kept);
    for (auto run : moved) {
        // Indexes that would go below zero are dropped. With index 1 and delta -3, the run 1..4
        // loses 1 and 2 and becomes 0..1.
        if (delta < 0 && run.location < static_cast<std::size_t>(-delta)) {
            run.length -=
                std::min(run.length, static_cast<std::size_t>(-delta) - run.location);  // below zero falls off
            run.location = 0;
        } else {
            run.location = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(run.location) + delta);
        }
        // add merges a moved run that now touches or overlaps a kept run.
        add(run);
    }
}

}  // namespace ns
