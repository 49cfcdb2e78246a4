#pragma once

#include <algorithm>
#include <string>
#include <string_view>

namespace ns {

// Protocol words (schemes, header names, cookie attributes) compare without regard to ASCII case;
// bytes beyond ASCII are left as they are, whatever the locale.
inline std::string asciiLowercased(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : static_cast<char>(c);
    });
    return out;
}

}  // namespace ns
