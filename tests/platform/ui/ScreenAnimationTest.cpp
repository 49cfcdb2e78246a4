// What the screen shows while animations run: the renderer draws the values an animation
// presents, so transitions, slides and fades are seen in flight, and frames kept between updates
// are drawn again where an animated view moves.

#include <gtest/gtest.h>

#include "platform/ca/RetainedFrame.h"
#include "platform/host/Host.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/DialogWindow.h"
#include "platform/ui/DrawerController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewAnimation.h"
#include "platform/ui/Window.h"

namespace {

// Pixels compare as whole 32-bit values with alpha in the top byte, so a colour matches only when
// it is opaque and exact; kWhite is what these tests read where no view draws.
constexpr std::uint32_t kRedPixel = 0xFFFF0000, kBluePixel = 0xFF0000FF, kWhite = 0xFFFFFFFF;

// Fills the view with one opaque colour of the given red and blue and no green, so (1, 0) and (0,
// 1) draw kRedPixel and kBluePixel.
ns::Ref<ui::ViewController> plainScreen(double red, double blue) {
    auto screen = ns::make<ui::ViewController>();
    screen->view()->setBackgroundColor(ui::Color::colorWithRed(red, 0, blue, 1));
    return screen;
}

class ScreenAnimationTest : public ::testing::Test {
protected:
    // The screen at scale 1, and the colour of one of its points.
    ns::Ref<cg::Image> screen() {
        // Drawing at scale 1 gives one pixel per point, so the point coordinates the tests pass
        // index the image directly; each call redraws the whole screen.
        auto context = cg::Context::createImageContext(host.application()->screenSize(), true, 1);
        host.drawScreen(*context);
        return context->makeImage();
    }
    std::uint32_t at(double x, double y) { return screen()->pixelAt(static_cast<int>(x), static_cast<int>(y)); }

    host::Host host;
};

TEST_F(ScreenAnimationTest, APushSlidesTheNewScreenInOverTheOldOneAndAPopSlidesItBackOut) {
    auto window = ns::make<ui::Window>(cg::makeRect(0, 0, 375, 667));
    auto navigation = ns::make<ui::NavigationController>(plainScreen(1, 0));
    navigation->setNavigationBarHidden(true, false);
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
    // Lets the window appear before the first colour is read.
    host.runFor(0.1);
    ASSERT_EQ(at(300, 400), kRedPixel);

    navigation->pushViewController(plainScreen(0, 1), true);
    host.runFor(ui::ViewController::kTransitionDuration / 2);
    // Half way: the new screen's left edge is inside the screen, the old one shows left of it.
    EXPECT_EQ(at(10, 400), kRedPixel);
    EXPECT_EQ(at(370, 400), kBluePixel);
    // A further whole duration puts the clock past the transition's end with margin, 1.5 durations
    // in all.
    host.runFor(ui::ViewController::kTransitionDuration);
    EXPECT_EQ(at(10, 400), kBluePixel);

    navigation->popViewControllerAnimated(true);
    host.runFor(ui::ViewController::kTransitionDuration / 2);
    EXPECT_EQ(at(10, 400), kRedPixel) << "the screen below comes back from the left";
    EXPECT_EQ(at(370, 400), kBluePixel) << "the popped one leaves to the right";
    host.runFor(ui::ViewController::kTransitionDuration);
    EXPECT_EQ(at(370, 400), kRedPixel);
    // After the pop, the remaining screen's transform is back to identity, so no slide offset
    // stays on it.
    EXPECT_EQ(navigation->topViewController()->view()->transform(), cg::affineIdentity);
}

TEST_F(ScreenAnimationTest, ADelayedFadeShowsTheViewThroughTheDelayAndFadesItOnTheClock) {
    auto window = ns::make<ui::Window>(cg::makeRect(0, 0, 375, 667));
    window->makeKeyAndVisible();
    auto box = ns::make<ui::View>(cg::makeRect(100, 100, 100, 100));
    box->setBackgroundColor(ui::Color::colorWithRed(1, 0, 0, 1));
    window->addSubview(box);
    // Fades over 0.4 seconds after a delay of 1.5: at 1.0 s the box is still fully red, at 1.7 s
    // it is 0.2 s into the fade, and at 2.0 s, past the end at 1.9, only white shows.
    ui::ViewAnimation::animate(0.4, 1.5, 0, [&] { box->setAlpha(0); });
    EXPECT_EQ(box->alpha(), 0) << "the model is at its end at once";
    host.runFor(1.0);
    EXPECT_EQ(at(150, 150), kRedPixel);
    host.runFor(0.7);
    const std::uint32_t fading = at(150, 150);
    EXPECT_NE(fading, kRedPixel);
    EXPECT_NE(fading, kWhite);
    host.runFor(0.3);
    EXPECT_EQ(at(150, 150), kWhite);
}

TEST_F(ScreenAnimationTest, AKeptFrameIsDrawnAgainWhereAnAnimatedViewMoves) {
    auto window = ns::make<ui::Window>(cg::makeRect(0, 0, 375, 667));
    window->makeKeyAndVisible();
    auto box = ns::make<ui::View>(cg::makeRect(0, 100, 50, 50));
    box->setBackgroundColor(ui::Color::colorWithRed(0, 0, 1, 1));
    window->addSubview(box);
    // The frame redraws through the callback and keeps its last image; the first update draws
    // everything, and a second with nothing changed answers empty.
    ca::RetainedFrame frame(host.application()->screenSize(), 1, [&](cg::Context& c) { host.drawScreen(c); });
    frame.update();
    EXPECT_TRUE(frame.update().empty()) << "nothing changed";
    // The centre starts at (25, 125); halfway through the one-second move the box has left its
    // start and not yet reached (300, 125), so both points read white.
    ui::ViewAnimation::animate(1, [&] { box->setCenter({300, 125}); });
    host.runFor(0.5);
    EXPECT_FALSE(frame.update().empty());
    const auto image = frame.context().makeImage();
    EXPECT_EQ(image->pixelAt(25, 125), kWhite) << "moved away from its start";
    EXPECT_EQ(image->pixelAt(300, 125), kWhite) << "not at its end yet";
    // Another 0.6 s passes the one-second end, so this update draws the box at its final place.
    host.runFor(0.6);
    frame.update();
    EXPECT_EQ(frame.context().makeImage()->pixelAt(300, 125), kBluePixel);
}

TEST_F(ScreenAnimationTest, WindowsAreDrawnByLevelAndTouchesGoToTheTopmostThatTakesThem) {
    auto main = ns::make<ui::Window>(cg::makeRect(0, 0, 375, 667));
    main->setBackgroundColor(ui::Color::colorWithRed(0, 0, 1, 1));
    main->makeKeyAndVisible();
    auto high = ns::make<ui::Window>(cg::makeRect(50, 200, 100, 100));
    high->setWindowLevel(ui::WindowLevelAlert);
    high->setBackgroundColor(ui::Color::colorWithRed(1, 0, 0, 1));
    high->setHidden(false);
    int mainTaps = 0, highTaps = 0;
    // Each window gets its own tap recognizer counting into its own counter, so the counts show
    // which window took each tap.
    for (auto [window, taps] : {std::pair{main, &mainTaps}, std::pair{high, &highTaps}}) {
        auto tap = ns::make<ui::TapGestureRecognizer>();
        tap->addTarget({}, [count = taps](ui::GestureRecognizer&) { ++*count; });
        window->addGestureRecognizer(tap);
    }
    main->makeKeyWindow();
    EXPECT_EQ(at(100, 250), kRedPixel) << "the alert level over the key window";
    EXPECT_EQ(at(300, 250), kBluePixel);
    const auto shown = screen();
    // Counts the pixels that are not the main window's blue in a 55 by 12 strip near the top; more
    // than 20 means something is drawn there over the window.
    int clock = 0;
    for (int y = 4; y < 16; ++y) {
        for (int x = 160; x < 215; ++x) clock += shown->pixelAt(x, y) != kBluePixel;
    }
    EXPECT_GT(clock, 20) << "the status bar's clock over the window";
    // (100, 250) lies inside the alert-level window and (300, 250) outside it, so each window
    // takes one tap.
    ASSERT_TRUE(host.tapOnScreen({100, 250}));
    ASSERT_TRUE(host.tapOnScreen({300, 250}));
    EXPECT_EQ(highTaps, 1);
    EXPECT_EQ(mainTaps, 1);
    high->setHidden(true);
    // Once hidden, that window takes no touches, and the same point goes to the main window.
    ASSERT_TRUE(host.tapOnScreen({100, 250}));
    EXPECT_EQ(mainTaps, 2);
}

TEST_F(ScreenAnimationTest, AnAlertOfThePlatformShowsOnTheScreenAndAnswersATapOnItsButton) {
    auto main = ns::make<ui::Window>(cg::makeRect(0, 0, 375, 667));
    main->makeKeyAndVisible();
    // An alert with a title, a message, one button titled OK and no other buttons.
    auto alert = ns::make<ui::AlertView>(std::string("Titre"), std::string("Message"), std::string("OK"),
                                         std::vector<std::string>{});
    alert->show();
    host.runFor(0.5);
    auto shown = ui::DialogWindow::shown();
    ASSERT_EQ(shown.size(), 1u);
    const cg::Rect box = alert->convertRectToView(alert->bounds(), nullptr);
    // Horizontally centred and 10 points above the alert's bottom edge, in window coordinates; the
    // test taps this point as its button.
    const cg::Point middle{box.origin.x + box.size.width / 2, box.origin.y + box.size.height - 10};
    EXPECT_NE(at(middle.x, middle.y), kWhite);
    ASSERT_TRUE(host.tapOnScreen(middle));
    host.runFor(0.5);
    // The tap dismisses the alert, so after half a second no dialog window is listed.
    EXPECT_TRUE(ui::DialogWindow::shown().empty());
}

}  // namespace
