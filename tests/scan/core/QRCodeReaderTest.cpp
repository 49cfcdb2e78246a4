/*
 * Tests the QR reading path: the library decoding pure module grids, QRCodeReader::decodeGrid
 * recovering a grid whose corner squares are damaged, and the Detector sampling rendered frames
 * into exact grids. It also checks that fixedModules lists the corner squares, timing lines and
 * alignment square, and that processFinderPatternInfo tries again with fitted corners after a bad
 * reading. modulesOf strips the quiet zone from a CodeSymbol, so sampled grids can be compared bit
 * for bit with the symbol. Rendered frames use seeded generators, so every run sees the same
 * pixels.
 */
#include "scan/core/QRCodeReader.h"

#include <gtest/gtest.h>

#include <random>

#include <ZXing/ReadBarcode.h>

#include "scan/core/Detector.h"
#include "scan/core/FixedModules.h"
#include "scan/core/HybridBinarizer.h"
#include "tests/scan/core/frames/FrameRenderer.h"

namespace {

using scantest::CodeSymbol;

constexpr int kSymbolQuiet = 4;  // what qrSymbol() puts around the code

zxing::BitMatrix modulesOf(const CodeSymbol& symbol) {
    // For example, a version-4 symbol is 33 + 8 = 41 columns, which gives a 33 × 33 grid.
    const int dimension = symbol.columns - 2 * kSymbolQuiet;
    zxing::BitMatrix modules(dimension, dimension);
    for (int y = 0; y < dimension; ++y)
        for (int x = 0; x < dimension; ++x)
            if (symbol.at(x + kSymbolQuiet, y + kSymbolQuiet)) modules.set(x, y);
    return modules;
}

// The sampled grid goes to the library as a pure symbol; this is what it must cope with.
TEST(QRCodeReaderTest, TheLibraryReadsPureGridsWithAnyQuietZoneAndTwoWrongModules) {
    const CodeSymbol symbol = scantest::qrSymbol("grid hand-over", 4, scantest::QrLevel::M);
    const zxing::BitMatrix modules = modulesOf(symbol);
    for (int quiet = 0; quiet <= 4; ++quiet)
        for (int scale = 1; scale <= 2; ++scale) {
            // Quiet zones of 0 to 4 modules are tried at 1 or 2 pixels a module. Version 4 with
            // quiet 4 at scale 2 gives (33 + 8) × 2 = 82 pixels.
            const int side = (modules.width() + 2 * quiet) * scale;
            std::vector<std::uint8_t> pixels(static_cast<std::size_t>(side) * side, 255);
            for (int y = 0; y < side; ++y)
                for (int x = 0; x < side; ++x) {
                    // Pixels map back to module coordinates. Anything outside the grid is quiet
                    // zone and stays white (255).
                    const int mx = x / scale - quiet, my = y / scale - quiet;
                    if (mx < 0 || my < 0 || mx >= modules.width() || my >= modules.height()) continue;
                    // Two data modules read wrongly.
                    const bool flipped = (mx == 12 && my == 14) || (mx == 20 && my == 9);
                    // A pixel is dark when the module is dark XOR it is one of the two flipped
                    // modules.
                    if (modules.get(mx, my) != flipped) pixels[static_cast<std::size_t>(y) * side + x] = 0;
                }
            // setIsPure tells the library the image holds only the symbol. The fixed threshold
            // suits pixels that are exactly 0 or 255.
            const auto hints = ZXing::DecodeHints()
                                   .setFormats(ZXing::BarcodeFormat::QRCode)
                                   .setIsPure(true)
                                   .setBinarizer(ZXing::Binarizer::FixedThreshold);
            const auto result =
                ZXing::ReadBarcode(ZXing::ImageView(pixels.data(), side, side, ZXing::ImageFormat::Lum), hints);
            EXPECT_EQ(result.text(), "grid hand-over") << "quiet " << quiet << ", scale " << scale;
        }
}

TEST(QRCodeReaderTest, AGridDecodesThoughItsCornerSquaresLostModules) {
    const CodeSymbol symbol = scantest::qrSymbol("corners", 3, scantest::QrLevel::H);
    zxing::BitMatrix modules = modulesOf(symbol);
    const int last = modules.width() - 1;
    // The flips damage three corner-square corners, plus one module at the centre of the top-left
    // square and one just beside it. Level H leaves room for the damage.
    for (const auto& [x, y] :
         {std::pair{0, 0}, std::pair{last, 0}, std::pair{0, last}, std::pair{7, 3}, std::pair{3, 3}})
        modules.flip(x, y);
    zxing::Result result;
    ASSERT_TRUE(zxing::qrcode::QRCodeReader::decodeGrid(modules, result));
    EXPECT_EQ(result.text, "corners");
    EXPECT_EQ(result.format, 12);

    // An all-light grid of the same size must be refused, not decoded into anything.
    zxing::BitMatrix blank(modules.width(), modules.height());
    EXPECT_FALSE(zxing::qrcode::QRCodeReader::decodeGrid(blank, result));
}

TEST(QRCodeReaderTest, TheDetectorSamplesEveryModuleOfTurnedAndTiltedCodes) {
    const struct {
        int version;
        double angle, keystone, module;
        std::size_t points;
    } cases[] = {
        {1, 0, 0, 5, 3},
        {1, 90, 0, 4, 3},
        {2, 180, 0, 4, 4},
        {4, 270, 0, 3, 4},
        {7, 33, 0, 3, 4},
        {3, 200, 0.2, 4, 4},
        {10, 12, 0.1, 3, 4},
        // Tilted so far that the alignment square lies modules away from where the corner squares
        // put it, with data modules nearer that pass for one on a single row.
        {7, 105, 0.2, 4, 4},
        {7, 265, 0.2, 3.5, 4},
        // Tilted so that the modules around the alignment square are a fifth larger than at the
        // top-left corner.
        {4, 210, 0.2, 4, 4},
    };
    for (const auto& c : cases) {
        // The seed comes from version and angle, for example 7033 for version 7 at 33 degrees, so
        // each case has its own reproducible frame.
        std::mt19937 random(static_cast<unsigned>(c.version * 1000 + c.angle));
        const CodeSymbol symbol = scantest::qrSymbol("detector", c.version, scantest::QrLevel::M);
        scantest::FrameLook look;
        look.angleDegrees = c.angle;
        look.keystone = c.keystone;
        look.modulePixels = c.module;
        const scantest::GreyFrame frame = scantest::renderFrame(symbol, look, random);
        zxing::ArrayRef<char> bytes(frame.pixels.size());
        std::copy(frame.pixels.begin(), frame.pixels.end(), bytes.data());
        // The source is hardcoded to 640 × 480, which the rendered frame's size must match for the
        // copied bytes to line up.
        auto source = std::make_shared<const zxing::GreyscaleLuminanceSource>(bytes, 640, 480, 0, 0, 640, 480);
        zxing::qrcode::Detector detector(zxing::HybridBinarizer(source).blackMatrix());
        // The callback accepts every reading, so the detector's first sampled grid is the one
        // checked.
        const zxing::DetectorResult detected = detector.detect(zxing::DecodeHints(), [](const auto&) { return true; });
        const zxing::BitMatrix truth = modulesOf(symbol);
        // A matching width shows the detector picked the right version before any module is
        // compared.
        ASSERT_EQ(detected.bits->width(), truth.width()) << "version " << c.version;
        int wrong = 0;
        for (int y = 0; y < truth.height(); ++y)
            for (int x = 0; x < truth.width(); ++x) wrong += detected.bits->get(x, y) != truth.get(x, y);
        EXPECT_EQ(wrong, 0) << "version " << c.version << " at " << c.angle;
        // A version-1 case yields 3 points (the corner squares only), and the other cases yield 4.
        EXPECT_EQ(detected.points.size(), c.points) << "version " << c.version;
    }
}

TEST(QRCodeReaderTest, FixedModulesAreThoseOfEveryCode) {
    for (const int version : {1, 2, 6, 7, 10}) {
        const zxing::BitMatrix truth =
            modulesOf(scantest::qrSymbol("fixed " + std::to_string(version), version, scantest::QrLevel::H));
        const std::vector<zxing::qrcode::FixedModule> fixed = zxing::qrcode::fixedModules(truth.width());
        // Three corner squares with their separators (8 × 8 each), two timing lines, and from
        // version 2 on the bottom-right alignment square.
        const std::size_t expected = 3 * 64 + 2 * static_cast<std::size_t>(truth.width() - 16) + (version > 1 ? 25 : 0);
        EXPECT_EQ(fixed.size(), expected) << "version " << version;
        // Each listed module must have the same colour as in the real symbol.
        for (const auto& module : fixed)
            EXPECT_EQ(truth.get(module.x, module.y), module.dark)
                << "version " << version << " at " << module.x << ", " << module.y;
    }
}

TEST(QRCodeReaderTest, CornersMisplacedByAFractionOfAModuleAreFittedToTheFixedModules) {
    // A version-4 code drawn 4 pixels a module, its corner centres given 1.6 pixels off.
    const zxing::BitMatrix truth = modulesOf(scantest::qrSymbol("fitted", 4, scantest::QrLevel::M));
    // At 4 pixels a module the 33-module code takes 132 pixels from offset 20, which fits the
    // 200-pixel matrix.
    constexpr int kModule = 4, kLeft = 20;
    auto image = std::make_shared<zxing::BitMatrix>(200, 200);
    for (int y = 0; y < truth.height() * kModule; ++y)
        for (int x = 0; x < truth.width() * kModule; ++x)
            if (truth.get(x / kModule, y / kModule)) image->set(kLeft + x, kLeft + y);
    // Corner-square centres lie 3.5 modules in from the symbol's edges: near is 20 + 14 = 34 and
    // far is 20 + 29.5 × 4 = 138.
    const float near = kLeft + 3.5f * kModule, far = kLeft + (static_cast<float>(truth.width()) - 3.5f) * kModule;
    // The patterns are given bottom-left, top-left, top-right, each moved 1.6 pixels toward the
    // code's middle, with an estimated module size of 4.
    const zxing::qrcode::FinderPatternInfo info(
        std::make_shared<zxing::qrcode::FinderPattern>(near + 1.6f, far - 1.6f, 4.0f),
        std::make_shared<zxing::qrcode::FinderPattern>(near + 1.6f, near + 1.6f, 4.0f),
        std::make_shared<zxing::qrcode::FinderPattern>(far - 1.6f, near + 1.6f, 4.0f));
    int readings = 0;
    // The callback counts every reading and accepts only an exact grid. A false return lets the
    // detector offer another reading.
    const auto exact = [&](const zxing::DetectorResult& reading) {
        ++readings;
        if (reading.bits->width() != truth.width()) return false;
        for (int y = 0; y < truth.height(); ++y)
            for (int x = 0; x < truth.width(); ++x)
                if (reading.bits->get(x, y) != truth.get(x, y)) return false;
        return true;
    };
    zxing::qrcode::Detector(image).processFinderPatternInfo(info, exact);
    // The reading straight from the misplaced corners had modules wrong; the fitted one had none.
    EXPECT_GE(readings, 2);
}

}  // namespace
