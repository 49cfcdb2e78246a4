#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "platform/cg/Codecs.h"
#include "tests/exam/ExamHomeFixture.h"

namespace {

// The home's looks rendered at scale 2 and compared with the reference images: at most 0.5 % of
// the pixels may differ by more than 16 in any channel (room for font rasterisation, none for a
// misplaced view).
constexpr int kChannelTolerance = 16;
constexpr double kDifferingShare = 0.005;

ns::Ref<cg::Image> readPng(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    return cg::codec::decodePng(bytes, error);
}

int channelDifference(std::uint32_t a, std::uint32_t b) {
    int worst = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        worst = std::max(worst, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
    }
    return worst;
}

class KVNHomeRenderTest : public ExamHomeFixture {
protected:
    void SetUp() override {
        ExamHomeFixture::SetUp();
        logIn("13800000003", "merci789");
    }

    void expectMatchesReference(const std::string& name) {
        window_->layoutIfNeeded();
        const std::string path = testing::TempDir() + name;
        ASSERT_TRUE(host_->writePNG(*window_, path));
        auto rendered = readPng(path);
        auto reference = readPng(std::string(LZ_SOURCE_DIR) + "/tests/fixtures/exam/" + name);
        ASSERT_TRUE(rendered);
        ASSERT_TRUE(reference) << "rendered to " << path;
        ASSERT_EQ(reference->width(), rendered->width());
        ASSERT_EQ(reference->height(), rendered->height());
        long differing = 0;
        for (int y = 0; y < rendered->height(); ++y) {
            for (int x = 0; x < rendered->width(); ++x) {
                if (channelDifference(rendered->pixelAt(x, y), reference->pixelAt(x, y)) > kChannelTolerance) ++differing;
            }
        }
        const double share = static_cast<double>(differing) / (rendered->width() * rendered->height());
        EXPECT_LE(share, kDifferingShare) << differing << " pixels differ; rendered to " << path;
    }

    void launchAndLoad(double width, double height) {
        launchHome(width, height);
        waitForStatus();
        host_->runFor(0.5);
    }
};

}  // namespace

TEST_F(KVNHomeRenderTest, HomeWithStatus) {
    launchAndLoad(375, 667);
    expectMatchesReference("home_status.png");
}

TEST_F(KVNHomeRenderTest, HomeWithStatusOnTheSmallPhone) {
    launchAndLoad(320, 568);
    expectMatchesReference("home_status_320.png");
}

TEST_F(KVNHomeRenderTest, GrammarUnfolded) {
    launchAndLoad(375, 667);
    home_screen_->tableView()->toggleRowAtIndexPath(ns::IndexPath::indexPathForRow(1, 0));
    host_->runFor(0.5);
    expectMatchesReference("home_grammar_expanded.png");
}

TEST_F(KVNHomeRenderTest, MenuOpen) {
    launchAndLoad(375, 667);
    home_screen_->openMoreAction(nullptr);
    host_->runFor(0.5);
    expectMatchesReference("home_menu_open.png");
}

TEST_F(KVNHomeRenderTest, DrawerOpen) {
    launchAndLoad(375, 667);
    home_screen_->openLeftAction(nullptr);
    host_->runFor(0.6);
    expectMatchesReference("home_drawer_open.png");
}
