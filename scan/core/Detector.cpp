#include "scan/core/Detector.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <utility>

#include "scan/core/AlignmentPatternFinder.h"
#include "scan/core/EnhancedFinderPatternFinder.h"
#include "scan/core/FixedModules.h"
#include "scan/core/ReaderException.h"

namespace zxing::qrcode {

namespace {

constexpr float kNotFound = std::numeric_limits<float>::quiet_NaN();
// How far from its expected place, in modules, the alignment square is looked for, and how many of
// the squares found there, likeliest first, are tried.
constexpr float kAlignmentAllowance = 16;
constexpr std::size_t kAlignmentTries = 4;
// Each round moves every corner of the sampled quadrilateral by the step where that makes more of
// the fixed modules read right; a few rounds settle it.
constexpr int kFitRounds = 3;

// The dimensions (17 + 4 × version) within one version of the measured one, nearest first.
std::vector<int> plausibleDimensions(const ResultPoint& topLeft, const ResultPoint& topRight,
                                     const ResultPoint& bottomLeft, float moduleSize) {
    const int tltr = static_cast<int>(std::lround(ResultPoint::distance(topLeft, topRight) / moduleSize));
    const int tlbl = static_cast<int>(std::lround(ResultPoint::distance(topLeft, bottomLeft) / moduleSize));
    const int measured = ((tltr + tlbl) >> 1) + 7;
    std::vector<int> dimensions;
    for (int version = 1; version <= 40; ++version) {
        const int dimension = 17 + 4 * version;
        if (std::abs(dimension - measured) <= 4) dimensions.push_back(dimension);
    }
    std::stable_sort(dimensions.begin(), dimensions.end(),
                     [measured](int a, int b) { return std::abs(a - measured) < std::abs(b - measured); });
    return dimensions;
}

float distance(int ax, int ay, int bx, int by) {
    const float dx = static_cast<float>(ax - bx), dy = static_cast<float>(ay - by);
    return std::sqrt(dx * dx + dy * dy);
}

bool sameCorners(const FinderPatternInfo& a, const FinderPatternInfo& b) {
    return a.bottomLeft() == b.bottomLeft() && a.topLeft() == b.topLeft() && a.topRight() == b.topRight();
}

}  // namespace

DetectorResult Detector::detect(const DecodeHints& hints, const AcceptReading& accept) {
    callback_ = hints.resultPointCallback();
    EnhancedFinderPatternFinder finder(image_, callback_);
    std::unique_ptr<FinderPatternInfo> written;
    try {
        written = finder.locateFinderPatterns(hints);
        return processFinderPatternInfo(*written, accept);
    } catch (const ReaderException&) {
        if (!EnhancedFinderPatternFinder::fallbackSearchEnabled()) throw;
    }
    // Only a frame the written search reads nothing in goes on to the corner-triangle search; the
    // same three corners again would read nothing again.
    const std::unique_ptr<FinderPatternInfo> triangle = finder.locateByCornerTriangles();
    if (written && sameCorners(*written, *triangle)) throw ReaderException("No reading of the code was taken");
    return processFinderPatternInfo(*triangle, accept);
}

DetectorResult Detector::processFinderPatternInfo(const FinderPatternInfo& info, const AcceptReading& accept) {
    const FinderPattern& topLeft = *info.topLeft();
    const FinderPattern& topRight = *info.topRight();
    const FinderPattern& bottomLeft = *info.bottomLeft();

    const float measuredSize = calculateModuleSize(topLeft, topRight, bottomLeft);
    if (!(measuredSize >= 1.0f)) throw ReaderException("Module size below one pixel");
    // Rows and columns cross a turned code's modules on a slant, up to √2 times their side.
    const float dx = std::abs(topRight.x() - topLeft.x()), dy = std::abs(topRight.y() - topLeft.y());
    const float slant = std::hypot(dx, dy) / std::max({dx, dy, 1.0f});
    // A threshold far off the middle closes the corner squares' light rings in places, and the
    // measure between them then runs on through the dark ring; the corner search's own sizes,
    // which allow for such a threshold, are tried next.
    const float searchedSize =
        (topLeft.estimatedModuleSize() + topRight.estimatedModuleSize() + bottomLeft.estimatedModuleSize()) /
        (3.0f * slant);
    std::vector<std::pair<int, float>> readings;
    for (const float moduleSize : {measuredSize, searchedSize}) {
        if (!(moduleSize >= 1.0f)) continue;
        for (const int dimension : plausibleDimensions(topLeft, topRight, bottomLeft, moduleSize))
            if (std::none_of(readings.begin(), readings.end(),
                             [dimension](const auto& r) { return r.first == dimension; }))
                readings.emplace_back(dimension, moduleSize);
    }

    for (const auto& [dimension, moduleSize] : readings) {
        std::vector<std::shared_ptr<AlignmentPattern>> alignments;
        if (dimension >= 25) {
            const int modulesBetweenCentres = dimension - 7;
            const float bottomRightX = topRight.x() - topLeft.x() + bottomLeft.x();
            const float bottomRightY = topRight.y() - topLeft.y() + bottomLeft.y();
            // The alignment square's centre lies three modules in from the bottom-right corner square's.
            const float correction = 1.0f - 3.0f / static_cast<float>(modulesBetweenCentres);
            const float estimatedX = topLeft.x() + correction * (bottomRightX - topLeft.x());
            const float estimatedY = topLeft.y() + correction * (bottomRightY - topLeft.y());
            // A tilted code's modules grow or shrink across it: the square takes the size its
            // corner squares' sizes extend to at the fourth corner.
            const float tl = topLeft.estimatedModuleSize(), tr = topRight.estimatedModuleSize(),
                        bl = bottomLeft.estimatedModuleSize();
            const float growth = std::clamp((tr + bl - tl) * 3.0f / (tl + tr + bl), 0.5f, 2.0f);
            alignments = findAlignmentsNear(moduleSize * growth, estimatedX, estimatedY);
        }
        // Without an alignment square the fourth corner completes the parallelogram; tried after
        // the likeliest square found, before the others.
        alignments.insert(alignments.begin() + (alignments.empty() ? 0 : 1), nullptr);
        for (const auto& alignment : alignments) {
            for (const bool fitted : {false, true}) {
                std::optional<DetectorResult> reading;
                try {
                    reading = sample(topLeft, topRight, bottomLeft, alignment.get(), dimension, fitted);
                } catch (const ReaderException&) {
                    continue;
                }
                if (accept(*reading)) return std::move(*reading);
            }
        }
    }
    throw ReaderException("No reading of the code's geometry holds");
}

DetectorResult Detector::sample(const ResultPoint& topLeft, const ResultPoint& topRight, const ResultPoint& bottomLeft,
                                const AlignmentPattern* alignment, int dimension, bool fitted) const {
    const float dimMinusThree = static_cast<float>(dimension) - 3.5f;
    float bottomRightX, bottomRightY, sourceBottomRight;
    if (alignment) {
        bottomRightX = alignment->x();
        bottomRightY = alignment->y();
        sourceBottomRight = dimMinusThree - 3.0f;
    } else {
        bottomRightX = topRight.x() - topLeft.x() + bottomLeft.x();
        bottomRightY = topRight.y() - topLeft.y() + bottomLeft.y();
        sourceBottomRight = dimMinusThree;
    }
    const std::array<float, 8> from{3.5f, 3.5f,         dimMinusThree, 3.5f, sourceBottomRight, sourceBottomRight,
                                    3.5f, dimMinusThree};
    std::array<float, 8> to{topLeft.x(),  topLeft.y(),  topRight.x(),   topRight.y(),
                            bottomRightX, bottomRightY, bottomLeft.x(), bottomLeft.y()};
    if (fitted) to = fitToFixedModules(from, to, dimension);
    const PerspectiveTransform transform = PerspectiveTransform::quadrilateralToQuadrilateral(from, to);

    DetectorResult result;
    result.bits = sampleGrid(transform, dimension);
    result.points = {ResultPoint(bottomLeft.x(), bottomLeft.y()), ResultPoint(topLeft.x(), topLeft.y()),
                     ResultPoint(topRight.x(), topRight.y())};
    if (alignment) result.points.emplace_back(alignment->x(), alignment->y());
    return result;
}

float Detector::calculateModuleSize(const ResultPoint& topLeft, const ResultPoint& topRight,
                                    const ResultPoint& bottomLeft) const {
    return (calculateModuleSizeOneWay(topLeft, topRight) + calculateModuleSizeOneWay(topLeft, bottomLeft)) / 2.0f;
}

float Detector::calculateModuleSizeOneWay(const ResultPoint& pattern, const ResultPoint& otherPattern) const {
    const int px = static_cast<int>(pattern.x()), py = static_cast<int>(pattern.y());
    const int ox = static_cast<int>(otherPattern.x()), oy = static_cast<int>(otherPattern.y());
    const float one = ringEdgesBothWays(px, py, ox, oy);
    const float other = ringEdgesBothWays(ox, oy, px, py);
    // Each measure spans four modules.
    if (std::isnan(one)) return other / 4.0f;
    if (std::isnan(other)) return one / 4.0f;
    return (one + other) / 8.0f;
}

float Detector::ringEdgesBothWays(int fromX, int fromY, int toX, int toY) const {
    const int width = image_->width(), height = image_->height();
    const float result = ringEdges(fromX, fromY, toX, toY);

    // The same length the other way from the centre, cut at the image's edge.
    float scale = 1.0f;
    int otherToX = fromX - (toX - fromX);
    if (otherToX < 0) {
        scale = static_cast<float>(fromX) / static_cast<float>(fromX - otherToX);
        otherToX = 0;
    } else if (otherToX >= width) {
        scale = static_cast<float>(width - 1 - fromX) / static_cast<float>(otherToX - fromX);
        otherToX = width - 1;
    }
    int otherToY = static_cast<int>(static_cast<float>(fromY) - static_cast<float>(toY - fromY) * scale);
    scale = 1.0f;
    if (otherToY < 0) {
        scale = static_cast<float>(fromY) / static_cast<float>(fromY - otherToY);
        otherToY = 0;
    } else if (otherToY >= height) {
        scale = static_cast<float>(height - 1 - fromY) / static_cast<float>(otherToY - fromY);
        otherToY = height - 1;
    }
    otherToX = static_cast<int>(static_cast<float>(fromX) + static_cast<float>(otherToX - fromX) * scale);
    const float otherWay = ringEdges(fromX, fromY, otherToX, otherToY);
    if (std::isnan(result)) return otherWay;
    if (std::isnan(otherWay)) return result;
    return (result + otherWay) / 2.0f;
}

float Detector::ringEdges(int fromX, int fromY, int toX, int toY) const {
    const bool steep = std::abs(toY - fromY) > std::abs(toX - fromX);
    if (steep) {
        std::swap(fromX, fromY);
        std::swap(toX, toY);
    }
    const int dx = std::abs(toX - fromX), dy = std::abs(toY - fromY);
    int error = -dx / 2;
    const int xStep = fromX < toX ? 1 : -1, yStep = fromY < toY ? 1 : -1;
    // The core's edge lies 1.5 modules out and the dark ring's inner edge 2.5, each moved the same
    // amount the other way by a threshold off the middle; the dark ring's outer edge, two modules
    // on, is not used, as that ring runs into any dark module beyond a separator the threshold ate.
    float coreEdge = kNotFound;
    const int xLimit = toX + xStep;
    for (int x = fromX, y = fromY; x != xLimit; x += xStep) {
        const int realX = steep ? y : x, realY = steep ? x : y;
        if (realX < 0 || realY < 0 || realX >= image_->width() || realY >= image_->height()) break;
        const bool dark = image_->get(realX, realY);
        if (std::isnan(coreEdge)) {
            if (!dark) coreEdge = distance(x, y, fromX, fromY);
        } else if (dark) {
            // Each edge lies half a pixel before the first pixel past it.
            return coreEdge + distance(x, y, fromX, fromY) - 1.0f;
        }
        error += dy;
        if (error > 0) {
            if (y == toY) break;
            y += yStep;
            error -= dx;
        }
    }
    return kNotFound;
}

std::vector<std::shared_ptr<AlignmentPattern>> Detector::findAlignmentsNear(float moduleSize, float estimatedX,
                                                                            float estimatedY) const {
    const int allowance = static_cast<int>(kAlignmentAllowance * moduleSize);
    const int x = static_cast<int>(estimatedX), y = static_cast<int>(estimatedY);
    const int left = std::max(0, x - allowance), right = std::min(image_->width() - 1, x + allowance);
    const int top = std::max(0, y - allowance), bottom = std::min(image_->height() - 1, y + allowance);
    if (static_cast<float>(right - left) < moduleSize * 3 || static_cast<float>(bottom - top) < moduleSize * 3)
        return {};
    AlignmentPatternFinder finder(image_, left, top, right - left, bottom - top, moduleSize, callback_);
    std::vector<std::shared_ptr<AlignmentPattern>> found = finder.findLikeliest(estimatedX, estimatedY);
    if (found.size() > kAlignmentTries) found.resize(kAlignmentTries);
    return found;
}

std::array<float, 8> Detector::fitToFixedModules(const std::array<float, 8>& from, std::array<float, 8> to,
                                                 int dimension) const {
    const std::vector<FixedModule> modules = fixedModules(dimension);
    const float width = static_cast<float>(image_->width()), height = static_cast<float>(image_->height());
    const auto agreement = [&](const std::array<float, 8>& corners) {
        const PerspectiveTransform transform = PerspectiveTransform::quadrilateralToQuadrilateral(from, corners);
        int matching = 0;
        for (const FixedModule& module : modules) {
            float x = static_cast<float>(module.x) + 0.5f, y = static_cast<float>(module.y) + 0.5f;
            transform.transform(x, y);
            if (x >= 0 && y >= 0 && x < width && y < height &&
                image_->get(static_cast<int>(x), static_cast<int>(y)) == module.dark)
                ++matching;
        }
        return matching;
    };
    const float moduleSize = std::hypot(to[2] - to[0], to[3] - to[1]) / static_cast<float>(dimension - 7);
    int best = agreement(to);
    for (const float step : {moduleSize / 2, moduleSize / 4}) {
        for (int round = 0; round < kFitRounds; ++round) {
            bool moved = false;
            for (float& coordinate : to)
                for (const float delta : {step, -step}) {
                    coordinate += delta;
                    const int matching = agreement(to);
                    if (matching > best) {
                        best = matching;
                        moved = true;
                        break;
                    }
                    coordinate -= delta;
                }
            if (!moved) break;
        }
    }
    return to;
}

std::shared_ptr<const BitMatrix> Detector::sampleGrid(const PerspectiveTransform& transform, int dimension) const {
    const int width = image_->width(), height = image_->height();
    auto bits = std::make_shared<BitMatrix>(dimension, dimension);
    for (int y = 0; y < dimension; ++y) {
        for (int x = 0; x < dimension; ++x) {
            float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            transform.transform(px, py);
            // A module centre up to a pixel outside is nudged onto the edge; further out the geometry is wrong.
            if (!(px >= -1.0f && px <= static_cast<float>(width) && py >= -1.0f && py <= static_cast<float>(height)))
                throw ReaderException("Sampled module outside the image");
            const int ix = std::clamp(static_cast<int>(px), 0, width - 1);
            const int iy = std::clamp(static_cast<int>(py), 0, height - 1);
            if (image_->get(ix, iy)) bits->set(x, y);
        }
    }
    return bits;
}

}  // namespace zxing::qrcode
