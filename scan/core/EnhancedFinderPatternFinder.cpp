/*
 * Finds the three corner squares of a QR code in a binarized image as scored candidates.
 * locateFinderPatterns splits every row into single-colour runs, then looks along the rows for
 * dark-light-dark-light-dark runs near 1:1:3:1:1. It confirms each by crossing its centre down the
 * column and back along the row, and merges repeat sightings into candidates_. It then keeps three
 * of like module size, or runs the light-dark-light core search when fewer than three turn up.
 * locateByCornerTriangles must follow it on the same object, as it reuses rowRuns_, fullPatterns_
 * and corePatterns_, and it picks triples by triangle shape and by the squares sampled around
 * them.
 */
#include "scan/core/EnhancedFinderPatternFinder.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <limits>

#include "scan/core/ReaderException.h"

namespace zxing::qrcode {

namespace {

// What the verify methods return when a crossing fails; callers test it with std::isnan, as NaN
// compares unequal even to itself.
constexpr float kNoCrossCentre = std::numeric_limits<float>::quiet_NaN();
// The first run's colour goes in the highest bit; colour 0 is a set (dark) pixel and 1 a clear
// one, as runsOfRow assigns them.
constexpr int kFullPattern = 0b01010;  // black, white, black, white, black
constexpr int kCorePattern = 0b101;    // white, black, white

// Process-wide and shared by every finder on any thread: the observer gets each image before a
// written search, and the flag tells Detector::detect whether to go on to locateByCornerTriangles
// after the written search fails.
std::atomic<EnhancedFinderPatternFinder::LocateObserver> locateObserver{nullptr};
std::atomic<bool> fallbackSearch{true};

// A code's corners are among its best-confirmed candidates; trying only this many keeps the
// triples few (560) when noise on the paper around the code gives hundreds of small candidates.
constexpr std::size_t kMostTriedCandidates = 16;
// Perspective and the size estimate's own error leave the three squares' module sizes within
// half of one another; the paper's speckle is far smaller than a readable code's modules.
constexpr float kMostModuleSizeRatio = 1.5f;
// Corner centres are 14 to 170 modules apart, less or more under a tilted view.
constexpr float kFewestModulesBetweenCorners = 10;
constexpr float kMostModulesBetweenCorners = 200;
// The two sides from the top-left corner are equal and square to each other when seen head on;
// a tilted view stretches one side and opens or closes the angle, within these bounds.
constexpr float kMostLegRatio = 1.6f;
constexpr float kMostCornerCosine = 0.45f;

// Blur lets a threshold off the middle eat well into a module of every light ring; by three
// quarters of a module the ring is mostly gone and anything dark would pass.
constexpr float kMostThresholdWidening = 0.75f;

// A solid dark blob matches two thirds of a corner square's 7 × 7 modules, a patch of data or
// speckle about half; a corner square all but a few.
constexpr float kLeastCornerSquareShare = 0.8f;

// The five runs span 1 + 1 + 3 + 1 + 1 = 7 modules, so the total is multiplied by a seventh; runs
// 2, 2, 6, 2, 2 give 2 pixels.
float writtenModuleSize(const std::array<int, 5>& s) {
    return static_cast<float>(s[0] + s[1] + s[2] + s[3] + s[4]) * 0.14285715f;
}

// A shifted threshold moves every light-to-dark edge one way and every dark-to-light edge the other
// way by the same amount, so the distances between like edges keep their 2, 4, 4 and 2 modules.
float shiftedModuleSize(const std::array<int, 5>& s) {
    // Example: a threshold that widens every dark run by 2 pixels turns written runs 4, 4, 12, 4,
    // 4 into 6, 2, 14, 2, 6, and (6 + 2 × 18 + 6) / 12 = 4, the written module size.
    return static_cast<float>(s[0] + 2 * (s[1] + s[2] + s[3]) + s[4]) / 12.0f;
}

// Truncates a centre estimate towards zero; a negative estimate becomes column 0.
int columnFrom(float estimate) {
    return estimate < 0 ? 0 : static_cast<int>(estimate);
}

}  // namespace

EnhancedFinderPatternFinder::EnhancedFinderPatternFinder(std::shared_ptr<const BitMatrix> image,
                                                         std::shared_ptr<ResultPointCallback> callback)
    : image_(std::move(image)), callback_(std::move(callback)) {}

EnhancedFinderPatternFinder::~EnhancedFinderPatternFinder() = default;

void EnhancedFinderPatternFinder::setLocateObserver(LocateObserver observer) {
    locateObserver.store(observer);
}

void EnhancedFinderPatternFinder::setFallbackSearch(bool enabled) {
    fallbackSearch.store(enabled);
}

bool EnhancedFinderPatternFinder::fallbackSearchEnabled() {
    return fallbackSearch.load();
}

std::unique_ptr<FinderPatternInfo> EnhancedFinderPatternFinder::locateFinderPatterns(const DecodeHints& /*hints*/) {
    // The observer is read once per search and sees the binarized image before any runs are built.
    if (LocateObserver observer = locateObserver.load()) observer(*image_);
    buildRowRuns();
    searchFullPatterns();
    // Copied before chooseBestThree so locateByCornerTriangles can reread the written pass's
    // candidates; candidates_ itself is cleared and refilled by later passes.
    fullPatterns_ = candidates_;
    Candidates best;
    try {
        best = chooseBestThree(candidates_);
    } catch (const ReaderException&) {
        // chooseBestThree throws only when fewer than three candidates exist; the core search then
        // starts from an empty list, and coreSearched_ stops locateByCornerTriangles from running
        // it again. If the core pass also finds fewer than three, the exception leaves this
        // method.
        candidates_.clear();
        searchCorePatterns();
        corePatterns_ = candidates_;
        coreSearched_ = true;
        best = chooseBestThree(candidates_);
    }
    return infoOf(best);
}

std::unique_ptr<FinderPatternInfo> EnhancedFinderPatternFinder::locateByCornerTriangles() {
    // It goes on from the written search's rows and candidates; a search stopped before it
    // began has none.
    if (rowRuns_.empty()) throw ReaderException("Could not find three finder patterns");
    // Every triple taken must also show corner squares when sampled around its three centres.
    const CornerCheck showsSquares = [this](const Candidates& three) { return showsCornerSquares(three); };
    // An empty result means no triple both fits a code's corner triangle and shows its squares.
    Candidates best = chooseCornerTriangle(fullPatterns_, showsSquares);
    if (best.empty()) {
        // Blur or noise may have spoilt the outer rings of some corners: look for their cores too
        // before settling for three that do not lie like a code's corners.
        if (!coreSearched_) {
            candidates_.clear();
            searchCorePatterns();
            corePatterns_ = candidates_;
            coreSearched_ = true;
        }
        best = chooseCornerTriangle(corePatterns_, showsSquares);
        if (best.empty()) {
            candidates_.clear();
            // Shifted-threshold patterns are searched on the stored row runs without skipping
            // rows, so every row is read.
            searchShiftedPatterns();
            best = chooseCornerTriangle(candidates_, showsSquares);
            // Last, sightings of one corner from different passes are pooled, so a corner seen a
            // few times by each pass can reach the sighting counts bestCornerTriangle asks for.
            if (best.empty())
                best =
                    chooseCornerTriangle(mergeSightings({&candidates_, &fullPatterns_, &corePatterns_}), showsSquares);
            if (best.empty()) throw ReaderException("Could not find three finder patterns");
        }
    }
    return infoOf(best);
}

std::unique_ptr<FinderPatternInfo> EnhancedFinderPatternFinder::infoOf(const Candidates& three) {
    // orderThreePatterns puts the corner opposite the longest side in the middle of the three
    // passed on.
    auto ordered = orderThreePatterns(three);
    return std::make_unique<FinderPatternInfo>(ordered[0], ordered[1], ordered[2]);
}

EnhancedFinderPatternFinder::Candidates EnhancedFinderPatternFinder::mergeSightings(
    std::initializer_list<const Candidates*> passes) {
    Candidates merged;
    for (const Candidates* pass : passes)
        for (const auto& candidate : *pass) {
            const auto same = std::find_if(merged.begin(), merged.end(), [&](const auto& m) {
                return m->aboutEquals(candidate->estimatedModuleSize(), candidate->y(), candidate->x());
            });
            if (same == merged.end()) {
                merged.push_back(candidate);
                continue;
            }
            // Position and module size are averaged by sightings and the counts added; x 100 seen
            // twice and x 103 seen once merge to x 101 with count 3.
            const auto a = static_cast<float>((*same)->count()), b = static_cast<float>(candidate->count());
            *same = std::make_shared<FinderPattern>(
                ((*same)->x() * a + candidate->x() * b) / (a + b), ((*same)->y() * a + candidate->y() * b) / (a + b),
                ((*same)->estimatedModuleSize() * a + candidate->estimatedModuleSize() * b) / (a + b),
                (*same)->count() + candidate->count());
        }
    return merged;
}

std::vector<EnhancedFinderPatternFinder::RunLength> EnhancedFinderPatternFinder::runsOfRow(const BitMatrix& image,
                                                                                           int y) {
    std::vector<RunLength> runs;
    runs.reserve(16);
    const int width = image.width();
    // Otherwise the runs cover every pixel from 0 to width − 1 in order, and their colours
    // alternate.
    if (width < 1) return runs;
    const std::uint32_t* words = image.row(y);
    int start = 0;
    bool colour = words[0] & 1u;
    for (int x = 1; x < width; ++x) {
        // Each row is packed 32 pixels a word, pixel x at bit x mod 32 of word x / 32; x = 37
        // reads bit 5 of word 1.
        const bool bit = (words[x >> 5] >> (x & 31)) & 1u;
        if (bit == colour) continue;
        // Each run is {start, end, length, colour}; pixels dark, dark, light give {0, 1, 2, 0}
        // here and {2, 2, 1, 1} after the loop.
        runs.push_back({start, x - 1, x - start, colour ? 0 : 1});
        start = x;
        colour = bit;
    }
    runs.push_back({start, width - 1, width - start, colour ? 0 : 1});
    return runs;
}

void EnhancedFinderPatternFinder::buildRowRuns() {
    const int height = image_->height();
    rowRuns_.clear();
    rowRuns_.reserve(static_cast<std::size_t>(std::max(height, 0)));
    // rowRuns_ holds one entry per image row, indexed by y; every later search, including
    // locateByCornerTriangles, reads it without rebuilding.
    for (int y = 0; y < height; ++y) rowRuns_.push_back(runsOfRow(*image_, y));
}

bool EnhancedFinderPatternFinder::isFullPatternRatio(const std::array<int, 5>& s) {
    const int total = s[0] + s[1] + s[2] + s[3] + s[4];
    // Fewer than seven pixels would make a module smaller than one pixel.
    if (total < 7) return false;
    // m is the module size in 256ths of a pixel and v half a module: each outer run must lie
    // within half a module of one module, the middle run within one and a half modules of three.
    // Runs 2, 2, 6, 2, 2 give m = 512 and every difference 0.
    const int m = (total * 256) / 7;
    const int v = m >> 1;
    return std::abs(m - 256 * s[0]) < v && std::abs(m - 256 * s[1]) < v && std::abs(3 * m - 256 * s[2]) < 3 * v &&
           std::abs(m - 256 * s[3]) < v && std::abs(m - 256 * s[4]) < v;
}

bool EnhancedFinderPatternFinder::isShiftedFullPatternRatio(const std::array<int, 5>& s) {
    const float module = shiftedModuleSize(s);
    if (module < 1) return false;
    constexpr std::array<float, 5> kModules{1, 1, 3, 1, 1};
    constexpr std::array<float, 5> kDark{1, -1, 1, -1, 1};
    // Excess is how far each run overshoots its module count; widening is how far, on average, the
    // dark runs grew and the light runs shrank.
    std::array<float, 5> excess{};
    float widening = 0;
    for (std::size_t i = 0; i < 5; ++i) {
        excess[i] = static_cast<float>(s[i]) - kModules[i] * module;
        widening += kDark[i] * excess[i];
    }
    widening /= 5;
    if (std::abs(widening) >= kMostThresholdWidening * module) return false;
    // With the widening taken out, every run must lie within half a module. Runs 6, 2, 14, 2, 6
    // give module 4, excesses 2, −2, 2, −2, 2, widening 2 and remainders 0, so they pass, while
    // isFullPatternRatio rejects them: m = 1097 and |1097 − 512| = 585 is not under 548.
    for (std::size_t i = 0; i < 5; ++i)
        if (std::abs(excess[i] - kDark[i] * widening) >= module / 2) return false;
    return true;
}

bool EnhancedFinderPatternFinder::isCorePatternRatio(const std::array<int, 3>& u) {
    const int total = u[0] + u[1] + u[2];
    if (total < 5) return false;
    // The core spans 1 + 3 + 1 = 5 modules, hence the fifth; runs 2, 6, 2 give m = 512 and pass.
    const int m = static_cast<int>(static_cast<float>(total * 256) * 0.2f);
    const int v = m >> 1;
    return std::abs(m - 256 * u[0]) < v && std::abs(3 * m - 256 * u[1]) < 3 * v && std::abs(m - 256 * u[2]) < v;
}

// Each rule pairs a ratio test with the module size that suits it; the written rule drives the
// first search, the shifted rule is used only from locateByCornerTriangles.
const EnhancedFinderPatternFinder::FullPatternRule EnhancedFinderPatternFinder::kWrittenRule{
    &EnhancedFinderPatternFinder::isFullPatternRatio, &writtenModuleSize};
const EnhancedFinderPatternFinder::FullPatternRule EnhancedFinderPatternFinder::kShiftedRule{
    &EnhancedFinderPatternFinder::isShiftedFullPatternRatio, &shiftedModuleSize};

void EnhancedFinderPatternFinder::searchFullPatterns() {
    searchRowsForFullPatterns(kWrittenRule, true);
}

void EnhancedFinderPatternFinder::searchShiftedPatterns() {
    searchRowsForFullPatterns(kShiftedRule, false);
}

void EnhancedFinderPatternFinder::searchRowsForFullPatterns(const FullPatternRule& rule, bool skipRows) {
    const int height = image_->height();
    int y = 0;
    while (y < height) {
        const std::vector<RunLength>& runs = rowRuns_[static_cast<std::size_t>(y)];
        const int n = static_cast<int>(runs.size());
        int nextRow = y + 1;
        int i = 0;
        // A window of five runs slides along the row; after a confirmed match it jumps past all
        // five, so the same runs are not confirmed twice.
        while (i <= n - 5) {
            int colours = 0;
            for (int k = 0; k < 5; ++k) colours = (colours << 1) | runs[static_cast<std::size_t>(i + k)].colour;
            if (colours == kFullPattern) {
                std::array<int, 5> s{};
                for (int k = 0; k < 5; ++k)
                    s[static_cast<std::size_t>(k)] = runs[static_cast<std::size_t>(i + k)].length;
                if (rule.fits(s) && confirmFullPattern(s, y, runs[static_cast<std::size_t>(i + 4)].end, rule)) {
                    // Once two candidates have each been seen on two rows, the rest of the row is
                    // dropped and the search moves on by the jump less the middle run; a jump of
                    // 40 with a middle run of 6 moves it 34 rows down. With skipFlag_ set, no
                    // further jumps are taken.
                    if (skipRows && !skipFlag_) {
                        const int k = confirmedRowSkip();
                        if (k > s[2]) {
                            nextRow = y + k - s[2];
                            break;
                        }
                    }
                    i += 5;
                    continue;
                }
            }
            i += 1;
        }
        y = nextRow;
    }
}

bool EnhancedFinderPatternFinder::confirmFullPattern(const std::array<int, 5>& s, int y, int endColumn,
                                                     const FullPatternRule& rule) {
    const int total = s[0] + s[1] + s[2] + s[3] + s[4];
    // The pattern's last pixel minus the two last runs is the middle run's last pixel, and half
    // the middle run back lands near its centre: runs 2, 2, 6, 2, 2 ending at column 113 give 113
    // − 4 − 3 = 106, inside the middle run at 104 to 109.
    const int column = columnFrom(static_cast<float>(endColumn - s[3] - s[4]) + -0.5f * static_cast<float>(s[2]));
    const float row = verifyFullPatternColumn(y, column, s[2], total, rule);
    if (std::isnan(row)) return false;
    // The row check runs on the centre row the column check found, not on the scanned row, so the
    // column is refined through the square's middle.
    const float x = verifyFullPatternRow(column, static_cast<int>(row), s[2], total, rule);
    if (std::isnan(x)) return false;
    addOrCombine(row, x, rule.moduleSize(s));
    return true;
}

float EnhancedFinderPatternFinder::verifyFullPatternColumn(int startRow, int column, int maxCount, int hitTotal,
                                                           const FullPatternRule& rule) const {
    const int height = image_->height();
    int t[5] = {0, 0, 0, 0, 0};
    int r = startRow;
    while (r >= 0 && black(column, r)) ++t[2], --r;
    if (r < 0) return kNoCrossCentre;
    while (r >= 0 && !black(column, r) && t[1] <= maxCount) ++t[1], --r;
    if (r < 0 || t[1] > maxCount) return kNoCrossCentre;
    while (r >= 0 && black(column, r) && t[0] <= maxCount) ++t[0], --r;
    if (t[0] > maxCount) return kNoCrossCentre;
    r = startRow + 1;
    while (r < height && black(column, r)) ++t[2], ++r;
    if (r == height) return kNoCrossCentre;
    while (r < height && !black(column, r) && t[3] < maxCount) ++t[3], ++r;
    if (r == height || t[3] >= maxCount) return kNoCrossCentre;
    while (r < height && black(column, r) && t[4] < maxCount) ++t[4], ++r;
    if (t[4] >= maxCount) return kNoCrossCentre;
    const int sum = t[0] + t[1] + t[2] + t[3] + t[4];
    // The column's total must be within 40% of the row's; a 14-pixel row total passes a 19-pixel
    // column total, since 5 × 5 = 25 is under 28.
    if (5 * std::abs(sum - hitTotal) >= 2 * hitTotal) return kNoCrossCentre;
    if (!rule.fits({t[0], t[1], t[2], t[3], t[4]})) return kNoCrossCentre;
    // r is one past the lower outer run; stepping back over it and the light run reaches the end
    // of the middle run, and half the middle run back gives the centre.
    return static_cast<float>(r - t[4] - t[3]) + -0.5f * static_cast<float>(t[2]);
}

float EnhancedFinderPatternFinder::verifyFullPatternRow(int startColumn, int row, int maxCount, int hitTotal,
                                                        const FullPatternRule& rule) const {
    const int width = image_->width();
    int t[5] = {0, 0, 0, 0, 0};
    int c = startColumn;
    while (c >= 0 && black(c, row)) ++t[2], --c;
    if (c < 0) return kNoCrossCentre;
    while (c >= 0 && !black(c, row) && t[1] <= maxCount) ++t[1], --c;
    if (c < 0 || t[1] > maxCount) return kNoCrossCentre;
    while (c >= 0 && black(c, row) && t[0] <= maxCount) ++t[0], --c;
    if (t[0] > maxCount) return kNoCrossCentre;
    c = startColumn + 1;
    while (c < width && black(c, row)) ++t[2], ++c;
    if (c == width) return kNoCrossCentre;
    while (c < width && !black(c, row) && t[3] < maxCount) ++t[3], ++c;
    if (c == width || t[3] >= maxCount) return kNoCrossCentre;
    while (c < width && black(c, row) && t[4] < maxCount) ++t[4], ++c;
    if (t[4] >= maxCount) return kNoCrossCentre;
    const int sum = t[0] + t[1] + t[2] + t[3] + t[4];
    // Only 20% here: the same 19 pixels across a 14-pixel row fail, since 25 is not under 14.
    if (5 * std::abs(sum - hitTotal) >= hitTotal) return kNoCrossCentre;
    if (!rule.fits({t[0], t[1], t[2], t[3], t[4]})) return kNoCrossCentre;
    return static_cast<float>(c - t[4] - t[3]) + -0.5f * static_cast<float>(t[2]);
}

void EnhancedFinderPatternFinder::addOrCombine(float row, float column, float moduleSize) {
    for (auto& candidate : candidates_) {
        // Only the first candidate that aboutEquals accepts is combined; the callback hears of new
        // candidates, not of combined ones.
        if (candidate->aboutEquals(moduleSize, row, column)) {
            candidate = candidate->combineEstimate(row, column, moduleSize);
            return;
        }
    }
    candidates_.push_back(std::make_shared<FinderPattern>(column, row, moduleSize));
    if (callback_) callback_->foundPossibleResultPoint(*candidates_.back());
}

int EnhancedFinderPatternFinder::confirmedRowSkip() {
    // Needs two candidates each seen on at least two rows; the jump is half of how much farther
    // apart they lie across than down. Candidates at (100, 50) and (300, 60) give (200 − 10) / 2 =
    // 95. Setting skipFlag_ makes this the finder's only jump.
    if (candidates_.size() < 2) return 0;
    const FinderPattern* first = nullptr;
    for (const auto& candidate : candidates_) {
        if (candidate->count() < 2) continue;
        if (!first) {
            first = candidate.get();
            continue;
        }
        skipFlag_ = true;
        return static_cast<int>(std::abs(first->x() - candidate->x()) - std::abs(first->y() - candidate->y())) >> 1;
    }
    return 0;
}

void EnhancedFinderPatternFinder::searchCorePatterns() {
    const int height = image_->height();
    // Only every second row is read, halving the cost of this fallback search.
    for (int y = 0; y < height; y += 2) {
        const std::vector<RunLength>& runs = rowRuns_[static_cast<std::size_t>(y)];
        const int n = static_cast<int>(runs.size());
        int j = 0;
        while (j <= n - 3) {
            const auto& a = runs[static_cast<std::size_t>(j)];
            const auto& b = runs[static_cast<std::size_t>(j + 1)];
            const auto& c = runs[static_cast<std::size_t>(j + 2)];
            if (((a.colour << 2) | (b.colour << 1) | c.colour) == kCorePattern) {
                const std::array<int, 3> u{a.length, b.length, c.length};
                if (isCorePatternRatio(u) && confirmCorePattern(u, y, c.end)) {
                    j += 3;
                    continue;
                }
            }
            j += 1;
        }
    }
}

bool EnhancedFinderPatternFinder::confirmCorePattern(const std::array<int, 3>& u, int y, int endColumn) {
    const int total = u[0] + u[1] + u[2];
    // The middle run's last pixel less half its length, as for the full pattern.
    const int column = columnFrom(static_cast<float>(endColumn - u[2]) + -0.5f * static_cast<float>(u[1]));
    const float row = verifyCorePatternColumn(y, column, u[1], total);
    if (std::isnan(row)) return false;
    const float x = verifyCorePatternRow(column, static_cast<int>(row), u[1], total);
    if (std::isnan(x)) return false;
    // The core's five modules give its module size; runs 2, 6, 2 give 2 pixels.
    addOrCombine(row, x, static_cast<float>(total) * 0.2f);
    return true;
}

float EnhancedFinderPatternFinder::verifyCorePatternColumn(int startRow, int column, int maxCount, int hitTotal) const {
    const int height = image_->height();
    int u[3] = {0, 0, 0};
    int r = startRow;
    while (r >= 0 && black(column, r)) ++u[1], --r;
    if (r < 0) return kNoCrossCentre;
    while (r >= 0 && !black(column, r) && u[0] <= maxCount) ++u[0], --r;
    if (r < 0 || u[0] > maxCount) return kNoCrossCentre;
    r = startRow + 1;
    while (r < height && black(column, r)) ++u[1], ++r;
    if (r == height) return kNoCrossCentre;
    while (r < height && !black(column, r) && u[2] < maxCount) ++u[2], ++r;
    if (r == height || u[2] >= maxCount) return kNoCrossCentre;
    if (5 * std::abs(u[0] + u[1] + u[2] - hitTotal) >= 2 * hitTotal) return kNoCrossCentre;
    if (!isCorePatternRatio({u[0], u[1], u[2]})) return kNoCrossCentre;
    return static_cast<float>(r - u[2]) + -0.5f * static_cast<float>(u[1]);
}

float EnhancedFinderPatternFinder::verifyCorePatternRow(int startColumn, int row, int maxCount, int hitTotal) const {
    const int width = image_->width();
    int u[3] = {0, 0, 0};
    int c = startColumn;
    while (c >= 0 && black(c, row)) ++u[1], --c;
    if (c < 0) return kNoCrossCentre;
    while (c >= 0 && !black(c, row) && u[0] <= maxCount) ++u[0], --c;
    if (c < 0 || u[0] > maxCount) return kNoCrossCentre;
    c = startColumn + 1;
    while (c < width && black(c, row)) ++u[1], ++c;
    if (c == width) return kNoCrossCentre;
    while (c < width && !black(c, row) && u[2] < maxCount) ++u[2], ++c;
    if (c == width || u[2] >= maxCount) return kNoCrossCentre;
    if (5 * std::abs(u[0] + u[1] + u[2] - hitTotal) >= hitTotal) return kNoCrossCentre;
    if (!isCorePatternRatio({u[0], u[1], u[2]})) return kNoCrossCentre;
    return static_cast<float>(c - u[2]) + -0.5f * static_cast<float>(u[1]);
}

EnhancedFinderPatternFinder::Candidates EnhancedFinderPatternFinder::chooseCornerTriangle(const Candidates& candidates,
                                                                                          const CornerCheck& check) {
    Candidates seenTwice;
    std::copy_if(candidates.begin(), candidates.end(), std::back_inserter(seenTwice),
                 [](const auto& c) { return c->count() >= 2; });
    // Candidates seen on at least two rows are tried alone first, when there are three or more of
    // them and the list holds others; if none of their triples passes, every candidate is tried.
    if (seenTwice.size() >= 3 && seenTwice.size() < candidates.size())
        if (auto corners = bestCornerTriangle(std::move(seenTwice), check); !corners.empty()) return corners;
    return bestCornerTriangle(candidates, check);
}

EnhancedFinderPatternFinder::Candidates EnhancedFinderPatternFinder::bestCornerTriangle(Candidates tried,
                                                                                        const CornerCheck& check) {
    // Most sightings first, then larger module size, so the cut keeps the best-confirmed
    // candidates.
    std::stable_sort(tried.begin(), tried.end(), [](const auto& a, const auto& b) {
        if (a->count() != b->count()) return a->count() > b->count();
        return a->estimatedModuleSize() > b->estimatedModuleSize();
    });
    if (tried.size() > kMostTriedCandidates) tried.resize(kMostTriedCandidates);

    std::vector<std::pair<float, Candidates>> fitting;
    const std::size_t n = tried.size();
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 1; j < n; ++j)
            for (std::size_t k = j + 1; k < n; ++k) {
                // Speckle seen on one or two rows each forms a fitting triangle somewhere in almost any
                // noisy frame; a code's corners are seen on several rows, all but one of them at
                // least, and the first one found, before any rows are skipped, on its whole core.
                if ((tried[i]->count() >= 2) + (tried[j]->count() >= 2) + (tried[k]->count() >= 2) < 2) continue;
                if (std::max({tried[i]->count(), tried[j]->count(), tried[k]->count()}) < 3) continue;
                const float misfit = cornerTriangleMisfit(*tried[i], *tried[j], *tried[k]);
                if (std::isfinite(misfit)) fitting.push_back({misfit, {tried[i], tried[j], tried[k]}});
            }
    // The stable sort keeps enumeration order among equal misfits; an empty check accepts the
    // first fitting triple, and an empty result means none passed.
    std::stable_sort(fitting.begin(), fitting.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [misfit, three] : fitting)
        if (!check || check(three)) return std::move(three);
    return {};
}

bool EnhancedFinderPatternFinder::showsCornerSquares(const Candidates& three) const {
    const auto ordered = orderThreePatterns(three);
    const FinderPattern& topLeft = *ordered[1];
    // The code's two axes run from the middle corner to the other two; a zero-length side gives no
    // axis and fails.
    const float ax = ordered[2]->x() - topLeft.x(), ay = ordered[2]->y() - topLeft.y();
    const float bx = ordered[0]->x() - topLeft.x(), by = ordered[0]->y() - topLeft.y();
    const float a = std::hypot(ax, ay), b = std::hypot(bx, by);
    if (a <= 0 || b <= 0) return false;
    // The sizes were measured along rows and columns, which cross a turned code's modules on a slant.
    const float slant = a / std::max(std::abs(ax), std::abs(ay));
    int matching = 0, sampled = 0;
    const auto darkAt = [this](float x, float y) {
        const int px = static_cast<int>(std::lround(x)), py = static_cast<int>(std::lround(y));
        return px >= 0 && py >= 0 && px < image_->width() && py < image_->height() && black(px, py);
    };
    // Each corner gets a 7 × 7 grid of samples one module apart along the two axes: the middle 3 ×
    // 3 and the outer ring should be dark, the ring two modules out light.
    for (const auto& corner : ordered) {
        const float module = corner->estimatedModuleSize() / slant;
        for (int j = -3; j <= 3; ++j)
            for (int i = -3; i <= 3; ++i) {
                const float dx = (static_cast<float>(i) * ax / a + static_cast<float>(j) * bx / b) * module;
                const float dy = (static_cast<float>(i) * ay / a + static_cast<float>(j) * by / b) * module;
                ++sampled;
                if (std::max(std::abs(i), std::abs(j)) != 2) {
                    matching += darkAt(corner->x() + dx, corner->y() + dy);
                    continue;
                }
                // A threshold off the middle narrows the light ring to a pixel, somewhere within
                // half a module of its middle.
                for (const float reach : {1.0f, 0.85f, 1.15f})
                    if (!darkAt(corner->x() + reach * dx, corner->y() + reach * dy)) {
                        ++matching;
                        break;
                    }
            }
    }
    // Three grids give 147 samples, so at least 118 must match.
    return static_cast<float>(matching) >= kLeastCornerSquareShare * static_cast<float>(sampled);
}

float EnhancedFinderPatternFinder::cornerTriangleMisfit(const FinderPattern& a, const FinderPattern& b,
                                                        const FinderPattern& c) {
    constexpr float kNoFit = std::numeric_limits<float>::infinity();
    const float smallest = std::min({a.estimatedModuleSize(), b.estimatedModuleSize(), c.estimatedModuleSize()});
    const float largest = std::max({a.estimatedModuleSize(), b.estimatedModuleSize(), c.estimatedModuleSize()});
    // Sizes 4 and 6.5 fail, since 6.5 exceeds 1.5 × 4 = 6.
    if (smallest <= 0 || largest > kMostModuleSizeRatio * smallest) return kNoFit;

    std::array<float, 3> sides{ResultPoint::distance(a, b), ResultPoint::distance(b, c), ResultPoint::distance(a, c)};
    std::sort(sides.begin(), sides.end());
    // The two shorter sides are taken as the legs meeting at the top-left corner, the longest as
    // the diagonal.
    const float shortLeg = sides[0], longLeg = sides[1], diagonal = sides[2];
    const float module = (a.estimatedModuleSize() + b.estimatedModuleSize() + c.estimatedModuleSize()) / 3;
    if (shortLeg < kFewestModulesBetweenCorners * module || longLeg > kMostModulesBetweenCorners * module)
        return kNoFit;
    if (longLeg > kMostLegRatio * shortLeg) return kNoFit;
    // Law of cosines for the angle between the legs: 0 is a right angle, and 0.45 allows about 27°
    // either way.
    const float cosine = (shortLeg * shortLeg + longLeg * longLeg - diagonal * diagonal) / (2 * shortLeg * longLeg);
    if (std::abs(cosine) > kMostCornerCosine) return kNoFit;
    // Example: module sizes all 4, legs 100 and 120 and diagonal 156.2 give a cosine near 0 and a
    // misfit of 0 + 0.2 + 0 = 0.2; the legs' 25 and 30 modules fall within 10 to 200.
    return (largest / smallest - 1) + (longLeg / shortLeg - 1) + std::abs(cosine);
}

EnhancedFinderPatternFinder::Candidates EnhancedFinderPatternFinder::chooseBestThree(Candidates candidates) {
    if (candidates.size() < 3) throw ReaderException("Could not find three finder patterns");
    // Exactly three are returned as found, whatever their sizes.
    if (candidates.size() == 3) return candidates;
    float total = 0, square = 0;
    for (const auto& c : candidates) {
        const float size = c->estimatedModuleSize();
        total += size;
        square += size * size;
    }
    const float count = static_cast<float>(candidates.size());
    const float average = total / count;
    // Population standard deviation of the module sizes.
    const float deviation = std::sqrt(square / count - average * average);
    std::sort(candidates.begin(), candidates.end(), [average](const auto& a, const auto& b) {
        return std::abs(a->estimatedModuleSize() - average) > std::abs(b->estimatedModuleSize() - average);
    });
    // Candidates farther from the average than the larger of a fifth of it and the deviation are
    // dropped, farthest first, while more than three remain; sizes 4, 4, 4, 10 average 5.5 with
    // deviation 2.6, so 10 goes.
    const float limit = 0.2f * average < deviation ? deviation : 0.2f * average;
    for (std::size_t i = 0; i < candidates.size() && candidates.size() > 3;) {
        if (std::abs(candidates[i]->estimatedModuleSize() - average) > limit)
            candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
    // With more than three left, most sightings come first, then those closest to the average of
    // the kept sizes.
    if (candidates.size() > 3) {
        float kept = 0;
        for (const auto& c : candidates) kept += c->estimatedModuleSize();
        const float keptAverage = kept / static_cast<float>(candidates.size());
        std::sort(candidates.begin(), candidates.end(), [keptAverage](const auto& a, const auto& b) {
            if (a->count() != b->count()) return a->count() > b->count();
            return std::abs(a->estimatedModuleSize() - keptAverage) < std::abs(b->estimatedModuleSize() - keptAverage);
        });
    }
    candidates.resize(3);
    return candidates;
}

std::array<std::shared_ptr<FinderPattern>, 3> EnhancedFinderPatternFinder::orderThreePatterns(const Candidates& p) {
    const float d01 = ResultPoint::distance(*p[0], *p[1]);
    const float d12 = ResultPoint::distance(*p[1], *p[2]);
    const float d02 = ResultPoint::distance(*p[0], *p[2]);
    std::shared_ptr<FinderPattern> a, b, c;
    // b is the point opposite the longest side; ties go to the earlier test.
    if (d12 >= d01 && d12 >= d02) {
        b = p[0], a = p[1], c = p[2];
    } else if (d02 >= d12 && d02 >= d01) {
        b = p[1], a = p[0], c = p[2];
    } else {
        b = p[2], a = p[0], c = p[1];
    }
    // z is the cross product of the two sides from b; swapping a and c when z is not positive
    // keeps (third − middle) × (first − middle) at zero or above for every returned order.
    const float z = (c->x() - b->x()) * (a->y() - b->y()) - (c->y() - b->y()) * (a->x() - b->x());
    if (z > 0) return {a, b, c};
    return {c, b, a};
}

}  // namespace zxing::qrcode
