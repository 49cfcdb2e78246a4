#pragma once

#include <memory>

#include "scan/core/ResultPoint.h"

namespace zxing::qrcode {

// A possible centre of one of a QR code's three corner squares, with how many rows confirmed it.
class FinderPattern : public ResultPoint {
public:
    FinderPattern(float x, float y, float estimatedModuleSize, int count = 1)
        : ResultPoint(x, y), estimatedModuleSize_(estimatedModuleSize), count_(count) {}

    float estimatedModuleSize() const { return estimatedModuleSize_; }
    int count() const { return count_; }

    // Near enough to be the same square: within one module size in both directions, and a module
    // size within 1 of this one's or within this one's own size.
    bool aboutEquals(float moduleSize, float i, float j) const;
    // This pattern with one more sighting folded in, each sighting weighing the same.
    std::shared_ptr<FinderPattern> combineEstimate(float i, float j, float newModuleSize) const;

private:
    float estimatedModuleSize_;
    int count_;
};

}  // namespace zxing::qrcode
