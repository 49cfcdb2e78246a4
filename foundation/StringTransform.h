#pragma once

// Named text transforms (the NSString(Transform) category), by index:
//  0 full width to half width, 1 hiragana to katakana, 2-9 Latin to Arabic, Cyrillic, Greek,
//  Hangul, Hebrew, Hiragana, Katakana and Thai, 10 Mandarin to Latin, 11 strip combining marks,
//  12 strip diacritics, 13 any script to Latin, 14 to Unicode names, 15 to XML hex,
//  16 simplified to traditional Chinese, 17 traditional to simplified, 18 and 19 to plain
//  lower-case Latin without marks or white space.

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/ns/Range.h"

// The text with the transform (or its inverse) applied to the range; the text unchanged when the
// transform fails or the index is not 0 to 19.
std::string stringByTransforming(std::string_view text, std::size_t index, ns::Range range, bool reverse);
std::string stringByTransforming(std::string_view text, std::size_t index, ns::Range range);
std::string stringByTransforming(std::string_view text, std::size_t index);
