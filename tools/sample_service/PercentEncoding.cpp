/*
 * Percent-encodes every byte outside letters, digits and "-_.~", and decodes %XX escapes back into
 * bytes. The decoder accepts hex digits of either case, while the encoder writes only upper case.
 */
#include "tools/sample_service/PercentEncoding.h"

#include <cctype>

namespace sampleservice {
namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string percentEncoded(std::string_view text) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // The high and low four bits each pick a digit, so a blank (0x20) becomes "%20" and
            // byte 0xC3 becomes "%C3".
            out += kDigits[c >> 4];
            out += kDigits[c & 15];
        }
    }
    return out;
}

std::string percentDecoded(std::string_view text, bool plusIsSpace) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // `i + 2 < text.size()` requires both digits to lie inside the text. A "%" followed by
        // anything else, or too near the end as in "ab%4", is copied unchanged and the scan moves
        // on one byte.
        if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else if (plusIsSpace && text[i] == '+') {
            out += ' ';
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace sampleservice
