/*
 * Binarizes a grey window into a BitMatrix whose set bits are dark pixels. blackMatrix picks a
 * path by size: below 40 pixels either way, one global threshold comes from estimateBlackPoint
 * over a sampled 32-bucket histogram. Otherwise a first pass stores one black point per 8 × 8
 * block, and a second pass thresholds each block by the mean of the 5 × 5 black points around it.
 */
#include "scan/core/HybridBinarizer.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "scan/core/ReaderException.h"

namespace zxing {

namespace {

constexpr int kBlockSizePower = 3;
constexpr int kBlockSize = 1 << kBlockSizePower;
constexpr int kMinimumDimension = kBlockSize * 5;
constexpr int kMinDynamicRange = 24;
constexpr int kLuminanceBits = 5;
constexpr int kLuminanceShift = 8 - kLuminanceBits;
constexpr int kBuckets = 1 << kLuminanceBits;

// The first peak is the tallest bucket, the lowest one on a tie. The valley weighs its squared
// distance from the darker peak against its distance to the lighter one and how low its count is;
// a valley in bucket 12 gives a threshold of 96.
int estimateBlackPoint(const std::array<int, kBuckets>& buckets) {
    int maxBucketCount = 0, firstPeak = 0, firstPeakSize = 0;
    for (int x = 0; x < kBuckets; ++x) {
        if (buckets[x] > firstPeakSize) firstPeak = x, firstPeakSize = buckets[x];
        maxBucketCount = std::max(maxBucketCount, buckets[x]);
    }
    // The second peak is the one far from the first and tall, distance counting twice.
    int secondPeak = 0, secondPeakScore = 0;
    for (int x = 0; x < kBuckets; ++x) {
        const int distance = x - firstPeak;
        const int score = buckets[x] * distance * distance;
        if (score > secondPeakScore) secondPeak = x, secondPeakScore = score;
    }
    if (firstPeak > secondPeak) std::swap(firstPeak, secondPeak);
    // Peaks need at least three buckets between their indices; an empty histogram puts both peaks
    // at 0 and throws here.
    if (secondPeak - firstPeak <= kBuckets / 16) throw ReaderException("No two luminance peaks");
    int bestValley = secondPeak - 1;
    // Valley scores are taken in 64 bits because a squared distance times a distance times a
    // bucket count can pass the int range.
    long long bestValleyScore = -1;
    for (int x = secondPeak - 1; x > firstPeak; --x) {
        const long long fromFirst = x - firstPeak;
        const long long score = fromFirst * fromFirst * (secondPeak - x) * (maxBucketCount - buckets[x]);
        if (score > bestValleyScore) bestValley = x, bestValleyScore = score;
    }
    return bestValley << kLuminanceShift;
}

std::shared_ptr<const BitMatrix> globalHistogramMatrix(const GreyscaleLuminanceSource& source) {
    const int width = source.width(), height = source.height();
    std::array<int, kBuckets> buckets{};
    // Only four rows, at 1/5 to 4/5 of the height, are sampled, and of each only the middle three
    // fifths.
    for (int y = 1; y < 5; ++y) {
        const std::uint8_t* row = source.row(static_cast<int>(std::int64_t{height} * y / 5));
        const int right = static_cast<int>(std::int64_t{width} * 4 / 5);
        for (int x = width / 5; x < right; ++x) ++buckets[row[x] >> kLuminanceShift];
    }
    const int blackPoint = estimateBlackPoint(buckets);
    auto matrix = std::make_shared<BitMatrix>(width, height);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = source.row(y);
        for (int x = 0; x < width; ++x)
            if (row[x] < blackPoint) matrix->set(x, y);
    }
    return matrix;
}

}  // namespace

std::shared_ptr<const BitMatrix> HybridBinarizer::blackMatrix() const {
    const GreyscaleLuminanceSource& source = *source_;
    const int width = source.width(), height = source.height();
    if (width < kMinimumDimension || height < kMinimumDimension) return globalHistogramMatrix(source);

    // Block counts round up, and the last block's offset is clamped so its 8 × 8 pixels stay
    // inside, overlapping the block before it: width 45 gives 6 columns at offsets 0, 8, …, 32 and
    // 37.
    const int subWidth = (width + kBlockSize - 1) >> kBlockSizePower;
    const int subHeight = (height + kBlockSize - 1) >> kBlockSizePower;
    const int maxYOffset = height - kBlockSize, maxXOffset = width - kBlockSize;
    std::vector<int> blackPoints(static_cast<std::size_t>(subWidth) * static_cast<std::size_t>(subHeight));
    auto point = [&](int x, int y) -> int& { return blackPoints[static_cast<std::size_t>(y) * subWidth + x]; };

    for (int y = 0; y < subHeight; ++y) {
        const int yOffset = std::min(y << kBlockSizePower, maxYOffset);
        for (int x = 0; x < subWidth; ++x) {
            const int xOffset = std::min(x << kBlockSizePower, maxXOffset);
            int sum = 0, min = 0xFF, max = 0;
            for (int yy = 0; yy < kBlockSize; ++yy) {
                const std::uint8_t* row = source.row(yOffset + yy) + xOffset;
                for (int xx = 0; xx < kBlockSize; ++xx) {
                    const int pixel = row[xx];
                    sum += pixel;
                    min = std::min(min, pixel);
                    max = std::max(max, pixel);
                }
            }
            // A block holds 64 pixels, so the shift by 6 gives the mean.
            int average = sum >> (2 * kBlockSizePower);
            if (max - min <= kMinDynamicRange) {
                // A flat block is taken as background: light unless its darker neighbours say otherwise.
                average = min / 2;
                // Only blocks whose upper and left neighbours are already computed can borrow; the
                // left neighbour counts twice. Blocks in the first row or column keep min / 2.
                if (y > 0 && x > 0) {
                    const int neighbours = (point(x, y - 1) + 2 * point(x - 1, y) + point(x - 1, y - 1)) / 4;
                    if (min < neighbours) average = neighbours;
                }
            }
            point(x, y) = average;
        }
    }

    auto matrix = std::make_shared<BitMatrix>(width, height);
    for (int y = 0; y < subHeight; ++y) {
        const int yOffset = std::min(y << kBlockSizePower, maxYOffset);
        // Clamping the centre keeps the 5 × 5 window inside the grid, which needs at least 5
        // blocks each way; the 40-pixel minimum gives that. Blocks along the edges share the
        // window of the block two in.
        const int top = std::clamp(y, 2, subHeight - 3);
        for (int x = 0; x < subWidth; ++x) {
            const int xOffset = std::min(x << kBlockSizePower, maxXOffset);
            const int left = std::clamp(x, 2, subWidth - 3);
            int sum = 0;
            for (int z = -2; z <= 2; ++z)
                for (int w = -2; w <= 2; ++w) sum += point(left + w, top + z);
            const int threshold = sum / 25;
            for (int yy = 0; yy < kBlockSize; ++yy) {
                const std::uint8_t* row = source.row(yOffset + yy) + xOffset;
                for (int xx = 0; xx < kBlockSize; ++xx)
                    if (row[xx] <= threshold) matrix->set(xOffset + xx, yOffset + yy);
            }
        }
    }
    return matrix;
}

}  // namespace zxing
