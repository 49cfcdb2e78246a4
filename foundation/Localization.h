#pragma once

// The localization hook every user-visible text passes through; it answers the text unchanged,
// so that a translation table can later stand behind it.

#include <string>
#include <string_view>

inline std::string localizedString(std::string_view text, std::string_view /*comment*/) {
    return std::string(text);
}

inline std::string localizedStringNoComment(std::string_view text) {
    return std::string(text);
}
