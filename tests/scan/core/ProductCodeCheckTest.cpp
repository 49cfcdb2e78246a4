/*
 * Tests that ProductCodeCheck confirms an EAN/UPC reading only when the pixels along the reported
 * row bear out that exact text and format. UprightProductSymbol draws one EAN-13 row, sharp or
 * Gaussian-blurred, and repeats it over 40 rows. Its row() builds the four corner points of a
 * reading between two module indices, and its confirms() hands the packed greyscale buffer to
 * ProductCodeCheck. A table test feeds it true, reversed, shifted and wrong readings, and another
 * checks which formats are covered. The last test renders camera frames the library misreads and
 * requires the scanner to give the true text or nothing.
 */
#include "scan/core/ProductCodeCheck.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>
#include <ZXing/ReadBarcode.h>

#include "scan/core/MultiScaleBarCodeScanner.h"
#include "tests/scan/core/ScanMasks.h"
#include "tests/scan/core/frames/CodeSymbol.h"
#include "tests/scan/core/frames/FrameRenderer.h"

namespace {

using zxing::ProductCodeCheck;

// An upright EAN-13 symbol, `pixels` a module, 40 pixels high, with 12 light modules on each side,
// and the row through its middle from the first bar's left edge to the last bar's right edge.
struct UprightProductSymbol {
    // start is the pixel column of the first bar and width is the whole row, margins included.
    // modules is the writer's width in modules, and the cases below read an EAN-13 as modules 0 to
    // 95.
    int width = 0, height = 40, start = 0, modules = 0;
    std::vector<std::uint8_t> grey;

    UprightProductSymbol(const std::string& text, int pixels, double blurPixels) {
        const ZXing::BitMatrix bars =
            ZXing::MultiFormatWriter(ZXing::BarcodeFormat::EAN13).setMargin(0).encode(text, 0, 1);
        modules = bars.width();
        // For 3 pixels a module, start is 36 and width is (95 + 24) × 3 = 357.
        start = 12 * pixels;
        width = (modules + 24) * pixels;
        // The row starts light (230), and dark modules are set to 20.
        std::vector<double> row(static_cast<std::size_t>(width), 230);
        for (int x = 0; x < modules * pixels; ++x)
            if (bars.get(x / pixels, 0)) row[static_cast<std::size_t>(start + x)] = 20;
        if (blurPixels > 0) {
            std::vector<double> blurred(row.size());
            // The kernel reaches three sigmas each way, so blurPixels 1 gives reach 3 and seven
            // taps.
            const int reach = static_cast<int>(std::ceil(3 * blurPixels));
            for (int x = 0; x < width; ++x) {
                double sum = 0, weights = 0;
                for (int d = -reach; d <= reach; ++d) {
                    const double w = std::exp(-d * d / (2 * blurPixels * blurPixels));
                    // Clamping repeats the edge pixel, so the light margins stay light at the
                    // borders and are not pulled toward zero.
                    sum += w * row[static_cast<std::size_t>(std::clamp(x + d, 0, width - 1))];
                    weights += w;
                }
                // Dividing by the summed weights keeps a uniform stretch at its value, so the
                // margins stay at 230 after blurring.
                blurred[static_cast<std::size_t>(x)] = sum / weights;
            }
            // The blur writes into its own buffer, so every output reads only unblurred
            // neighbours.
            row = blurred;
        }
        // Every row is the same, stored row after row with no padding, which is why confirms()
        // passes width as the stride.
        for (int y = 0; y < height; ++y)
            for (const double v : row) grey.push_back(static_cast<std::uint8_t>(std::lround(v)));
    }

    // The library's corners of a reading from module `first` to module `last` (exclusive) on row 20.
    std::array<ProductCodeCheck::Point, 4> row(int first, int last, int pixels, bool backwards = false) const {
        // These are the outer pixel edges of the modules. For 3 pixels a module and modules 0 to
        // 95, left is 36 and right is 321.
        const float left = static_cast<float>(start + first * pixels),
                    right = static_cast<float>(start + last * pixels);
        // The backwards reading lists the same rectangle starting from the right edge, so the
        // check has to accept a reading that runs right to left.
        if (backwards) return {{{right, 20}, {left, 20}, {left, 21}, {right, 21}}};
        return {{{left, 20}, {right, 20}, {right, 21}, {left, 21}}};
    }
    bool confirms(ZXing::BarcodeFormat format, const std::string& text,
                  const std::array<ProductCodeCheck::Point, 4>& corners) const {
        // A fresh checker is built for each call over this symbol's pixels.
        return ProductCodeCheck(grey.data(), width, height, width).confirms(format, text, corners);
    }
};

TEST(ProductCodeCheckTest, OnlyTheSymbolOfTheTextReadIsBorneOut) {
    // sharp has 3 pixels a module and no blur. blurred has 2 pixels a module and a blur sigma of 1
    // pixel.
    const UprightProductSymbol sharp("3198978335327", 3, 0), blurred("3000330641086", 2, 1);
    const struct {
        const char* name;
        const UprightProductSymbol& symbol;
        ZXing::BarcodeFormat format;
        std::string text;
        int first, last;
        bool backwards;
        bool confirmed;
    } cases[] = {
        {"the text read", sharp, ZXing::BarcodeFormat::EAN13, "3198978335327", 0, 95, false, true},
        {"read from the right", sharp, ZXing::BarcodeFormat::EAN13, "3198978335327", 0, 95, true, true},
        {"ends a module off", sharp, ZXing::BarcodeFormat::EAN13, "3198978335327", 1, 94, false, true},
        // Two digits changed so that the check digit still holds.
        {"another text with a valid check digit", sharp, ZXing::BarcodeFormat::EAN13, "3198978335426", 0, 95, false,
         false},
        // The left half and the centre guard, which the library reads as this UPC-E symbol.
        {"a UPC-E symbol inside it", sharp, ZXing::BarcodeFormat::UPCE, "11989783", 0, 51, false, false},
        {"blurred at two pixels a module", blurred, ZXing::BarcodeFormat::EAN13, "3000330641086", 0, 95, false, true},
        // The library's reading of a blurred frame of this symbol, G-coded digits taken for L-coded ones.
        {"the library's misreading of it", blurred, ZXing::BarcodeFormat::UPCA, "006730233022", 0, 95, false, false},
        {"a text the format cannot carry", sharp, ZXing::BarcodeFormat::EAN13, "31989783353AB", 0, 95, false, false},
    };
    // Each case holds only a reference to its symbol, so the loop must take the module size from
    // that symbol again.
    for (const auto& c : cases) {
        // These module sizes must match the ones given when the two symbols were built above.
        const int pixels = &c.symbol == &sharp ? 3 : 2;
        // The case "ends a module off" shows that corners one module inside each end still count
        // as a confirmation.
        EXPECT_EQ(c.symbol.confirms(c.format, c.text, c.symbol.row(c.first, c.last, pixels, c.backwards)), c.confirmed)
            << c.name;
    }
}

// checks() is asked without any image. It must accept the four EAN/UPC formats and refuse the
// three others listed.
TEST(ProductCodeCheckTest, ChecksOnlyTheFormatsWithASingleCheckDigit) {
    for (const auto format : {ZXing::BarcodeFormat::EAN13, ZXing::BarcodeFormat::EAN8, ZXing::BarcodeFormat::UPCA,
                              ZXing::BarcodeFormat::UPCE})
        EXPECT_TRUE(ProductCodeCheck::checks(format)) << ZXing::ToString(format);
    for (const auto format : {ZXing::BarcodeFormat::Code128, ZXing::BarcodeFormat::QRCode, ZXing::BarcodeFormat::ITF})
        EXPECT_FALSE(ProductCodeCheck::checks(format)) << ZXing::ToString(format);
}

// Camera frames in which the library's own reading gives another text than the code's: the
// scanner reads the code or nothing.
TEST(ProductCodeCheckTest, TheScannerGivesNoTextTheImageDoesNotBearOut) {
    // libraryText is the wrong text the library itself gives for the frame. The look fields are
    // passed positionally.
    const struct {
        const char* name;
        std::string twelveDigits;
        scantest::FrameLook look;
        unsigned seed;
        std::string libraryText;
    } cases[] = {
        {"EAN-13 read as the UPC-E symbol in its left half", "319897833532", {2.85, 10}, 1, "11989783"},
        {"blurred EAN-13 read as UPC-A", "300033064108", {2.0, -1.3, 0, 20, 230, 0, 1}, 1, "006730233022"},
    };
    for (const auto& c : cases) {
        // ean13Symbol appends the check digit, so symbol.text has thirteen digits, drawn with 30
        // bar rows.
        const scantest::CodeSymbol symbol = scantest::ean13Symbol(c.twelveDigits, 30);
        // A fixed seed makes the frame the same on every run, and the misreading depends on those
        // exact pixels.
        std::mt19937 random(c.seed);
        const scantest::GreyFrame frame = scantest::renderFrame(symbol, c.look, random);
        const ZXing::Result library = ZXing::ReadBarcode(
            ZXing::ImageView(frame.pixels.data(), frame.width, frame.height, ZXing::ImageFormat::Lum),
            ZXing::DecodeHints().setFormats(ZXing::BarcodeFormat::LinearCodes));
        // This guards the test itself: if the library reads this frame correctly, the case no
        // longer exercises a misreading.
        EXPECT_EQ(library.text(), c.libraryText) << c.name << ": the frame no longer shows the fault";
        zxing::MultiScaleBarCodeScanner scanner;
        barcode::ScanResult result;
        // The scanner may return nothing. If it does return, the text must be the symbol's full
        // thirteen digits.
        if (scanner.decodeGrey(frame.pixels.data(), frame.width, frame.height, kBarcodeMode, &result)) {
            EXPECT_EQ(result.text, symbol.text) << c.name;
        }
    }
}

}  // namespace
