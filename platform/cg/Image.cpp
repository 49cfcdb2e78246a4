/*
 * Builds immutable premultiplied bitmaps checked against the pixel budget and the pixel count, and
 * reads colours back out or cuts sub-images.
 */
#include "platform/cg/Image.h"

#include <cmath>

#include "platform/cg/PixelBudget.h"

namespace cg {

Image::Image(int width, int height, std::vector<std::uint32_t> pixels, bool opaque)
    : width_(width), height_(height), opaque_(opaque), pixels_(std::move(pixels)) {}

ns::Ref<Image> Image::create(int width, int height, std::vector<std::uint32_t> pixels, bool opaque) {
    if (width <= 0 || height <= 0 ||
        !withinPixelBudget(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height)))
        return {};
    // The vector must hold exactly width * height words, one per pixel with no row padding.
    if (pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) return {};
    return ns::make<Image>(width, height, std::move(pixels), opaque);
}

Color Image::colorAt(int x, int y) const {
    const std::uint32_t p = pixelAt(x, y);
    const double a = (p >> 24) & 0xFF;
    if (a == 0) return Color::clear();
    // Divides each premultiplied channel by alpha to undo premultiplying: 0x80402000 gives red
    // 64/128 = 0.5, green 0.25, blue 0 and alpha 128/255.
    return {((p >> 16) & 0xFF) / a, ((p >> 8) & 0xFF) / a, (p & 0xFF) / a, a / 255.0};
}

ns::Ref<Image> Image::cropped(const Rect& pixelRect) const {
    const Rect cut = intersection(integral(pixelRect), makeRect(0, 0, width_, height_));
    if (isEmpty(cut)) return {};
    const int x0 = static_cast<int>(cut.origin.x), y0 = static_cast<int>(cut.origin.y);
    const int w = static_cast<int>(cut.size.width), h = static_cast<int>(cut.size.height);
    std::vector<std::uint32_t> out(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        // The cut already lies inside the image, so each source row is w words starting at column
        // x0 of row y0 + y.
        const auto* row = pixels_.data() + static_cast<std::size_t>(y0 + y) * width_ + x0;
        std::copy(row, row + w, out.begin() + static_cast<std::ptrdiff_t>(y) * w);
    }
    return ns::make<Image>(w, h, std::move(out), opaque_);
}

}  // namespace cg
