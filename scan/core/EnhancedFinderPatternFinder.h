#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "scan/core/BitMatrix.h"
#include "scan/core/DecodeHints.h"
#include "scan/core/FinderPattern.h"
#include "scan/core/FinderPatternInfo.h"
#include "scan/core/ResultPointCallback.h"

namespace zxing::qrcode {

// Finds the three corner squares of a QR code in a binarized image. Every row is turned into runs
// of equal pixels once. The written search comes first: a pass on every row for the whole
// dark-light-dark-light-dark cross-section (1:1:3:1:1), and, only when fewer than three squares
// come out, a pass on every second row for the light ring around the dark core alone (1:3:1); the
// three most alike in size are taken. When what it takes reads as no code, the detector asks for
// the corner-triangle search: the candidates of those passes, then those of a pass on every row
// that allows for a threshold blur near the code's light margin has pushed off the middle, then
// the candidates of all passes together (blur, noise and a tilt spoil the corners unevenly, so
// that each pass may see a different two of them), each time only three that lie like a code's
// corners and whose modules, along the triangle's sides, read as corner squares. Made for one
// detection.
class EnhancedFinderPatternFinder {
public:
    struct RunLength {
        std::int32_t start;
        std::int32_t end;  // inclusive
        std::int32_t length;
        std::int32_t colour;  // 1 white, 0 black
        bool operator==(const RunLength&) const = default;
    };
    using Candidates = std::vector<std::shared_ptr<FinderPattern>>;
    // Sees every search that starts, on the searching thread; for measuring how often and on what
    // searches run. A ReaderException it throws fails the search.
    using LocateObserver = void (*)(const BitMatrix& image);

    EnhancedFinderPatternFinder(std::shared_ptr<const BitMatrix> image, std::shared_ptr<ResultPointCallback> callback);
    virtual ~EnhancedFinderPatternFinder();
    EnhancedFinderPatternFinder(const EnhancedFinderPatternFinder&) = delete;
    EnhancedFinderPatternFinder& operator=(const EnhancedFinderPatternFinder&) = delete;

    // The written search: bottom-left, top-left and top-right; throws ReaderException when fewer
    // than three squares are found.
    std::unique_ptr<FinderPatternInfo> locateFinderPatterns(const DecodeHints& hints);
    // The corner-triangle search, after locateFinderPatterns has searched; throws ReaderException
    // when no three lie like a code's corners.
    std::unique_ptr<FinderPatternInfo> locateByCornerTriangles();

    static void setLocateObserver(LocateObserver observer);
    // Whether the detector falls back on the corner-triangle search (it does unless told not to,
    // which is for measuring what the written search reads alone).
    static void setFallbackSearch(bool enabled);
    static bool fallbackSearchEnabled();

    // The pure steps of the search, open so that their arithmetic can be checked on its own.
    static std::vector<RunLength> runsOfRow(const BitMatrix& image, int y);
    static bool isFullPatternRatio(const std::array<int, 5>& counts);
    // The whole cross-section seen through a threshold off the middle, which widens every dark run
    // and narrows every light run by the same amount (or the other way round, by less than three
    // quarters of a module): each run within half a module of 1:1:3:1:1 so shifted.
    static bool isShiftedFullPatternRatio(const std::array<int, 5>& counts);
    static bool isCorePatternRatio(const std::array<int, 3>& counts);
    // Exactly three are kept as given; of more, those whose module size lies far from the average
    // are dropped (down to three), and of the rest the most confirmed, then the nearest the
    // remaining average in size, are kept. Throws ReaderException below three.
    static Candidates chooseBestThree(Candidates candidates);
    // Bottom-left, top-left, top-right of three centres given in any order.
    static std::array<std::shared_ptr<FinderPattern>, 3> orderThreePatterns(const Candidates& three);

    // Whether three candidates, ordered, show a code's corner squares in the image.
    using CornerCheck = std::function<bool(const Candidates& three)>;
    // Among the best-confirmed candidates (those seen on one row only are tried last when three
    // were seen on more), the three of about equal module size, at least two of them seen on more
    // than one row and one on three or more, that come nearest to a right-angled isosceles
    // triangle and pass the check, if one is given; none when no three do.
    static Candidates chooseCornerTriangle(const Candidates& candidates, const CornerCheck& check = {});

private:
    // The triangle of the best fit that passes the check, if one is given.
    static Candidates bestCornerTriangle(Candidates tried, const CornerCheck& check);
    // Whether the 7 × 7 modules around each of the three, along the sides they span, read as a
    // corner square's dark core, light ring and dark ring.
    bool showsCornerSquares(const Candidates& three) const;
    // How far three centres are from a code's corners; infinite when they cannot be its corners.
    static float cornerTriangleMisfit(const FinderPattern& a, const FinderPattern& b, const FinderPattern& c);
    static std::unique_ptr<FinderPatternInfo> infoOf(const Candidates& three);
    // The candidates of several passes as one list, sightings of the same square in different
    // passes folded into one candidate that counts them all.
    static Candidates mergeSightings(std::initializer_list<const Candidates*> passes);
    void buildRowRuns();
    // How the whole cross-section is recognised: the written 1:1:3:1:1 rule, or the one that allows
    // for a shifted threshold.
    struct FullPatternRule {
        bool (*fits)(const std::array<int, 5>& counts);
        float (*moduleSize)(const std::array<int, 5>& counts);
    };
    static const FullPatternRule kWrittenRule;
    static const FullPatternRule kShiftedRule;

    void searchFullPatterns();
    void searchRowsForFullPatterns(const FullPatternRule& rule, bool skipRows);
    // A last pass over every row for corners whose light ring the threshold narrowed or widened.
    void searchShiftedPatterns();
    bool confirmFullPattern(const std::array<int, 5>& counts, int y, int endColumn,
                            const FullPatternRule& rule = kWrittenRule);
    float verifyFullPatternColumn(int startRow, int column, int maxCount, int hitTotal,
                                  const FullPatternRule& rule) const;
    float verifyFullPatternRow(int startColumn, int row, int maxCount, int hitTotal, const FullPatternRule& rule) const;
    int confirmedRowSkip();
    void searchCorePatterns();
    bool confirmCorePattern(const std::array<int, 3>& counts, int y, int endColumn);
    float verifyCorePatternColumn(int startRow, int column, int maxCount, int hitTotal) const;
    float verifyCorePatternRow(int startColumn, int row, int maxCount, int hitTotal) const;
    void addOrCombine(float row, float column, float moduleSize);
    bool black(int x, int y) const { return image_->get(x, y); }

    bool skipFlag_ = false;
    std::shared_ptr<const BitMatrix> image_;
    Candidates candidates_;
    // What the written search's passes found, for the corner-triangle search.
    Candidates fullPatterns_;
    Candidates corePatterns_;
    bool coreSearched_ = false;
    std::shared_ptr<ResultPointCallback> callback_;
    std::vector<std::vector<RunLength>> rowRuns_;
};

}  // namespace zxing::qrcode
