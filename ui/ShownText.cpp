/*
 * Bounds how much of a text is shown, counting UTF-8 characters.
 */
#include "ui/ShownText.h"

#include "platform/ns/Utf8.h"

std::string shownPartOfText(std::string_view text) {
    std::size_t end = 0;
    for (std::size_t characters = 0; end < text.size(); ++characters) {
        // A text of exactly 1000 characters runs out first and is returned whole.
        if (characters == kMostShownCharacters) return std::string(text.substr(0, end)) + "…";
        ns::utf8::decode(text, end);
    }
    return std::string(text);
}

std::optional<std::string> shownPartOfText(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    return shownPartOfText(std::string_view(*text));
}
