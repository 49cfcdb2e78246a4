#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ns/Object.h"

namespace ns {

class Array;

// The one null object, standing for JSON null and for "no value" inside collections.
//
// A reply that holds null where a container, a text or a number was expected reads as empty: null
// answers the questions of an empty dictionary, an empty array, the empty text and the number 0,
// asked in that order, so it answers the way the first of them that knows the question would
// (`count` and `objectForKey` as the dictionary, `firstObject` as the array, `length` and
// `intValue` as the text, `stringValue` as the number: "0").
class Null : public Object {
    NS_OBJECT_NAMED(Null, "NSNull", Object)
public:
    static const Ref<Null>& null();
    std::string description() const override { return "<null>"; }
    bool isEqual(const Object& other) const override { return dynamic_cast<const Null*>(&other); }
    std::size_t hash() const override { return 0x4e756c6c; }

    // As the empty dictionary.
    std::size_t count() const;
    Id objectForKey(std::string_view key) const;
    Ref<Array> allKeys() const;
    Ref<Array> allValues() const;
    // As the empty array.
    Id firstObject() const;
    Id lastObject() const;
    bool containsObject(const Id& object) const;
    // As the empty text.
    std::size_t length() const;
    bool boolValue() const;
    std::int32_t intValue() const;
    std::int64_t integerValue() const;
    std::int64_t longLongValue() const;
    float floatValue() const;
    double doubleValue() const;
    // As the number 0.
    std::uint64_t unsignedLongLongValue() const;
    std::string stringValue() const;

    Null() = default;  // public for make(); use null()
};

inline bool isNull(const Id& value) {
    return dynamic_cast<const Null*>(value.get()) != nullptr;
}

}  // namespace ns
