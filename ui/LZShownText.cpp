#include "ui/LZShownText.h"

namespace {

// The bytes and UTF-16 units of the UTF-8 sequence a lead byte starts.
struct Sequence {
    std::size_t bytes;
    std::size_t units;
};

Sequence sequenceOf(unsigned char lead) {
    if (lead >= 0xF0) return {4, 2};
    if (lead >= 0xE0) return {3, 1};
    if (lead >= 0xC0) return {2, 1};
    return {1, 1};
}

}  // namespace

std::string shownText(std::string_view text, std::size_t limit) {
    // A UTF-16 unit takes at least one byte: a text of no more bytes fits.
    if (text.size() <= limit) return std::string(text);
    std::size_t bytes = 0;
    std::size_t units = 0;
    while (bytes < text.size()) {
        const Sequence next = sequenceOf(static_cast<unsigned char>(text[bytes]));
        if (units + next.units > limit) return std::string(text.substr(0, bytes)) + "…";
        units += next.units;
        bytes += next.bytes;
    }
    return std::string(text);
}

std::optional<std::string> shownOptionalText(const std::optional<std::string>& text, std::size_t limit) {
    return text ? std::optional<std::string>(shownText(*text, limit)) : std::nullopt;
}
