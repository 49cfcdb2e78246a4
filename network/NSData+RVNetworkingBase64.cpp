/*
 * Encodes with the platform base64 routine and decodes by hand with the standard alphabet.
 * Decoding stops at the first "=" and skips characters outside the alphabet, such as line breaks.
 * It packs each group of four sextets into three bytes and throws RVBase64Error for a tail that
 * cannot form a byte.
 */
#include "network/NSData+RVNetworkingBase64.h"

#include <cstdint>
#include <vector>

#include "platform/ns/Base64.h"

namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int sextetOf(char c) {
    auto position = kAlphabet.find(c);
    return position == std::string_view::npos ? -1 : static_cast<int>(position);
}

}  // namespace

std::string rvnetworking_base64EncodedString(std::string_view bytes) {
    return ns::base64Encode(bytes);
}

std::string rvnetworking_base64EncodedString(const ns::Data& data) {
    return rvnetworking_base64EncodedString(data.view());
}

ns::Ref<ns::Data> rvnetworking_dataFromBase64String(std::string_view text) {
    std::vector<std::uint8_t> out;
    std::uint32_t group = 0;
    int count = 0;
    for (char c : text) {
        if (c == '=') break;
        int sextet = sextetOf(c);
        if (sextet < 0) continue;
        group = (group << 6) | static_cast<std::uint32_t>(sextet);
        // For example, "TWFu" gives the sextets 19, 22, 5, 46, which pack into the bytes 77, 97,
        // 110.
        if (++count == 4) {
            out.push_back(std::uint8_t(group >> 16));
            out.push_back(std::uint8_t(group >> 8));
            out.push_back(std::uint8_t(group));
            group = 0;
            count = 0;
        }
    }
    // A padded tail of two or three characters carries one or two bytes; a lone character does not
    // make a byte, and an unpadded tail means the text was cut.
    bool padded = text.find('=') != std::string_view::npos;
    if (count == 1 || (count > 1 && !padded)) throw RVBase64Error();
    // Two sextets hold 12 bits, of which the top 8 form one byte. Three sextets hold 18 bits, of
    // which the top 16 form two bytes.
    if (count == 2) out.push_back(std::uint8_t(group >> 4));
    if (count == 3) {
        out.push_back(std::uint8_t(group >> 10));
        out.push_back(std::uint8_t(group >> 2));
    }
    return ns::make<ns::Data>(std::move(out));
}
