// A HUD on the screen as the user sees it: drawn with what its fades present, on the clock.

#include <gtest/gtest.h>

#include <string>

#include "platform/host/Host.h"
#include "platform/ns/Bundle.h"
#include "platform/ns/TimeZone.h"
#include "platform/ui/Window.h"
#include "tests/support/ReferenceImage.h"
#include "ui/LZProgressHUD.h"
#include "tests/support/TreePaths.h"

namespace {

class HUDOnScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        ns::Bundle::setMainResourcePath(testsupport::sourcePath("resources"));
        // The local time zone is pinned to eight hours east of GMT for each test and cleared again
        // in TearDown.
        ns::TimeZone::setLocalSecondsFromGMT(8 * 3600);
        window = ns::make<ui::Window>(cg::makeRect(0, 0, 375, 667));
        window->setBackgroundColor(ui::Color::whiteColor());
        window->makeKeyAndVisible();
        // The HUD's parent view sits below the top 64 points of the window.
        screen = ns::make<ui::View>(cg::makeRect(0, 64, 375, 603));
        window->addSubview(screen);
    }
    void TearDown() override { ns::TimeZone::setLocalSecondsFromGMT(std::nullopt); }

    // The share of the HUD box's middle row that is not the white behind it.
    double coveredShare(const LZProgressHUD& hud) {
        // The whole screen is drawn at scale 1 into an opaque context, so one image pixel is one
        // point and untouched areas read as the window's white.
        auto context = cg::Context::createImageContext(host.application()->screenSize(), true, 1);
        host.drawScreen(*context);
        auto image = context->makeImage();
        // Passing nullptr converts the HUD box into window coordinates. These match the screen
        // image because the window starts at the origin.
        const cg::Rect box = hud.HUDView()->convertRectToView(hud.HUDView()->bounds(), nullptr);
        const int y = static_cast<int>(box.origin.y + box.size.height / 2);
        int covered = 0, all = 0;
        // Two pixels are skipped at each end of the row. A box four or fewer pixels wide samples
        // nothing and counts as 0.
        for (int x = static_cast<int>(box.origin.x) + 2; x < static_cast<int>(cg::maxX(box)) - 2; ++x, ++all) {
            if (image->pixelAt(x, y) != 0xFFFFFFFF) ++covered;
        }
        return all ? static_cast<double>(covered) / all : 0;
    }

    host::Host host;
    ns::Ref<ui::Window> window;
    ns::Ref<ui::View> screen;
};

TEST_F(HUDOnScreenTest, AMessageHiddenAfterOneAndAHalfSecondsShowsAtOneAndIsGoneAtTwo) {
    auto hud = LZProgressHUD::showHUDAddedTo(screen, true);
    hud->setText("收藏成功");
    // Hidden with animation after the standard delay. The checks sample at 1.0 seconds (fully
    // shown), 1.7 seconds (against the reference image) and 2.0 seconds (gone).
    hud->hide(true, LZProgressHUD::standardHideDelay());
    host.runFor(1.0);
    EXPECT_GT(coveredShare(*hud), 0.9) << "shown through the delay";
    host.runFor(0.7);
    EXPECT_TRUE(testsupport::screenMatchesReference(host, "ui/hud_mid_fade.png"));
    host.runFor(0.3);
    EXPECT_EQ(coveredShare(*hud), 0) << "faded out";
    // Once faded out, the HUD is also removed from its parent view.
    EXPECT_FALSE(hud->superview());
}

}  // namespace
