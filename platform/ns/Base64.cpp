/*
 * Encodes and decodes standard Base64 with OpenSSL's block functions. The decoder first checks and
 * compacts the text itself, so the block decoder sees only whole four-character groups.
 */
#include "platform/ns/Base64.h"

#include <openssl/evp.h>

namespace ns {

std::string base64Encode(std::string_view bytes) {
    // Four characters for each started group of three bytes: five bytes give 8 characters.
    std::string out(4 * ((bytes.size() + 2) / 3), '\0');
    if (bytes.empty()) return out;
    // EVP_EncodeBlock writes a terminating NUL after the text, so give it room for one.
    out.resize(out.size() + 1);
    const int written =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                        reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    // The count excludes the NUL, so this also drops the extra byte.
    out.resize(static_cast<std::size_t>(written));
    return out;
}

std::string base64Encode(const Data& data) {
    return base64Encode(data.view());
}

std::optional<std::vector<std::uint8_t>> base64Decode(std::string_view text) {
    auto inAlphabet = [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
    };
    std::string compact;
    compact.reserve(text.size());
    std::size_t padding = 0;
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
        if (c == '=') {
            ++padding;
        } else if (!inAlphabet(c) || padding > 0) {
            return std::nullopt;  // a stray character, or data after the padding
        }
        compact += c;
    }
    if (compact.size() % 4 != 0 || padding > 2) return std::nullopt;
    std::vector<std::uint8_t> bytes(compact.size() / 4 * 3);
    if (bytes.empty()) return bytes;
    const int decoded = EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(compact.data()),
                                        static_cast<int>(compact.size()));
    if (decoded < 0) return std::nullopt;
    // The block decoder counts the padding as zero bytes.
    bytes.resize(static_cast<std::size_t>(decoded) - padding);
    return bytes;
}

}  // namespace ns
