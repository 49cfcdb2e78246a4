/*
 * Looks up a request's own fields: header names match in any case, and query names and values are
 * percent-decoded before they are compared and returned.
 */
#include "tools/sample_service/Call.h"

#include "tools/sample_service/PercentEncoding.h"
#include "tools/sample_service/QueryPairs.h"

namespace sampleservice {

std::optional<std::string> Call::header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        if (equalsIgnoringCase(key, name)) return value;
    }
    return std::nullopt;
}

std::optional<std::string> Call::queryValue(std::string_view name) const {
    for (const auto& pair : queryPairs(rawQuery)) {
        // A parameter with no "=" gives an empty string rather than nothing.
        if (percentDecoded(pair.name, true) == name) return percentDecoded(pair.value.value_or(""), true);
    }
    return std::nullopt;
}

}  // namespace sampleservice
