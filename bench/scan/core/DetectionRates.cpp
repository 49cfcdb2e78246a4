// Prints, for every class of generated frames, how many the multi-scale scanner and the barcode
// library's own reading decode. Usage: scan_detection_rates [frames per class] [seed]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "scan/core/MultiScaleBarCodeScanner.h"
#include "tests/scan/core/frames/DetectionClasses.h"

namespace {

bool scanFrame(const scantest::GreyFrame& frame, int mask, std::string& text) {
    zxing::MultiScaleBarCodeScanner scanner;
    barcode::ScanResult result;
    if (!scanner.decodeGrey(frame.pixels.data(), frame.width, frame.height, mask, &result)) return false;
    text = result.text;
    return true;
}

void report(const scantest::DetectionClass& kind, int frames, unsigned seed) {
    const scantest::DetectionCount count = scantest::measure(kind, frames, seed, scanFrame);
    const double scanner = 100.0 * count.scanner / count.frames, library = 100.0 * count.library / count.frames;
    std::printf("| %-28s | %5d | %6.1f %% | %6.1f %% | %s | %d | %d |\n", kind.name.c_str(), count.frames, scanner,
                library,
                kind.target > 0 ? std::to_string(static_cast<int>(kind.target * 100)).append(" %").c_str() : "report",
                count.scannerWrong, count.libraryWrong);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::atoi(argv[1]) : 200;
    const unsigned seed = argc > 2 ? static_cast<unsigned>(std::atoi(argv[2])) : 1;
    std::printf(
        "| class | frames | scanner | library | target | wrong, scanner | wrong, library |\n"
        "|---|---|---|---|---|---|---|\n");
    for (const auto& kind : scantest::qrClasses()) report(kind, frames, seed);
    for (const auto& kind : scantest::linearClasses()) report(kind, frames, seed);
    for (const auto& kind : scantest::harderClasses()) report(kind, frames, seed);
    const scantest::DetectionCount empty = scantest::measureEmpty(frames * 5 / 2, seed, scanFrame);
    std::printf("| no code | %d | decodes: %d |\n", empty.frames, empty.scannerWrong);
    return 0;
}
