/*
 * Decodes, checks, encodes and trims UTF-8 one code point at a time. decode reads one sequence and
 * moves a byte index past it. isValid runs decode over a whole string, append writes one code
 * point onto a string, and prefix backs a byte limit up to a character boundary. Bad input is
 * never an error: decode turns it into U+FFFD and moves on by one byte, so callers always make
 * progress.
 */
#include "platform/ns/Utf8.h"

namespace ns::utf8 {

char32_t decode(std::string_view text, std::size_t& at) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) {
        ++at;
        return lead;
    }
    std::size_t extra;
    char32_t value;
    char32_t minimum;
    // C0 and C1 are left out because they could only start overlong two-byte forms, and F5 and
    // above because they would go past U+10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF) {
        extra = 1, value = lead & 0x1F, minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        extra = 2, value = lead & 0x0F, minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        extra = 3, value = lead & 0x07, minimum = 0x10000;
    } else {
        ++at;
        return kReplacementCharacter;
    }
    // The last continuation byte sits at at + extra, so that index must still be inside the text.
    if (at + extra >= text.size()) {
        ++at;
        return kReplacementCharacter;
    }
    for (std::size_t i = 1; i <= extra; ++i) {
        const unsigned char next = byte(at + i);
        if ((next & 0xC0) != 0x80) {
            ++at;
            return kReplacementCharacter;
        }
        value = (value << 6) | (next & 0x3F);
    }
    // Catches overlong forms: E0 80 80 decodes to 0, which is below the three-byte minimum of
    // 0x800.
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        ++at;
        return kReplacementCharacter;
    }
    at += extra + 1;
    return value;
}

bool isValid(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size()) {
        if (static_cast<unsigned char>(text[at]) < 0x80) {
            ++at;
            continue;
        }
        const std::size_t start = at;
        // Only a one-byte advance marks an error, so a correctly encoded U+FFFD, which advances
        // three bytes, still counts as valid.
        if (decode(text, at) == kReplacementCharacter && at == start + 1) return false;
    }
    return true;
}

void append(std::string& out, char32_t c) {
    // Code points that UTF-8 cannot carry are written as U+FFFD; for example 0xE9 becomes C3 A9 in
    // the two-byte branch.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = kReplacementCharacter;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string_view prefix(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return text;
    // The loop below steps back over continuation bytes so the cut lands on a lead byte: "é" (C3
    // A9) with maxBytes 1 sees A9 at index 1, so end becomes 0 and the result is empty.
    std::size_t end = maxBytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

}  // namespace ns::utf8
