#include "scan/core/AlignmentPatternFinder.h"

#include <cmath>
#include <limits>

#include "scan/core/ReaderException.h"

namespace zxing::qrcode {

namespace {

float centerFromEnd(const std::array<int, 3>& counts, int end) {
    return static_cast<float>(end - counts[2]) - static_cast<float>(counts[1]) / 2.0f;
}

}  // namespace

AlignmentPatternFinder::AlignmentPatternFinder(std::shared_ptr<const BitMatrix> image, int startX, int startY,
                                               int width, int height, float moduleSize,
                                               std::shared_ptr<ResultPointCallback> callback)
    : image_(std::move(image)),
      startX_(startX),
      startY_(startY),
      width_(width),
      height_(height),
      moduleSize_(moduleSize),
      callback_(std::move(callback)) {}

std::shared_ptr<AlignmentPattern> AlignmentPatternFinder::find() {
    const int maxJ = startX_ + width_;
    const int middleI = startY_ + (height_ / 2);
    for (int iGen = 0; iGen < height_; ++iGen) {
        const int offset = (iGen + 1) / 2;
        const int i = middleI + ((iGen & 1) == 0 ? offset : -offset);
        std::array<int, 3> counts{0, 0, 0};
        int j = startX_;
        // A light run cut by the region's edge has no meaningful length: start at the first dark pixel.
        while (j < maxJ && !image_->get(j, i)) ++j;
        int state = 0;
        while (j < maxJ) {
            if (image_->get(j, i)) {
                if (state == 1) {
                    ++counts[1];
                } else if (state == 2) {
                    if (foundPatternCross(counts))
                        if (auto confirmed = handlePossibleCenter(counts, i, j)) return confirmed;
                    counts = {counts[2], 1, 0};
                    state = 1;
                } else {
                    ++counts[static_cast<std::size_t>(++state)];
                }
            } else {
                if (state == 1) ++state;
                ++counts[static_cast<std::size_t>(state)];
            }
            ++j;
        }
        if (foundPatternCross(counts))
            if (auto confirmed = handlePossibleCenter(counts, i, maxJ)) return confirmed;
    }
    if (!possibleCenters_.empty()) return possibleCenters_.front();
    throw ReaderException("Could not find alignment pattern");
}

bool AlignmentPatternFinder::foundPatternCross(const std::array<int, 3>& counts) const {
    const float maxVariance = moduleSize_ / 2.0f;
    for (int count : counts)
        if (std::abs(moduleSize_ - static_cast<float>(count)) >= maxVariance) return false;
    return true;
}

float AlignmentPatternFinder::crossCheckVertical(int startI, int centerJ, int maxCount, int originalTotal) const {
    constexpr float kNotFound = std::numeric_limits<float>::quiet_NaN();
    const int maxI = image_->height();
    std::array<int, 3> counts{0, 0, 0};
    int i = startI;
    while (i >= 0 && image_->get(centerJ, i) && counts[1] <= maxCount) ++counts[1], --i;
    if (i < 0 || counts[1] > maxCount) return kNotFound;
    while (i >= 0 && !image_->get(centerJ, i) && counts[0] <= maxCount) ++counts[0], --i;
    if (counts[0] > maxCount) return kNotFound;
    i = startI + 1;
    while (i < maxI && image_->get(centerJ, i) && counts[1] <= maxCount) ++counts[1], ++i;
    if (i == maxI || counts[1] > maxCount) return kNotFound;
    while (i < maxI && !image_->get(centerJ, i) && counts[2] <= maxCount) ++counts[2], ++i;
    if (counts[2] > maxCount) return kNotFound;
    const int total = counts[0] + counts[1] + counts[2];
    if (5 * std::abs(total - originalTotal) >= 2 * originalTotal) return kNotFound;
    return foundPatternCross(counts) ? centerFromEnd(counts, i) : kNotFound;
}

std::shared_ptr<AlignmentPattern> AlignmentPatternFinder::handlePossibleCenter(const std::array<int, 3>& counts, int i,
                                                                               int j) {
    const int total = counts[0] + counts[1] + counts[2];
    const float centerJ = centerFromEnd(counts, j);
    const float centerI = crossCheckVertical(i, static_cast<int>(centerJ), 2 * counts[1], total);
    if (std::isnan(centerI)) return nullptr;
    const float moduleSize = static_cast<float>(total) / 3.0f;
    for (const auto& center : possibleCenters_)
        if (center->aboutEquals(moduleSize, centerI, centerJ)) return center->combineEstimate(centerI, centerJ, moduleSize);
    possibleCenters_.push_back(std::make_shared<AlignmentPattern>(centerJ, centerI, moduleSize));
    if (callback_) callback_->foundPossibleResultPoint(*possibleCenters_.back());
    return nullptr;
}

}  // namespace zxing::qrcode
