#pragma once

#include <cstdint>

namespace cg {

// Decoders and contexts refuse dimensions beyond these before allocating anything, so that a
// hostile header cannot make the process reserve gigabytes.
inline constexpr std::uint64_t kMaxImagePixels = 50'000'000;
inline constexpr std::uint64_t kMaxImageSide = 32'767;

inline bool withinPixelBudget(std::uint64_t width, std::uint64_t height) {
    return width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide &&
           width * height <= kMaxImagePixels;
}

}  // namespace cg
