#include <gtest/gtest.h>

#include "scan/core/MultiScaleBarCodeScanner.h"
#include "tests/scan/core/frames/DetectionClasses.h"

namespace {

using scantest::DetectionClass;

bool scanFrame(const scantest::GreyFrame& frame, int mask, std::string& text) {
    zxing::MultiScaleBarCodeScanner scanner;
    barcode::ScanResult result;
    if (!scanner.decodeGrey(frame.pixels.data(), frame.width, frame.height, mask, &result)) return false;
    text = result.text;
    return true;
}

// A few frames of every class keep this quick; the full measurement of 200 frames a class is the
// detection-rate benchmark program.
constexpr int kFramesPerClass = 12;

class DetectionRateTest : public testing::TestWithParam<DetectionClass> {};

TEST_P(DetectionRateTest, ReadsGeneratedFramesNeverWronglyAndKeepsUpWithTheLibrary) {
    const DetectionClass& kind = GetParam();
    const scantest::DetectionCount count = scantest::measure(kind, kFramesPerClass, 20261212, scanFrame);
    EXPECT_EQ(count.scannerWrong, 0);
    // On so few frames one miss is 8 points: allow the scanner one frame fewer than the library.
    EXPECT_GE(count.scanner, count.library - 1) << kind.name;
    EXPECT_GE(count.scanner, static_cast<int>(kind.target * kFramesPerClass) - 1) << kind.name;
}

std::vector<DetectionClass> allClasses() {
    std::vector<DetectionClass> classes = scantest::qrClasses();
    for (auto& kind : scantest::linearClasses()) classes.push_back(kind);
    return classes;
}

}  // namespace

namespace scantest {
void PrintTo(const DetectionClass& kind, std::ostream* out) {
    *out << kind.name;
}
}  // namespace scantest

namespace {

INSTANTIATE_TEST_SUITE_P(Classes, DetectionRateTest, testing::ValuesIn(allClasses()),
                         [](const testing::TestParamInfo<DetectionClass>& param) {
                             std::string name;
                             for (char c : param.param.name)
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

TEST(DetectionRateTest, FramesWithoutACodeDecodeNothing) {
    EXPECT_EQ(scantest::measureEmpty(24, 7, scanFrame).scannerWrong, 0);
}

}  // namespace
