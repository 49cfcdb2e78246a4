#pragma once

// First pinyin letters of Chinese text (the NSString(Pinyin) category). Characters U+4E00 to
// U+9FA5 give the lower-case initial of their Mandarin reading.

#include <optional>
#include <string>
#include <string_view>

// For the first character: its initial, a Latin letter in lower case, or "#"; nil for empty text.
std::optional<std::string> firstPinyinLetter(std::string_view text);
// One character per character: initials for Chinese, lower case for A to Z, other ASCII as it is;
// "#" for any other character.
std::optional<std::string> firstPinyinLettersOfEachWord(std::string_view text);
