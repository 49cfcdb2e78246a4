/*
 * Builds an all-clear matrix, with negative sizes clamped to zero; a width of 33 takes two 32-bit
 * words a row.
 */
#include "scan/core/BitMatrix.h"

#include <algorithm>

namespace zxing {

BitMatrix::BitMatrix(int width, int height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      wordsPerRow_((width_ + 31) >> 5),
      bits_(static_cast<std::size_t>(wordsPerRow_) * static_cast<std::size_t>(height_), 0u) {}

}  // namespace zxing
