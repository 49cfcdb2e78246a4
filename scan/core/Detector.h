#pragma once

#include <memory>

#include "scan/core/AlignmentPattern.h"
#include "scan/core/BitMatrix.h"
#include "scan/core/DecodeHints.h"
#include "scan/core/DetectorResult.h"
#include "scan/core/FinderPatternInfo.h"
#include "scan/core/PerspectiveTransform.h"

namespace zxing::qrcode {

// Finds a QR code in a binarized image and reads its modules: the corner squares come from the
// two-pass search, then the module size and the dimension follow from their distances, the
// alignment square (version 2 and up) fixes the fourth corner, and every module is sampled through
// the perspective those four points give.
class Detector {
public:
    explicit Detector(std::shared_ptr<const BitMatrix> image) : image_(std::move(image)) {}

    // Throws ReaderException when no code is found or its geometry does not hold.
    DetectorResult detect(const DecodeHints& hints);
    DetectorResult processFinderPatternInfo(const FinderPatternInfo& info);

private:
    float calculateModuleSize(const ResultPoint& topLeft, const ResultPoint& topRight,
                              const ResultPoint& bottomLeft) const;
    float calculateModuleSizeOneWay(const ResultPoint& pattern, const ResultPoint& otherPattern) const;
    float sizeOfBlackWhiteBlackRunBothWays(int fromX, int fromY, int toX, int toY) const;
    float sizeOfBlackWhiteBlackRun(int fromX, int fromY, int toX, int toY) const;
    std::shared_ptr<AlignmentPattern> findAlignmentInRegion(float moduleSize, int estimatedX, int estimatedY,
                                                            float allowanceFactor) const;
    std::shared_ptr<const BitMatrix> sampleGrid(const PerspectiveTransform& transform, int dimension) const;

    std::shared_ptr<const BitMatrix> image_;
    std::shared_ptr<ResultPointCallback> callback_;
};

}  // namespace zxing::qrcode
