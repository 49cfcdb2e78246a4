#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ns/Object.h"
#include "platform/ns/Range.h"

namespace ns {

// A path of indexes; in tables and collections, a section and a row (or item).
class IndexPath : public Object {
    NS_OBJECT_NAMED(IndexPath, "NSIndexPath", Object)
public:
    IndexPath() = default;
    explicit IndexPath(std::vector<std::size_t> indexes) : indexes_(std::move(indexes)) {}
    static Ref<IndexPath> indexPathWithIndex(std::size_t index) {
        return make<IndexPath>(std::vector<std::size_t>{index});
    }
    static Ref<IndexPath> indexPathWithIndexes(std::vector<std::size_t> indexes) {
        return make<IndexPath>(std::move(indexes));
    }
    static Ref<IndexPath> indexPathForRow(std::int64_t row, std::int64_t section);
    static Ref<IndexPath> indexPathForItem(std::int64_t item, std::int64_t section) {
        return indexPathForRow(item, section);
    }

    std::size_t length() const { return indexes_.size(); }
    // NotFound past the end.
    std::size_t indexAtPosition(std::size_t position) const {
        return position < indexes_.size() ? indexes_[position] : NotFound;
    }
    const std::vector<std::size_t>& indexes() const { return indexes_; }
    std::int64_t section() const { return static_cast<std::int64_t>(indexAtPosition(0)); }
    std::int64_t row() const { return static_cast<std::int64_t>(indexAtPosition(1)); }
    std::int64_t item() const { return row(); }

    Ref<IndexPath> indexPathByAddingIndex(std::size_t index) const;
    Ref<IndexPath> indexPathByRemovingLastIndex() const;

    // -1, 0 or 1: index by index, and a path that is a prefix of another comes first.
    int compare(const IndexPath& other) const;

    bool isEqual(const Object& other) const override;
    std::size_t hash() const override;
    // "<NSIndexPath: 0x…> {length = 2, path = 0 - 3}"
    std::string description() const override;

private:
    std::vector<std::size_t> indexes_;
};

}  // namespace ns
