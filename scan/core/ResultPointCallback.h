#pragma once

#include "scan/core/ResultPoint.h"

namespace zxing {

// Told of every point a detector finds along the way, on the detecting thread.
class ResultPointCallback {
public:
    virtual ~ResultPointCallback() = default;
    virtual void foundPossibleResultPoint(const ResultPoint& point) = 0;
};

}  // namespace zxing
