/*
 * Turns a reply member into a 64-bit integer. A number gives its own value. A text is parsed by
 * hand: leading blanks are skipped, then an optional sign, then digits up to the first non-digit,
 * saturating at the type's limits. Anything else, or a text with no digits, gives 0, so "12ab" is
 * 12 and "abc" is 0.
 */
#include "network/RVReplyValues.h"

#include <limits>

#include "platform/ns/Number.h"
#include "platform/ns/String.h"

std::int64_t rvreply_longLongValue(const ns::Id& value) {
    if (auto number = ns::cast<ns::Number>(value)) return number->longLongValue();
    auto text = ns::cast<ns::String>(value);
    if (!text) return 0;
    const std::string& s = text->str();
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r')) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    std::uint64_t magnitude = 0;
    // A negative value may reach 2^63 in magnitude, one more than the positive limit.
    const std::uint64_t limit = negative ? std::uint64_t(std::numeric_limits<std::int64_t>::max()) + 1
                                         : std::uint64_t(std::numeric_limits<std::int64_t>::max());
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        std::uint64_t digit = std::uint64_t(s[i] - '0');
        // This tests magnitude * 10 + digit > limit without overflowing. "99999999999999999999"
        // stops at the limit and gives the largest int64.
        if (magnitude > (limit - digit) / 10) {
            magnitude = limit;
            break;
        }
        magnitude = magnitude * 10 + digit;
    }
    // A magnitude of 2^63 cannot be negated as an int64, so it maps straight to the minimum.
    if (negative) return magnitude == limit ? std::numeric_limits<std::int64_t>::min() : -std::int64_t(magnitude);
    return std::int64_t(magnitude);
}
