#pragma once

// XML property lists to and from the value tree: dictionaries (text keys), arrays, strings,
// integers (Int, or UInt above the signed range), reals, booleans, dates and data.

#include <optional>
#include <string>
#include <string_view>

#include "platform/ns/Data.h"
#include "platform/ns/Error.h"
#include "platform/ns/Object.h"

namespace ns {

class PropertyListSerialization {
public:
    enum ReadOptions : unsigned {
        // Arrays and dictionaries come back as MutableArray and MutableDictionary.
        MutableContainers = 1u << 0,
    };

    // Deeper nesting is refused with an error.
    static constexpr std::size_t kMaxDepth = 512;

    // The value of an XML property list (<plist version="1.0"> holding one value), or empty with
    // `*error` set (kCocoaErrorDomain, kPropertyListReadCorruptError, a readable
    // kDebugDescriptionErrorKey). Document type declarations are skipped, never processed, and
    // no external entity is ever loaded.
    static Id propertyListWithString(std::string_view text, unsigned options = 0, Ref<Error>* error = nullptr);
    static Id propertyListWithData(const Data& data, unsigned options = 0, Ref<Error>* error = nullptr);

    // The XML property list of a value, or nothing with `*error` set
    // (kPropertyListWriteInvalidError) when the tree holds something a property list cannot:
    // a null, a non-text key, any other kind of object, text that is not UTF-8.
    static std::optional<std::string> stringWithPropertyList(const Id& value, Ref<Error>* error = nullptr);
    static Ref<Data> dataWithPropertyList(const Id& value, Ref<Error>* error = nullptr);
};

}  // namespace ns
