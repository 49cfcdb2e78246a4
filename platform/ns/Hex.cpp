/*
 * Writes each byte as two lower-case hex digits, high half first; the vector form views its bytes
 * as characters and runs the same loop.
 */
#include "platform/ns/Hex.h"

namespace ns {

std::string lowercaseHex(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        out += kDigits[byte >> 4];
        out += kDigits[byte & 0xF];
    }
    return out;
}

std::string lowercaseHex(const std::vector<std::uint8_t>& bytes) {
    return lowercaseHex(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace ns
