#pragma once

#include <memory>

#include "scan/core/BitMatrix.h"
#include "scan/core/HybridBinarizer.h"

namespace zxing {

// One image as the readers see it: its grey pixels and, made on first use, its black and white matrix.
class BinaryBitmap {
public:
    explicit BinaryBitmap(std::shared_ptr<const HybridBinarizer> binarizer) : binarizer_(std::move(binarizer)) {}

    int width() const { return binarizer_->luminanceSource()->width(); }
    int height() const { return binarizer_->luminanceSource()->height(); }
    const GreyscaleLuminanceSource& luminanceSource() const { return *binarizer_->luminanceSource(); }
    const std::shared_ptr<const BitMatrix>& blackMatrix();

private:
    std::shared_ptr<const HybridBinarizer> binarizer_;
    std::shared_ptr<const BitMatrix> matrix_;
};

}  // namespace zxing
