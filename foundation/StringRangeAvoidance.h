#pragma once

// Substring tests that never search for nothing (the NSString(RangeAvoidance) category).

#include <optional>
#include <string>
#include <string_view>

#include "platform/ns/Object.h"

// Whether the text contains the object, which must be non-empty text: nil, the JSON null, empty
// text and any other object answer NO.
bool hasSubstring(std::string_view text, const ns::Id& object);
bool hasSubstring(std::string_view text, const std::optional<std::string>& search);
// The text after the first occurrence, or nil unless hasSubstring.
std::optional<std::string> substringAfterSubstring(std::string_view text, const std::optional<std::string>& search);
// NO for nil; otherwise equality ignoring case and character width.
bool isEqualToStringIgnoringCase(std::string_view text, const std::optional<std::string>& other);
