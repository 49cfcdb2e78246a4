/*
 * Adapts raw grey or BGRA buffers to the reader. cropAndDecode clips the rectangle and packs the
 * crop into fresh grey bytes, and decodeGrey copies those into frame_ turned a quarter clockwise.
 * decodeAtScales then tries the reader at full, half and quarter size, halving frame_ in place
 * between attempts, so each attempt depends on the one before it. The first reading is copied out
 * with its points mapped back by fullSizePoint; the members hold per-call state that the next call
 * overwrites.
 */
#include "scan/core/MultiScaleBarCodeScanner.h"

#include <algorithm>
#include <array>
#include <memory>
#include <new>

#include "scan/core/BinaryBitmap.h"
#include "scan/core/Exception.h"
#include "scan/core/GreyscaleLuminanceSource.h"
#include "scan/core/HybridBinarizer.h"
#include "scan/core/MultiFormatReader.h"

namespace zxing {

namespace {

constexpr int kAttempts = 3;

struct GreyTables {
    std::array<std::int32_t, 256> red{}, green{}, blue{};
    GreyTables() {
        // The weights add to 256, so the shift by 8 keeps white at white: (30 + 150 + 76) · 255 >>
        // 8 = 255.
        for (int v = 0; v < 256; ++v) red[v] = 76 * v, green[v] = 150 * v, blue[v] = 30 * v;
    }
};

const GreyTables& greyTables() {
    static const GreyTables tables;
    return tables;
}

}  // namespace

MultiScaleBarCodeScanner::~MultiScaleBarCodeScanner() = default;

std::uint8_t MultiScaleBarCodeScanner::greyOf(const unsigned char* bgra) {
    const GreyTables& t = greyTables();
    return static_cast<std::uint8_t>((t.blue[bgra[0]] + t.green[bgra[1]] + t.red[bgra[2]]) >> 8);
}

int MultiScaleBarCodeScanner::decodeGrey(const unsigned char* grey, int width, int height, int formatMask,
                                         barcode::ScanResult* result) {
    if (!grey || !result || width < 1 || height < 1 || formatMask == 0) return 0;
    // This bound also keeps the int product width * height in rotateClockwise within range.
    if (static_cast<std::int64_t>(width) * height > GreyscaleLuminanceSource::kMaximumPixels) return 0;
    // The caller's mask becomes the hints, with try-harder always added.
    hints_ = DecodeHints(static_cast<std::uint32_t>(formatMask) | DecodeHints::kTryHarder);
    rotateClockwise(grey, width, height);
    return decodeAtScales(result);
}

int MultiScaleBarCodeScanner::decodeGreyRect(const unsigned char* grey, int width, int height, int bytesPerRow,
                                             int formatMask, barcode::ScanResult* result,
                                             const barcode::ScanRect* rect) {
    return cropAndDecode(grey, width, height, bytesPerRow, formatMask, result, rect, false);
}

int MultiScaleBarCodeScanner::decodeBGRARect(const unsigned char* bgra, int width, int height, int bytesPerRow,
                                             int formatMask, barcode::ScanResult* result,
                                             const barcode::ScanRect* rect) {
    return cropAndDecode(bgra, width, height, bytesPerRow, formatMask, result, rect, true);
}

int MultiScaleBarCodeScanner::cropAndDecode(const unsigned char* pixels, int width, int height, int bytesPerRow,
                                            int formatMask, barcode::ScanResult* result, const barcode::ScanRect* rect,
                                            bool bgra) {
    if (!pixels || !result || width < 1 || height < 1 || bytesPerRow < 1 || formatMask == 0) return 0;
    const std::int64_t pixelBytes = bgra ? 4 : 1;
    // Rows narrower than the width would make the last row reach past the buffer.
    if (static_cast<std::int64_t>(bytesPerRow) < pixelBytes * width) return 0;

    // A rectangle reaching outside the image is clipped to it, in 64 bits so that no corner overflows.
    std::int64_t x0 = 0, y0 = 0, x1 = width - 1, y1 = height - 1;
    if (rect) {
        x0 = std::max<std::int64_t>(rect->x0, 0);
        y0 = std::max<std::int64_t>(rect->y0, 0);
        x1 = std::min<std::int64_t>(rect->x1, width - 1);
        y1 = std::min<std::int64_t>(rect->y1, height - 1);
    }
    // A rectangle wholly outside clips to an empty one and reads nothing; on a 640 × 480 image,
    // corners (-5, 10) and (1000, 20) clip to a crop of 640 × 11.
    if (x1 < x0 || y1 < y0) return 0;
    const std::int64_t n = x1 - x0 + 1, m = y1 - y0 + 1;
    if (n * m > GreyscaleLuminanceSource::kMaximumPixels) return 0;

    // A failed allocation answers 0 instead of throwing.
    std::unique_ptr<unsigned char[]> crop(new (std::nothrow) unsigned char[static_cast<std::size_t>(n * m)]);
    if (!crop) return 0;
    for (std::int64_t r = 0; r < m; ++r) {
        // Offsets are taken in 64 bits, and each row starts at its own bytesPerRow, so padding
        // past a row's pixels is never read.
        const unsigned char* in = pixels + (y0 + r) * bytesPerRow + pixelBytes * x0;
        unsigned char* out = crop.get() + r * n;
        if (!bgra) {
            std::copy(in, in + n, out);
            continue;
        }
        const GreyTables& t = greyTables();
        for (std::int64_t c = 0; c < n; ++c, in += 4)
            out[c] = static_cast<unsigned char>((t.blue[in[0]] + t.green[in[1]] + t.red[in[2]]) >> 8);
    }
    return decodeGrey(crop.get(), static_cast<int>(n), static_cast<int>(m), formatMask, result);
}

void MultiScaleBarCodeScanner::rotateClockwise(const unsigned char* grey, int width, int height) {
    source_ = grey;
    width_ = width;
    height_ = height;
    pixelCount_ = width * height;
    frame_ = ArrayRef<char>(static_cast<std::size_t>(pixelCount_));
    frameBytes_ = frame_.data();
    const std::size_t w = static_cast<std::size_t>(width), h = static_cast<std::size_t>(height);
    // Frame row r is source column r read bottom to top, so the turned frame is height wide and
    // width high, and frame pixel (c, r) is source pixel (r, height − 1 − c).
    for (std::size_t r = 0; r < w; ++r) {
        char* out = frameBytes_ + r * h;
        for (std::size_t c = 0; c < h; ++c) out[c] = static_cast<char>(grey[(h - 1 - c) * w + r]);
    }
    std::swap(width_, height_);
}

void MultiScaleBarCodeScanner::halveInPlace(int attempt, int& width, int& height) {
    // Sizes come from the full size, and width_ >> k equals (width_ >> (k − 1)) >> 1, so attempt k
    // must follow attempt k − 1 on the same frame; attempt 0 leaves the frame as the turn made it.
    width = width_ >> attempt;
    height = height_ >> attempt;
    if (attempt == 0) return;
    const std::size_t previousWidth = static_cast<std::size_t>(width_ >> (attempt - 1));
    const std::size_t w = static_cast<std::size_t>(width);
    // Every write lands at or before the bytes still to be read, so one forward pass suffices.
    for (std::size_t r = 0; r < static_cast<std::size_t>(height); ++r)
        for (std::size_t c = 0; c < w; ++c) frameBytes_[r * w + c] = frameBytes_[2 * r * previousWidth + 2 * c];
}

barcode::ResPoint MultiScaleBarCodeScanner::fullSizePoint(float x, float y, int attempt, std::int32_t width,
                                                          std::int32_t height) {
    // Coordinates are truncated before scaling: x = 10.7 in attempt 1 gives 20.
    const std::int32_t xi = static_cast<std::int32_t>(x) << attempt;
    const std::int32_t yi = static_cast<std::int32_t>(y) << attempt;
    // For a turned width W and height H this is about (y, W − x); with W = 480 and H = 640 the
    // terms give y + 80 + 240 − 320 = y and 240 + 320 − 80 − x = 480 − x.
    return {yi + ((height - width) >> 1) + (width >> 1) - (height >> 1),
            (width >> 1) + (height >> 1) - ((height - width) >> 1) - xi};
}

int MultiScaleBarCodeScanner::decodeAtScales(barcode::ScanResult* result) {
    const MultiFormatReader reader(hints_);
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        int w = 0, h = 0;
        halveInPlace(attempt, w, h);
        Result found;
        try {
            // Each attempt views frame_ packed at its own width, as halveInPlace leaves it; an
            // Exception from building or reading moves on to the next, smaller size.
            auto source = std::make_shared<const GreyscaleLuminanceSource>(frame_, w, h, 0, 0, w, h);
            BinaryBitmap bitmap(std::make_shared<const HybridBinarizer>(std::move(source)));
            found = reader.decode(bitmap);
        } catch (const Exception&) {
            continue;
        }
        // The result is written only on success; when 0 is returned it keeps what it held.
        result->text = found.text;
        result->format = found.format;
        result->points.clear();
        for (const ResultPoint& point : found.points)
            result->points.push_back(fullSizePoint(point.x(), point.y(), attempt, width_, height_));
        return 1;
    }
    return 0;
}

}  // namespace zxing
