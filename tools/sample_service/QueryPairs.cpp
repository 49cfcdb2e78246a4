/*
 * Splits a raw query at "&" into name/value views that point into the caller's text, so that text
 * must outlive the pairs. A second helper compares two strings byte by byte through std::tolower,
 * which header-name checks use.
 */
#include "tools/sample_service/QueryPairs.h"

#include <algorithm>
#include <cctype>

namespace sampleservice {

std::vector<QueryPair> queryPairs(std::string_view rawQuery) {
    std::vector<QueryPair> pairs;
    while (!rawQuery.empty()) {
        auto end = rawQuery.find('&');
        auto piece = rawQuery.substr(0, end);
        // A trailing "&" leaves the rest empty and ends the loop, so "a=1&" gives one pair, while
        // "a&&b" gives a pair with an empty name in the middle. Only the first "=" splits a piece,
        // so "a=b=c" has the value "b=c".
        rawQuery = end == std::string_view::npos ? std::string_view() : rawQuery.substr(end + 1);
        auto equals = piece.find('=');
        if (equals == std::string_view::npos) {
            pairs.push_back({piece, std::nullopt});
        } else {
            pairs.push_back({piece.substr(0, equals), piece.substr(equals + 1)});
        }
    }
    return pairs;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    // Lengths are compared first, so std::equal never reads past the end of b.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace sampleservice
