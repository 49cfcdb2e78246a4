/*
 * Implements the platform text operations over UTF-8 by decoding code points with utf8::decode
 * and, where positions matter, counting in UTF-16 units. Index and range functions convert the
 * whole text with toUtf16, cut or splice units, and convert back with fromUtf16. ASCII-only text
 * skips that conversion because its bytes and units line up one to one. Searches and comparisons
 * run on foldedUtf16 copies, whose units stay aligned with the original's. Splitting, replacing
 * and trimming work on bytes directly, and case mapping goes through ICU with the root locale.
 */
#include "platform/ns/Text.h"

#include <algorithm>

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include "platform/ns/Utf8.h"

namespace ns {

namespace {

bool isAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Encodes a code point as one unit or as a surrogate pair: U+1F600 becomes 0xF600 after the
// subtraction, then 0xD800 + 0x3D = 0xD83D and 0xDC00 + 0x200 = 0xDE00.
void appendUtf16(std::u16string& out, char32_t c) {
    if (c >= 0x10000) {
        c -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (c >> 10));
        out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    } else {
        out += static_cast<char16_t>(c);
    }
}

// Folds one code point for comparison; a fold that would change the number of UTF-16 units is
// skipped so that positions in the folded text are positions in the original.
char32_t fold(char32_t c, unsigned options) {
    // Fullwidth forms U+FF01 to U+FF5E move down to ASCII (U+FF21 minus 0xFEE0 is 0x41, 'A'), and
    // the ideographic space becomes a plain space; both stay one unit.
    if (options & WidthInsensitiveSearch) {
        if (c >= 0xFF01 && c <= 0xFF5E)
            c -= 0xFEE0;
        else if (c == 0x3000)
            c = 0x20;
    }
    if (options & CaseInsensitiveSearch) {
        const auto folded = static_cast<char32_t>(u_foldCase(static_cast<UChar32>(c), U_FOLD_CASE_DEFAULT));
        if ((folded >= 0x10000) == (c >= 0x10000)) c = folded;
    }
    return c;
}

std::u16string foldedUtf16(std::string_view text, unsigned options) {
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) appendUtf16(out, fold(utf8::decode(text, at), options));
    return out;
}

std::string mapCase(std::string_view text, void (*apply)(icu::UnicodeString&)) {
    // The ICU string holds UTF-16; apply changes it in place before it is encoded back to UTF-8.
    auto unicode = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
    apply(unicode);
    std::string out;
    unicode.toUTF8String(out);
    return out;
}

}  // namespace

std::size_t utf16Length(std::string_view text) {
    std::size_t units = 0;
    for (std::size_t at = 0; at < text.size();) {
        // An ASCII byte is one unit; otherwise decode consumes the whole sequence, and a code
        // point at or above U+10000 counts as a surrogate pair.
        if (static_cast<unsigned char>(text[at]) < 0x80) {
            ++at;
            ++units;
            continue;
        }
        units += utf8::decode(text, at) >= 0x10000 ? 2 : 1;
    }
    return units;
}

std::u16string toUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) appendUtf16(out, utf8::decode(text, at));
    return out;
}

std::string fromUtf16(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // A high surrogate joins the next unit only when that unit is a low surrogate, and i is
        // then advanced past it.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        }
        utf8::append(out, c);  // a lone surrogate is written as U+FFFD
    }
    return out;
}

char16_t characterAtIndex(std::string_view text, std::size_t index) {
    // For ASCII text a byte index is a UTF-16 index, so no conversion is needed.
    if (isAscii(text)) return index < text.size() ? static_cast<char16_t>(text[index]) : 0;
    auto units = toUtf16(text);
    return index < units.size() ? units[index] : 0;
}

std::string substringWithRange(std::string_view text, Range range) {
    if (isAscii(text)) {
        if (range.location >= text.size()) return {};
        return std::string(text.substr(range.location, range.length));
    }
    auto units = toUtf16(text);
    if (range.location >= units.size()) return {};
    return fromUtf16(std::u16string_view(units).substr(range.location, range.length));
}

std::string substringFromIndex(std::string_view text, std::size_t index) {
    return substringWithRange(text, {index, NotFound});
}

std::string substringToIndex(std::string_view text, std::size_t index) {
    return substringWithRange(text, {0, index});
}

std::string stringByReplacingCharactersInRange(std::string_view text, Range range, std::string_view replacement) {
    auto units = toUtf16(text);
    const std::size_t start = std::min(range.location, units.size());
    // A max() below the location is treated as running past the end. Both ends are clamped to the
    // unit count, so end is never below start.
    const std::size_t end = std::min(range.max() < range.location ? NotFound : range.max(), units.size());
    units.replace(start, end - start, toUtf16(replacement));
    return fromUtf16(units);
}

Range rangeOfString(std::string_view text, std::string_view search, unsigned options) {
    if (search.empty()) return kRangeNotFound;
    const auto haystack = foldedUtf16(text, options);
    const auto needle = foldedUtf16(search, options);
    // Checked first so that the anchored backwards start, haystack size minus needle size, cannot
    // wrap below zero.
    if (needle.size() > haystack.size()) return kRangeNotFound;
    std::size_t at;
    if (options & AnchoredSearch) {
        at = options & BackwardsSearch ? haystack.size() - needle.size() : 0;
        if (haystack.compare(at, needle.size(), needle) != 0) return kRangeNotFound;
    } else {
        at = options & BackwardsSearch ? haystack.rfind(needle) : haystack.find(needle);
        if (at == std::u16string::npos) return kRangeNotFound;
    }
    // Folding keeps every code point's unit count, so this position and length apply to the
    // unfolded text.
    return {at, needle.size()};
}

bool containsString(std::string_view text, std::string_view search, unsigned options) {
    return rangeOfString(text, search, options).found();
}

int compare(std::string_view a, std::string_view b, unsigned options) {
    const int order = foldedUtf16(a, options).compare(foldedUtf16(b, options));
    // u16string::compare may return any magnitude; this narrows it to -1, 0 or 1.
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

bool hasPrefix(std::string_view text, std::string_view prefix) {
    return text.starts_with(prefix);
}

bool hasSuffix(std::string_view text, std::string_view suffix) {
    return text.ends_with(suffix);
}

std::vector<std::string> componentsSeparatedByString(std::string_view text, std::string_view separator) {
    if (separator.empty()) return {std::string(text)};
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (std::size_t found; (found = text.find(separator, start)) != std::string_view::npos;) {
        pieces.emplace_back(text.substr(start, found - start));
        start = found + separator.size();
    }
    // The text after the last separator is always a piece, so "a,,b," split on "," gives "a", "",
    // "b" and "".
    pieces.emplace_back(text.substr(start));
    return pieces;
}

std::vector<std::string> componentsSeparatedByCharactersInSet(std::string_view text, const CharacterSet& separators) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t here = at;
        // here is the byte offset before the character and at the one after it, so each piece
        // leaves out the separator's bytes whatever their length.
        if (separators.characterIsMember(utf8::decode(text, at))) {
            pieces.emplace_back(text.substr(start, here - start));
            start = at;
        }
    }
    pieces.emplace_back(text.substr(start));
    return pieces;
}

std::string stringByReplacingOccurrencesOfString(std::string_view text, std::string_view target,
                                                 std::string_view replacement) {
    if (target.empty()) return std::string(text);
    std::string out;
    std::size_t start = 0;
    for (std::size_t found; (found = text.find(target, start)) != std::string_view::npos;) {
        out.append(text.substr(start, found - start)).append(replacement);
        // Searching resumes after the replaced text, so matches never overlap: "aaa" with target
        // "aa" has one replacement.
        start = found + target.size();
    }
    return out.append(text.substr(start));
}

std::string stringByTrimmingCharactersInSet(std::string_view text, const CharacterSet& set) {
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t next = begin;
        if (!set.characterIsMember(utf8::decode(text, next))) break;
        begin = next;
    }
    std::size_t end = begin;
    for (std::size_t at = begin; at < text.size();) {
        // end moves to just past each character outside the set, so it ends after the last such
        // character; when every character is in the set, end stays at begin and the result is
        // empty.
        if (!set.characterIsMember(utf8::decode(text, at))) end = at;
    }
    return std::string(text.substr(begin, end - begin));
}

Range rangeOfCharacterFromSet(std::string_view text, const CharacterSet& set) {
    std::size_t units = 0;
    for (std::size_t at = 0; at < text.size();) {
        const char32_t c = utf8::decode(text, at);
        const std::size_t width = c >= 0x10000 ? 2 : 1;
        // units is the character's UTF-16 position, and a surrogate pair gets a range of length 2.
        if (set.characterIsMember(c)) return {units, width};
        units += width;
    }
    return kRangeNotFound;
}

std::string uppercaseString(std::string_view text) {
    return mapCase(text, [](icu::UnicodeString& s) { s.toUpper(icu::Locale::getRoot()); });
}

std::string lowercaseString(std::string_view text) {
    return mapCase(text, [](icu::UnicodeString& s) { s.toLower(icu::Locale::getRoot()); });
}

std::string capitalizedString(std::string_view text) {
    return mapCase(text, [](icu::UnicodeString& s) { s.toTitle(nullptr, icu::Locale::getRoot()); });
}

}  // namespace ns
