#pragma once

#include <cstdint>
#include <vector>

#include "platform/cg/Color.h"
#include "platform/geometry/Geometry.h"
#include "platform/ns/Object.h"

namespace cg {

// An immutable bitmap. Pixels are native-endian 32-bit words 0xAARRGGBB with the colour
// premultiplied by alpha, rows top to bottom, no padding; an opaque image has every alpha at 255.
class Image : public ns::Object {
    NS_OBJECT_NAMED(Image, "CGImage", ns::Object)
public:
    Image(int width, int height, std::vector<std::uint32_t> pixels, bool opaque);

    // Empty when the dimensions are outside the pixel budget or the pixel count does not match.
    static ns::Ref<Image> create(int width, int height, std::vector<std::uint32_t> pixels, bool opaque = false);

    int width() const { return width_; }
    int height() const { return height_; }
    bool isOpaque() const { return opaque_; }
    std::size_t bytesPerRow() const { return static_cast<std::size_t>(width_) * 4; }
    const std::vector<std::uint32_t>& pixels() const { return pixels_; }
    std::uint32_t pixelAt(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }
    // Straight (unpremultiplied) colour of one pixel.
    Color colorAt(int x, int y) const;
    // The part inside the given pixel rectangle (cut to the image), or empty when nothing is left.
    ns::Ref<Image> cropped(const Rect& pixelRect) const;

private:
    int width_;
    int height_;
    bool opaque_;
    std::vector<std::uint32_t> pixels_;
};

// Packs a straight colour as a premultiplied pixel. Inline because decoders call it for every
// translucent pixel of a picture.
inline std::uint32_t premultipliedPixel(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    auto mul = [a](std::uint8_t c) -> std::uint32_t {
        const unsigned t = static_cast<unsigned>(c) * a + 128;
        return (t + (t >> 8)) >> 8;
    };
    return (static_cast<std::uint32_t>(a) << 24) | (mul(r) << 16) | (mul(g) << 8) | mul(b);
}

}  // namespace cg
