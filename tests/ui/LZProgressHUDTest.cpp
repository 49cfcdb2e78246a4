/*
 * Exercises the progress HUD over a full-window screen view, with a fixed text engine so text
 * measures the same on every machine. The host clock is advanced with runFor to check timed hides:
 * delays, fades, shows that call off a pending hide, and the did-hide block. Other tests check the
 * box size from its text, where the icon goes, centring and clamping, what the touch button
 * covers, hiding only the last HUD of a view, and the centred variant.
 */
#include "ui/LZProgressHUD.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/cg/TextEngine.h"
#include "platform/host/Host.h"
#include "platform/ns/Bundle.h"
#include "platform/ui/Window.h"
#include "tests/support/TreePaths.h"

namespace {

// Reads the opacity the presentation layer shows at the current host time, which during a fade
// differs from the model alpha. std::get throws if the value under that key is not a double.
double presentedOpacity(const ui::View& view) {
    return std::get<double>(view.layer()->presentationValueForKey("opacity"));
}

class ProgressHUDTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Installed before any HUD is made, so every text measurement in the tests uses the fixed
        // engine.
        cg::TextEngine::install(std::make_shared<cg::FixedTextEngine>());
        ns::Bundle::setMainResourcePath(testsupport::sourcePath("resources"));
        window = ns::make<ui::Window>(cg::makeRect(0, 0, 375, 667));
        window->makeKeyAndVisible();
        screen = ns::make<ui::View>(window->bounds());
        window->addSubview(screen);
    }
    // Uninstalled so later tests do not inherit the fixed engine.
    void TearDown() override { cg::TextEngine::install(nullptr); }

    host::Host host;
    ns::Ref<ui::Window> window;
    ns::Ref<ui::View> screen;
};

TEST_F(ProgressHUDTest, DelayedAnimatedHideKeepsTheBoxUpThenRemovesAndRunsTheBlockOnce) {
    int hidden = 0;
    ns::Weak<LZProgressHUD> weak;
    {
        // Made in an inner scope, so once the scope ends the test holds only a weak reference and
        // the view tree decides the HUD's lifetime.
        auto hud = ns::make<LZProgressHUD>(screen);
        EXPECT_EQ(hud->alpha(), 0);
        EXPECT_FALSE(hud->superview()) << "not shown yet";
        hud->setText("收藏成功");
        hud->show(true);
        hud->setDidHideBlock([&](const ns::Ref<LZProgressHUD>& which) {
            // Checks that the HUD has already left its superview when the block runs.
            EXPECT_FALSE(which->superview()) << "removed before the block runs";
            ++hidden;
        });
        // Lets the show animation finish before the hides are asked for.
        host.runFor(0.4);
        hud->hide(true, LZProgressHUD::standardHideDelay());
        // The test expects this immediate hide not to cut the standard delay short, since the box
        // is still at full opacity 1.5 seconds later.
        hud->hide(true, 0);
        weak = ns::Weak<LZProgressHUD>(hud);
    }
    host.runFor(1.5);
    auto hud = weak.lock();
    ASSERT_TRUE(hud) << "the covered view keeps it";
    EXPECT_EQ(hud->superview().get(), screen.get());
    EXPECT_DOUBLE_EQ(presentedOpacity(*hud->HUDView()), 1) << "fully visible through the delay";
    EXPECT_EQ(hidden, 0);
    // 1.7 seconds in, past the delay, the box is fading.
    host.runFor(0.2);
    EXPECT_LT(presentedOpacity(*hud->HUDView()), 0.9) << "fading";
    // Drops the test's strong reference, so once the fade ends only the removal decides whether
    // the HUD lives.
    hud.reset();
    host.runFor(0.25);
    // The block ran once, even though hide was asked for twice.
    EXPECT_EQ(hidden, 1);
    EXPECT_FALSE(weak.lock()) << "gone once hidden";
    EXPECT_TRUE(screen->subviews().empty());
}

TEST_F(ProgressHUDTest, DelayedHideWithoutAnimationKeepsTheHUDUnchangedUntilTheDelayEnds) {
    int hidden = 0;
    auto hud = ns::make<LZProgressHUD>(screen);
    hud->setText("正在收藏...");
    hud->show(false);
    hud->setDidHideBlock([&](const ns::Ref<LZProgressHUD>&) { ++hidden; });
    hud->hide(false, 1.5);
    // 1.4 seconds is still inside the 1.5-second delay, so nothing has changed yet.
    host.runFor(1.4);
    EXPECT_EQ(hud->superview().get(), screen.get());
    EXPECT_DOUBLE_EQ(presentedOpacity(*hud->HUDView()), 1);
    EXPECT_EQ(hidden, 0);
    // At 1.6 seconds the delay has passed, and without animation the HUD is gone at once.
    host.runFor(0.2);
    EXPECT_FALSE(hud->superview());
    EXPECT_EQ(hidden, 1);

    // Shown again within the delay, it stays.
    auto again = ns::make<LZProgressHUD>(screen);
    again->show(false);
    again->hide(false, 1.0);
    host.runFor(0.5);
    // Shown again 0.5 seconds into a 1.0-second delay; at 1.5 seconds the HUD must still be up.
    again->show(false);
    host.runFor(1.0);
    EXPECT_EQ(again->superview().get(), screen.get());
}

// Hidden with a delay, shown again, then hidden with a longer delay: the HUD stays for the whole
// of the second delay, with or without the fade, and is hidden once.
TEST_F(ProgressHUDTest, ShowingAgainCallsOffAnEarlierDelayedHide) {
    for (const bool animated : {false, true}) {
        SCOPED_TRACE(animated);
        int hidden = 0;
        auto hud = ns::make<LZProgressHUD>(screen);
        hud->setDidHideBlock([&](const ns::Ref<LZProgressHUD>&) { ++hidden; });
        hud->show(false);
        hud->hide(animated, 1.0);
        host.runFor(0.5);
        hud->show(false);
        hud->hide(animated, 3.0);
        // The first hide would have fired at 1.0 seconds and the second fires at 3.5, so at 3.0
        // the HUD must still be up and fully opaque.
        host.runFor(2.5);
        EXPECT_EQ(hud->superview().get(), screen.get()) << "the first delay has passed";
        EXPECT_DOUBLE_EQ(presentedOpacity(*hud->HUDView()), 1);
        EXPECT_EQ(hidden, 0);
        // At 4.5 seconds the second delay, and any fade after it, has ended.
        host.runFor(1.5);
        EXPECT_FALSE(hud->superview());
        EXPECT_EQ(hidden, 1);
    }
    // Shown again while it fades out, it stays.
    auto hud = ns::make<LZProgressHUD>(screen);
    hud->show(false);
    hud->hide(true, 0);
    host.runFor(0.2);
    // Shown 0.2 seconds into an immediate animated hide, so mid-fade.
    hud->show(false);
    host.runFor(1.0);
    EXPECT_EQ(hud->superview().get(), screen.get());
    EXPECT_DOUBLE_EQ(presentedOpacity(*hud->HUDView()), 1);
}

TEST_F(ProgressHUDTest, HideOfAHUDNeverShownDoesNothing) {
    int hidden = 0;
    auto hud = ns::make<LZProgressHUD>(screen);
    hud->setDidHideBlock([&](const ns::Ref<LZProgressHUD>&) { ++hidden; });
    // Never shown, so the delayed hide neither removes anything nor runs the block.
    hud->hide(true, 1.0);
    host.runFor(2);
    EXPECT_EQ(hidden, 0);
    EXPECT_FALSE(hud->superview());
}

TEST_F(ProgressHUDTest, BoxHeightFollowsTheTextUpToTwoLines) {
    struct Case {
        std::optional<std::string> text;
        double fontSize;
        double height;
    };
    // The fixed text engine gives 14-point lines of 16.8 points (17 rounded up) and 15-point
    // lines of 18.
    const std::vector<Case> cases = {
        {std::nullopt, 0, 78},
        {"Saved", 0, 95},
        {"Saved", 15, 96},
        {"Saving the exam answers now", 0, 112},
        {"Saving the exam answers now and the marks of all papers", 0, 114},
    };
    for (const auto& c : cases) {
        auto hud = ns::make<LZProgressHUD>(screen);
        if (c.fontSize > 0) hud->setFontSize(c.fontSize);
        hud->setViewWidth(300);
        hud->setText(c.text);
        // Whatever text is set, the width comes out at 156 points, replacing the 300 set just
        // before.
        EXPECT_EQ(hud->viewWidth(), 156) << "text sizing undoes an earlier width";
        EXPECT_EQ(hud->viewHeight(), c.height) << (c.text ? *c.text : "nil");
        hud->HUDView()->layoutIfNeeded();
        // The label starts at y 63 in every case, so the height grows only below it.
        EXPECT_EQ(hud->HUDView()->textLabel()->frame().origin.y, 63);
        EXPECT_EQ(hud->HUDView()->textLabel()->numberOfLines(), 2);
    }
}

TEST_F(ProgressHUDTest, IconReplacesTheIndicatorAtTheSameCentre) {
    auto hud = ns::make<LZProgressHUD>(screen);
    auto icon = ui::Image::withCGImage(cg::Image::create(40, 40, std::vector<std::uint32_t>(1600, 0xFFFFFFFF)));
    hud->setImage(icon);
    hud->HUDView()->layoutIfNeeded();
    const double middle = hud->viewWidth() / 2;
    EXPECT_TRUE(hud->HUDView()->indicatorView()->isHidden());
    EXPECT_FALSE(hud->HUDView()->imageView()->isHidden());
    // A 40-point icon centred on the box's middle with its top at y 15, giving a centre at y 35,
    // the same as the indicator's below.
    EXPECT_EQ(hud->HUDView()->imageView()->frame(), cg::makeRect(middle - 20, 15, 40, 40));
    hud->setImage({});
    hud->HUDView()->layoutIfNeeded();
    EXPECT_FALSE(hud->HUDView()->indicatorView()->isHidden());
    EXPECT_EQ(hud->HUDView()->indicatorView()->center(), cg::makePoint(middle, 35));
}

TEST_F(ProgressHUDTest, BoxIsCentredOnTheScreenButNeverAboveTheCoveredView) {
    auto hud = ns::make<LZProgressHUD>(screen);
    hud->layoutIfNeeded();
    // (375 - 156) / 2 and (667 - 96) / 2, made integral outwards.
    EXPECT_EQ(hud->HUDView()->frame(), cg::makeRect(109, 285, 157, 97));

    // A view along the bottom of the window, where centring on the screen would put the box above
    // the view's top.
    auto low = ns::make<ui::View>(cg::makeRect(0, 600, 375, 67));
    window->addSubview(low);
    auto lowHud = ns::make<LZProgressHUD>(low);
    lowHud->layoutIfNeeded();
    EXPECT_EQ(lowHud->HUDView()->frame().origin.y, 0) << "clamped to the covered view's top";

    // The offset moves the clamped box down by 7. With centring turned off below, the offset alone
    // gives the origin.
    lowHud->setViewOffset({5, 7});
    lowHud->layoutIfNeeded();
    EXPECT_EQ(lowHud->HUDView()->frame().origin.y, 7);
    lowHud->setCenterOnScreen(false);
    lowHud->setNeedsLayout();
    lowHud->layoutIfNeeded();
    EXPECT_EQ(lowHud->HUDView()->frame().origin, cg::makePoint(5, 7));
}

TEST_F(ProgressHUDTest, CoverOptionChoosesWhatTheTouchButtonCovers) {
    auto hud = ns::make<LZProgressHUD>(screen);
    struct Case {
        int option;
        cg::Rect frame;
        bool modal;
    };
    hud->layoutIfNeeded();
    const cg::Rect box = hud->HUDView()->frame();
    // Option 0 covers the whole screen view and makes the HUD modal for accessibility; 1 covers
    // nothing; 2 covers only the box.
    for (const auto& c : {Case{0, screen->bounds(), true}, Case{1, cg::rectZero, false}, Case{2, box, false}}) {
        hud->setCoverOption(c.option);
        hud->layoutIfNeeded();
        EXPECT_EQ(hud->touchButton()->frame(), c.frame) << "option " << c.option;
        EXPECT_EQ(hud->accessibilityViewIsModal(), c.modal);
    }
    // Setting a frame switches the option to 3, a custom cover.
    hud->setCoverFrame(cg::makeRect(1, 2, 3, 4));
    EXPECT_EQ(hud->coverOption(), 3);
    hud->layoutIfNeeded();
    EXPECT_EQ(hud->touchButton()->frame(), cg::makeRect(1, 2, 3, 4));
    // Going back to option 1 stops using the custom frame but keeps it stored.
    hud->setCoverOption(1);
    hud->layoutIfNeeded();
    EXPECT_EQ(hud->touchButton()->frame(), cg::rectZero);
    EXPECT_EQ(hud->coverFrame(), cg::makeRect(1, 2, 3, 4));
    EXPECT_EQ(hud->subviews().back().get(), hud->touchButton().get()) << "the button sits above the box";
}

TEST_F(ProgressHUDTest, HideForViewHidesOnlyTheLastAdded) {
    auto first = LZProgressHUD::showHUDAddedTo(screen, false);
    auto second = LZProgressHUD::showHUDAddedTo(screen, false);
    // Returns true when a HUD was found; only the one added last is hidden.
    EXPECT_TRUE(LZProgressHUD::hideHUDForView(screen, false));
    EXPECT_FALSE(first->viewHidden());
    EXPECT_TRUE(second->viewHidden());
    // One loop pass removes the hidden HUD from the screen view.
    host.runOnce();
    EXPECT_EQ(screen->subviews().size(), 1u);
    // A view with no HUD gives false.
    EXPECT_FALSE(LZProgressHUD::hideHUDForView(ns::make<ui::View>(), false));
}

TEST_F(ProgressHUDTest, CentreVariantCentresOnTheWindow) {
    auto low = ns::make<ui::View>(cg::makeRect(0, 400, 375, 267));
    window->addSubview(low);
    auto hud = ns::make<LZCenterProgressHUD>(low);
    hud->layoutIfNeeded();
    // The window's centre, 187.5 by 333.5, expressed in the low view's coordinates by subtracting
    // its 400-point top.
    EXPECT_EQ(hud->HUDView()->center(), cg::makePoint(187.5, 333.5 - 400));
}

}  // namespace
