#pragma once

#include <initializer_list>
#include <vector>

#include "platform/ns/Object.h"

namespace ns {

// An ordered list of objects. Elements are never nil, as on the platform: every way in refuses
// nil (a nil element given to a constructor is left out, and adding, inserting or replacing with
// nil leaves the array unchanged), so readers need not test for it. JSON null is ns::Null.
class Array : public Object {
    NS_OBJECT_NAMED(Array, "NSArray", Object)
public:
    Array() = default;
    explicit Array(std::vector<Id> items);
    static Ref<Array> of(std::initializer_list<Id> items) { return make<Array>(std::vector<Id>(items)); }

    std::size_t count() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    // The element at an index, or empty when the index is out of range.
    Id objectAtIndex(std::size_t index) const { return index < items_.size() ? items_[index] : Id(); }
    Id firstObject() const { return items_.empty() ? Id() : items_.front(); }
    Id lastObject() const { return items_.empty() ? Id() : items_.back(); }
    bool containsObject(const Id& object) const { return indexOfObject(object) != npos; }
    // The first index whose element isEqual the object, or npos.
    std::size_t indexOfObject(const Id& object) const;
    const std::vector<Id>& items() const { return items_; }

    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

    Ref<Array> copy() const { return make<Array>(items_); }
    Ref<class MutableArray> mutableCopy() const;

    bool isEqual(const Object& other) const override;
    std::size_t hash() const override { return items_.size(); }
    std::string description() const override;

    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

protected:
    std::vector<Id> items_;
};

class MutableArray : public Array {
    NS_OBJECT_NAMED(MutableArray, "NSMutableArray", Array)
public:
    using Array::Array;
    static Ref<MutableArray> of(std::initializer_list<Id> items) { return make<MutableArray>(std::vector<Id>(items)); }

    void addObject(Id object) {
        if (object) items_.push_back(std::move(object));
    }
    void addObjectsFromArray(const Array& other);
    void insertObject(Id object, std::size_t index);
    void removeObjectAtIndex(std::size_t index);
    void removeObject(const Id& object);  // every element that isEqual it
    void removeLastObject() {
        if (!items_.empty()) items_.pop_back();
    }
    void removeAllObjects() { items_.clear(); }
    void replaceObjectAtIndex(std::size_t index, Id object);
    void reserve(std::size_t capacity) { items_.reserve(capacity); }
};

}  // namespace ns
