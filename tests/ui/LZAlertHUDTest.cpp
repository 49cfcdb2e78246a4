/*
 * Tests a HUD's geometry and its pop-in and fade-out animations inside a 320x480 view, with the
 * host's run loop advancing the animations.
 */
#include "ui/LZAlertHUD.h"

#include <gtest/gtest.h>

#include "platform/host/Host.h"

namespace {

class AlertHUDTest : public ::testing::Test {
protected:
    host::Host host;
    ns::Ref<ui::View> screen = ns::make<ui::View>(cg::Rect{{0, 0}, {320, 480}});
};

TEST_F(AlertHUDTest, ASizeChangeKeepsTheCentre) {
    auto hud = ns::make<LZAlertHUD>(cg::Size{120, 100}, LZAlertHUD::kTypeIndicator);
    EXPECT_EQ(hud->frame().size, (cg::Size{120, 100}));
    ASSERT_TRUE(hud->indicator());
    EXPECT_TRUE(hud->indicator()->isAnimating());

    hud->showInView(screen, false);
    // Shown without animation, the HUD sits at the centre of the 320x480 view.
    EXPECT_EQ(hud->center(), (cg::Point{160, 240}));
    EXPECT_EQ(hud->targetView(), screen);
    EXPECT_FALSE(hud->layer()->animationForKey("transform")) << "shown without animation";
    // Resizing keeps the centre (160, 240): the origin becomes 160 − 100/2 = 110 and 240 − 80/2 =
    // 200.
    hud->setHudSize({100, 80});
    EXPECT_EQ(hud->frame(), (cg::Rect{{110, 200}, {100, 80}}));
    // The helper applies the same rule: 10 − 4/2 = 8 and 20 − 6/2 = 17.
    EXPECT_EQ(rectWithCenterAndSize(10, 20, 4, 6), (cg::Rect{{8, 17}, {4, 6}}));
}

TEST_F(AlertHUDTest, PopsInAndFadesOutOfItsView) {
    auto hud = ns::make<LZAlertHUD>(cg::Size{100, 80}, 0);
    EXPECT_FALSE(hud->indicator());
    hud->setTipText("稍等");
    hud->showInView(screen, true);
    auto pop = ns::cast<ca::KeyframeAnimation>(hud->layer()->animationForKey("transform"));
    ASSERT_TRUE(pop);
    EXPECT_EQ(pop->duration(), 0.4);
    EXPECT_EQ(pop->values.size(), 3u);

    hud->dismissAnimated(true);
    // The fade lasts past 0.2 s but ends by 0.3 s, after which the HUD has left its superview; its
    // tip text is kept.
    host.runFor(0.2);
    EXPECT_EQ(hud->superview(), screen);
    host.runFor(0.1);
    EXPECT_FALSE(hud->superview());
    EXPECT_EQ(hud->tipText(), "稍等");

    hud->showInView(screen, false);
    // Dismissal without animation removes the HUD at once.
    hud->dismissAnimated(false);
    EXPECT_FALSE(hud->superview());
}

}  // namespace
