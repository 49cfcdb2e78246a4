/*
 * Finds alignment-square centres in a rectangular region of a binary image. Each row of the region
 * is run-length scanned for a light-dark-light cross whose proportions fit the expected module
 * size. Each such row hit is then confirmed by a vertical scan of the same column through the
 * whole image. Confirmed centres within a module of one another are averaged in one Hits entry.
 * findLikeliest ranks the merged centres by how many ring samples look like a real square, then by
 * distance to the expected point. possibleCenters_ is only ever appended to, so a later
 * findLikeliest on the same finder also returns earlier calls' centres.
 */
#include "scan/core/AlignmentPatternFinder.h"

#include <algorithm>
#include <cmath>
#include <limits>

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

std::vector<std::shared_ptr<AlignmentPattern>> AlignmentPatternFinder::findLikeliest(float x, float y) {
    const int maxJ = startX_ + width_;
    for (int i = startY_; i < startY_ + height_; ++i) {
        std::array<int, 3> counts{0, 0, 0};
        int j = startX_;
        // A light run cut by the region's edge has no meaningful length: start at the first dark pixel.
        while (j < maxJ && !image_->get(j, i)) ++j;
        // State 1 counts a dark run into counts[1], state 2 the light run after it into counts[2];
        // the first dark pixel moves state 0 to 1, so the row's first triple has a leading light
        // count of 0.
        int state = 0;
        while (j < maxJ) {
            if (image_->get(j, i)) {
                if (state == 1) {
                    ++counts[1];
                } else if (state == 2) {
                    // A dark pixel after a light run closes a light-dark-light triple; its
                    // trailing light run becomes the next triple's leading one, so neighbouring
                    // triples share it.
                    if (foundPatternCross(counts)) handlePossibleCenter(counts, i, j);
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
        // The row's last triple, whose trailing light run the region's edge may cut short, is
        // tried with maxJ as its end.
        if (foundPatternCross(counts)) handlePossibleCenter(counts, i, maxJ);
    }
    // Data modules pass the centre's 1:1:1 test easily, the rings around a real square's centre less so.
    std::vector<std::pair<int, const Hits*>> ordered;
    for (const Hits& hits : possibleCenters_) ordered.emplace_back(ringsAround(hits.mean()), &hits);
    const ResultPoint point(x, y);
    // Most matching ring samples come first; ties go to the centre nearer (x, y), and stable_sort
    // keeps scan order where distances are equal too.
    std::stable_sort(ordered.begin(), ordered.end(), [&point](const auto& a, const auto& b) {
        if (a.first != b.first) return a.first > b.first;
        return ResultPoint::distance(a.second->mean(), point) < ResultPoint::distance(b.second->mean(), point);
    });
    std::vector<std::shared_ptr<AlignmentPattern>> found;
    for (const auto& [rings, hits] : ordered) found.push_back(std::make_shared<AlignmentPattern>(hits->mean()));
    return found;
}

int AlignmentPatternFinder::ringsAround(const AlignmentPattern& centre) const {
    const float module = centre.estimatedModuleSize();
    int matching = 0;
    for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
        for (const int ring : {1, 2}) {
            const int x = static_cast<int>(std::lround(centre.x() + static_cast<float>(dx * ring) * module));
            const int y = static_cast<int>(std::lround(centre.y() + static_cast<float>(dy * ring) * module));
            // Samples off the image are not counted, so a centre near the image's border scores
            // lower than an equal one inside.
            if (x < 0 || y < 0 || x >= image_->width() || y >= image_->height()) continue;
            // The light ring one module out, the dark ring two modules out.
            if (image_->get(x, y) == (ring == 2)) ++matching;
        }
    }
    return matching;
}

bool AlignmentPatternFinder::foundPatternCross(const std::array<int, 3>& counts) const {
    // A threshold off the middle widens the dark centre and narrows both light runs by the same
    // amount, or the other way round; the distances between like edges, a light run and the centre
    // together, keep their two modules, and the two light runs stay alike.
    const float maxVariance = moduleSize_ / 2.0f;
    const auto light = static_cast<float>(counts[0]), dark = static_cast<float>(counts[1]),
               otherLight = static_cast<float>(counts[2]);
    // With moduleSize_ 4 the tolerance is 2: counts {3,5,3} pass (equal light runs, 5 < 8, (3 + 5)
    // / 2 = 4), while {4,4,7} fail on the light runs' difference of 3.
    return std::abs(light - otherLight) < maxVariance && dark < 2 * moduleSize_ &&
           std::abs((light + dark) / 2 - moduleSize_) < maxVariance &&
           std::abs((dark + otherLight) / 2 - moduleSize_) < maxVariance;
}

float AlignmentPatternFinder::crossCheckVertical(int startI, int centerJ, int maxCount, int originalTotal) const {
    constexpr float kNotFound = std::numeric_limits<float>::quiet_NaN();
    const int maxI = image_->height();
    std::array<int, 3> counts{0, 0, 0};
    // Scans upward from the row, first the dark centre, then the light run above it; reaching the
    // top inside the dark run rejects, inside the light run does not.
    int i = startI;
    while (i >= 0 && image_->get(centerJ, i) && counts[1] <= maxCount) ++counts[1], --i;
    if (i < 0 || counts[1] > maxCount) return kNotFound;
    while (i >= 0 && !image_->get(centerJ, i) && counts[0] <= maxCount) ++counts[0], --i;
    if (counts[0] > maxCount) return kNotFound;
    // Then scans downward from the row below, dark run then light run into counts[2]; reaching the
    // bottom inside the dark run rejects.
    i = startI + 1;
    while (i < maxI && image_->get(centerJ, i) && counts[1] <= maxCount) ++counts[1], ++i;
    if (i == maxI || counts[1] > maxCount) return kNotFound;
    while (i < maxI && !image_->get(centerJ, i) && counts[2] <= maxCount) ++counts[2], ++i;
    if (counts[2] > maxCount) return kNotFound;
    const int total = counts[0] + counts[1] + counts[2];
    // The vertical total must lie within 40% of the row's: for 12, totals 8 to 16 pass, while 7 or
    // 17 fail (5 × 5 = 25 ≥ 24).
    if (5 * std::abs(total - originalTotal) >= 2 * originalTotal) return kNotFound;
    return foundPatternCross(counts) ? centerFromEnd(counts, i) : kNotFound;
}

void AlignmentPatternFinder::handlePossibleCenter(const std::array<int, 3>& counts, int i, int j) {
    const int total = counts[0] + counts[1] + counts[2];
    const float centerJ = centerFromEnd(counts, j);
    // A centre narrowed by the threshold must not cut the light runs' allowance short.
    const int maxCount = 2 * std::max(counts[1], static_cast<int>(std::ceil(moduleSize_)));
    const float centerI = crossCheckVertical(i, static_cast<int>(centerJ), maxCount, total);
    if (std::isnan(centerI)) return;
    // Light plus dark and dark plus light each span two modules, so the weighted sum covers four:
    // {3,5,3} gives 16 / 4 = 4.
    const float moduleSize = static_cast<float>(counts[0] + 2 * counts[1] + counts[2]) / 4.0f;
    for (Hits& hits : possibleCenters_) {
        // The first square within a module of the hit in both axes, with a similar module size,
        // takes the hit, which moves its mean.
        if (hits.mean().aboutEquals(moduleSize, centerI, centerJ)) {
            hits.add(centerJ, centerI, moduleSize);
            return;
        }
    }
    possibleCenters_.emplace_back().add(centerJ, centerI, moduleSize);
    // The callback hears only of a new square, with its first hit, not of hits merged into it
    // later.
    if (callback_) callback_->foundPossibleResultPoint(possibleCenters_.back().mean());
}

}  // namespace zxing::qrcode
