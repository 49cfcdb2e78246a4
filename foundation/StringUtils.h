#pragma once

// Text helpers of the NSString(NSStringUtils) category. Lengths and ranges count UTF-16 units.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ns/Dictionary.h"
#include "platform/ns/Range.h"

// Every UTF-16 unit counts 1, and one at U+0080 or above counts 2 (so a character beyond U+FFFF,
// two units, counts 4).
std::int32_t lzt_asciiCount(std::string_view text);
// What one character adds to lzt_asciiCount.
std::int32_t lzt_characterWeight(char32_t character);
// YES when the whole text is matched by the pattern (ICU syntax), by the whole match or by one of
// its groups. An invalid pattern matches nothing.
bool matchRegex(std::string_view text, std::string_view pattern);
// Without leading and trailing white space and newlines.
std::string trimmedString(std::string_view text);
// The text when it fits in `maximum` characters (or is shorter than 4); else its first
// maximum - 3 characters and "..."; a maximum below 3 leaves no room for the dots, and the text is
// cut to that many characters.
std::string stringWithMaxLength(std::string_view text, std::size_t maximum);
// The part before the last "?", or the whole text without one.
std::string urlWithoutParameters(std::string_view text);
std::string stringByReplacingRange(std::string_view text, ns::Range range, std::string_view replacement);
// The text less its last character: a whole code point, never half of one.
std::string stringByDroppingLastCharacter(std::string_view text);
std::string htmlEncodedString(std::string_view text);
// The five entities, each occurrence decoded once: "&amp;lt;" gives "&lt;".
std::string htmlDecodedString(std::string_view text);
// Pieces split at the outer glue that split at the inner glue into exactly two parts become
// entries (a later key replaces an earlier one).
ns::Ref<ns::MutableDictionary> explodeToDictionaryInnerGlue(std::string_view text, std::string_view innerGlue,
                                                            std::string_view outerGlue);
// The same with keys in lower case and values percent-decoded ("+" read as a space first in
// compatible mode); a value that fails to decode, or decodes empty, stays as written.
ns::Ref<ns::MutableDictionary> explodeToDictionaryInnerGlueUTF8Decode(std::string_view text, std::string_view innerGlue,
                                                                      std::string_view outerGlue, bool compatibleMode);
// The first text in the list, up to the first nil.
std::optional<std::string> firstNonNsNullStringWithString(std::initializer_list<ns::Id> objects);
