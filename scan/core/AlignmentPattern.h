#pragma once

#include <cmath>

#include "scan/core/ResultPoint.h"

namespace zxing::qrcode {

// A possible centre of the small square a QR code of version 2 or more carries near its
// bottom-right corner.
class AlignmentPattern : public ResultPoint {
public:
    AlignmentPattern(float x, float y, float estimatedModuleSize)
        : ResultPoint(x, y), estimatedModuleSize_(estimatedModuleSize) {}

    float estimatedModuleSize() const { return estimatedModuleSize_; }
    bool aboutEquals(float moduleSize, float i, float j) const {
        if (std::abs(i - y()) > moduleSize || std::abs(j - x()) > moduleSize) return false;
        const float difference = std::abs(moduleSize - estimatedModuleSize_);
        return difference <= 1.0f || difference <= estimatedModuleSize_;
    }

private:
    float estimatedModuleSize_;
};

}  // namespace zxing::qrcode
