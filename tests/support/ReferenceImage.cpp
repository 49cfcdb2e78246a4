#include "tests/support/ReferenceImage.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/cg/Codecs.h"

namespace testsupport {

namespace {

ns::Ref<cg::Image> readPng(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    return cg::codec::decodePng(bytes, error);
}

int channelDifference(std::uint32_t a, std::uint32_t b) {
    int worst = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        worst =
            std::max(worst, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
    }
    return worst;
}

}  // namespace

std::optional<double> differingShare(const std::string& renderedPath, const std::string& referencePath,
                                     std::string& problem) {
    const ns::Ref<cg::Image> rendered = readPng(renderedPath);
    const ns::Ref<cg::Image> reference = readPng(referencePath);
    if (!rendered || !reference) {
        problem = std::string("cannot read ") + (rendered ? referencePath : renderedPath);
        return std::nullopt;
    }
    if (rendered->width() != reference->width() || rendered->height() != reference->height()) {
        problem = "sizes differ";
        return std::nullopt;
    }
    long differing = 0;
    for (int y = 0; y < rendered->height(); ++y) {
        for (int x = 0; x < rendered->width(); ++x) {
            if (channelDifference(rendered->pixelAt(x, y), reference->pixelAt(x, y)) > kReferenceChannelTolerance)
                ++differing;
        }
    }
    return static_cast<double>(differing) / (static_cast<double>(rendered->width()) * rendered->height());
}

}  // namespace testsupport
