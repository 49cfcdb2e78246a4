#pragma once

// Whether a picture of the screen shows the status bar's clock: the pixels of the clock's box
// that stand out from the strip behind it. A clock drawn in the strip's own colour (white on a
// white strip) leaves none.

#include <algorithm>
#include <cmath>

#include "platform/cg/Image.h"

namespace apptest {

// The clock's box, in points: the middle of the 20-point strip.
inline constexpr double kClockBoxWidth = 44;
inline constexpr double kStatusBarHeight = 20;

// The number of pixels of the clock's box that differ from the strip's colour (read between the
// Wi-Fi fan and the clock) by more than a third of the range in some channel.
inline int clockInkPixels(const cg::Image& screen, double scale) {
    const int width = screen.width();
    const cg::Color strip =
        screen.colorAt(static_cast<int>(width * 0.3), static_cast<int>(kStatusBarHeight * scale / 2));
    const int left = static_cast<int>((width - kClockBoxWidth * scale) / 2);
    const int right = static_cast<int>((width + kClockBoxWidth * scale) / 2);
    int ink = 0;
    for (int y = 0; y < static_cast<int>(kStatusBarHeight * scale); ++y) {
        for (int x = std::max(0, left); x < std::min(width, right); ++x) {
            const cg::Color pixel = screen.colorAt(x, y);
            const double difference = std::max({std::abs(pixel.red - strip.red), std::abs(pixel.green - strip.green),
                                                std::abs(pixel.blue - strip.blue)});
            if (difference > 1.0 / 3) ++ink;
        }
    }
    return ink;
}

}  // namespace apptest
