/*
 * Reads, decodes and encodes PNG through libpng's simplified `png_image` API. Decoding turns the
 * bytes into premultiplied BGRA words for `Image::create`, and encoding turns an image back into
 * unpremultiplied RGBA or RGB bytes. Each function owns one `PngImage` so the libpng state is
 * freed on every return path.
 */
#include <png.h>

#include <cstring>

#include "platform/cg/Codecs.h"
#include "platform/cg/PixelBudget.h"

namespace cg::codec {

namespace {

struct PngImage {
    png_image image{};
    // libpng's simplified API needs the version set on a zeroed struct before any begin call.
    PngImage() { image.version = PNG_IMAGE_VERSION; }
    // Runs on every exit, including the failure returns after a partial read.
    ~PngImage() { png_image_free(&image); }
    PngImage(const PngImage&) = delete;
    PngImage& operator=(const PngImage&) = delete;
};

// libpng fills `message` when a simplified call fails.
std::string pngError(const png_image& image) {
    return std::string("PNG: ") + image.message;
}

}  // namespace

// Parses only the header and reports a single frame; no pixels are decoded.
bool readPngInfo(Bytes bytes, Info& info, std::string& error) {
    PngImage png;
    if (!png_image_begin_read_from_memory(&png.image, bytes.data(), bytes.size())) {
        error = pngError(png.image);
        return false;
    }
    info.width = static_cast<int>(png.image.width);
    info.height = static_cast<int>(png.image.height);
    info.hasAlpha = (png.image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    info.frameCount = 1;
    return true;
}

ns::Ref<Image> decodePng(Bytes bytes, std::string& error) {
    PngImage png;
    if (!png_image_begin_read_from_memory(&png.image, bytes.data(), bytes.size())) {
        error = pngError(png.image);
        return {};
    }
    // Checked after the header is parsed and before the pixel vector exists, so oversized
    // dimensions allocate nothing.
    if (!withinPixelBudget(png.image.width, png.image.height)) {
        error = "PNG: dimensions exceed the pixel budget";
        return {};
    }
    // Read before `format` is overwritten with BGRA, which carries the alpha flag whatever the
    // file held.
    const bool alpha = (png.image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    // BGRA in memory is 0xAARRGGBB in a little-endian word, the layout images keep.
    png.image.format = PNG_FORMAT_BGRA;
    const std::size_t count = static_cast<std::size_t>(png.image.width) * png.image.height;
    std::vector<std::uint32_t> pixels(count);
    // A row stride of 0 lets libpng use the packed width, which matches the `width * height` word
    // vector.
    if (!png_image_finish_read(&png.image, nullptr, pixels.data(), 0, nullptr)) {
        error = pngError(png.image);
        return {};
    }
    if (alpha) {
        for (std::uint32_t& p : pixels) {
            const std::uint32_t a = p >> 24;
            // A pixel at full alpha is already its own premultiplied value.
            if (a == 255) continue;
            p = premultipliedPixel((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF, static_cast<std::uint8_t>(a));
        }
    }
    return Image::create(static_cast<int>(png.image.width), static_cast<int>(png.image.height), std::move(pixels),
                         !alpha);
}

std::optional<std::vector<std::uint8_t>> encodePng(const Image& image) {
    const std::size_t count = static_cast<std::size_t>(image.width()) * image.height();
    std::vector<std::uint8_t> rgba(count * 4);
    unpremultiplyToRGBA(image.pixels().data(), rgba.data(), count);
    PngImage png;
    png.image.width = static_cast<png_uint_32>(image.width());
    png.image.height = static_cast<png_uint_32>(image.height());
    png.image.format = image.isOpaque() ? PNG_FORMAT_RGB : PNG_FORMAT_RGBA;
    // Packs RGBA into RGB in place. The write index never passes the read index, so no unread byte
    // is overwritten; pixel 1's bytes 4–6 move to 3–5.
    if (image.isOpaque()) {
        std::size_t out = 0;
        for (std::size_t i = 0; i < count; ++i) {
            rgba[out++] = rgba[i * 4];
            rgba[out++] = rgba[i * 4 + 1];
            rgba[out++] = rgba[i * 4 + 2];
        }
    }
    png_alloc_size_t size = 0;
    // First pass with a null buffer only asks libpng for the encoded size.
    if (!png_image_write_to_memory(&png.image, nullptr, &size, 0, rgba.data(), 0, nullptr)) return std::nullopt;
    std::vector<std::uint8_t> out(size);
    if (!png_image_write_to_memory(&png.image, out.data(), &size, 0, rgba.data(), 0, nullptr)) return std::nullopt;
    // Trims the buffer to the size the second pass reports.
    out.resize(size);
    return out;
}

}  // namespace cg::codec
