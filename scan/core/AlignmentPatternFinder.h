#pragma once

#include <array>
#include <memory>
#include <vector>

#include "scan/core/AlignmentPattern.h"
#include "scan/core/BitMatrix.h"
#include "scan/core/ResultPointCallback.h"

namespace zxing::qrcode {

// Looks for an alignment square (light ring, dark centre, 1:1:1 across) in a region of the image,
// rows from the region's middle outwards.
class AlignmentPatternFinder {
public:
    AlignmentPatternFinder(std::shared_ptr<const BitMatrix> image, int startX, int startY, int width, int height,
                           float moduleSize, std::shared_ptr<ResultPointCallback> callback);

    // Throws ReaderException when the region holds none.
    std::shared_ptr<AlignmentPattern> find();

private:
    bool foundPatternCross(const std::array<int, 3>& counts) const;
    float crossCheckVertical(int startI, int centerJ, int maxCount, int originalTotal) const;
    std::shared_ptr<AlignmentPattern> handlePossibleCenter(const std::array<int, 3>& counts, int i, int j);

    std::shared_ptr<const BitMatrix> image_;
    std::vector<std::shared_ptr<AlignmentPattern>> possibleCenters_;
    int startX_;
    int startY_;
    int width_;
    int height_;
    float moduleSize_;
    std::shared_ptr<ResultPointCallback> callback_;
};

}  // namespace zxing::qrcode
