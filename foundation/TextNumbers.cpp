/*
 * Reads a number at the start of text: leading white space and one sign are skipped, reading stops
 * at the first character that does not fit, and text with no number gives 0 or NO. Integers clamp
 * to the int64 limits instead of wrapping.
 */
#include "foundation/TextNumbers.h"

#include <charconv>
#include <limits>

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::size_t skipBlanks(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i])) ++i;
    return i;
}

}  // namespace

std::int64_t textLongLongValue(std::string_view text) {
    std::size_t i = skipBlanks(text);
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    std::uint64_t magnitude = 0;
    // The negative limit is one larger, as the most negative int64 has no positive counterpart.
    const std::uint64_t limit = negative ? 9223372036854775808ULL : 9223372036854775807ULL;
    bool overflow = false;
    for (; i < text.size() && isDigit(text[i]); ++i) {
        auto digit = static_cast<std::uint64_t>(text[i] - '0');
        // Tested before multiplying so the magnitude never wraps: with the positive limit and
        // magnitude 922337203685477580, digit 7 still fits but digit 8 overflows, because (limit -
        // 8) / 10 is 922337203685477579.
        if (magnitude > (limit - digit) / 10) {
            overflow = true;
            break;
        }
        magnitude = magnitude * 10 + digit;
    }
    if (overflow) return negative ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
    // A magnitude of 2^63 cannot be negated as an int64, so it maps straight to the minimum.
    if (negative) return magnitude == limit ? std::numeric_limits<std::int64_t>::min() : -static_cast<std::int64_t>(magnitude);
    return static_cast<std::int64_t>(magnitude);
}

double textDoubleValue(std::string_view text) {
    std::size_t i = skipBlanks(text);
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // The sign is applied at the end, so from_chars sees only digits, the point and the exponent.
    const std::size_t start = i;
    while (i < text.size() && isDigit(text[i])) ++i;
    std::size_t mantissaDigits = i - start;
    if (i < text.size() && text[i] == '.') {
        std::size_t fractionStart = ++i;
        while (i < text.size() && isDigit(text[i])) ++i;
        mantissaDigits += i - fractionStart;
    }
    // With no digit on either side of the point, as in "." or "-e5", the answer is 0.
    if (mantissaDigits == 0) return 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t exponent = i + 1;
        if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-')) ++exponent;
        // An exponent counts only with a digit after it: in "2e" or "2e+x" the number ends before
        // the "e".
        if (exponent < text.size() && isDigit(text[exponent])) {
            i = exponent;
            while (i < text.size() && isDigit(text[i])) ++i;
        }
    }
    std::string_view number(text.data() + start, i - start);
    double value = 0;
    // On out-of-range input from_chars leaves value unset, so the exponent's sign decides: "1e400"
    // gives infinity and "-1e-400" gives -0.
    if (std::from_chars(number.data(), number.data() + number.size(), value).ec == std::errc::result_out_of_range) {
        // Past the range of a double: a negative exponent underflows to zero, anything else is infinite.
        std::size_t e = number.find_first_of("eE");
        bool underflow = e != std::string_view::npos && e + 1 < number.size() && number[e + 1] == '-';
        value = underflow ? 0.0 : std::numeric_limits<double>::infinity();
    }
    return negative ? -value : value;
}

bool textBoolValue(std::string_view text) {
    std::size_t i = skipBlanks(text);
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    while (i < text.size() && text[i] == '0') ++i;
    if (i >= text.size()) return false;
    char c = text[i];
    return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
}
