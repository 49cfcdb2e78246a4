/*
 * Text helpers over UTF-8 strings. They use ICU for regular expressions and the platform's text
 * functions for trimming, cutting, replacing and splitting. The query-string parsing builds one
 * dictionary from another: splitting first, then lower-casing keys and decoding values.
 */
#include "foundation/StringUtils.h"

#include <memory>

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include "foundation/URLUtilities.h"
#include "platform/ns/CharacterSet.h"
#include "platform/ns/String.h"
#include "platform/ns/Text.h"
#include "platform/ns/Utf8.h"

std::int32_t lzt_characterWeight(char32_t character) {
    // Per UTF-16 unit: one below U+0080, two above; a character beyond U+FFFF takes two units.
    if (character < 0x80) return 1;
    // For example "é" (U+00E9) weighs 2 and U+1F600 weighs 4, so "a" followed by those two counts
    // 7.
    return character < 0x10000 ? 2 : 4;
}

std::int32_t lzt_asciiCount(std::string_view text) {
    std::int32_t count = 0;
    // The loop never advances `at` itself; decode must move it past each UTF-8 sequence it reads.
    for (std::size_t at = 0; at < text.size();) count += lzt_characterWeight(ns::utf8::decode(text, at));
    return count;
}

bool matchRegex(std::string_view text, std::string_view pattern) {
    UErrorCode status = U_ZERO_ERROR;
    UParseError parseError;
    std::unique_ptr<icu::RegexPattern> compiled(
        icu::RegexPattern::compile(icu::UnicodeString::fromUTF8(pattern), 0, parseError, status));
    if (U_FAILURE(status) || !compiled) return false;
    icu::UnicodeString subject = icu::UnicodeString::fromUTF8(text);
    std::unique_ptr<icu::RegexMatcher> matcher(compiled->matcher(subject, status));
    if (U_FAILURE(status) || !matcher) return false;
    // Every match is tried, not just the first, and any group whose text equals the whole subject
    // answers YES: "(\d+)" on "123" matches, while "\d" on "12" finds "1" and "2", neither whole,
    // and answers NO.
    while (matcher->find(status) && U_SUCCESS(status)) {
        for (int32_t group = 0; group <= matcher->groupCount(); ++group) {
            UErrorCode groupStatus = U_ZERO_ERROR;
            // A group that took no part in the match has a negative start and is passed over.
            if (matcher->start(group, groupStatus) < 0) continue;
            if (matcher->group(group, groupStatus) == subject && U_SUCCESS(groupStatus)) return true;
        }
    }
    return false;
}

std::string trimmedString(std::string_view text) {
    return ns::stringByTrimmingCharactersInSet(text, ns::CharacterSet::whitespaceAndNewlineCharacterSet());
}

std::string stringWithMaxLength(std::string_view text, std::size_t maximum) {
    const std::size_t length = ns::utf16Length(text);
    // Lengths are UTF-16 units: "abcdefgh" (8) with maximum 5 gives "ab...", with maximum 2 gives
    // "ab"; "abc" stays whole under any maximum because it is shorter than 4.
    if (maximum >= length || length < 4) return std::string(text);
    if (maximum < 3) return ns::substringToIndex(text, maximum);
    return ns::substringToIndex(text, maximum - 3) + "...";
}

std::string urlWithoutParameters(std::string_view text) {
    // The last "?" wins: "a?b?c" gives "a?b".
    std::size_t question = text.rfind('?');
    return std::string(question == std::string_view::npos ? text : text.substr(0, question));
}

std::string stringByReplacingRange(std::string_view text, ns::Range range, std::string_view replacement) {
    return ns::stringByReplacingCharactersInRange(text, range, replacement);
}

std::string stringByDroppingLastCharacter(std::string_view text) {
    if (text.empty()) return {};
    std::size_t end = text.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return std::string(text.substr(0, end));
}

std::string htmlEncodedString(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // One pass over the input, so the "&" inside an entity just written is never escaped again.
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '>': out += "&gt;"; break;
            case '<': out += "&lt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&apos;"; break;
            default: out += c;
        }
    }
    return out;
}

std::string htmlDecodedString(std::string_view text) {
    static constexpr std::pair<std::string_view, char> kEntities[] = {
        {"&amp;", '&'}, {"&gt;", '>'}, {"&lt;", '<'}, {"&quot;", '"'}, {"&apos;", '\''}};
    std::string out;
    out.reserve(text.size());
    // An "&" that starts none of the five entities, as in "&nbsp;", is copied one byte at a time.
    for (std::size_t i = 0; i < text.size();) {
        bool decoded = false;
        if (text[i] == '&') {
            for (const auto& [entity, character] : kEntities) {
                if (text.substr(i, entity.size()) == entity) {
                    out += character;
                    i += entity.size();
                    decoded = true;
                    break;
                }
            }
        }
        if (!decoded) out += text[i++];
    }
    return out;
}

ns::Ref<ns::MutableDictionary> explodeToDictionaryInnerGlue(std::string_view text, std::string_view innerGlue,
                                                            std::string_view outerGlue) {
    auto result = ns::make<ns::MutableDictionary>();
    for (const std::string& piece : ns::componentsSeparatedByString(text, outerGlue)) {
        std::vector<std::string> parts = ns::componentsSeparatedByString(piece, innerGlue);
        // A piece without the inner glue, or with it more than once as in "a=1=2", is dropped; the
        // first part is the key, the second the value.
        if (parts.size() == 2) result->setObject(ns::str(parts[1]), parts[0]);
    }
    return result;
}

ns::Ref<ns::MutableDictionary> explodeToDictionaryInnerGlueUTF8Decode(std::string_view text, std::string_view innerGlue,
                                                                      std::string_view outerGlue, bool compatibleMode) {
    auto result = ns::make<ns::MutableDictionary>();
    auto exploded = explodeToDictionaryInnerGlue(text, innerGlue, outerGlue);
    for (const auto& [key, value] : *exploded) {
        // Values come from explodeToDictionaryInnerGlue, which stores only strings. Keys that
        // differ only in case end up in a single entry.
        std::string written = ns::cast<ns::String>(value)->str();
        std::string prepared = compatibleMode ? ns::stringByReplacingOccurrencesOfString(written, "+", "%20") : written;
        std::optional<std::string> decoded = percentDecodedString(prepared);
        result->setObject(ns::str(decoded && !decoded->empty() ? *decoded : written),
                          ns::lowercaseString(ns::cast<ns::String>(key)->str()));
    }
    return result;
}

std::optional<std::string> firstNonNsNullStringWithString(std::initializer_list<ns::Id> objects) {
    for (const ns::Id& object : objects) {
        // A nil stops the search even when text follows; any other object that is not text is
        // skipped.
        if (!object) break;
        if (auto text = ns::cast<ns::String>(object)) return text->str();
    }
    return std::nullopt;
}
