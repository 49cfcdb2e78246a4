/*
 * Decodes standard Base64 into raw bytes. It first drops CR and LF, then turns each group of four
 * digits into up to three bytes. Input that isn't a whole number of groups, has a character
 * outside the alphabet, or has a misplaced "=" gives nothing. Empty input gives an empty string.
 */
#include "tools/sample_service/Base64.h"

#include <cstdint>

namespace sampleservice {
namespace {

// Maps one digit to 0–63; -1 marks anything else, "=" included, which the caller handles first.
int sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

std::optional<std::string> base64Decoded(std::string_view text) {
    std::string digits;
    for (char c : text) {
        if (c != '\n' && c != '\r') digits += c;
    }
    if (digits.size() % 4 != 0) return std::nullopt;
    std::string out;
    for (std::size_t i = 0; i < digits.size(); i += 4) {
        int values[4];
        int padding = 0;
        for (int j = 0; j < 4; ++j) {
            char c = digits[i + static_cast<std::size_t>(j)];
            bool last = i + 4 == digits.size();
            // "=" counts as padding only in the final group's third or fourth place; once padding
            // is seen, any later non-"=" fails at the next check, so "AB=C" is rejected.
            if (c == '=' && last && j >= 2) {
                values[j] = 0;
                ++padding;
                continue;
            }
            if (padding > 0 || (values[j] = sextet(c)) < 0) return std::nullopt;
        }
        // E.g. "TWE=": 19, 22, 4 and one pad give 0x4D6100, so two bytes, 'M' and 'a', are
        // appended.
        std::uint32_t group =
            static_cast<std::uint32_t>(values[0] << 18 | values[1] << 12 | values[2] << 6 | values[3]);
        out += static_cast<char>(group >> 16);
        if (padding < 2) out += static_cast<char>((group >> 8) & 0xff);
        if (padding < 1) out += static_cast<char>(group & 0xff);
    }
    return out;
}

}  // namespace sampleservice
