#include "shell/KQTextLimit.h"

#include "foundation/StringUtils.h"

std::string textWithoutLastCharacter(std::string_view text) {
    std::size_t end = text.size();
    // Back over the continuation bytes to the first byte of the last character.
    while (end > 0 && (static_cast<unsigned char>(text[end - 1]) & 0xC0) == 0x80) --end;
    if (end > 0) --end;
    return std::string(text.substr(0, end));
}

std::string textCutToWeight(std::string_view text, std::int32_t limit) {
    std::string cut(text);
    while (!cut.empty() && lzt_asciiCount(cut) > limit) cut = textWithoutLastCharacter(cut);
    return cut;
}
