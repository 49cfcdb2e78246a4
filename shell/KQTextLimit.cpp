#include "shell/KQTextLimit.h"

#include "platform/ns/Text.h"
#include "platform/ns/Utf8.h"

namespace {

std::int64_t weightOf(std::string_view text, KQCharacterWeight weigh) {
    std::int64_t weight = 0;
    for (std::size_t at = 0; at < text.size();) weight += weigh(ns::utf8::decode(text, at));
    return weight;
}

}  // namespace

std::string textWithoutLastCharacter(std::string_view text) {
    std::size_t end = text.size();
    // Back over the continuation bytes to the first byte of the last character.
    while (end > 0 && (static_cast<unsigned char>(text[end - 1]) & 0xC0) == 0x80) --end;
    if (end > 0) --end;
    return std::string(text.substr(0, end));
}

std::string textCutToWeight(std::string_view text, std::int32_t limit, KQCharacterWeight weigh) {
    // One pass with a running weight, ending at the first character that passes the limit.
    std::int64_t weight = 0;
    std::size_t end = 0;
    for (std::size_t at = 0; at < text.size();) {
        weight += weigh(ns::utf8::decode(text, at));
        if (weight > limit) break;
        end = at;
    }
    return std::string(text.substr(0, end));
}

std::optional<KQLimitedEdit> editWithinWeight(std::string_view text, ns::Range range, std::string_view replacement,
                                              std::int32_t limit, KQCharacterWeight weigh) {
    const std::size_t length = ns::utf16Length(text);
    const std::size_t start = std::min(range.location, length);
    const std::size_t end = start + std::min(range.length, length - start);
    const std::string before = ns::substringToIndex(text, start);
    const std::string after = ns::substringFromIndex(text, end);
    // What stays of the text is weighed whole; of the replacement, only what fits and one more.
    const std::int64_t room = limit - weightOf(before, weigh) - weightOf(after, weigh);
    const std::string kept =
        room < 0 ? std::string() : textCutToWeight(replacement, static_cast<std::int32_t>(room), weigh);
    if (kept.size() == replacement.size()) return std::nullopt;
    return KQLimitedEdit{before + kept + after, start + ns::utf16Length(kept)};
}
