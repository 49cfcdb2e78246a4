#pragma once

#include <string>
#include <vector>

#include "scan/core/ResultPoint.h"

namespace zxing {

// One decoded code: its text (UTF-8), its format number and the points that located it.
struct Result {
    std::string text;
    int format = 0;
    std::vector<ResultPoint> points;
};

}  // namespace zxing
