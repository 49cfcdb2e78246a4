#pragma once

#include <array>
#include <memory>
#include <vector>

#include "scan/core/AlignmentPattern.h"
#include "scan/core/BitMatrix.h"
#include "scan/core/ResultPointCallback.h"

namespace zxing::qrcode {

// Looks for alignment squares (light ring, dark centre, 1:1:1 across) in a region of the image.
class AlignmentPatternFinder {
public:
    AlignmentPatternFinder(std::shared_ptr<const BitMatrix> image, int startX, int startY, int width, int height,
                           float moduleSize, std::shared_ptr<ResultPointCallback> callback);

    // Every square the region holds, hits within a module of each other merged: those whose rings
    // are all there first, then the nearest to the point. Data modules can pass for a square, and
    // a tilted code puts the real one modules away from the place expected of it.
    std::vector<std::shared_ptr<AlignmentPattern>> findLikeliest(float x, float y);

private:
    bool foundPatternCross(const std::array<int, 3>& counts) const;
    // How many of the eight points one and two modules out, across and down, are light and dark as
    // around a square's centre.
    int ringsAround(const AlignmentPattern& centre) const;
    float crossCheckVertical(int startI, int centerJ, int maxCount, int originalTotal) const;
    void handlePossibleCenter(const std::array<int, 3>& counts, int i, int j);

    // The hits on one square, each row through it adding one.
    struct Hits {
        float sumX = 0, sumY = 0, sumModuleSize = 0;
        int count = 0;

        void add(float x, float y, float moduleSize) { sumX += x, sumY += y, sumModuleSize += moduleSize, ++count; }
        AlignmentPattern mean() const {
            const auto n = static_cast<float>(count);
            return AlignmentPattern(sumX / n, sumY / n, sumModuleSize / n);
        }
    };

    std::shared_ptr<const BitMatrix> image_;
    std::vector<Hits> possibleCenters_;
    int startX_;
    int startY_;
    int width_;
    int height_;
    float moduleSize_;
    std::shared_ptr<ResultPointCallback> callback_;
};

}  // namespace zxing::qrcode
