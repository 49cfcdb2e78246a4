/*
 * Converts between byte offsets in UTF-8 text and the UTF-16 positions the editing keys use. It
 * reads only each character's lead byte to learn its length, and every walk steps from one lead
 * byte to the next, so each boundary it finds falls between whole characters.
 */
#include "platform/ui/TextPosition.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

// The bytes of the character a lead byte starts, and the UTF-16 units it takes.
std::size_t characterBytes(unsigned char lead) {
    // A byte below 0xC0, a stray continuation byte included, counts as a one-byte character, so
    // the walk still moves forward.
    return lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
}

std::size_t characterUnits(unsigned char lead) {
    // Only four-byte characters lie outside the basic plane, and each takes a surrogate pair.
    return lead >= 0xF0 ? 2 : 1;
}

}  // namespace

std::size_t utf16Length(std::string_view text) {
    std::size_t units = 0;
    for (std::size_t i = 0; i < text.size(); i += characterBytes(static_cast<unsigned char>(text[i]))) {
        units += characterUnits(static_cast<unsigned char>(text[i]));
    }
    return units;
}

std::size_t byteOffsetOfUnits(std::string_view text, std::size_t units) {
    std::size_t i = 0, seen = 0;
    // A position inside a surrogate pair runs on to the end of its character: with units 1 on a
    // four-byte emoji, seen reaches 2 and the offset is 4.
    while (i < text.size() && seen < units) {
        const auto lead = static_cast<unsigned char>(text[i]);
        seen += characterUnits(lead);
        i += characterBytes(lead);
    }
    return std::min(i, text.size());
}

std::size_t characterStartBefore(std::string_view text, std::size_t units) {
    std::size_t lead = byteOffsetOfUnits(text, units);
    if (lead == 0) return 0;
    // Back over the continuation bytes to the first byte of the character before.
    do {
        --lead;
    } while (lead > 0 && (static_cast<unsigned char>(text[lead]) & 0xC0) == 0x80);
    return utf16Length(text.substr(0, lead));
}

std::size_t characterEndAfter(std::string_view text, std::size_t units) {
    const std::size_t at = byteOffsetOfUnits(text, units);
    if (at >= text.size()) return utf16Length(text);
    // For a four-byte character at the position this adds 2, stepping over the whole pair.
    return utf16Length(text.substr(0, at)) + characterUnits(static_cast<unsigned char>(text[at]));
}

std::size_t positionNearest(std::string_view text, double x, const std::function<double(std::size_t)>& placeOf) {
    std::size_t best = 0;
    double bestDistance = std::fabs(x - placeOf(0));
    std::size_t units = 0;
    for (std::size_t i = 0; i < text.size(); i += characterBytes(static_cast<unsigned char>(text[i]))) {
        units += characterUnits(static_cast<unsigned char>(text[i]));
        const double distance = std::fabs(x - placeOf(units));
        // Strict less-than keeps the earlier of two equally near places.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = units;
        }
    }
    return best;
}

}  // namespace ui
