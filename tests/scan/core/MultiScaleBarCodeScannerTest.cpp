/*
 * Tests for MultiScaleBarCodeScanner: how it turns BGRA or grey input into grey levels, turns each
 * crop a quarter clockwise, tries it at full, half and quarter size, and maps found points back
 * into the caller's unturned crop. The fixture hooks EnhancedFinderPatternFinder's locate
 * observer, so each test can see the sizes of the images the corner search ran on and in what
 * order. Other tests check which masks reach the QR search, that refused calls leave the caller's
 * ScanResult untouched, that images over the pixel bound are refused, and that rectangles are
 * clipped to the image.
 */
#include "scan/core/MultiScaleBarCodeScanner.h"

#include <gtest/gtest.h>
#include <sys/mman.h>

#include <climits>
#include <random>
#include <utility>
#include <vector>

#include <ZXing/ReadBarcode.h>

#include "scan/core/BarCodeScannerCreation.h"
#include "scan/core/EnhancedFinderPatternFinder.h"
#include "scan/core/GreyscaleLuminanceSource.h"
#include "scan/core/ReaderException.h"
#include "tests/scan/core/ScanMasks.h"
#include "tests/scan/core/frames/FrameRenderer.h"

namespace {

using zxing::MultiScaleBarCodeScanner;
using zxing::qrcode::EnhancedFinderPatternFinder;

constexpr int kQrOnly = 4096;

// Records the size of every image the corner search is run on, for the life of the fixture.
class ScannerTest : public testing::Test {
protected:
    // The size list is static, so it is cleared here before the observer is installed; otherwise
    // one test would see the previous test's searches.
    void SetUp() override {
        searches().clear();
        // The observer is a lambda without captures, so it reaches the list through the static
        // accessor below.
        EnhancedFinderPatternFinder::setLocateObserver(
            [](const zxing::BitMatrix& image) { searches().emplace_back(image.width(), image.height()); });
    }
    // Removing the observer keeps later tests, and the one that installs a throwing observer, from
    // affecting anything outside the fixture.
    void TearDown() override { EnhancedFinderPatternFinder::setLocateObserver(nullptr); }

    static std::vector<std::pair<int, int>>& searches() {
        static std::vector<std::pair<int, int>> sizes;
        return sizes;
    }
};

// A fixed seed makes std::mt19937, and so the rendered frame, the same on every run. Each frame
// holds the same QR symbol turned 20 degrees, with `module` pixels to a module.
scantest::GreyFrame qrFrame(unsigned seed, int width = 640, int height = 480, double module = 4) {
    std::mt19937 random(seed);
    scantest::FrameLook look;
    look.modulePixels = module;
    look.angleDegrees = 20;
    return scantest::renderFrame(scantest::qrSymbol("https://example.test/q?id=42", 3, scantest::QrLevel::M), look,
                                 random, width, height);
}

// Dark and light pixels at random: every scale binarizes to something the search runs on.
std::vector<unsigned char> speckle(int width, int height, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height);
    // Each pixel is fully dark or fully light, so every scale binarizes to noise that never forms
    // three corners.
    for (auto& p : pixels) p = (random() & 1) ? 255 : 0;
    return pixels;
}

std::vector<unsigned char> toBGRA(const scantest::GreyFrame& frame, int stride) {
    // Bytes past each row's 4 × width pixels keep 0x55, so tests with a stride wider than the row
    // also show that padding is never read as pixels.
    std::vector<unsigned char> bytes(static_cast<std::size_t>(stride) * frame.height, 0x55);
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x) {
            unsigned char* p = bytes.data() + static_cast<std::size_t>(y) * stride + 4 * x;
            p[0] = p[1] = p[2] = frame.pixels[static_cast<std::size_t>(y) * frame.width + x];
            p[3] = 0xFF;
        }
    return bytes;
}

TEST_F(ScannerTest, GreyLevelsOfBGRAPixels) {
    const struct {
        unsigned char bgra[4];
        int grey;
    } cases[] = {
        {{0, 0, 255, 7}, 75},      {{0, 255, 0, 0}, 149}, {{255, 0, 0, 255}, 29},
        {{255, 255, 255, 0}, 255}, {{0, 0, 0, 255}, 0},
    };
    std::vector<unsigned char> row;
    std::vector<unsigned char> expected;
    for (const auto& c : cases) {
        // The bytes are in blue, green, red, alpha order. The fourth byte does not darken the
        // grey: white with alpha 0 still gives 255.
        EXPECT_EQ(MultiScaleBarCodeScanner::greyOf(c.bgra), c.grey);
        row.insert(row.end(), c.bgra, c.bgra + 4);
        expected.push_back(static_cast<unsigned char>(c.grey));
    }
    // Through a decode: one row of five pixels turns into one column, top to bottom.
    MultiScaleBarCodeScanner scanner;
    barcode::ScanResult result;
    // A stride of 20 bytes is 5 pixels × 4, so the row has no padding. The scanner then turns this
    // 5 × 1 image into a 1 × 5 one.
    EXPECT_EQ(scanner.decodeBGRARect(row.data(), 5, 1, 20, kQrOnly, &result, nullptr), 0);
    ASSERT_EQ(scanner.rotatedWidth(), 1);
    const auto* frame = reinterpret_cast<const unsigned char*>(scanner.rotatedFrame().data());
    EXPECT_EQ(std::vector<unsigned char>(frame, frame + 5), expected);
}

TEST_F(ScannerTest, TurnsTheImageAQuarterClockwise) {
    const unsigned char grey[] = {'a', 'b', 'c', 'd', 'e', 'f'};  // rows: a b / c d / e f
    MultiScaleBarCodeScanner scanner;
    barcode::ScanResult result;
    // The 2 × 3 image turned clockwise is 3 wide and 2 high. Its first row reads the first column
    // bottom to top (e c a) and its second row reads the second column (f d b).
    scanner.decodeGrey(grey, 2, 3, kQrOnly, &result);
    EXPECT_EQ(scanner.rotatedWidth(), 3);
    EXPECT_EQ(scanner.rotatedHeight(), 2);
    EXPECT_EQ(std::string(scanner.rotatedFrame().data(), 6), "ecafdb");
}

TEST_F(ScannerTest, ACropIsTurnedAndTriedAtFullHalfAndQuarterSize) {
    const auto pixels = speckle(640, 480, 3);
    MultiScaleBarCodeScanner scanner;
    barcode::ScanResult result;
    // The corners are inclusive: x 10..109 and y 20..69 make a 100 × 50 crop. Turned, that is 50 ×
    // 100, which halves to 25 × 50 and then, with integer halving, to 12 × 25.
    const barcode::ScanRect rect{10, 20, 109, 69};
    EXPECT_EQ(scanner.decodeGreyRect(pixels.data(), 640, 480, 640, kQrOnly, &result, &rect), 0);
    EXPECT_EQ(scanner.rotatedWidth(), 50);
    EXPECT_EQ(scanner.rotatedHeight(), 100);
    EXPECT_EQ(searches(), (std::vector<std::pair<int, int>>{{50, 100}, {25, 50}, {12, 25}}));
}

TEST_F(ScannerTest, EveryQrAttemptSearchesForCornersOnceAndOnlyModesWithQrSearchAtAll) {
    const auto pixels = speckle(640, 480, 4);
    // Turned, the 640 × 480 frame is 480 × 640. On speckle no attempt succeeds, so each mask that
    // includes QR searches all three scales once, in order.
    const std::vector<std::pair<int, int>> threeScales{{480, 640}, {240, 320}, {120, 160}};
    const struct {
        int mask;
        std::vector<std::pair<int, int>> searched;
    } cases[] = {
        {kQrOnly, threeScales},
        {kBarcodeMode, threeScales},
        {262076, threeScales},
        {1 << 5, {}},
    };
    for (const auto& c : cases) {
        searches().clear();
        MultiScaleBarCodeScanner scanner;
        barcode::ScanResult result;
        EXPECT_EQ(scanner.decodeGrey(pixels.data(), 640, 480, c.mask, &result), 0);
        EXPECT_EQ(searches(), c.searched) << c.mask;
    }
    searches().clear();
    // When the full-size attempt reads the code, the smaller scales are never tried.
    const auto frame = qrFrame(5);
    MultiScaleBarCodeScanner scanner;
    barcode::ScanResult result;
    EXPECT_EQ(scanner.decodeGrey(frame.pixels.data(), 640, 480, kQrOnly, &result), 1);
    EXPECT_EQ(searches().size(), 1u);
}

TEST_F(ScannerTest, QrCodesAreReadOnlyThroughTheOwnCornerSearch) {
    const auto frame = qrFrame(6);
    // This first confirms the ZXing library can read the frame. The observer then throws, so the
    // scanner's own corner search always fails, and a return of 0 for every QR mask shows that no
    // other path reads the code.
    ASSERT_TRUE(ZXing::ReadBarcode(ZXing::ImageView(frame.pixels.data(), 640, 480, ZXing::ImageFormat::Lum)).isValid());
    EnhancedFinderPatternFinder::setLocateObserver(
        [](const zxing::BitMatrix&) { throw zxing::ReaderException("search blocked"); });
    for (const int mask : {kQrOnly, kBarcodeMode, 262076}) {
        MultiScaleBarCodeScanner scanner;
        barcode::ScanResult result;
        EXPECT_EQ(scanner.decodeGrey(frame.pixels.data(), 640, 480, mask, &result), 0) << mask;
    }
}

TEST_F(ScannerTest, ReadsAQrCodeFromGreyAndFromBGRAAlike) {
    const auto frame = qrFrame(7);
    MultiScaleBarCodeScanner scanner;
    barcode::ScanResult grey, bgra;
    ASSERT_EQ(scanner.decodeGrey(frame.pixels.data(), 640, 480, kQrOnly, &grey), 1);
    EXPECT_EQ(grey.text, "https://example.test/q?id=42");
    EXPECT_EQ(grey.format, 12);
    EXPECT_EQ(grey.points.size(), 4u);  // bottom-left, top-left, top-right, alignment
    const auto bytes = toBGRA(frame, 640 * 4 + 16);
    ASSERT_EQ(scanner.decodeBGRARect(bytes.data(), 640, 480, 640 * 4 + 16, kBarcodeMode, &bgra, nullptr), 1);
    EXPECT_EQ(bgra.text, grey.text);
    EXPECT_EQ(bgra.points, grey.points);
}

TEST_F(ScannerTest, ACodeReadableOnlyAtHalfSizeIsFoundThereWithItsPointsDoubled) {
    // The clean 200 × 150 frame is copied onto every other row and column of the 400 × 301 noise.
    const auto clean = qrFrame(8, 200, 150, 3);
    // The code on the even rows and columns, random dark and light on the odd ones. The frame is
    // 301 rows high so that the even rows land on the even columns of the turned frame, which are
    // the ones halving keeps.
    const auto noise = speckle(400, 301, 9);
    std::vector<unsigned char> frame(noise);
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 200; ++x) frame[static_cast<std::size_t>(2 * y) * 400 + 2 * x] = clean.pixels[y * 200 + x];

    MultiScaleBarCodeScanner scanner;
    barcode::ScanResult atHalf, alone;
    ASSERT_EQ(scanner.decodeGrey(frame.data(), 400, 301, kQrOnly, &atHalf), 1);
    // Two searches: the full-size attempt fails on the noise, and the half-size one succeeds.
    EXPECT_EQ(searches().size(), 2u);
    ASSERT_EQ(scanner.decodeGrey(clean.pixels.data(), 200, 150, kQrOnly, &alone), 1);
    EXPECT_EQ(atHalf.text, alone.text);
    ASSERT_EQ(atHalf.points.size(), alone.points.size());
    // The odd row left over shifts the frame's middle by half a pixel, so within one pixel.
    for (std::size_t i = 0; i < alone.points.size(); ++i) {
        // The half-size attempt's points are scaled back up, so they match the clean frame's
        // points doubled.
        EXPECT_NEAR(atHalf.points[i].x, 2 * alone.points[i].x, 1);
        EXPECT_NEAR(atHalf.points[i].y, 2 * alone.points[i].y, 1);
    }
}

TEST_F(ScannerTest, PointsGoBackIntoTheUnturnedFullSizeCrop) {
    const struct {
        float x, y;
        int attempt, width, height;
        barcode::ResPoint point;
    } cases[] = {
        {10.7f, 20.2f, 1, 480, 640, {40, 460}},
        {10.7f, 20.2f, 0, 480, 640, {20, 470}},
        {10.7f, 20.2f, 2, 480, 640, {80, 440}},
        {0, 0, 0, 50, 100, {0, 50}},
    };
    // The traced cases fit this rule: truncate the point to whole pixels, scale by 2^attempt, then
    // output (y × s, width − x × s). For (10.7, 20.2) at attempt 1, that is 10 and 20, then s = 2,
    // giving (40, 480 − 20) = (40, 460). For (0, 0) in a 50-wide image it gives (0, 50).
    for (const auto& c : cases)
        EXPECT_EQ(MultiScaleBarCodeScanner::fullSizePoint(c.x, c.y, c.attempt, c.width, c.height), c.point)
            << c.x << ", " << c.y << " at " << c.attempt;
}

TEST_F(ScannerTest, RefusedCallsLeaveTheResultAsTheCallerMadeIt) {
    const auto frame = qrFrame(10);
    const auto bgra = toBGRA(frame, 640 * 4);
    const unsigned char* grey = frame.pixels.data();
    // Each rectangle is refused: `inverted` has its right edge left of its left edge, `outside`
    // starts past x 639, and `above` ends at row −1.
    const barcode::ScanRect inverted{100, 100, 50, 200}, outside{700, 0, 800, 10}, above{0, -30, 639, -1};
    const struct {
        const char* name;
        std::function<int(barcode::IxBarCodeScanner&, barcode::ScanResult*)> call;
    } cases[] = {
        {"null grey", [](auto& s, auto* r) { return s.decodeGrey(nullptr, 640, 480, kQrOnly, r); }},
        {"null result", [&](auto& s, auto*) { return s.decodeGrey(grey, 640, 480, kQrOnly, nullptr); }},
        {"zero width", [&](auto& s, auto* r) { return s.decodeGrey(grey, 0, 480, kQrOnly, r); }},
        {"negative height", [&](auto& s, auto* r) { return s.decodeGrey(grey, 640, -1, kQrOnly, r); }},
        {"mask 0", [&](auto& s, auto* r) { return s.decodeGrey(grey, 640, 480, 0, r); }},
        {"rect mask 0", [&](auto& s, auto* r) { return s.decodeGreyRect(grey, 640, 480, 640, 0, r, nullptr); }},
        {"rows 0", [&](auto& s, auto* r) { return s.decodeGreyRect(grey, 640, 480, 0, kQrOnly, r, nullptr); }},
        {"grey rows short",
         [&](auto& s, auto* r) { return s.decodeGreyRect(grey, 640, 480, 639, kQrOnly, r, nullptr); }},
        {"BGRA rows short",
         [&](auto& s, auto* r) { return s.decodeBGRARect(bgra.data(), 640, 480, 640, kQrOnly, r, nullptr); }},
        {"inverted", [&](auto& s, auto* r) { return s.decodeGreyRect(grey, 640, 480, 640, kQrOnly, r, &inverted); }},
        {"right of the image",
         [&](auto& s, auto* r) { return s.decodeBGRARect(bgra.data(), 640, 480, 2560, kQrOnly, r, &outside); }},
        {"above the image",
         [&](auto& s, auto* r) { return s.decodeGreyRect(grey, 640, 480, 640, kQrOnly, r, &above); }},
    };
    for (const auto& c : cases) {
        barcode::IxBarCodeScanner* scanner = createBarCodeScanner();
        // The result is filled in advance, so any write by a refused call would show up as a
        // changed field.
        barcode::ScanResult result{"kept", 99, {{1, 2}}};
        EXPECT_EQ(c.call(*scanner, &result), 0) << c.name;
        EXPECT_EQ(result.text, "kept") << c.name;
        EXPECT_EQ(result.format, 99) << c.name;
        EXPECT_EQ(result.points, (std::vector<barcode::ResPoint>{{1, 2}})) << c.name;
        releaseBarCodeScanner(&scanner);
        // Releasing sets the caller's pointer to null, and the test then releases the null pointer
        // a second time.
        EXPECT_EQ(scanner, nullptr);
        releaseBarCodeScanner(&scanner);
    }
}

// A grey image of 536,870,912 × 2 pixels (a real gigabyte of zero pages, never touched) is refused
// before its arithmetic could overflow, as is a binarizer source one pixel over the bound.
TEST_F(ScannerTest, AnImageBeyondThePixelBoundIsRefused) {
    const std::size_t bytes = std::size_t{1} << 30;
    // The mapping is read-only, anonymous and MAP_NORESERVE, so the gigabyte is backed by zero
    // pages. 536,870,912 × 2 is exactly 2^30 bytes, so every pixel that could be read lies inside
    // it.
    void* mapped = ::mmap(nullptr, bytes, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    ASSERT_NE(mapped, MAP_FAILED);
    const auto* huge = static_cast<const unsigned char*>(mapped);
    for (const auto& [width, height] : {std::pair{536870912, 2}, std::pair{2, 536870912}}) {
        barcode::IxBarCodeScanner* scanner = createBarCodeScanner();
        barcode::ScanResult result{"kept", 99, {}};
        EXPECT_EQ(scanner->decodeGrey(huge, width, height, kBarcodeMode, &result), 0) << width << " x " << height;
        EXPECT_EQ(scanner->decodeGreyRect(huge, width, height, width, kBarcodeMode, &result, nullptr), 0);
        EXPECT_EQ(result.text, "kept");
        releaseBarCodeScanner(&scanner);
    }
    ::munmap(mapped, bytes);

    const std::int64_t over = zxing::GreyscaleLuminanceSource::kMaximumPixels + 2;
    zxing::ArrayRef<char> data(static_cast<std::size_t>(over));
    EXPECT_THROW(
        zxing::GreyscaleLuminanceSource(data, static_cast<int>(over / 2), 2, 0, 0, static_cast<int>(over / 2), 2),
        zxing::ReaderException);
    // Only the sixth argument differs from the call that throws, so the bound applies to that
    // value and not to the size of the data array.
    EXPECT_NO_THROW(zxing::GreyscaleLuminanceSource(data, static_cast<int>(over / 2), 2, 0, 0, 1000, 2));
}

TEST_F(ScannerTest, RectanglesReachingOutsideTheImageAreClipped) {
    const auto frame = qrFrame(11);
    const struct {
        barcode::ScanRect rect;
        int width, height;  // of the turned crop
    } cases[] = {
        {{-50, -50, 10000, 10000}, 480, 640},
        {{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, 480, 640},
        {{600, 440, 700, 500}, 40, 40},
        {{-5, 470, 3, 479}, 10, 4},
    };
    for (const auto& c : cases) {
        MultiScaleBarCodeScanner scanner;
        barcode::ScanResult result;
        const int found = scanner.decodeGreyRect(frame.pixels.data(), 640, 480, 640, kQrOnly, &result, &c.rect);
        EXPECT_EQ(scanner.rotatedWidth(), c.width);
        EXPECT_EQ(scanner.rotatedHeight(), c.height);
        // Only the crops that keep the whole frame contain the code, so only they return 1.
        EXPECT_EQ(found, c.width == 480 ? 1 : 0);
    }
}

}  // namespace
