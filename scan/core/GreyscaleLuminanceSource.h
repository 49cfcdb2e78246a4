#pragma once

#include <cstdint>

#include "scan/core/ArrayRef.h"

namespace zxing {

// A window of an 8-bit grey image held in a counted array: dataWidth × dataHeight bytes, rows
// packed, of which the window (left, top, width, height) is seen.
class GreyscaleLuminanceSource {
public:
    // The most pixels a window may have, a little over an 8K camera frame; the binarizer's
    // arithmetic stays within int below it.
    static constexpr std::int64_t kMaximumPixels = 1 << 25;

    // Throws ReaderException when the window does not fit the data or is larger than the bound.
    GreyscaleLuminanceSource(ArrayRef<char> data, int dataWidth, int dataHeight, int left, int top, int width,
                             int height);

    int width() const { return width_; }
    int height() const { return height_; }
    // The first byte of row y of the window; rows follow at rowStride() bytes.
    const std::uint8_t* row(int y) const {
        return reinterpret_cast<const std::uint8_t*>(data_.data()) + static_cast<std::size_t>(top_ + y) * dataWidth_ +
               left_;
    }
    int rowStride() const { return dataWidth_; }

private:
    ArrayRef<char> data_;
    int dataWidth_;
    int left_;
    int top_;
    int width_;
    int height_;
};

}  // namespace zxing
