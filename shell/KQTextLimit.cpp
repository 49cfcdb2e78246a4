#include "shell/KQTextLimit.h"

#include "foundation/StringUtils.h"
#include "platform/ns/Utf8.h"

std::string textWithoutLastCharacter(std::string_view text) {
    std::size_t end = text.size();
    // Back over the continuation bytes to the first byte of the last character.
    while (end > 0 && (static_cast<unsigned char>(text[end - 1]) & 0xC0) == 0x80) --end;
    if (end > 0) --end;
    return std::string(text.substr(0, end));
}

std::string textCutToWeight(std::string_view text, std::int32_t limit) {
    // One pass with a running weight, ending before the first character that passes the limit:
    // a paste of any length costs no more than the part that is kept.
    std::int64_t weight = 0;
    std::size_t end = 0;
    for (std::size_t at = 0; at < text.size();) {
        weight += lzt_characterWeight(ns::utf8::decode(text, at));
        if (weight > limit) break;
        end = at;
    }
    return std::string(text.substr(0, end));
}
