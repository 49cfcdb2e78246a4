/*
 * Stored pixels are 32-bit values with alpha in the top byte, then red, green and blue,
 * premultiplied. components and pixel convert between that packing and RGBA, near compares per
 * channel, and imageOf builds a cg::Image from a colour list.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/cg/Context.h"
#include "platform/cg/Image.h"

namespace pixeltest {

struct RGBA {
    int r, g, b, a;
};

// Premultiplied components of one stored pixel.
inline RGBA components(std::uint32_t p) {
    return {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF), static_cast<int>(p & 0xFF),
            static_cast<int>(p >> 24)};
}

// Passes when every channel, alpha included, differs by at most the tolerance, so 0 demands an
// exact match; on failure the message prints both colours.
inline ::testing::AssertionResult near(std::uint32_t actual, RGBA expected, int tolerance = 2) {
    const RGBA a = components(actual);
    if (std::abs(a.r - expected.r) <= tolerance && std::abs(a.g - expected.g) <= tolerance &&
        std::abs(a.b - expected.b) <= tolerance && std::abs(a.a - expected.a) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << a.r << ", " << a.g << ", " << a.b << ", " << a.a
                                         << ") expected (" << expected.r << ", " << expected.g << ", " << expected.b
                                         << ", " << expected.a << ")";
}

inline constexpr RGBA kRed{255, 0, 0, 255};
inline constexpr RGBA kGreen{0, 255, 0, 255};
inline constexpr RGBA kBlue{0, 0, 255, 255};
inline constexpr RGBA kClear{0, 0, 0, 0};

// Each component must lie in 0–255, since nothing masks it before the shift.
inline std::uint32_t pixel(RGBA c) {
    return (static_cast<std::uint32_t>(c.a) << 24) | (static_cast<std::uint32_t>(c.r) << 16) |
           (static_cast<std::uint32_t>(c.g) << 8) | static_cast<std::uint32_t>(c.b);
}

// An image whose pixels are given row by row, top row first.
inline ns::Ref<cg::Image> imageOf(int width, int height, const std::vector<RGBA>& colours) {
    std::vector<std::uint32_t> pixels;
    for (const RGBA& c : colours) pixels.push_back(pixel(c));
    return cg::Image::create(width, height, std::move(pixels));
}

}  // namespace pixeltest
