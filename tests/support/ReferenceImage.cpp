#include "tests/support/ReferenceImage.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iterator>
#include <sstream>
#include <vector>

#include "platform/cg/Codecs.h"
#include "platform/host/Host.h"
#include "platform/ui/Window.h"
#include "tests/support/TreePaths.h"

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

std::string percent(double share) {
    std::ostringstream out;
    out << std::fixed << std::setprecision(2) << share * 100 << "%";
    return out.str();
}

// Where a rendering for `reference` is written: the test output folder, under the reference's name.
std::string outputPath(const std::string& reference) {
    return testing::TempDir() + std::filesystem::path(reference).filename().string();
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
        problem = "sizes differ: " + std::to_string(rendered->width()) + "x" + std::to_string(rendered->height()) +
                  " rendered, " + std::to_string(reference->width()) + "x" + std::to_string(reference->height()) +
                  " in the reference";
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

testing::AssertionResult pictureMatchesReference(const std::string& renderedPath, const std::string& reference) {
    std::string problem;
    const std::optional<double> share =
        differingShare(renderedPath, testsupport::sourcePath("tests/fixtures/") + reference, problem);
    if (!share) return testing::AssertionFailure() << problem << "; rendered to " << renderedPath;
    if (*share > kReferenceDifferingShare) {
        return testing::AssertionFailure()
               << percent(*share) << " of the pixels differ from tests/fixtures/" << reference << " (at most "
               << percent(kReferenceDifferingShare) << " may); rendered to " << renderedPath;
    }
    return testing::AssertionSuccess();
}

testing::AssertionResult windowMatchesReference(host::Host& host, ui::Window& window, const std::string& reference) {
    window.layoutIfNeeded();
    const std::string path = outputPath(reference);
    if (!host.writePNG(window, path)) return testing::AssertionFailure() << "cannot render to " << path;
    return pictureMatchesReference(path, reference);
}

testing::AssertionResult screenMatchesReference(host::Host& host, const std::string& reference) {
    const std::string path = outputPath(reference);
    if (!host.writeScreenPNG(path)) return testing::AssertionFailure() << "cannot render to " << path;
    return pictureMatchesReference(path, reference);
}

}  // namespace testsupport
