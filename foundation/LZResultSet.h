#pragma once

// The container of a paged list: the items loaded so far, the current page, the page size, the
// number of items the server reports, and whether another page can be loaded.

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ns/Array.h"
#include "platform/ns/Dictionary.h"
#include "platform/ns/IndexSet.h"
#include "platform/ns/Object.h"

class LZResultSet : public ns::Object {
    NS_OBJECT(LZResultSet, ns::Object)
public:
    LZResultSet() = default;
    static ns::Ref<LZResultSet> resultSet() { return ns::make<LZResultSet>(); }
    ~LZResultSet() override { reset(); }

    // Made empty on first access.
    ns::Ref<ns::MutableArray> items();
    ns::Ref<ns::MutableDictionary> userInfo();

    const std::optional<std::string>& keyword() const { return keyword_; }
    void setKeyword(std::optional<std::string> keyword) { keyword_ = std::move(keyword); }
    std::uint64_t pageSize() const { return pageSize_; }
    void setPageSize(std::uint64_t pageSize) { pageSize_ = pageSize; }
    std::uint64_t currentPage() const { return currentPage_; }
    void setCurrentPage(std::uint64_t currentPage) { currentPage_ = currentPage; }
    std::uint64_t expectedItemCount() const { return expectedItemCount_; }
    void setExpectedItemCount(std::uint64_t count) { expectedItemCount_ = count; }
    bool useForceHasMore() const { return useForceHasMore_; }
    void setUseForceHasMore(bool use) { useForceHasMore_ = use; }
    bool forceHasMore() const { return forceHasMore_; }
    void setForceHasMore(bool force) { forceHasMore_ = force; }

    // Whether another page can be loaded: the forced answer when forcing, else whether the
    // current page is below the page count (expected items over page size, rounded up).
    bool hasMore() const;
    // Back to empty: no items, keyword or user info, page 0, nothing expected, no forced answer;
    // the page size and the forcing flag are kept.
    void reset();

    void addItem(const ns::Id& item);
    // Appends when present and not already among the items (isEqual).
    bool addItemIfAbsent(const ns::Id& item);
    // Appends the elements of an array; anything else is ignored.
    void addItems(const ns::Id& array);
    // Inserts the elements so that they stand at index, index + 1, ...; the index must not exceed
    // the count.
    void addItems(const ns::Id& array, std::size_t index);
    // The elements actually added, or nil for a non-array.
    ns::Ref<ns::Array> addItemsIfAbsent(const ns::Id& array);
    void removeItem(const ns::Id& item);
    std::size_t countOfItems();
    // The items of the range location ..< location + length, cut to the list.
    std::vector<ns::Id> getItems(std::size_t location, std::size_t length);
    ns::Id firstObject() { return objectInItemsAtIndex(0); }
    ns::Id lastObject();
    ns::Id objectInItemsAtIndex(std::size_t index);
    void insertObject(const ns::Id& item, std::size_t index);
    bool insertObjectIfAbsent(const ns::Id& item, std::size_t index);
    void insertItemsIfAbsent(const ns::Id& array, std::size_t index);
    // The elements of the array go to the indexes of the set, in order; a set that does not fit
    // the items (or the array) changes nothing.
    void insertItems(const ns::Id& array, const ns::IndexSet& indexes);
    void replaceItemsAtIndexes(const ns::IndexSet& indexes, const ns::Id& array);
    void removeItemsAtIndexes(const ns::IndexSet& indexes);
    void removeObjectFromItemsAtIndex(std::size_t index);
    // The item must be present.
    void replaceObjectInItemsAtIndex(std::size_t index, const ns::Id& item);
    void removeAllItems();

    ns::Id objectInUserInfoForKey(std::string_view key);
    void setUserInfoObject(const ns::Id& value, std::string_view key);
    void removeUserInfoObjectForKey(std::string_view key);

private:
    std::recursive_mutex itemsMutex_;
    ns::Ref<ns::MutableArray> items_;
    ns::Ref<ns::MutableDictionary> userInfo_;
    std::optional<std::string> keyword_;
    std::uint64_t pageSize_ = 20;
    std::uint64_t currentPage_ = 0;
    std::uint64_t expectedItemCount_ = 0;
    bool useForceHasMore_ = false;
    bool forceHasMore_ = false;
};
