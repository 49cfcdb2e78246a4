#include "scan/core/Code128Check.h"

#include <gtest/gtest.h>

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

using zxing::Code128Check;

constexpr int kPixels = 3;
constexpr int kMargin = 12;
constexpr int kHeight = 40;

std::vector<bool> writerModules(const std::string& text) {
    const ZXing::BitMatrix bars =
        ZXing::MultiFormatWriter(ZXing::BarcodeFormat::Code128).setMargin(0).encode(text, 0, 1);
    std::vector<bool> modules;
    for (int x = 0; x < bars.width(); ++x) modules.push_back(bars.get(x, 0));
    return modules;
}

// The digits in code set B, one character each, where the library's writer packs two digits into
// each character of code set C: the characters are taken from its one-character symbols.
std::vector<bool> codeSetBModules(const std::string& digits) {
    const auto character = [](char c) {
        const std::vector<bool> symbol = writerModules(std::string(1, c));  // start B, c, check, stop
        return std::vector<bool>(symbol.begin() + 11, symbol.begin() + 22);
    };
    std::vector<bool> modules = writerModules("1");
    modules.resize(11);  // start B
    int check = 104;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        const std::vector<bool> c = character(digits[i]);
        modules.insert(modules.end(), c.begin(), c.end());
        check += static_cast<int>(i + 1) * (digits[i] - 32);
    }
    const std::vector<bool> c = character(static_cast<char>(check % 103 + 32));
    modules.insert(modules.end(), c.begin(), c.end());
    const std::vector<bool> stop = writerModules("1");
    modules.insert(modules.end(), stop.end() - 13, stop.end());
    return modules;
}

// The modules drawn upright and sharp, and the library's corners of a reading along row 20.
struct UprightSymbol {
    int width;
    std::vector<std::uint8_t> grey;
    std::array<Code128Check::Point, 4> corners;

    explicit UprightSymbol(const std::vector<bool>& modules)
        : width((static_cast<int>(modules.size()) + 2 * kMargin) * kPixels) {
        std::vector<std::uint8_t> row(static_cast<std::size_t>(width), 230);
        for (std::size_t j = 0; j < modules.size(); ++j)
            for (int p = 0; p < kPixels; ++p)
                if (modules[j]) row[(kMargin + j) * kPixels + static_cast<std::size_t>(p)] = 20;
        for (int y = 0; y < kHeight; ++y) grey.insert(grey.end(), row.begin(), row.end());
        const float left = kMargin * kPixels, right = left + static_cast<float>(modules.size() * kPixels);
        corners = {{{left, 20}, {right, 20}, {right, 21}, {left, 21}}};
    }
};

TEST(Code128CheckTest, AnySymbolOfTheTextIsBorneOutWhateverItsCodeSetsAndNoOtherText) {
    const UprightSymbol packed(writerModules("12345678")), oneByOne(codeSetBModules("12345678")),
        letters(writerModules("67iv6L6/.Qz"));
    ASSERT_NE(packed.width, oneByOne.width) << "both symbols use the same code sets";
    const struct {
        const char* name;
        const UprightSymbol& symbol;
        std::string text;
        bool confirmed;
    } cases[] = {
        {"the writer's code set C", packed, "12345678", true},
        {"code set B throughout", oneByOne, "12345678", true},
        {"another text of the same length", oneByOne, "12345687", false},
        {"the text read", letters, "67iv6L6/.Qz", true},
        // Two characters changed so that the check character still holds.
        {"the blurred misreading of it", letters, "67@{6L6/.Qz", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Code128Check(c.symbol.grey.data(), c.symbol.width, kHeight, c.symbol.width)
                      .confirms(c.text, c.symbol.corners),
                  c.confirmed)
            << c.name;
}

// A blurred camera frame on which the library reads two characters wrongly, the check character
// still holding, on every row: the scanner reads the code or nothing.
TEST(Code128CheckTest, TheScannerGivesNoMisreadingOfABlurredSymbol) {
    const scantest::CodeSymbol symbol = scantest::code128Symbol("67iv6L6/.Qz", 30);
    std::mt19937 random(5);
    const scantest::GreyFrame frame = scantest::renderFrame(symbol, {2.63, -0.3, 0, 20, 230, 0, 1}, random);
    const ZXing::Result library =
        ZXing::ReadBarcode(ZXing::ImageView(frame.pixels.data(), frame.width, frame.height, ZXing::ImageFormat::Lum),
                           ZXing::DecodeHints().setFormats(ZXing::BarcodeFormat::LinearCodes).setMinLineCount(8));
    EXPECT_EQ(library.text(), "67@{6L6/.Qz") << "the frame no longer shows the fault";
    zxing::MultiScaleBarCodeScanner scanner;
    barcode::ScanResult result;
    if (scanner.decodeGrey(frame.pixels.data(), frame.width, frame.height, kBarcodeMode, &result)) {
        EXPECT_EQ(result.text, symbol.text);
    }
}

}  // namespace
