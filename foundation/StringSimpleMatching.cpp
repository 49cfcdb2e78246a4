/*
 * Thin tests over the platform's text functions; unlike hasSubstring, containsString here answers
 * YES for nothing to find.
 */
#include "foundation/StringSimpleMatching.h"

#include "platform/ns/Text.h"

bool isEmptyString(const std::optional<std::string>& text) {
    return !text || text->empty();
}

bool containsCharacterInSet(std::string_view text, const ns::CharacterSet& set) {
    return ns::rangeOfCharacterFromSet(text, set).found();
}

bool containsString(std::string_view text, const std::optional<std::string>& search, unsigned options) {
    // A nil or empty search answers YES before the platform call, so that call always has text to
    // look for.
    if (!search || search->empty()) return true;
    return ns::containsString(text, *search, options);
}

bool hasLeadingWhitespace(std::string_view text) {
    return !text.empty() && (text[0] == '\t' || text[0] == '\n' || text[0] == '\r' || text[0] == ' ');
}
