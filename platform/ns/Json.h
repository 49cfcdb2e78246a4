#pragma once

// JSON text to and from the value tree: dictionaries, arrays, strings, numbers, booleans (bool
// Numbers) and ns::Null.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ns/Data.h"
#include "platform/ns/Error.h"
#include "platform/ns/Object.h"

namespace ns {

// User-info key of a JSON error: the byte offset in the text where the problem was found.
inline constexpr const char* kJSONErrorIndexKey = "NSJSONSerializationErrorIndex";

class JSONSerialization {
public:
    enum ReadingOptions : unsigned {
        // Arrays and dictionaries come back as MutableArray and MutableDictionary.
        MutableContainers = 1u << 0,
        // The top level may be a string, number, boolean or null, not only an array or object.
        FragmentsAllowed = 1u << 2,
    };

    // Deeper nesting is refused with an error rather than risking the stack.
    static constexpr std::size_t kMaxDepth = 512;

    // The value of strict UTF-8 JSON text, or empty with `*error` set (domain kCocoaErrorDomain,
    // code kPropertyListReadCorruptError, kJSONErrorIndexKey and kDebugDescriptionErrorKey in
    // its user info). Integers keep their sign (Int, or UInt above the signed range); integers
    // wider than 64 bits are refused; numbers with a fraction or exponent are doubles; on
    // duplicate keys the last value wins.
    static Id JSONObjectWithString(std::string_view text, unsigned options = 0, Ref<Error>* error = nullptr);
    static Id JSONObjectWithData(const Data& data, unsigned options = 0, Ref<Error>* error = nullptr);

    // Compact JSON text (no white space between tokens). Fails with an error, writing nothing, on
    // any value JSON cannot hold: objects other than the value tree's, non-text keys, NaN or
    // infinite numbers, text that is not UTF-8, nesting deeper than kMaxDepth.
    static std::optional<std::string> stringWithJSONObject(const Id& object, Ref<Error>* error = nullptr);
    static Ref<Data> dataWithJSONObject(const Id& object, Ref<Error>* error = nullptr);
};

}  // namespace ns
