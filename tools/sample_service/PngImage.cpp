/*
 * Draws into an RGB buffer held row by row, three bytes per pixel, and writes it out as an
 * in-memory PNG. Every shape ends in fillRect, which clips to the picture, so shapes may reach
 * past the edges safely. Circles, triangles and lines plot single pixels, and text scales its grid
 * cells into squares. encoded() prefixes each row with a filter byte, deflates the rows with zlib
 * and wraps them in IHDR, IDAT and IEND chunks, each with its length and CRC.
 */
#include "tools/sample_service/PngImage.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <stdexcept>

namespace sampleservice {
namespace {

// Rows of three bits, top row first.
std::array<std::uint8_t, 5> glyph(char c) {
    // Upper-casing lets lower-case letters draw as capitals; any character without a case here
    // draws as a blank cell.
    switch (std::toupper(static_cast<unsigned char>(c))) {
        case '0': return {7, 5, 5, 5, 7};
        case '1': return {2, 6, 2, 2, 7};
        case '2': return {7, 1, 7, 4, 7};
        case '3': return {7, 1, 7, 1, 7};
        case '4': return {5, 5, 7, 1, 1};
        case '5': return {7, 4, 7, 1, 7};
        case '6': return {7, 4, 7, 5, 7};
        case '7': return {7, 1, 1, 2, 2};
        case '8': return {7, 5, 7, 5, 7};
        case '9': return {7, 5, 7, 1, 7};
        case 'A': return {2, 5, 7, 5, 5};
        case 'B': return {6, 5, 6, 5, 6};
        case 'C': return {7, 4, 4, 4, 7};
        case 'D': return {6, 5, 5, 5, 6};
        case 'E': return {7, 4, 6, 4, 7};
        case 'F': return {7, 4, 6, 4, 4};
        case 'G': return {7, 4, 5, 5, 7};
        case 'H': return {5, 5, 7, 5, 5};
        case 'I': return {7, 2, 2, 2, 7};
        case 'J': return {1, 1, 1, 5, 7};
        case 'K': return {5, 5, 6, 5, 5};
        case 'L': return {4, 4, 4, 4, 7};
        case 'M': return {5, 7, 7, 5, 5};
        case 'N': return {6, 5, 5, 5, 5};
        case 'O': return {7, 5, 5, 5, 7};
        case 'P': return {7, 5, 7, 4, 4};
        case 'Q': return {7, 5, 5, 6, 3};
        case 'R': return {7, 5, 6, 5, 5};
        case 'S': return {7, 4, 7, 1, 7};
        case 'T': return {7, 2, 2, 2, 2};
        case 'U': return {5, 5, 5, 5, 7};
        case 'V': return {5, 5, 5, 5, 2};
        case 'W': return {5, 5, 7, 7, 5};
        case 'X': return {5, 5, 2, 5, 5};
        case 'Y': return {5, 5, 2, 2, 2};
        case 'Z': return {7, 1, 2, 4, 7};
        default: return {0, 0, 0, 0, 0};
    }
}

// Writes the most significant byte first, the order PNG uses for lengths and sizes; for example,
// 300 gives the bytes 00 00 01 2C.
void appendBigEndian(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xff);
}

// The length counts the data only, while the CRC-32 covers the four type bytes plus the data but
// not the length, as the PNG chunk layout requires.
void appendChunk(std::string& out, const char* type, const std::string& data) {
    appendBigEndian(out, static_cast<std::uint32_t>(data.size()));
    std::string typed = std::string(type, 4) + data;
    out += typed;
    appendBigEndian(out, static_cast<std::uint32_t>(
                             crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()))));
}

}  // namespace

// The buffer starts as zeros and is then painted with the background; width times height is
// computed in int before the cast.
PngImage::PngImage(int width, int height, Color background)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width * height * 3)) {
    fillRect(0, 0, width, height, background);
}

void PngImage::fillRect(int x, int y, int width, int height, Color color) {
    // Clipping keeps rows and columns inside the picture. For example, x = -2 with width 5 on a
    // 10-pixel-wide picture paints columns 0 to 2 only, and a rectangle wholly outside or with a
    // non-positive size paints nothing.
    for (int row = std::max(0, y); row < std::min(height_, y + height); ++row) {
        for (int column = std::max(0, x); column < std::min(width_, x + width); ++column) {
            // Pixel (column, row) starts at byte (row * width_ + column) * 3, holding R, G, B in
            // that order.
            auto at = static_cast<std::size_t>((row * width_ + column) * 3);
            pixels_[at] = color.r;
            pixels_[at + 1] = color.g;
            pixels_[at + 2] = color.b;
        }
    }
}

// Squared distances are compared without a square root. Radius 0 paints one pixel, and a negative
// radius paints nothing because the loops never run.
void PngImage::fillCircle(int centerX, int centerY, int radius, Color color) {
    for (int dy = -radius; dy <= radius; ++dy) {
        for (int dx = -radius; dx <= radius; ++dx) {
            if (dx * dx + dy * dy <= radius * radius) fillRect(centerX + dx, centerY + dy, 1, 1, color);
        }
    }
}

void PngImage::strokeCircle(int centerX, int centerY, int radius, int thickness, Color color) {
    // A pixel is kept when inner² < d² ≤ radius²; for example, radius 5 with thickness 2 keeps
    // pixels with 9 < d² ≤ 25.
    const int inner = radius - thickness;
    for (int dy = -radius; dy <= radius; ++dy) {
        for (int dx = -radius; dx <= radius; ++dx) {
            const int distance = dx * dx + dy * dy;
            if (distance <= radius * radius && distance > inner * inner)
                fillRect(centerX + dx, centerY + dy, 1, 1, color);
        }
    }
}

void PngImage::fillTriangle(int x0, int y0, int x1, int y1, int x2, int y2, Color color) {
    // A pixel is inside when it lies on the same side of all three edges, whichever way round
    // the corners are given.
    auto side = [](int ax, int ay, int bx, int by, int px, int py) {
        // This is the cross product of edge a→b with a→p, taken in long; its sign gives the side,
        // and it is zero on the edge itself, so edge pixels count as inside.
        return static_cast<long>(bx - ax) * (py - ay) - static_cast<long>(by - ay) * (px - ax);
    };
    // Only the bounding box of the three corners is scanned.
    for (int y = std::min({y0, y1, y2}); y <= std::max({y0, y1, y2}); ++y) {
        for (int x = std::min({x0, x1, x2}); x <= std::max({x0, x1, x2}); ++x) {
            const long a = side(x0, y0, x1, y1, x, y), b = side(x1, y1, x2, y2, x, y), c = side(x2, y2, x0, y0, x, y);
            if ((a >= 0 && b >= 0 && c >= 0) || (a <= 0 && b <= 0 && c <= 0)) fillRect(x, y, 1, 1, color);
        }
    }
}

void PngImage::drawLine(int x0, int y0, int x1, int y1, int thickness, Color color) {
    // The step count is the longer axis span, at least 1, so a zero-length line still paints one
    // dot and never divides by zero. Each point is found by truncating integer division; for
    // example, (0,0) to (10,4) gives 10 steps, and step 5 lands on (5,2).
    const int steps = std::max({std::abs(x1 - x0), std::abs(y1 - y0), 1});
    // Thickness 1 gives radius 0, one pixel wide, while thickness 4 gives radius 2, a dot five
    // pixels across.
    const int radius = std::max(0, thickness / 2);
    for (int step = 0; step <= steps; ++step) {
        fillCircle(x0 + (x1 - x0) * step / steps, y0 + (y1 - y0) * step / steps, radius, color);
    }
}

void PngImage::drawText(int x, int y, std::string_view text, int scale, Color color) {
    for (char c : text) {
        auto rows = glyph(c);
        for (int row = 0; row < 5; ++row) {
            for (int column = 0; column < 3; ++column) {
                // Column 0 tests the bit with value 4, column 1 the bit with value 2 and column 2
                // the bit with value 1, so a row value of 5 paints the left and right cells.
                if (rows[static_cast<std::size_t>(row)] & (4 >> column)) {
                    fillRect(x + column * scale, y + row * scale, scale, scale, color);
                }
            }
        }
        // Each character advances four cells, three for the glyph and one for the gap; at scale 2
        // that is 8 pixels.
        x += 4 * scale;
    }
}

std::string PngImage::encoded() const {
    std::string raw;
    // Each row needs one extra byte for its filter type, hence the added height.
    raw.reserve(pixels_.size() + static_cast<std::size_t>(height_));
    for (int row = 0; row < height_; ++row) {
        raw += '\0';  // no filter
        raw.append(reinterpret_cast<const char*>(pixels_.data()) + row * width_ * 3,
                   static_cast<std::size_t>(width_ * 3));
    }
    // compressBound gives the worst-case output size, so a single compress2 call is enough; `size`
    // then holds the real length, which the resize uses.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::string compressed(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(compressed.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
                  static_cast<uLong>(raw.size()), Z_BEST_COMPRESSION) != Z_OK) {
        throw std::runtime_error("png compression failed");
    }
    compressed.resize(size);

    std::string header;
    appendBigEndian(header, static_cast<std::uint32_t>(width_));
    appendBigEndian(header, static_cast<std::uint32_t>(height_));
    header += std::string{8, 2, 0, 0, 0};  // 8-bit RGB, deflate, no filter method, no interlace
    // This is the fixed eight-byte PNG signature that every PNG file must begin with.
    std::string png = "\x89PNG\r\n\x1a\n";
    appendChunk(png, "IHDR", header);
    appendChunk(png, "IDAT", compressed);
    appendChunk(png, "IEND", {});
    return png;
}

PngImage::Color PngImage::colorFor(std::string_view text) {
    std::uint32_t hash = 2166136261u;
    // Each byte is mixed in by xor and then multiply, wrapping at 32 bits, so the same text always
    // gives the same colour. Three different byte ranges of the hash then give channels from 40 to
    // 189.
    for (unsigned char c : text) hash = (hash ^ c) * 16777619u;
    // Kept mid-dark so that white text stays readable on it.
    return {static_cast<std::uint8_t>(40 + hash % 150), static_cast<std::uint8_t>(40 + (hash >> 8) % 150),
            static_cast<std::uint8_t>(40 + (hash >> 16) % 150)};
}

}  // namespace sampleservice
