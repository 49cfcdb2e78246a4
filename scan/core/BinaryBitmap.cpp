/*
 * Makes the black matrix from the binarizer on first call, then keeps returning it.
 */
#include "scan/core/BinaryBitmap.h"

namespace zxing {

const std::shared_ptr<const BitMatrix>& BinaryBitmap::blackMatrix() {
    if (!matrix_) matrix_ = binarizer_->blackMatrix();
    return matrix_;
}

}  // namespace zxing
