/*
 * Escapes byte by byte, keeping letters, digits and the marks the chosen mode allows and writing
 * any other byte as "%" and two upper-case hex digits. Decoding reverses this and refuses results
 * that are not valid UTF-8.
 */
#include "platform/net/PercentEncoding.h"

#include <cstdint>

namespace ns {
namespace {

bool isAlphanumeric(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

bool staysUnescaped(unsigned char c, PercentEscaping escaping) {
    if (isAlphanumeric(c)) return true;
    switch (escaping) {
        case PercentEscaping::Unreserved:
            return std::string_view("-._~").find(static_cast<char>(c)) != std::string_view::npos;
        case PercentEscaping::URLString:
            return std::string_view("!$&'()*+,-./:;=?@_~").find(static_cast<char>(c)) != std::string_view::npos;
        case PercentEscaping::QueryComponent:
            return std::string_view("'*,-_").find(static_cast<char>(c)) != std::string_view::npos;
    }
    // Reached only by a value outside the three listed; such a value escapes everything but
    // letters and digits.
    return false;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    // -1 marks a non-hex character, which `percentDecode` treats as failure.
    return -1;
}

}  // namespace

std::string percentEscape(std::string_view text, PercentEscaping escaping) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        auto c = static_cast<unsigned char>(ch);
        if (staysUnescaped(c, escaping)) {
            out += ch;
        } else {
            out += '%';
            // High nibble first: a space (0x20) becomes "%20", byte 0xC3 becomes "%C3".
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}

std::optional<std::string> percentDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // A "%" needs two more characters: "a%4" fails here, "a%41" passes.
        if (i + 2 >= text.size()) return std::nullopt;
        int high = hexValue(text[i + 1]);
        int low = hexValue(text[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        // "%41" gives 4*16+1 = 65. Bytes are gathered first and checked as UTF-8 together, so one
        // multi-byte character may span several escapes.
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    if (!isValidUTF8(out)) return std::nullopt;
    return out;
}

bool isValidUTF8(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        auto c = static_cast<unsigned char>(bytes[i]);
        std::size_t extra;
        std::uint32_t code;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            code = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            code = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            code = c & 0x07;
        } else {
            // A continuation byte (10xxxxxx) or 0xF8 and above cannot start a character.
            return false;
        }
        // The lead byte and its `extra` continuation bytes must all lie inside the text.
        if (i + extra >= bytes.size()) return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            auto next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            code = (code << 6) | (next & 0x3F);
        }
        static constexpr std::uint32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
        // Rejects overlong forms, values beyond U+10FFFF and surrogates: C0 80 decodes to 0, below
        // 0x80, so it fails.
        if (code < kSmallest[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

}  // namespace ns
