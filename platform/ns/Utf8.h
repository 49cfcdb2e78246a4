#pragma once

// Decoding and encoding UTF-8 one code point at a time.

#include <cstddef>
#include <string>
#include <string_view>

namespace ns::utf8 {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// The code point starting at `at`, advancing `at` past it. A malformed sequence (bad lead or
// continuation byte, overlong form, surrogate, beyond U+10FFFF, cut short) gives
// kReplacementCharacter and advances by one byte.
char32_t decode(std::string_view text, std::size_t& at);
bool isValid(std::string_view text);
void append(std::string& out, char32_t codePoint);
// The longest start of `text` of at most `maxBytes` bytes that does not cut a character in two.
std::string_view prefix(std::string_view text, std::size_t maxBytes);

}  // namespace ns::utf8
