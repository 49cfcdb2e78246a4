#pragma once

// Display lengths that input limits are measured in, counted per UTF-16 unit. A blank is a space
// or a tab.

#include <cstdint>
#include <string_view>

// Non-blank characters at U+0080 and above count 1, other characters one half, the halves rounded
// up; 0 for the empty text or blanks only.
std::int32_t textDisplayLength(std::string_view text);
