#pragma once

// The platform's text semantics over UTF-8 strings: lengths, indexes and ranges count UTF-16
// code units (a character outside the basic plane is two), numeric prefixes parse the way the
// platform's text answers intValue and friends, and searches and comparisons take the platform's
// options. Malformed UTF-8 reads as U+FFFD, one per bad byte.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ns/CharacterSet.h"
#include "platform/ns/Range.h"

namespace ns {

// UTF-16 units

std::size_t utf16Length(std::string_view text);
std::u16string toUtf16(std::string_view text);
// Lone surrogates become U+FFFD.
std::string fromUtf16(std::u16string_view text);
// The UTF-16 unit at an index, or 0 past the end. Non-ASCII text is converted on every call:
// to visit many indexes, convert once with toUtf16.
char16_t characterAtIndex(std::string_view text, std::size_t index);

// Ranges and indexes are clamped to the text; cutting a surrogate pair leaves U+FFFD.
std::string substringWithRange(std::string_view text, Range range);
std::string substringFromIndex(std::string_view text, std::size_t index);
std::string substringToIndex(std::string_view text, std::size_t index);
std::string stringByReplacingCharactersInRange(std::string_view text, Range range, std::string_view replacement);

// Searching and comparing

enum CompareOptions : unsigned {
    CaseInsensitiveSearch = 1u << 0,
    LiteralSearch = 1u << 1,
    BackwardsSearch = 1u << 2,
    AnchoredSearch = 1u << 3,
    WidthInsensitiveSearch = 1u << 8,
};

// The UTF-16 range of the first (or, with BackwardsSearch, last) occurrence, or kRangeNotFound.
// An empty search text is never found.
Range rangeOfString(std::string_view text, std::string_view search, unsigned options = 0);
bool containsString(std::string_view text, std::string_view search, unsigned options = 0);
// -1, 0 or 1, comparing UTF-16 units after case folding (ICU) and width folding when asked.
int compare(std::string_view a, std::string_view b, unsigned options = 0);
inline int caseInsensitiveCompare(std::string_view a, std::string_view b) {
    return compare(a, b, CaseInsensitiveSearch);
}

bool hasPrefix(std::string_view text, std::string_view prefix);
bool hasSuffix(std::string_view text, std::string_view suffix);

// Pieces between separators; an empty separator gives the whole text as the only piece.
std::vector<std::string> componentsSeparatedByString(std::string_view text, std::string_view separator);
std::vector<std::string> componentsSeparatedByCharactersInSet(std::string_view text, const CharacterSet& separators);
std::string stringByReplacingOccurrencesOfString(std::string_view text, std::string_view target,
                                                 std::string_view replacement);

// Character sets

std::string stringByTrimmingCharactersInSet(std::string_view text, const CharacterSet& set);
Range rangeOfCharacterFromSet(std::string_view text, const CharacterSet& set);

// Case mapping (locale-independent, full Unicode mappings)

std::string uppercaseString(std::string_view text);
std::string lowercaseString(std::string_view text);
// The first letter of every word in upper case and the rest in lower case.
std::string capitalizedString(std::string_view text);

// Numeric prefixes: white space and newlines are skipped, then an optional sign and the leading
// decimal number are read; the rest is ignored. No number gives 0; a number that does not fit
// gives the largest or smallest value of the type.

std::int32_t intValue(std::string_view text);
std::int64_t longLongValue(std::string_view text);
inline std::int64_t integerValue(std::string_view text) {
    return longLongValue(text);
}
double doubleValue(std::string_view text);
float floatValue(std::string_view text);
// YES when the first character after white space, an optional sign and leading zeros is one of
// Y, y, T, t or a digit 1 to 9.
bool boolValue(std::string_view text);

}  // namespace ns
