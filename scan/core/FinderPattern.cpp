/*
 * Matches a new sighting against an existing corner-square candidate and folds it into a running
 * average of position and module size.
 */
#include "scan/core/FinderPattern.h"

#include <cmath>

namespace zxing::qrcode {

bool FinderPattern::aboutEquals(float moduleSize, float i, float j) const {
    // i is a row, checked against y; j is a column, checked against x.
    if (std::abs(i - y()) > moduleSize || std::abs(j - x()) > moduleSize) return false;
    const float difference = std::abs(moduleSize - estimatedModuleSize_);
    return difference <= 1.0f || difference <= estimatedModuleSize_;
}

std::shared_ptr<FinderPattern> FinderPattern::combineEstimate(float i, float j, float newModuleSize) const {
    const int combinedCount = count_ + 1;
    const float n = static_cast<float>(count_);
    const float weight = 1.0f / static_cast<float>(combinedCount);
    // Example: count 2 at x 10, new j 13 gives (2·10+13)/3 = 11 and count 3.
    return std::make_shared<FinderPattern>((n * x() + j) * weight, (n * y() + i) * weight,
                                           (n * estimatedModuleSize_ + newModuleSize) * weight, combinedCount);
}

}  // namespace zxing::qrcode
