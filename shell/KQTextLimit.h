#pragma once

// Cutting texts that went past an input limit: whole characters come off the end, never half of a
// character that takes two UTF-16 units.

#include <cstdint>
#include <string>
#include <string_view>

// The text less its last character; the empty text stays empty.
std::string textWithoutLastCharacter(std::string_view text);
// The text less as many last characters as it takes for its weight (lzt_asciiCount) to be at most
// `limit`.
std::string textCutToWeight(std::string_view text, std::int32_t limit);
