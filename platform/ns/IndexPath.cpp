/*
 * Holds a vector of indexes and answers new objects for each derived path, so an IndexPath is
 * never changed after it is made. Ordering is lexicographic over the indexes, and equality and
 * hashing use the indexes alone.
 */
#include "platform/ns/IndexPath.h"

#include <algorithm>
#include <cstdio>
#include <functional>

namespace ns {

Ref<IndexPath> IndexPath::indexPathForRow(std::int64_t row, std::int64_t section) {
    // Section comes first: row 3 of section 0 gives [0, 3].
    return make<IndexPath>(std::vector<std::size_t>{static_cast<std::size_t>(section), static_cast<std::size_t>(row)});
}

Ref<IndexPath> IndexPath::indexPathByAddingIndex(std::size_t index) const {
    auto indexes = indexes_;
    indexes.push_back(index);
    return make<IndexPath>(std::move(indexes));
}

Ref<IndexPath> IndexPath::indexPathByRemovingLastIndex() const {
    auto indexes = indexes_;
    // Removing from an empty path answers another empty path.
    if (!indexes.empty()) indexes.pop_back();
    return make<IndexPath>(std::move(indexes));
}

int IndexPath::compare(const IndexPath& other) const {
    const auto order = std::lexicographical_compare_three_way(indexes_.begin(), indexes_.end(), other.indexes_.begin(),
                                                              other.indexes_.end());
    // A shorter path that is a prefix of a longer one compares less, so [0] comes before [0, 1].
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

bool IndexPath::isEqual(const Object& other) const {
    auto* path = dynamic_cast<const IndexPath*>(&other);
    return path && path->indexes_ == indexes_;
}

std::size_t IndexPath::hash() const {
    std::size_t h = indexes_.size();
    // The length is the seed, so paths of different lengths start from different values.
    for (std::size_t index : indexes_) h = h * 31 + std::hash<std::size_t>{}(index);
    return h;
}

std::string IndexPath::description() const {
    char address[32];
    // The object's own address, as printed by %p, identifies it in the text.
    std::snprintf(address, sizeof address, "%p", static_cast<const void*>(this));
    std::string path;
    for (std::size_t i = 0; i < indexes_.size(); ++i) path += (i ? " - " : "") + std::to_string(indexes_[i]);
    return "<NSIndexPath: " + std::string(address) + "> {length = " + std::to_string(indexes_.size()) +
           ", path = " + path + "}";
}

}  // namespace ns
