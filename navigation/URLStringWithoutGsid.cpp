/*
 * Removes every gsid parameter from a URL. The query is split into decoded key-value pairs, that
 * key is dropped, the rest are encoded again, and the result is spliced over the raw query text in
 * the absolute string.
 */
#include "navigation/URLStringWithoutGsid.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "foundation/URLUtilities.h"
#include "platform/ns/Text.h"

namespace {

// The query's key-value pieces, split at "&" and ";", decoded; a later key replaces an earlier one
// where it stood.
std::vector<std::pair<std::string, std::string>> queryPairs(const std::string& query) {
    std::vector<std::pair<std::string, std::string>> pairs;
    std::string piece;
    auto take = [&] {
        auto parts = ns::componentsSeparatedByString(piece, "=");
        piece.clear();
        // A piece needs exactly one "=", so "a" and "a=b=c" are both dropped.
        if (parts.size() != 2) return;
        // Text that fails to decode is kept as written.
        auto key = percentDecodedString(parts[0]).value_or(parts[0]);
        auto value = percentDecodedString(parts[1]).value_or(parts[1]);
        // A duplicate key keeps its first position with the last value, so "a=1&b=2&a=3" gives a=3
        // then b=2.
        auto same = std::find_if(pairs.begin(), pairs.end(), [&](const auto& pair) { return pair.first == key; });
        if (same != pairs.end()) {
            same->second = value;
        } else {
            pairs.emplace_back(key, value);
        }
    };
    for (char c : query) {
        if (c == '&' || c == ';') {
            take();
        } else {
            piece += c;
        }
    }
    take();
    return pairs;
}

}  // namespace

std::string urlStringWithoutGsid(const ns::URL& url) {
    const auto& query = url.query();
    std::string result = url.absoluteString();
    // With no query or an empty one, the absolute string is returned unchanged.
    if (!query || query->empty()) return result;

    std::string joined;
    for (const auto& [key, value] : queryPairs(*query)) {
        if (key == "gsid") continue;
        if (!joined.empty()) joined += "&";
        joined += urlEncodedString(std::string_view(key)) + "=" + urlEncodedString(std::string_view(value));
    }
    // Every copy of the raw query text is replaced, and the search resumes after the inserted text
    // so it never matches inside it. For example, "?a=1&gsid=x&b=2" becomes "?a=1&b=2".
    for (auto at = result.find(*query); at != std::string::npos; at = result.find(*query, at + joined.size())) {
        result.replace(at, query->size(), joined);
    }
    return result;
}
