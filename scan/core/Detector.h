#pragma once

#include <array>
#include <functional>
#include <memory>
#include <vector>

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
// the perspective those four points give. Tilt and blur make the dimension estimate miss by a
// version and let data modules pass for the alignment square, so the detector gives every
// plausible reading, best first: the nearest dimension before the next ones, and for each the
// likeliest alignment square found around its expected place, then none, then the other squares.
class Detector {
public:
    explicit Detector(std::shared_ptr<const BitMatrix> image) : image_(std::move(image)) {}

    // Readings are sampled one at a time, best first, until `accept` takes one; each costs a
    // perspective sampling of the grid. Throws ReaderException when no code is found or no
    // reading is taken.
    using AcceptReading = std::function<bool(const DetectorResult&)>;
    DetectorResult detect(const DecodeHints& hints, const AcceptReading& accept);
    DetectorResult processFinderPatternInfo(const FinderPatternInfo& info, const AcceptReading& accept);

private:
    float calculateModuleSize(const ResultPoint& topLeft, const ResultPoint& topRight,
                              const ResultPoint& bottomLeft) const;
    float calculateModuleSizeOneWay(const ResultPoint& pattern, const ResultPoint& otherPattern) const;
    // The distances from a corner square's centre to its core's edge and to its dark ring's inner
    // edge, added (four modules), towards a point and the same length away from it, averaged.
    float ringEdgesBothWays(int fromX, int fromY, int toX, int toY) const;
    float ringEdges(int fromX, int fromY, int toX, int toY) const;
    std::vector<std::shared_ptr<AlignmentPattern>> findAlignmentsNear(float moduleSize, float estimatedX,
                                                                      float estimatedY) const;
    DetectorResult sample(const ResultPoint& topLeft, const ResultPoint& topRight, const ResultPoint& bottomLeft,
                          const AlignmentPattern* alignment, int dimension, bool fitted) const;
    // The image corners of the sampled quadrilateral moved, a fraction of a module at a time, to
    // where the modules every code has in the same place read right most often.
    std::array<float, 8> fitToFixedModules(const std::array<float, 8>& from, std::array<float, 8> to,
                                           int dimension) const;
    std::shared_ptr<const BitMatrix> sampleGrid(const PerspectiveTransform& transform, int dimension) const;

    std::shared_ptr<const BitMatrix> image_;
    std::shared_ptr<ResultPointCallback> callback_;
};

}  // namespace zxing::qrcode
