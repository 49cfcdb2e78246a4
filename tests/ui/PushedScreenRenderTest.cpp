#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/cg/Codecs.h"
#include "platform/host/Host.h"
#include "platform/ns/Bundle.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/Window.h"
#include "ui/ApplicationChrome.h"
#include "ui/DrawerNavigationController.h"
#include "ui/ImageSkin.h"
#include "ui/LZContentImageView.h"
#include "ui/LZProgressHUD.h"
#include "ui/LZViewController.h"

namespace {

// A pushed screen in the application's look: skinned bar and title, the image back button, a
// round avatar and a two-line HUD with its icon, rendered at scale 2 and compared with the
// reference image: at most 0.5 % of the pixels may differ by more than 16 in any channel (room
// for font rasterisation, none for a misplaced view).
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

class PushedScreenRenderTest : public testing::Test {
protected:
    void SetUp() override {
        ns::Bundle::setMainResourcePath(std::string(LZ_SOURCE_DIR) + "/resources");
        installApplicationChrome();
    }
    void TearDown() override {
        ui::NavigationItem::setTitleSetter({});
        ui::NavigationBar::setDrawHook({});
        ui::Toolbar::setDrawHook({});
        ns::Bundle::setMainResourcePath(std::nullopt);
    }
};

TEST_F(PushedScreenRenderTest, MatchesTheReferenceImage) {
    host::Host host;
    auto window = ns::make<ui::Window>(cg::Rect{{0, 0}, host.application()->screenSize()});
    auto home = ns::make<LZViewController>();
    home->setTitle(std::string("首页"));
    home->addDefaultBackBarButtonItem();
    auto navigation = ns::make<DrawerNavigationController>(home);
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();

    auto profile = ns::make<LZViewController>();
    profile->setTitle(std::string("个人资料"));
    navigation->pushViewController(profile, false);
    host.runFor(0.5);
    auto view = profile->view();
    view->setBackgroundColor(ui::Color::whiteColor());

    auto avatar = ns::make<LZContentImageView>(cg::makeRect(20, 84, 30, 30));
    avatar->setCornerRadius(15);
    avatar->setImageUrl(std::string("default_avatar_icon.png"));
    view->addSubview(avatar);

    auto hud = ns::make<LZProgressHUD>(view);
    hud->setText("收藏成功，可以在我的收藏中查看");
    hud->setImage(skinImageNamed("alert_success_icon.png"));
    hud->show(false);
    host.runFor(0.5);
    window->layoutIfNeeded();

    EXPECT_EQ(navigation->viewControllers().size(), 2u);
    EXPECT_TRUE(profile->navigationItem()->leftBarButtonItem()) << "the image back button";
    EXPECT_EQ(avatar->loadState(), LZContentImageLoadStateLoaded);
    EXPECT_GT(hud->viewHeight(), 96) << "two lines of text";

    const auto path = testing::TempDir() + "pushed_screen.png";
    ASSERT_TRUE(host.writePNG(*window, path));
    auto rendered = readPng(path);
    auto reference = readPng(std::string(LZ_SOURCE_DIR) + "/tests/fixtures/ui/pushed_screen.png");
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

}  // namespace
