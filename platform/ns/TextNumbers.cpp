/*
 * Parses numeric prefixes of text the way the platform's intValue, doubleValue and boolValue do.
 * Each reader first skips white space with skipSpace. Integers accumulate an unsigned magnitude
 * and saturate, while floating-point values cut out the longest decimal prefix and hand it to
 * strtod_l or strtof_l under a C locale.
 */
#include <clocale>
#include <cstdlib>
#include <limits>
#include <locale.h>

#include "platform/ns/Text.h"
#include "platform/ns/Utf8.h"

namespace ns {

namespace {

// The position of the first character that is not white space or a newline.
std::size_t skipSpace(std::string_view text) {
    const auto& space = CharacterSet::whitespaceAndNewlineCharacterSet();
    std::size_t at = 0;
    while (at < text.size()) {
        // ASCII bytes are tested directly; other characters are decoded so that non-ASCII white
        // space is skipped too.
        if (static_cast<unsigned char>(text[at]) < 0x80) {
            if (!space.characterIsMember(static_cast<unsigned char>(text[at]))) break;
            ++at;
            continue;
        }
        std::size_t next = at;
        if (!space.characterIsMember(utf8::decode(text, next))) break;
        at = next;
    }
    return at;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The longest prefix after white space that reads as a decimal number with optional sign,
// fraction and exponent; empty when there is none.
std::string decimalPrefix(std::string_view text) {
    std::size_t at = skipSpace(text);
    const std::size_t start = at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    std::size_t digits = 0;
    while (at < text.size() && isDigit(text[at])) ++at, ++digits;
    if (at < text.size() && text[at] == '.') {
        std::size_t after = at + 1;
        std::size_t fraction = 0;
        while (after < text.size() && isDigit(text[after])) ++after, ++fraction;
        // A lone point with no digits on either side is not a number; "5." and ".5" both keep the
        // point.
        if (digits + fraction > 0) {
            at = after;
            digits += fraction;
        }
    }
    if (digits == 0) return {};
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        std::size_t after = at + 1;
        if (after < text.size() && (text[after] == '+' || text[after] == '-')) ++after;
        // An exponent is taken only with at least one digit, so "1e" and "1e+" read as "1".
        if (after < text.size() && isDigit(text[after])) {
            while (after < text.size() && isDigit(text[after])) ++after;
            at = after;
        }
    }
    return std::string(text.substr(start, at - start));
}

locale_t cLocale() {
    // Parsing in the C locale makes '.' the decimal point whatever the process locale is; the
    // locale is made once.
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", nullptr);
    return locale;
}

}  // namespace

std::int64_t longLongValue(std::string_view text) {
    std::size_t at = skipSpace(text);
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
    // Accumulate the magnitude as unsigned so that the smallest value is reachable.
    const std::uint64_t limit = negative ? std::uint64_t{1} << 63 : static_cast<std::uint64_t>(INT64_MAX);
    std::uint64_t magnitude = 0;
    bool overflow = false;
    for (; at < text.size() && isDigit(text[at]); ++at) {
        const auto digit = static_cast<std::uint64_t>(text[at] - '0');
        // With limit INT64_MAX, the final 8 of "9223372036854775808" finds magnitude
        // 922337203685477580 above (limit - 8) / 10 = 922337203685477579 and overflows. With a
        // minus sign the limit is 2^63, the check passes and the result is the smallest value.
        if (overflow || magnitude > (limit - digit) / 10) {
            overflow = true;
            continue;
        }
        magnitude = magnitude * 10 + digit;
    }
    if (overflow) return negative ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
    // The negation is done in unsigned arithmetic, so a magnitude of 2^63 becomes INT64_MIN
    // without signed overflow.
    return negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
}

std::int32_t intValue(std::string_view text) {
    const std::int64_t value = longLongValue(text);
    if (value > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (value < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

double doubleValue(std::string_view text) {
    const std::string prefix = decimalPrefix(text);
    return prefix.empty() ? 0.0 : strtod_l(prefix.c_str(), nullptr, cLocale());
}

float floatValue(std::string_view text) {
    const std::string prefix = decimalPrefix(text);
    return prefix.empty() ? 0.0f : strtof_l(prefix.c_str(), nullptr, cLocale());
}

bool boolValue(std::string_view text) {
    std::size_t at = skipSpace(text);
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    while (at < text.size() && text[at] == '0') ++at;
    // Zeros alone, as in "-000", leave nothing to read and give NO.
    if (at >= text.size()) return false;
    const char c = text[at];
    return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
}

}  // namespace ns
