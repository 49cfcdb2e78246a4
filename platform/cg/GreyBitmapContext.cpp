/*
 * Lets drawing through the cairo-based Context land in a caller's 8-bit grey buffer. The
 * constructor copies the grey bytes into a 32-bit RGB surface, and drawing happens there. flush()
 * converts the pixels back into grey bytes, and the destructor calls it once more.
 */
#include "platform/cg/GreyBitmapContext.h"

#include <cairo.h>

#include "platform/cg/PixelBudget.h"

namespace cg {

ns::Ref<GreyBitmapContext> GreyBitmapContext::create(std::uint8_t* bytes, int width, int height,
                                                     std::size_t bytesPerRow) {
    if (!bytes || width <= 0 || height <= 0 || bytesPerRow < static_cast<std::size_t>(width) ||
        !withinPixelBudget(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height)))
        return {};
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return {};
    }
    return ns::make<GreyBitmapContext>(surface, width, height, bytes, bytesPerRow);
}

GreyBitmapContext::GreyBitmapContext(cairo_surface_t* surface, int width, int height, std::uint8_t* bytes,
                                     std::size_t bytesPerRow)
    : Context(surface, width, height, true, 1.0, false), bytes_(bytes), bytesPerRow_(bytesPerRow) {
    // What the bytes already hold shows where nothing is drawn, as on a context over memory.
    auto* pixels = const_cast<std::uint32_t*>(data());
    // Surface rows are stepped by Context::bytesPerRow() in words, which need not match the
    // caller's bytesPerRow.
    const std::size_t rowWords = Context::bytesPerRow() / 4;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint32_t v = bytes_[static_cast<std::size_t>(y) * bytesPerRow_ + x];
            // Each grey level goes into red, green and blue alike, with alpha at 255.
            pixels[static_cast<std::size_t>(y) * rowWords + x] = 0xFF000000u | (v << 16) | (v << 8) | v;
        }
    // Tells cairo that its surface memory was written directly, so it does not rely on cached
    // contents.
    cairo_surface_mark_dirty(cairo_get_target(cairo()));
}

GreyBitmapContext::~GreyBitmapContext() {
    flush();
}

void GreyBitmapContext::flush() {
    const std::uint32_t* pixels = data();
    const std::size_t rowWords = Context::bytesPerRow() / 4;
    for (int y = 0; y < height(); ++y)
        for (int x = 0; x < width(); ++x) {
            const std::uint32_t p = pixels[static_cast<std::size_t>(y) * rowWords + x];
            const std::uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            // The weights 77, 150 and 29 sum to 256, so the shift divides by 256 and the +128
            // rounds; pixel 0xFF804020 gives (9856 + 9600 + 928 + 128) >> 8 = 80.
            bytes_[static_cast<std::size_t>(y) * bytesPerRow_ + x] =
                static_cast<std::uint8_t>((77 * r + 150 * g + 29 * b + 128) >> 8);
        }
}

}  // namespace cg
