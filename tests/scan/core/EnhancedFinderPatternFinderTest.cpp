#include "scan/core/EnhancedFinderPatternFinder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "scan/core/ReaderException.h"

namespace {

using zxing::BitMatrix;
using zxing::qrcode::EnhancedFinderPatternFinder;
using zxing::qrcode::FinderPattern;
using RunLength = EnhancedFinderPatternFinder::RunLength;

// 'X' is a dark pixel, anything else light.
BitMatrix fromText(const std::vector<std::string>& rows) {
    BitMatrix matrix(static_cast<int>(rows.empty() ? 0 : rows[0].size()), static_cast<int>(rows.size()));
    for (int y = 0; y < matrix.height(); ++y)
        for (int x = 0; x < matrix.width(); ++x)
            if (rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == 'X') matrix.set(x, y);
    return matrix;
}

void fill(BitMatrix& matrix, int left, int top, int width, int height, bool dark) {
    for (int y = top; y < top + height; ++y)
        for (int x = left; x < left + width; ++x)
            if (matrix.get(x, y) != dark) matrix.flip(x, y);
}

// A corner square of 7 × 7 modules with its top-left corner at (left, top).
void drawFinder(BitMatrix& matrix, int left, int top, int module) {
    fill(matrix, left, top, 7 * module, 7 * module, true);
    fill(matrix, left + module, top + module, 5 * module, 5 * module, false);
    fill(matrix, left + 2 * module, top + 2 * module, 3 * module, 3 * module, true);
}

// Only the light ring and the dark core, 5 × 5 modules, on the dark background around it.
void drawCoreOnly(BitMatrix& matrix, int left, int top, int module) {
    fill(matrix, left, top, 5 * module, 5 * module, false);
    fill(matrix, left + module, top + module, 3 * module, 3 * module, true);
}

std::unique_ptr<zxing::qrcode::FinderPatternInfo> locate(const BitMatrix& matrix,
                                                         std::shared_ptr<zxing::ResultPointCallback> callback = {}) {
    auto image = std::make_shared<BitMatrix>(matrix.width(), matrix.height());
    for (int y = 0; y < matrix.height(); ++y)
        for (int x = 0; x < matrix.width(); ++x)
            if (matrix.get(x, y)) image->set(x, y);
    EnhancedFinderPatternFinder search(image, std::move(callback));
    return search.locateFinderPatterns(zxing::DecodeHints());
}

// The corner-triangle search, as the detector runs it after the written search.
std::unique_ptr<zxing::qrcode::FinderPatternInfo> locateByTriangles(const BitMatrix& matrix) {
    auto image = std::make_shared<BitMatrix>(matrix.width(), matrix.height());
    for (int y = 0; y < matrix.height(); ++y)
        for (int x = 0; x < matrix.width(); ++x)
            if (matrix.get(x, y)) image->set(x, y);
    EnhancedFinderPatternFinder search(image, {});
    try {
        search.locateFinderPatterns(zxing::DecodeHints());
    } catch (const zxing::ReaderException&) {}
    return search.locateByCornerTriangles();
}

// The corners of an upright code whose top-left centre is at (close, close) and the other two
// centres `far` along the axes, each within a pixel.
void expectUprightCorners(const zxing::qrcode::FinderPatternInfo& info, float close, float far) {
    EXPECT_NEAR(info.bottomLeft()->x(), close, 1);
    EXPECT_NEAR(info.bottomLeft()->y(), far, 1);
    EXPECT_NEAR(info.topLeft()->x(), close, 1);
    EXPECT_NEAR(info.topLeft()->y(), close, 1);
    EXPECT_NEAR(info.topRight()->x(), far, 1);
    EXPECT_NEAR(info.topRight()->y(), close, 1);
}

std::shared_ptr<FinderPattern> pattern(float x, float y, float size = 1, int count = 1) {
    return std::make_shared<FinderPattern>(x, y, size, count);
}

// The pattern of the three near (x, y).
const FinderPattern& near(const zxing::qrcode::FinderPatternInfo& info, float x, float y) {
    for (const auto* p : {info.bottomLeft().get(), info.topLeft().get(), info.topRight().get()})
        if (std::abs(p->x() - x) <= 1.5f && std::abs(p->y() - y) <= 1.5f) return *p;
    ADD_FAILURE() << "no pattern near " << x << ", " << y;
    return *info.topLeft();
}

TEST(EnhancedFinderPatternFinderTest, FullCrossSectionRatio) {
    const struct {
        std::array<int, 5> runs;
        bool passes;
    } cases[] = {
        {{1, 1, 3, 1, 1}, true},   // total 7: m 256, v 128
        {{1, 1, 2, 1, 1}, false},  // total 6 is below seven modules
        {{4, 4, 12, 4, 4}, true},  // m 1024, v 512
        {{2, 2, 6, 2, 1}, true},   // m 475, v 237
        {{3, 1, 3, 1, 1}, false},  // |329 − 768| ≥ 164
        {{1, 2, 3, 1, 1}, false}, {{0, 0, 0, 0, 0}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EnhancedFinderPatternFinder::isFullPatternRatio(c.runs), c.passes)
            << c.runs[0] << " " << c.runs[1] << " " << c.runs[2] << " " << c.runs[3] << " " << c.runs[4];
}

TEST(EnhancedFinderPatternFinderTest, ShiftedFullCrossSectionRatio) {
    const struct {
        std::array<int, 5> runs;
        bool passes;
    } cases[] = {
        {{1, 1, 3, 1, 1}, true},    // no shift
        {{5, 1, 11, 2, 4}, true},   // module 3, dark runs about 1.5 wider: refused by the written ratio
        {{2, 4, 7, 4, 2}, true},    // dark runs narrower
        {{7, 1, 13, 1, 7}, false},  // widened by more than three quarters of its 3.7 module
        {{3, 1, 3, 1, 1}, false},   // one dark run alone wider
        {{1, 1, 9, 1, 1}, false},   // a core too wide for its rings whatever the threshold
        {{1, 1, 1, 1, 1}, false},   // below a pixel a module
        {{0, 0, 0, 0, 0}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EnhancedFinderPatternFinder::isShiftedFullPatternRatio(c.runs), c.passes)
            << c.runs[0] << " " << c.runs[1] << " " << c.runs[2] << " " << c.runs[3] << " " << c.runs[4];
}

TEST(EnhancedFinderPatternFinderTest, CoreCrossSectionRatio) {
    const struct {
        std::array<int, 3> runs;
        bool passes;
    } cases[] = {
        {{1, 3, 1}, true},   // total 5: m 256
        {{1, 2, 1}, false},  // total 4
        {{2, 3, 1}, false},  // m 307, |307 − 512| ≥ 153
        {{1, 5, 1}, true},   // m 358
        {{3, 9, 3}, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EnhancedFinderPatternFinder::isCorePatternRatio(c.runs), c.passes)
            << c.runs[0] << " " << c.runs[1] << " " << c.runs[2];
}

TEST(EnhancedFinderPatternFinderTest, RowsBecomeRunsThatCoverThemWithoutGaps) {
    const struct {
        std::string row;
        std::vector<RunLength> runs;
    } cases[] = {
        {".XX.X", {{0, 0, 1, 1}, {1, 2, 2, 0}, {3, 3, 1, 1}, {4, 4, 1, 0}}},
        {"X....", {{0, 0, 1, 0}, {1, 4, 4, 1}}},
        {"XXXXX", {{0, 4, 5, 0}}},
        {".", {{0, 0, 1, 1}}},
        // Across the boundary between two words of the row.
        {std::string(31, '.') + "XX", {{0, 30, 31, 1}, {31, 32, 2, 0}}},
        {std::string(32, 'X') + ".", {{0, 31, 32, 0}, {32, 32, 1, 1}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EnhancedFinderPatternFinder::runsOfRow(fromText({c.row}), 0), c.runs) << c.row;
    EXPECT_TRUE(EnhancedFinderPatternFinder::runsOfRow(BitMatrix(0, 1), 0).empty());
}

TEST(EnhancedFinderPatternFinderTest, CandidatesMatchWithinAModuleAndCombineByCount) {
    const FinderPattern candidate(10, 20, 4, 3);
    const struct {
        float size, row, column;
        bool equal;
    } cases[] = {
        {4, 20, 10, true}, {4, 24, 14, true},     {4, 24.5f, 10, false}, {4, 20, 5.5f, false},  {5, 20, 10, true},
        {8, 20, 10, true}, {8.5f, 20, 10, false}, {1, 20, 10.5f, true},  {0.5f, 20, 11, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(candidate.aboutEquals(c.size, c.row, c.column), c.equal) << c.size << " " << c.row << " " << c.column;

    const auto combined = candidate.combineEstimate(24, 14, 8);
    EXPECT_EQ(combined->count(), 4);
    EXPECT_FLOAT_EQ(combined->x(), 11);
    EXPECT_FLOAT_EQ(combined->y(), 21);
    EXPECT_FLOAT_EQ(combined->estimatedModuleSize(), 5);
}

TEST(EnhancedFinderPatternFinderTest, BestThreeDropOutliersThenPreferConfirmedAndTypicalSizes) {
    auto a = pattern(0, 0, 4, 5), b = pattern(1, 0, 4, 3), c = pattern(2, 0, 4, 2), d = pattern(3, 0, 4, 4);
    auto big = pattern(4, 0, 12, 9);
    // a = 5.6, d = 3.2: the 12 goes although it was seen most, and the least seen of the 4s follows.
    EXPECT_EQ(EnhancedFinderPatternFinder::chooseBestThree({a, b, big, c, d}),
              (EnhancedFinderPatternFinder::Candidates{a, d, b}));

    // Equal counts: the sizes nearest the average win.
    auto e = pattern(0, 1, 4.0f, 2), f = pattern(1, 1, 4.1f, 2), g = pattern(2, 1, 4.6f, 2), h = pattern(3, 1, 3.9f, 2);
    EXPECT_EQ(EnhancedFinderPatternFinder::chooseBestThree({e, f, g, h}),
              (EnhancedFinderPatternFinder::Candidates{f, e, h}));

    // Exactly three skip both sorts.
    EXPECT_EQ(EnhancedFinderPatternFinder::chooseBestThree({big, c, a}),
              (EnhancedFinderPatternFinder::Candidates{big, c, a}));

    // Centres that lie like a code's corners count for nothing: confirmations and sizes decide.
    const auto corner = [](float x, float y, float size, int count) { return pattern(x, y, size, count); };
    auto topLeft = corner(100, 100, 4, 6), topRight = corner(200, 100, 4, 7), bottomLeft = corner(100, 200, 4, 5);
    auto stray = corner(230, 260, 4, 9), straySmall = corner(40, 300, 2, 12);
    EXPECT_EQ(EnhancedFinderPatternFinder::chooseBestThree({topLeft, topRight, bottomLeft, stray}),
              (EnhancedFinderPatternFinder::Candidates{stray, topRight, topLeft}));
    // The smallest, most confirmed of five lies further from the average size (3.6) than the
    // deviation (0.8) and goes before the confirmations count.
    EXPECT_EQ(EnhancedFinderPatternFinder::chooseBestThree({straySmall, topLeft, topRight, bottomLeft, stray}),
              (EnhancedFinderPatternFinder::Candidates{stray, topRight, topLeft}));

    try {
        EnhancedFinderPatternFinder::chooseBestThree({a, b});
        FAIL() << "two candidates were accepted";
    } catch (const zxing::ReaderException& error) {
        EXPECT_STREQ(error.what(), "Could not find three finder patterns");
    }
}

TEST(EnhancedFinderPatternFinderTest, CornerTrianglesLieLikeACodesCornersWithAgreeingSizes) {
    // The code's corners: top-left (100, 100), 100 px sides, module 4, each seen on several rows.
    const auto corner = [](float x, float y, float size = 4, int count = 6) { return pattern(x, y, size, count); };
    const struct {
        const char* name;
        EnhancedFinderPatternFinder::Candidates candidates;
        std::vector<std::size_t> chosen;  // indices into candidates, any order
    } cases[] = {
        {"square corner beats a skewed one",
         {corner(100, 100), corner(200, 100), corner(100, 200), corner(230, 230)},
         {0, 1, 2}},
        {"tilted view still fits",
         {corner(100, 100, 4.4f), corner(215, 110, 4), corner(90, 190, 3.6f), corner(400, 400)},
         {0, 1, 2}},
        {"sizes disagreeing by more than half",
         {corner(100, 100, 4), corner(200, 100, 4), corner(100, 200, 6.5f), corner(200, 195, 4)},
         {0, 1, 3}},
        {"sides unequal beyond a tilt",
         {corner(100, 100), corner(270, 100), corner(100, 200), corner(200, 205)},
         {0, 2, 3}},
        {"corner angle far from square",
         {corner(100, 100), corner(200, 100), corner(160, 180), corner(105, 198)},
         {0, 1, 3}},
        {"corners closer than the smallest code",
         {corner(100, 100), corner(130, 100), corner(100, 130), corner(100, 200), corner(200, 100)},
         {0, 3, 4}},
        {"specks seen on two rows at most lose to a less square triangle with a well-seen corner",
         {corner(100, 100, 4, 2), corner(200, 100, 4, 2), corner(100, 200, 4, 2), corner(300, 300, 4, 3),
          corner(400, 306, 4, 2), corner(296, 400, 4, 2)},
         {3, 4, 5}},
        {"two of three seen on one row only",
         {corner(100, 100, 4, 1), corner(200, 100, 4, 1), corner(100, 200), corner(320, 300), corner(420, 305),
          corner(318, 400, 4, 1)},
         {3, 4, 5}},
    };
    for (const auto& c : cases) {
        const auto best = EnhancedFinderPatternFinder::chooseCornerTriangle(c.candidates);
        std::vector<std::size_t> chosen;
        for (const auto& p : best)
            chosen.push_back(static_cast<std::size_t>(std::find(c.candidates.begin(), c.candidates.end(), p) -
                                                      c.candidates.begin()));
        std::sort(chosen.begin(), chosen.end());
        EXPECT_EQ(chosen, c.chosen) << c.name;
    }
}

TEST(EnhancedFinderPatternFinderTest, SpeckleAroundACodeDoesNotCrowdOutItsCorners) {
    // Noise on the paper binarizes to speckle that the search takes for many small squares; there
    // are more of them than corners, so their size is the typical one and the corners' the outlier.
    BitMatrix matrix(130, 120);
    drawFinder(matrix, 5, 5, 3);
    drawFinder(matrix, 60, 5, 3);
    drawFinder(matrix, 5, 60, 3);
    for (int left = 5; left < 120; left += 12) drawFinder(matrix, left, 100, 1);
    const auto written = locate(matrix);
    EXPECT_FLOAT_EQ(written->topLeft()->estimatedModuleSize(), 1) << "the written search keeps the typical size";
    const auto info = locateByTriangles(matrix);
    expectUprightCorners(*info, 15.5f, 70.5f);
}

TEST(EnhancedFinderPatternFinderTest, ThreeCentresComeOutBottomLeftTopLeftTopRightFromAnyOrder) {
    std::vector<std::shared_ptr<FinderPattern>> three{pattern(0, 0), pattern(10, 0), pattern(0, 10)};
    std::sort(three.begin(), three.end());
    do {
        const auto ordered = EnhancedFinderPatternFinder::orderThreePatterns(three);
        EXPECT_EQ(ordered[0]->x(), 0);
        EXPECT_EQ(ordered[0]->y(), 10);
        EXPECT_EQ(ordered[1]->x(), 0);
        EXPECT_EQ(ordered[1]->y(), 0);
        EXPECT_EQ(ordered[2]->x(), 10);
        EXPECT_EQ(ordered[2]->y(), 0);
    } while (std::next_permutation(three.begin(), three.end()));
}

TEST(EnhancedFinderPatternFinderTest, FindsAndNamesTheCornersOfUprightAndTurnedCodes) {
    const struct {
        const char* name;
        std::array<std::pair<int, int>, 3> lefttops;   // drawn corner squares
        std::array<std::pair<float, float>, 3> named;  // expected bottom-left, top-left, top-right centres
    } cases[] = {
        {"upright", {{{10, 10}, {60, 10}, {10, 60}}}, {{{20.5f, 70.5f}, {20.5f, 20.5f}, {70.5f, 20.5f}}}},
        {"half turn", {{{60, 60}, {10, 60}, {60, 10}}}, {{{70.5f, 20.5f}, {70.5f, 70.5f}, {20.5f, 70.5f}}}},
        {"quarter turn", {{{60, 10}, {60, 60}, {10, 10}}}, {{{20.5f, 20.5f}, {70.5f, 20.5f}, {70.5f, 70.5f}}}},
    };
    for (const auto& c : cases) {
        BitMatrix matrix(100, 100);
        for (const auto& [left, top] : c.lefttops) drawFinder(matrix, left, top, 3);
        const auto info = locate(matrix);
        const FinderPattern* named[] = {info->bottomLeft().get(), info->topLeft().get(), info->topRight().get()};
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(named[i]->x(), c.named[static_cast<std::size_t>(i)].first, 1) << c.name << " corner " << i;
            EXPECT_NEAR(named[i]->y(), c.named[static_cast<std::size_t>(i)].second, 1) << c.name << " corner " << i;
            EXPECT_FLOAT_EQ(named[i]->estimatedModuleSize(), 3) << c.name;
        }
    }
}

TEST(EnhancedFinderPatternFinderTest, TwoConfirmedCornersSkipRowsOnceAndOnlyWhenTheSkipPassesTheCore) {
    // Module 4: the core is 12 rows high and every core row confirms the square once more.
    const struct {
        const char* name;
        std::pair<int, int> second;  // top-left of the second square; the first sits at (10, 10)
        int thirdModule;
        int firstCount, secondCount, thirdCount;
    } cases[] = {
        // Centres 80 apart on one line: k = 40 > 12, the search goes on 28 rows below, past both.
        {"skip past both", {90, 10}, 4, 2, 2, 12},
        // k = (50 − 26) >> 1 = 12 does not pass the core: no skip, but the flag is set, so the small
        // third square (core 6 rows, k 12 > 6) is not skipped over either.
        {"no skip, flag set", {60, 36}, 2, 12, 12, 6},
    };
    for (const auto& c : cases) {
        BitMatrix matrix(140, 180);
        drawFinder(matrix, 10, 10, 4);
        drawFinder(matrix, c.second.first, c.second.second, 4);
        drawFinder(matrix, 10, 120, c.thirdModule);
        const auto info = locate(matrix);
        const float secondCentreX = static_cast<float>(c.second.first) + 14,
                    secondCentreY = static_cast<float>(c.second.second) + 14;
        const float thirdCentre = 120 + 3.5f * static_cast<float>(c.thirdModule);
        EXPECT_EQ(near(*info, 24, 24).count(), c.firstCount) << c.name;
        EXPECT_EQ(near(*info, secondCentreX, secondCentreY).count(), c.secondCount) << c.name;
        EXPECT_EQ(near(*info, 10 + 3.5f * static_cast<float>(c.thirdModule), thirdCentre).count(), c.thirdCount)
            << c.name;
    }
}

TEST(EnhancedFinderPatternFinderTest, CornersWithoutTheirOuterRingAreFoundByTheSecondPass) {
    BitMatrix matrix(100, 100);
    fill(matrix, 0, 0, 100, 100, true);
    drawCoreOnly(matrix, 10, 10, 3);
    drawCoreOnly(matrix, 60, 10, 3);
    drawCoreOnly(matrix, 10, 60, 3);
    const auto info = locate(matrix);
    expectUprightCorners(*info, 17.5f, 67.5f);
    EXPECT_FLOAT_EQ(info->topLeft()->estimatedModuleSize(), 3);
    // The core spans rows 13 to 21, of which the pass looks at the even ones.
    EXPECT_EQ(info->topLeft()->count(), 4);
}

TEST(EnhancedFinderPatternFinderTest, CornersWhoseLightRingAShiftedThresholdNarrowedAreFoundByTheLastPass) {
    // Module 3, every dark edge a pixel further out: runs 5, 1, 11, 1, 5 across, which neither the
    // whole 1:1:3:1:1 nor the core's 1:3:1 accepts.
    const auto drawWidened = [](BitMatrix& matrix, int left, int top) {
        fill(matrix, left - 1, top - 1, 23, 23, true);
        fill(matrix, left + 4, top + 4, 13, 13, false);
        fill(matrix, left + 5, top + 5, 11, 11, true);
    };
    BitMatrix matrix(110, 110);
    drawWidened(matrix, 10, 10);
    drawWidened(matrix, 70, 10);
    drawWidened(matrix, 10, 70);
    EXPECT_THROW(locate(matrix), zxing::ReaderException) << "the written search sees none of them";
    const auto info = locateByTriangles(matrix);
    expectUprightCorners(*info, 20.5f, 80.5f);
    EXPECT_NEAR(info->topLeft()->estimatedModuleSize(), 3, 0.1);
}

TEST(EnhancedFinderPatternFinderTest, FewerThanThreeCornersAfterBothPassesIsAReaderError) {
    const struct {
        const char* name;
        std::function<void(BitMatrix&)> draw;
    } cases[] = {
        {"empty", [](BitMatrix&) {}},
        {"two full squares", [](BitMatrix& m) { drawFinder(m, 10, 10, 3), drawFinder(m, 60, 10, 3); }},
        {"two cores",
         [](BitMatrix& m) {
             fill(m, 0, 0, 100, 100, true);
             drawCoreOnly(m, 10, 10, 3);
             drawCoreOnly(m, 60, 60, 3);
         }},
        {"rows of text",
         [](BitMatrix& m) {
             for (int y = 5; y < 95; y += 6) fill(m, 5, y, 90, 2, true);
         }},
    };
    for (const auto& c : cases) {
        BitMatrix matrix(100, 100);
        c.draw(matrix);
        try {
            locate(matrix);
            ADD_FAILURE() << c.name << " gave three corners";
        } catch (const zxing::ReaderException& error) {
            EXPECT_STREQ(error.what(), "Could not find three finder patterns") << c.name;
        }
        EXPECT_THROW(locateByTriangles(matrix), zxing::ReaderException) << c.name;
    }
}

TEST(EnhancedFinderPatternFinderTest, TheCallbackHearsOfEveryNewCandidateOnce) {
    struct Recorder : zxing::ResultPointCallback {
        std::vector<std::pair<float, float>> points;
        void foundPossibleResultPoint(const zxing::ResultPoint& p) override { points.emplace_back(p.x(), p.y()); }
    };
    auto recorder = std::make_shared<Recorder>();
    BitMatrix matrix(100, 100);
    drawFinder(matrix, 10, 10, 3);
    drawFinder(matrix, 60, 10, 3);
    drawFinder(matrix, 10, 60, 3);
    locate(matrix, recorder);
    ASSERT_EQ(recorder->points.size(), 3u);
    EXPECT_NEAR(recorder->points[0].first, 20.5f, 1);
    EXPECT_NEAR(recorder->points[2].second, 70.5f, 1);
}

}  // namespace
