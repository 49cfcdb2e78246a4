/*
 * Applies one ICU transliterator, picked by index from a fixed list, to a UTF-16 range of the
 * text. A new transliterator is made on each call. A bad index, an ID that ICU rejects, or a range
 * outside the text all give back the input unchanged, so callers never see an error.
 */
#include "foundation/StringTransform.h"

#include <array>
#include <memory>

#include <unicode/translit.h>
#include <unicode/unistr.h>

#include "platform/ns/Text.h"

namespace {

// ICU transform IDs whose positions are the public indices: reordering or inserting entries
// changes what every caller's index selects.
constexpr std::array<const char*, 20> kTransforms = {
    "Fullwidth-Halfwidth",
    "Hiragana-Katakana",
    "Latin-Arabic",
    "Latin-Cyrillic",
    "Latin-Greek",
    "Latin-Hangul",
    "Latin-Hebrew",
    "Latin-Hiragana",
    "Latin-Katakana",
    "Latin-Thai",
    "Han-Latin",
    "NFD; [:Mn:] Remove; NFC",
    "NFD; [:Nonspacing Mark:] Remove; NFC",
    "Any-Latin",
    "Any-Name",
    "Any-Hex/XML",
    "Simplified-Traditional",
    "Traditional-Simplified",
    "Any-Latin; NFD; [:Nonspacing Mark:] Remove; [:Whitespace:] Remove; Lower; NFC;",
    "Any-Latin; NFD; [:Nonspacing Mark:] Remove; [:Whitespace:] Remove; Lower; NFC;",
};

}  // namespace

std::string stringByTransforming(std::string_view text, std::size_t index, ns::Range range, bool reverse) {
    if (index >= kTransforms.size()) return std::string(text);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Transliterator> transform(
        icu::Transliterator::createInstance(kTransforms[index], reverse ? UTRANS_REVERSE : UTRANS_FORWARD, status));
    if (U_FAILURE(status) || !transform) return std::string(text);
    icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(text);
    const auto length = static_cast<std::size_t>(unicode.length());
    // The range counts UTF-16 units of the converted text, and the second test subtracts so that
    // location plus length cannot overflow: for length 5, {3,2} and {5,0} pass while {3,3} and
    // {6,0} fail.
    if (range.location > length || range.length > length - range.location) return std::string(text);
    // Only the range is transliterated in place; text before and after it is kept, and the
    // replaced part may come out longer or shorter than the range.
    transform->transliterate(unicode, static_cast<int32_t>(range.location), static_cast<int32_t>(range.max()));
    std::string out;
    unicode.toUTF8String(out);
    return out;
}

std::string stringByTransforming(std::string_view text, std::size_t index, ns::Range range) {
    return stringByTransforming(text, index, range, false);
}

std::string stringByTransforming(std::string_view text, std::size_t index) {
    // Covers the whole text, measured in UTF-16 units so that it agrees with the units of the
    // converted string.
    return stringByTransforming(text, index, ns::Range{0, ns::utf16Length(text)}, false);
}
