/*
 * Checks the window against the data once, at construction, so row() can index without further
 * checks.
 */
#include "scan/core/GreyscaleLuminanceSource.h"

#include "scan/core/ReaderException.h"

namespace zxing {

GreyscaleLuminanceSource::GreyscaleLuminanceSource(ArrayRef<char> data, int dataWidth, int dataHeight, int left,
                                                   int top, int width, int height)
    : data_(std::move(data)), dataWidth_(dataWidth), left_(left), top_(top), width_(width), height_(height) {
    // The sums are taken in 64 bits and the data size in size_t, so a left or top near the int
    // limit cannot wrap into a passing test.
    if (width < 1 || height < 1 || left < 0 || top < 0 || static_cast<std::int64_t>(left) + width > dataWidth ||
        static_cast<std::int64_t>(top) + height > dataHeight ||
        static_cast<std::size_t>(dataWidth) * static_cast<std::size_t>(dataHeight) > data_.size())
        throw ReaderException("Crop rectangle does not fit within image data");
    if (static_cast<std::int64_t>(width) * height > kMaximumPixels) throw ReaderException("Image too large");
}

}  // namespace zxing
