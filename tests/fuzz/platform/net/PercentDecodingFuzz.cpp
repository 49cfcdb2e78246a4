// Percent-decoding either refuses the text or gives valid UTF-8 that every escaping flavour
// writes back to a text decoding to the same bytes.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/net/PercentEncoding.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(bytes), size);
    auto decoded = ns::percentDecode(text);
    if (!decoded) return 0;
    if (!ns::isValidUTF8(*decoded)) __builtin_trap();
    for (auto flavour :
         {ns::PercentEscaping::Unreserved, ns::PercentEscaping::URLString, ns::PercentEscaping::QueryComponent}) {
        auto again = ns::percentDecode(ns::percentEscape(*decoded, flavour));
        if (!again || *again != *decoded) __builtin_trap();
    }
    return 0;
}
