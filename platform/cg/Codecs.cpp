/*
 * Identifies image formats from their leading bytes. It maps formats to the platform's type
 * identifiers in both directions. It also turns premultiplied 32-bit pixels into the
 * straight-alpha RGBA bytes the encoders take.
 */
#include "platform/cg/Codecs.h"

#include <algorithm>
#include <cstring>

namespace cg::codec {

Format sniff(Bytes b) {
    // Each test checks the length first, so a buffer shorter than a signature reads as Unknown
    // rather than past its end.
    if (b.size() >= 8 && std::memcmp(b.data(), "\x89PNG\r\n\x1a\n", 8) == 0) return Format::PNG;
    if (b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF) return Format::JPEG;
    if (b.size() >= 6 && (std::memcmp(b.data(), "GIF87a", 6) == 0 || std::memcmp(b.data(), "GIF89a", 6) == 0))
        return Format::GIF;
    // WebP is a RIFF container: the first four bytes name the container and bytes 8 to 11 name the
    // format.
    if (b.size() >= 12 && std::memcmp(b.data(), "RIFF", 4) == 0 && std::memcmp(b.data() + 8, "WEBP", 4) == 0)
        return Format::WebP;
    return Format::Unknown;
}

std::string typeIdentifier(Format format) {
    switch (format) {
        case Format::PNG: return "public.png";
        case Format::JPEG: return "public.jpeg";
        case Format::GIF: return "com.compuserve.gif";
        case Format::WebP: return "org.webmproject.webp";
        case Format::Unknown: break;
    }
    return "";
}

Format formatForType(const std::string& type) {
    // Searches only the four known formats, so an unrecognised identifier answers Unknown.
    for (Format f : {Format::PNG, Format::JPEG, Format::GIF, Format::WebP}) {
        if (typeIdentifier(f) == type) return f;
    }
    return Format::Unknown;
}

void unpremultiplyToRGBA(const std::uint32_t* pixels, std::uint8_t* rgba, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i, rgba += 4) {
        const std::uint32_t p = pixels[i];
        // Each pixel word holds alpha in its top byte, then red, green and blue, and is written
        // out as R, G, B, A bytes.
        const unsigned a = p >> 24;
        auto un = [a](unsigned c) -> std::uint8_t {
            if (a == 0) return 0;
            if (a == 255) return static_cast<std::uint8_t>(c);
            // Divides by alpha with rounding. Alpha 128 and a stored 64 give (64 × 255 + 64) / 128
            // = 128. A component greater than its alpha is capped at 255, and zero alpha yields 0
            // without dividing.
            return static_cast<std::uint8_t>(std::min(255u, (c * 255 + a / 2) / a));
        };
        rgba[0] = un((p >> 16) & 0xFF);
        rgba[1] = un((p >> 8) & 0xFF);
        rgba[2] = un(p & 0xFF);
        rgba[3] = static_cast<std::uint8_t>(a);
    }
}

}  // namespace cg::codec
