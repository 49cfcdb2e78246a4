#pragma once

#include <memory>

#include "scan/core/BitMatrix.h"
#include "scan/core/GreyscaleLuminanceSource.h"

namespace zxing {

// Turns grey into black and white with a threshold local to each 8 × 8 block: the average of the
// 5 × 5 blocks around it, where a block of little contrast (range 24 or less) borrows from its
// darker neighbours. Images narrower or lower than 40 pixels take one threshold for the whole,
// from the valley of their luminance histogram.
class HybridBinarizer {
public:
    explicit HybridBinarizer(std::shared_ptr<const GreyscaleLuminanceSource> source) : source_(std::move(source)) {}

    const std::shared_ptr<const GreyscaleLuminanceSource>& luminanceSource() const { return source_; }
    // Throws ReaderException when a small image shows no two distinct levels.
    std::shared_ptr<const BitMatrix> blackMatrix() const;

private:
    std::shared_ptr<const GreyscaleLuminanceSource> source_;
};

}  // namespace zxing
