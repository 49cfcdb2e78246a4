#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ns/Object.h"

namespace ns {

// A path of indexes into nested lists; tables use two: section, then row (or item).
class IndexPath : public Object {
    NS_OBJECT_NAMED(IndexPath, "NSIndexPath", Object)
public:
    IndexPath() = default;
    explicit IndexPath(std::vector<std::uint64_t> indexes) : indexes_(std::move(indexes)) {}

    static Ref<IndexPath> withIndexes(std::vector<std::uint64_t> indexes) { return make<IndexPath>(std::move(indexes)); }
    static Ref<IndexPath> forRow(std::uint64_t row, std::uint64_t section) { return withIndexes({section, row}); }
    static Ref<IndexPath> forItem(std::uint64_t item, std::uint64_t section) { return forRow(item, section); }

    std::size_t length() const { return indexes_.size(); }
    std::uint64_t indexAtPosition(std::size_t position) const;
    const std::vector<std::uint64_t>& indexes() const { return indexes_; }
    std::uint64_t section() const { return indexAtPosition(0); }
    std::uint64_t row() const { return indexAtPosition(1); }
    std::uint64_t item() const { return row(); }
    Ref<IndexPath> indexPathByAddingIndex(std::uint64_t index) const;

    // -1, 0 or 1, comparing index by index, a shorter path first.
    int compare(const IndexPath& other) const;
    bool isEqual(const Object& other) const override;
    std::size_t hash() const override;
    std::string description() const override;

private:
    std::vector<std::uint64_t> indexes_;
};

}  // namespace ns
