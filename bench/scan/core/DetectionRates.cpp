// Prints, for every class of generated frames, how many the multi-scale scanner decodes with its
// written corner search alone and with the corner-triangle search after it, and how many the
// barcode library's own reading decodes. Usage: scan_detection_rates [frames per class] [seed]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "scan/core/EnhancedFinderPatternFinder.h"
#include "scan/core/MultiScaleBarCodeScanner.h"
#include "tests/scan/core/frames/DetectionClasses.h"

namespace {

// Builds a fresh scanner for every frame and passes the mask straight through. When nothing
// decodes it returns false and leaves text untouched.
bool scanFrame(const scantest::GreyFrame& frame, int mask, std::string& text) {
    zxing::MultiScaleBarCodeScanner scanner;
    barcode::ScanResult result;
    if (!scanner.decodeGrey(frame.pixels.data(), frame.width, frame.height, mask, &result)) return false;
    text = result.text;
    return true;
}

scantest::DetectionCount measure(const scantest::DetectionClass& kind, int frames, unsigned seed, bool fallback) {
    // The fallback switch is a static setting on the finder and stays as set for all later calls,
    // so each measure sets it explicitly before counting.
    zxing::qrcode::EnhancedFinderPatternFinder::setFallbackSearch(fallback);
    return scantest::measure(kind, frames, seed, scanFrame);
}

void report(const scantest::DetectionClass& kind, int frames, unsigned seed) {
    // Both passes get the same class, frame count and seed. The frame count, library rate and
    // library errors printed in the row come from the second pass only.
    const scantest::DetectionCount written = measure(kind, frames, seed, false);
    const scantest::DetectionCount count = measure(kind, frames, seed, true);
    // This is double division, so 150 decoded of 200 prints as 75.0 %.
    const auto percent = [](int decoded, int of) { return 100.0 * decoded / of; };
    // A positive target prints as a whole percentage and any other target prints "report". The
    // temporary string lives until the end of the printf statement, so its c_str stays valid for
    // the call.
    std::printf("| %-28s | %5d | %6.1f %% | %6.1f %% | %6.1f %% | %s | %d | %d | %d |\n", kind.name.c_str(),
                count.frames, percent(written.scanner, written.frames), percent(count.scanner, count.frames),
                percent(count.library, count.frames),
                kind.target > 0 ? std::to_string(static_cast<int>(kind.target * 100)).append(" %").c_str() : "report",
                written.scannerWrong, count.scannerWrong, count.libraryWrong);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    // The defaults are 200 frames per class and seed 1. atoi gives 0 for text that is not a
    // number.
    const int frames = argc > 1 ? std::atoi(argv[1]) : 200;
    const unsigned seed = argc > 2 ? static_cast<unsigned>(std::atoi(argv[2])) : 1;
    std::printf(
        "| class | frames | written search | with fallbacks | library | target | wrong, written | wrong, with "
        "fallbacks | wrong, library |\n"
        "|---|---|---|---|---|---|---|---|---|\n");
    for (const auto& kind : scantest::qrClasses()) report(kind, frames, seed);
    for (const auto& kind : scantest::linearClasses()) report(kind, frames, seed);
    for (const auto& kind : scantest::harderClasses()) report(kind, frames, seed);
    // The switch is set again before the no-code pass, because that pass does not go through
    // measure.
    zxing::qrcode::EnhancedFinderPatternFinder::setFallbackSearch(true);
    // This pass uses two and a half times as many empty frames, so 200 per class gives 500. The
    // printed count is the number of those frames the scanner decoded.
    const scantest::DetectionCount empty = scantest::measureEmpty(frames * 5 / 2, seed, scanFrame);
    std::printf("| no code | %d | decodes: %d |\n", empty.frames, empty.scannerWrong);
    return 0;
}
