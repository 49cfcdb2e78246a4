/*
 * Rewrites each pixel's red, green and blue bytes through a brightness step and then a contrast
 * step centred on mid-grey, keeps the top (alpha) byte, and wraps the new pixels in a new image of
 * the same width and height. Both public overloads return the input itself when the parameters
 * would change nothing, and otherwise share one pixel loop.
 */
#include "LZImage/ImageContrast.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

std::uint32_t clampChannel(double value) {
    return static_cast<std::uint32_t>(std::clamp(value, 0.0, 255.0));
}

// Worked values with contrast 2 and no brightness: 200 gives (200 - 127.5) x 2 = 145, plus 128 is
// 273, clamped to 255; 100 gives -55 + 128 = 73.
std::uint32_t adjust(std::uint32_t v, double contrast, double brightness) {
    double t = v;
    // Brightness scales the value by (1 + brightness) before contrast is applied, so 100 with
    // brightness 0.2 becomes 120.
    if (brightness != 0) t = std::min(255.0, std::max(0.0, std::round(t + t * brightness)));
    return clampChannel(std::round((t - 127.5) * contrast) + 128);
}

ns::Ref<ui::Image> adjusted(const ui::Image& image, double contrast, double brightness) {
    const auto& bitmap = image.cgImage();
    std::vector<std::uint32_t> pixels = bitmap->pixels();
    for (std::uint32_t& p : pixels) {
        const std::uint32_t r = adjust((p >> 16) & 0xFF, contrast, brightness);
        const std::uint32_t g = adjust((p >> 8) & 0xFF, contrast, brightness);
        const std::uint32_t b = adjust(p & 0xFF, contrast, brightness);
        // Only the low three bytes are replaced; the 0xFF000000 mask carries the alpha byte over
        // unchanged.
        p = (p & 0xFF000000u) | (r << 16) | (g << 8) | b;
    }
    return ui::Image::withCGImage(cg::Image::create(bitmap->width(), bitmap->height(), std::move(pixels)));
}

}  // namespace

ns::Ref<ui::Image> imageWithContrast(const ns::Ref<ui::Image>& image, double contrast) {
    if (!image || contrast == 1.0) return image;
    return adjusted(*image, contrast, 0);
}

ns::Ref<ui::Image> imageWithContrast(const ns::Ref<ui::Image>& image, double contrast, double brightness) {
    if (!image || (contrast == 1.0 && brightness == 0.0)) return image;
    return adjusted(*image, contrast, brightness);
}
