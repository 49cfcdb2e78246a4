#include "tests/support/ReferenceImage.h"

#include <errno.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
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

// Set by a comparison that failed: the process's renderings are then kept.
bool renderingComparisonFailed = false;

// The folder this process writes its renderings to, made on first use in the test output folder
// by mkdtemp: owner-only and named for this process alone, so that no other process, of this
// checkout or of another testing at the same time, writes or reads a picture in it. It goes when
// the process ends, unless a comparison failed: then it stays, with every rendering of the run,
// for the developer whom the failure tells where the rendering is.
class RenderingFolder {
public:
    RenderingFolder() {
        std::string pattern = testing::TempDir() + std::string(program_invocation_short_name) + "-renderings-XXXXXX";
        if (::mkdtemp(pattern.data())) {
            path_ = pattern + "/";
        } else {
            problem_ = "cannot make a folder for the renderings in " + testing::TempDir() + ": " + std::strerror(errno);
        }
    }
    ~RenderingFolder() {
        // Only by the process that made it (not a forked child ending), and only when no
        // comparison failed.
        if (path_.empty() || renderingComparisonFailed || ::getpid() != maker_) return;
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    RenderingFolder(const RenderingFolder&) = delete;
    RenderingFolder& operator=(const RenderingFolder&) = delete;

    // Empty when the folder could not be made; `problem` then says why.
    const std::string& path() const { return path_; }
    const std::string& problem() const { return problem_; }

private:
    std::string path_;
    std::string problem_;
    const pid_t maker_ = ::getpid();
};

RenderingFolder& renderingFolder() {
    static RenderingFolder folder;
    return folder;
}

// Renders with `write` to this process's path for the reference and compares.
template <class Write>
testing::AssertionResult renderedMatchesReference(const std::string& reference, Write write) {
    const std::string path = renderingPath(reference);
    if (path.empty()) return testing::AssertionFailure() << renderingFolder().problem();
    if (!write(path)) {
        renderingComparisonFailed = true;
        return testing::AssertionFailure() << "cannot render to " << path;
    }
    return pictureMatchesReference(path, reference);
}

}  // namespace

std::string renderingPath(const std::string& reference) {
    const std::string& folder = renderingFolder().path();
    return folder.empty() ? folder : folder + std::filesystem::path(reference).filename().string();
}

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
    if (!share) {
        renderingComparisonFailed = true;
        return testing::AssertionFailure() << problem << "; rendered to " << renderedPath;
    }
    if (*share > kReferenceDifferingShare) {
        renderingComparisonFailed = true;
        return testing::AssertionFailure()
               << percent(*share) << " of the pixels differ from tests/fixtures/" << reference << " (at most "
               << percent(kReferenceDifferingShare) << " may); rendered to " << renderedPath;
    }
    return testing::AssertionSuccess();
}

testing::AssertionResult windowMatchesReference(host::Host& host, ui::Window& window, const std::string& reference) {
    window.layoutIfNeeded();
    return renderedMatchesReference(reference, [&](const std::string& path) { return host.writePNG(window, path); });
}

testing::AssertionResult screenMatchesReference(host::Host& host, const std::string& reference) {
    return renderedMatchesReference(reference, [&](const std::string& path) { return host.writeScreenPNG(path); });
}

}  // namespace testsupport
