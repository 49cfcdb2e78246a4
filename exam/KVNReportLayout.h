#pragma once

// The layout the per-type and the practice-set reports share: how far their parts sit in from
// the sides, the gap between them, and the gap above the score in their headers.

#include "exam/KVNExamSizes.h"

inline double reportInset() {
    return examSize(23);
}

inline double reportSpacing() {
    return examSize(8);
}

inline constexpr double kReportScoreGap = 32;
