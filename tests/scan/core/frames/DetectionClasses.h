#pragma once

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "tests/scan/core/frames/CodeSymbol.h"
#include "tests/scan/core/frames/FrameRenderer.h"

namespace scantest {

// One kind of camera frame: which code, how it is drawn and degraded, and the rate the scanner
// should reach on it (0 for the classes that are only measured).
struct DetectionClass {
    std::string name;
    bool linear = false;
    int formatMask = 0;
    double target = 0;
    std::function<CodeSymbol(std::mt19937&)> symbol;
    std::function<FrameLook(std::mt19937&)> look;
};

struct DetectionCount {
    int frames = 0;
    int scanner = 0;       // decoded by the multi-scale scanner with the right text
    int library = 0;       // decoded by the barcode library's own reading of the whole frame
    int scannerWrong = 0;  // decodes of the scanner with another text
    int libraryWrong = 0;  // decodes of the library with another text
};

std::vector<DetectionClass> qrClasses();
std::vector<DetectionClass> linearClasses();
std::vector<DetectionClass> harderClasses();

// Renders `frames` frames of the class from the seed and decodes each with both readers.
DetectionCount measure(const DetectionClass& kind, int frames, unsigned seed,
                       const std::function<bool(const GreyFrame&, int mask, std::string& text)>& scan);
// Frames without any code; counts every decode as wrong.
DetectionCount measureEmpty(int frames, unsigned seed,
                            const std::function<bool(const GreyFrame&, int mask, std::string& text)>& scan);

}  // namespace scantest
