#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "tests/scan/core/frames/CodeSymbol.h"

namespace scantest {

// How a symbol sits in a camera frame and what the camera did to it.
struct FrameLook {
    double modulePixels = 4;  // side of one module, at the symbol's centre line
    double angleDegrees = 0;
    double keystone = 0;  // the top edge this much shorter than the bottom one (0.2 = 20 %)
    int dark = 20;
    int light = 230;
    double gradient = 0;  // levels added across the frame, from −g/2 to +g/2, in a random direction
    double blurSigma = 0;
    double noiseSigma = 0;
};

// 8-bit grey frames, rows packed.
struct GreyFrame {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

// The symbol drawn at a random place that keeps it inside, then blurred, lit and noised as told.
GreyFrame renderFrame(const CodeSymbol& symbol, const FrameLook& look, std::mt19937& random, int width = 640,
                      int height = 480);
// A frame with no code: light paper with a few dark blocks, text-like strokes and the same degradations.
GreyFrame renderEmptyFrame(const FrameLook& look, std::mt19937& random, int width = 640, int height = 480);

}  // namespace scantest
