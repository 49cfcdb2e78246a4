/*
 * Holds a paged result list with a keyword, a user-info dictionary and paging counters. The item
 * array and the user info are created on first access and dropped by reset, so every accessor sees
 * an empty container rather than nil. Index-based mutators check their positions first and do
 * nothing when a position is out of range. hasMore derives the page count from the expected total
 * and the page size unless a forced answer is switched on.
 */
#include "foundation/LZResultSet.h"

#include <algorithm>

ns::Ref<ns::MutableArray> LZResultSet::items() {
    std::lock_guard lock(itemsMutex_);
    // The lazy creation runs under the lock, so concurrent first calls share one array.
    if (!items_) items_ = ns::make<ns::MutableArray>();
    return items_;
}

ns::Ref<ns::MutableDictionary> LZResultSet::userInfo() {
    if (!userInfo_) userInfo_ = ns::make<ns::MutableDictionary>();
    return userInfo_;
}

bool LZResultSet::hasMore() const {
    if (useForceHasMore_) return forceHasMore_;
    // This is a ceiling division. For example, 45 expected items with a page size of 20 give 3
    // pages, so current page 2 has more and page 3 does not. A page size of 0 gives no pages.
    std::uint64_t pages = pageSize_ == 0 ? 0 : (expectedItemCount_ + pageSize_ - 1) / pageSize_;
    auto pageCount = static_cast<std::int32_t>(pages);
    return currentPage_ < static_cast<std::uint64_t>(static_cast<std::int64_t>(pageCount));
}

void LZResultSet::reset() {
    {
        std::lock_guard lock(itemsMutex_);
        // The page size and the switch for the forced answer survive a reset; only the items and
        // the counters start over.
        items_.reset();
    }
    keyword_.reset();
    userInfo_.reset();
    forceHasMore_ = false;
    currentPage_ = 0;
    expectedItemCount_ = 0;
}

void LZResultSet::addItem(const ns::Id& item) {
    if (item) items()->addObject(item);
}

bool LZResultSet::addItemIfAbsent(const ns::Id& item) {
    auto list = items();
    // The membership test and the append are one step for concurrent adders.
    std::lock_guard lock(itemsMutex_);
    if (!item || list->containsObject(item)) return false;
    list->addObject(item);
    return true;
}

void LZResultSet::addItems(const ns::Id& array) {
    if (auto elements = ns::cast<ns::Array>(array)) items()->addObjectsFromArray(*elements);
}

void LZResultSet::addItems(const ns::Id& array, std::size_t index) {
    auto elements = ns::cast<ns::Array>(array);
    if (!elements) return;
    auto list = items();
    // Elements go in consecutively from index, keeping their order.
    for (const ns::Id& element : *elements) list->insertObject(element, index++);
}

ns::Ref<ns::Array> LZResultSet::addItemsIfAbsent(const ns::Id& array) {
    auto elements = ns::cast<ns::Array>(array);
    if (!elements) return {};
    auto added = ns::make<ns::MutableArray>();
    for (const ns::Id& element : *elements) {
        // Each element goes through addItemIfAbsent, so a value repeated within the array itself
        // is added once. The result lists only the elements actually added.
        if (addItemIfAbsent(element)) added->addObject(element);
    }
    return added->copy();
}

void LZResultSet::removeItem(const ns::Id& item) {
    if (item) items()->removeObject(item);
}

std::size_t LZResultSet::countOfItems() {
    return items()->count();
}

std::vector<ns::Id> LZResultSet::getItems(std::size_t location, std::size_t length) {
    const auto& list = items()->items();
    // A range reaching past the list is cut to it rather than read past the end.
    std::size_t first = std::min(location, list.size());
    // For example, location 5 and length 10 on 8 items give items 5 through 7; a location past the
    // end gives an empty vector.
    std::size_t last = first + std::min(length, list.size() - first);
    return {list.begin() + static_cast<std::ptrdiff_t>(first), list.begin() + static_cast<std::ptrdiff_t>(last)};
}

ns::Id LZResultSet::lastObject() {
    return items()->lastObject();
}

ns::Id LZResultSet::objectInItemsAtIndex(std::size_t index) {
    return items()->objectAtIndex(index);
}

void LZResultSet::insertObject(const ns::Id& item, std::size_t index) {
    auto list = items();
    if (item && index <= list->count()) list->insertObject(item, index);
}

bool LZResultSet::insertObjectIfAbsent(const ns::Id& item, std::size_t index) {
    auto list = items();
    if (!item || index > list->count() || list->containsObject(item)) return false;
    list->insertObject(item, index);
    return true;
}

void LZResultSet::insertItemsIfAbsent(const ns::Id& array, std::size_t index) {
    auto elements = ns::cast<ns::Array>(array);
    if (!elements) return;
    for (const ns::Id& element : *elements) {
        // The index advances only after a successful insertion, so inserted elements keep their
        // array order and skipped duplicates leave no gap.
        if (insertObjectIfAbsent(element, index)) ++index;
    }
}

namespace {

std::vector<std::size_t> indexesOf(const ns::IndexSet& set) {
    std::vector<std::size_t> indexes;
    set.enumerateIndexesUsingBlock([&](std::size_t index, bool&) { indexes.push_back(index); });
    return indexes;
}

}  // namespace

void LZResultSet::insertItems(const ns::Id& array, const ns::IndexSet& indexes) {
    auto elements = ns::cast<ns::Array>(array);
    const std::vector<std::size_t> positions = indexesOf(indexes);
    if (!elements || elements->count() != positions.size()) return;
    auto list = items();
    // Ascending indexes are valid when each lands at most one past the items inserted so far.
    for (std::size_t i = 0; i < positions.size(); ++i) {
        // For example, with 3 items, positions {0, 4} pass (0 ≤ 3 and 4 ≤ 4): inserting at 0 makes
        // 4 items, and 4 then appends.
        if (positions[i] > list->count() + i) return;
    }
    for (std::size_t i = 0; i < positions.size(); ++i) list->insertObject(elements->objectAtIndex(i), positions[i]);
}

void LZResultSet::replaceItemsAtIndexes(const ns::IndexSet& indexes, const ns::Id& array) {
    auto elements = ns::cast<ns::Array>(array);
    const std::vector<std::size_t> positions = indexesOf(indexes);
    auto list = items();
    if (!elements || elements->count() != positions.size()) return;
    // Only the largest position is checked, which covers every position when the set is ascending.
    if (!positions.empty() && positions.back() >= list->count()) return;
    for (std::size_t i = 0; i < positions.size(); ++i)
        list->replaceObjectAtIndex(positions[i], elements->objectAtIndex(i));
}

void LZResultSet::removeItemsAtIndexes(const ns::IndexSet& indexes) {
    const std::vector<std::size_t> positions = indexesOf(indexes);
    auto list = items();
    if (!positions.empty() && positions.back() >= list->count()) return;
    // Removing from the highest index down keeps the lower ones valid. For {1, 3} on 5 items,
    // removing 3 first leaves index 1 unchanged.
    for (auto it = positions.rbegin(); it != positions.rend(); ++it) list->removeObjectAtIndex(*it);
}

void LZResultSet::removeObjectFromItemsAtIndex(std::size_t index) {
    auto list = items();
    if (index < list->count()) list->removeObjectAtIndex(index);
}

void LZResultSet::replaceObjectInItemsAtIndex(std::size_t index, const ns::Id& item) {
    auto list = items();
    if (item && index < list->count()) list->replaceObjectAtIndex(index, item);
}

void LZResultSet::removeAllItems() {
    items()->removeAllObjects();
}

ns::Id LZResultSet::objectInUserInfoForKey(std::string_view key) {
    return userInfo()->objectForKey(key);
}

void LZResultSet::setUserInfoObject(const ns::Id& value, std::string_view key) {
    // A nil value is ignored rather than stored or used to clear the key.
    if (value) userInfo()->setObject(value, key);
}

void LZResultSet::removeUserInfoObjectForKey(std::string_view key) {
    userInfo()->removeObjectForKey(key);
}
