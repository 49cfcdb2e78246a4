#pragma once

#include <memory>
#include <vector>

#include "scan/core/BitMatrix.h"
#include "scan/core/ResultPoint.h"

namespace zxing {

// A code's modules read off the image, one bit per module, with the points that located it.
struct DetectorResult {
    std::shared_ptr<const BitMatrix> bits;
    std::vector<ResultPoint> points;
};

}  // namespace zxing
