#pragma once

#include <string_view>

#include "platform/ns/Text.h"

// Whether a scheme is one the web engine loads pages from: http or https, in any case.
inline bool isWebScheme(std::string_view scheme) {
    const auto lower = ns::lowercaseString(scheme);
    return lower == "http" || lower == "https";
}
