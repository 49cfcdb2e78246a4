#include "platform/ns/IndexPath.h"

#include <algorithm>

namespace ns {

std::uint64_t IndexPath::indexAtPosition(std::size_t position) const {
    return position < indexes_.size() ? indexes_[position] : static_cast<std::uint64_t>(-1);
}

Ref<IndexPath> IndexPath::indexPathByAddingIndex(std::uint64_t index) const {
    auto indexes = indexes_;
    indexes.push_back(index);
    return withIndexes(std::move(indexes));
}

int IndexPath::compare(const IndexPath& other) const {
    auto n = std::min(indexes_.size(), other.indexes_.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (indexes_[i] != other.indexes_[i]) return indexes_[i] < other.indexes_[i] ? -1 : 1;
    }
    if (indexes_.size() == other.indexes_.size()) return 0;
    return indexes_.size() < other.indexes_.size() ? -1 : 1;
}

bool IndexPath::isEqual(const Object& other) const {
    auto* path = dynamic_cast<const IndexPath*>(&other);
    return path && path->indexes_ == indexes_;
}

std::size_t IndexPath::hash() const {
    std::size_t h = indexes_.size();
    for (auto index : indexes_) h = h * 31 + static_cast<std::size_t>(index);
    return h;
}

std::string IndexPath::description() const {
    std::string text = "<NSIndexPath: length = " + std::to_string(indexes_.size()) + ", path = ";
    for (std::size_t i = 0; i < indexes_.size(); ++i) text += (i ? " - " : "") + std::to_string(indexes_[i]);
    return text + ">";
}

}  // namespace ns
