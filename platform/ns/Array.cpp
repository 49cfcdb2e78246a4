/*
 * Implements the array types over a vector of Id and keeps it free of nil: the constructor filters
 * nil out and the single-element mutators ignore it. Lookups and removal compare with ns::isEqual,
 * not identity.
 */
#include "platform/ns/Array.h"

#include <algorithm>

namespace ns {

Array::Array(std::vector<Id> items) : items_(std::move(items)) {
    std::erase_if(items_, [](const Id& item) { return !item; });
}

std::size_t Array::indexOfObject(const Id& object) const {
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (ns::isEqual(items_[i], object)) return i;
    }
    return npos;
}

Ref<MutableArray> Array::mutableCopy() const {
    return make<MutableArray>(items_);
}

// Any Array, mutable or not, with equal elements in the same order matches.
bool Array::isEqual(const Object& other) const {
    auto* array = dynamic_cast<const Array*>(&other);
    if (!array || array->items_.size() != items_.size()) return false;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (!ns::isEqual(items_[i], array->items_[i])) return false;
    }
    return true;
}

std::string Array::description() const {
    std::string text = "(";
    for (std::size_t i = 0; i < items_.size(); ++i) {
        // Each element goes on its own indented line: two elements give "(\n    a,\n    b\n)", and
        // none gives "()".
        text += i ? ",\n    " : "\n    ";
        text += items_[i]->description();
    }
    text += items_.empty() ? ")" : "\n)";
    return text;
}

void MutableArray::addObjectsFromArray(const Array& other) {
    // No nil test is needed, since the other array keeps the same no-nil rule.
    items_.insert(items_.end(), other.items().begin(), other.items().end());
}

void MutableArray::insertObject(Id object, std::size_t index) {
    if (!object) return;
    // An index past the end is clamped: with three elements, index 10 appends.
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(std::min(index, items_.size())), std::move(object));
}

void MutableArray::removeObjectAtIndex(std::size_t index) {
    if (index < items_.size()) items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
}

void MutableArray::removeObject(const Id& object) {
    std::erase_if(items_, [&](const Id& item) { return ns::isEqual(item, object); });
}

void MutableArray::replaceObjectAtIndex(std::size_t index, Id object) {
    if (object && index < items_.size()) items_[index] = std::move(object);
}

}  // namespace ns
