#pragma once

// Substring and character tests of the NSString(SimpleMatching) category.

#include <optional>
#include <string>
#include <string_view>

#include "platform/ns/CharacterSet.h"

// YES for nil and for the empty text.
bool isEmptyString(const std::optional<std::string>& text);
bool containsCharacterInSet(std::string_view text, const ns::CharacterSet& set);
// YES for a nil or empty search text; otherwise whether the text contains it (with the
// platform's comparison options).
bool containsString(std::string_view text, const std::optional<std::string>& search, unsigned options = 0);
// YES when the first character is a tab, a line feed, a carriage return or a space.
bool hasLeadingWhitespace(std::string_view text);
