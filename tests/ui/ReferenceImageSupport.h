#pragma once

// Comparing a rendered screen with its reference image: the share of pixels that differ by more
// than 16 in any channel (room for font rasterisation, none for a misplaced view).

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/cg/Codecs.h"

namespace referenceimage {

constexpr int kChannelTolerance = 16;
constexpr double kDifferingShare = 0.005;

inline ns::Ref<cg::Image> readPng(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    return cg::codec::decodePng(bytes, error);
}

inline int channelDifference(std::uint32_t a, std::uint32_t b) {
    int worst = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        worst = std::max(worst, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
    }
    return worst;
}

// The share of differing pixels; nothing when either image is missing or the sizes differ.
inline std::optional<double> differingShare(const std::string& renderedPath, const std::string& referencePath) {
    auto rendered = readPng(renderedPath);
    auto reference = readPng(referencePath);
    if (!rendered || !reference || rendered->width() != reference->width() || rendered->height() != reference->height()) {
        return std::nullopt;
    }
    long differing = 0;
    for (int y = 0; y < rendered->height(); ++y) {
        for (int x = 0; x < rendered->width(); ++x) {
            if (channelDifference(rendered->pixelAt(x, y), reference->pixelAt(x, y)) > kChannelTolerance) ++differing;
        }
    }
    return static_cast<double>(differing) / (static_cast<double>(rendered->width()) * rendered->height());
}

}  // namespace referenceimage
