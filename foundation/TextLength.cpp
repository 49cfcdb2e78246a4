/*
 * Classifies each UTF-16 unit as blank, ASCII or wider in one pass, then weighs the counts into
 * one display length.
 */
#include "foundation/TextLength.h"

#include <cmath>

#include "platform/ns/Text.h"

std::int32_t textDisplayLength(std::string_view text) {
    std::int32_t blanks = 0;
    std::int32_t narrow = 0;
    std::int32_t wide = 0;
    for (char16_t unit : ns::toUtf16(text)) {
        if (unit == u' ' || unit == u'\t') {
            ++blanks;
        } else if (unit < 0x80) {
            ++narrow;
        } else {
            ++wide;
        }
    }
    if (narrow == 0 && wide == 0) return 0;
    // Blanks count only next to other characters: "a b" is ceil(3/2) = 2, and "中 a" is 1 +
    // ceil(2/2) = 2.
    return wide + static_cast<std::int32_t>(std::ceil(static_cast<float>(narrow + blanks) / 2.0f));
}
