#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace ns {

// The platform's "not found" location.
inline constexpr std::size_t NotFound = static_cast<std::size_t>(INT64_MAX);

// A run of positions, in UTF-16 code units when it describes text.
struct Range {
    std::size_t location = 0;
    std::size_t length = 0;

    constexpr std::size_t max() const { return location + length; }
    constexpr bool contains(std::size_t position) const { return position >= location && position < max(); }
    constexpr bool found() const { return location != NotFound; }
    bool operator==(const Range&) const = default;

    // "{location, length}", as the platform writes a range.
    std::string description() const { return "{" + std::to_string(location) + ", " + std::to_string(length) + "}"; }
};

inline constexpr Range kRangeNotFound{NotFound, 0};

}  // namespace ns
