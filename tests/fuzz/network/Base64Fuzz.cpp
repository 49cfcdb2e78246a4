// Both Base64 codecs: decoding any text ends (with bytes, nothing or the signers' error), and
// what either encodes decodes back to the same bytes through both.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "network/NSData+RVNetworkingBase64.h"
#include "platform/ns/Base64.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(bytes), size);
    (void)ns::base64Decode(input);
    try {
        (void)rvnetworking_dataFromBase64String(input);
    } catch (const RVBase64Error&) {}

    const std::string encoded = ns::base64Encode(input);
    if (encoded != rvnetworking_base64EncodedString(input)) __builtin_trap();
    auto decoded = ns::base64Decode(encoded);
    if (!decoded || std::string_view(reinterpret_cast<const char*>(decoded->data()), decoded->size()) != input)
        __builtin_trap();
    if (rvnetworking_dataFromBase64String(encoded)->view() != input) __builtin_trap();
    return 0;
}
