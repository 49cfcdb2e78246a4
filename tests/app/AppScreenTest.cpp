// The application's screen as the phone shows it: every visible window composited by level and
// each touch delivered to the topmost window that takes it, driven the way the desktop window
// drives it (screen points), with the renderer the window and the PNGs share.

#include "app/QadixAppDelegate.h"
#include "exam/KVNLeftPanelViewController.h"
#include "platform/cg/Context.h"
#include "platform/ns/TimeZone.h"
#include "platform/ui/Button.h"
#include "platform/ui/DrawerController.h"
#include "platform/ui/NavigationController.h"
#include "shell/KQLoginViewController.h"
#include "tests/app/LaunchFixture.h"
#include "tests/app/StatusBarClock.h"
#include "tests/support/ReferenceImage.h"
#include "ui/LZAlertView.h"

namespace {

// Each test runs the application on a 375x667 profile, under the fixed time zone set here, and
// reaches its screens by screen-point taps and drags, as the desktop window does.
class AppScreenTest : public LaunchFixture {
protected:
    void SetUp() override {
        LaunchFixture::SetUp();
        // The status bar's clock in pictures.
        ns::TimeZone::setLocalSecondsFromGMT(8 * 3600);
    }
    // Clears the time zone before the base teardown, so later tests read the machine's own zone
    // again.
    void TearDown() override {
        ns::TimeZone::setLocalSecondsFromGMT(std::nullopt);
        LaunchFixture::TearDown();
    }

    // Launches the application and waits for the login screen after the splash.
    ns::Ref<ui::DrawerController> launchToLogin() {
        // Must come before startHost, which sizes the application's screen from the current device
        // profile.
        useProfile(375, 667);
        startHost();
        EXPECT_TRUE(host_->launchDelegateNamed("QadixAppDelegate"));
        // Returns once the site_default request is logged and every reply has been handled; the
        // two seconds that follow let the splash give way to the login screen.
        waitForRequest("site_default");
        host_->runFor(2.0);
        // Null when the root controller is not a drawer, so every caller asserts on the result.
        return ns::cast<ui::DrawerController>(QadixAppDelegate::current()->window()->rootViewController());
    }

    // Converts the centre of the view's bounds into its window's coordinates, then adds the
    // window's frame origin to get the screen point that tapOnScreen takes; a 100x44 button at
    // (20,300) in a window at (0,0) gives (70,322).
    static cg::Point screenCentre(const ui::View& view) {
        const auto& b = view.bounds();
        const cg::Point inWindow = view.convertPointToView({b.size.width / 2, b.size.height / 2}, view.window().get());
        const cg::Point origin = view.window()->frame().origin;
        return {origin.x + inWindow.x, origin.y + inWindow.y};
    }

    // Depth-first and in subview order, looking at the view itself before its subviews; it returns
    // the first button whose normal-state title matches, or an empty Ref when none does.
    static ns::Ref<ui::Button> buttonTitled(const ns::Ref<ui::View>& view, const std::string& title) {
        if (auto button = ns::cast<ui::Button>(view); button && button->titleForState(ui::ControlStateNormal) == title)
            return button;
        for (const auto& subview : view->subviews()) {
            if (auto found = buttonTitled(subview, title)) return found;
        }
        return {};
    }

    // Goes in as a guest from the login screen.
    void enterAsGuest(const ns::Ref<ui::DrawerController>& drawer) {
        auto presented = ns::cast<ui::NavigationController>(drawer->presentedViewController());
        ASSERT_TRUE(presented);
        auto login = ns::cast<KQLoginViewController>(presented->topViewController());
        ASSERT_TRUE(login && login->tryButton());
        // Tapping through the host instead of calling the button directly also checks that the
        // button is the one hit at that point.
        ASSERT_TRUE(host_->tapOnScreen(screenCentre(*login->tryButton())));
        waitForRequest("user/trial");
        host_->runFor(1.5);
        // No presented controller left means the login screen has been dismissed.
        ASSERT_FALSE(drawer->presentedViewController());
    }
};

TEST_F(AppScreenTest, TheStatusBarsClockShowsOverTheBarOfAPresentedScreenAsOnTheHome) {
    auto drawer = launchToLogin();
    ASSERT_TRUE(drawer);
    auto presented = ns::cast<ui::NavigationController>(drawer->presentedViewController());
    ASSERT_TRUE(presented && ns::cast<KQLoginViewController>(presented->topViewController()));
    EXPECT_EQ(host_->application()->statusBarStyle(), ui::StatusBarStyle::LightContent);
    auto screen = [&] {
        auto context = cg::Context::createImageContext(host_->application()->screenSize(), true, 2);
        host_->drawScreen(*context);
        return context->makeImage();
    };
    // The light clock over the bar's own background, which reaches up behind the status bar.
    const int loginInk = apptest::clockInkPixels(*screen(), 2);
    EXPECT_GT(loginInk, 150) << "the clock's digits stand out from the strip behind them";
    EXPECT_TRUE(testsupport::screenMatchesReference(*host_, "app/login_over_launch.png"));

    enterAsGuest(drawer);
    const int homeInk = apptest::clockInkPixels(*screen(), 2);
    EXPECT_GT(homeInk, 150);
    // The tolerance is a quarter of the home count: a homeInk of 400 accepts a loginInk from 300
    // to 500.
    EXPECT_NEAR(loginInk, homeInk, homeInk / 4) << "the same clock, as plain on either screen";
}

TEST_F(AppScreenTest, AGuestsProfileAlertShowsOverTheHomeAndItsButtonAnswersATap) {
    auto drawer = launchToLogin();
    ASSERT_TRUE(drawer);
    enterAsGuest(drawer);
    // The drawer opens animated, so the half second that follows lets the panel settle before its
    // button's screen position is read.
    drawer->openDrawerSide(ui::DrawerSide::Left, true);
    host_->runFor(0.5);
    auto panel = ns::cast<KVNLeftPanelViewController>(drawer->leftDrawerViewController());
    ASSERT_TRUE(panel);
    ASSERT_TRUE(host_->tapOnScreen(screenCentre(*panel->profileButton())));
    host_->runFor(0.5);

    auto shown = ui::DialogWindow::shown();
    // Exactly one dialog window, so back() is the profile alert and nothing else is stacked above
    // it.
    ASSERT_EQ(shown.size(), 1u);
    auto alert = ns::cast<LZAlertView>(shown.back()->dialog());
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message(), "当前为游客模式，请登录以查看更多个人信息");
    // The alert's window is on the screen above the application's, and what the screen shows.
    auto confirm = buttonTitled(alert, "确定");
    ASSERT_TRUE(confirm);
    // A hit test at the confirm button's centre must land on the alert's own window, which shows
    // that window lies above the application's.
    EXPECT_EQ(host_->application()->windowAtScreenPoint(screenCentre(*confirm)), shown.back());
    EXPECT_TRUE(testsupport::screenMatchesReference(*host_, "app/guest_alert_over_home.png"));

    ASSERT_TRUE(host_->tapOnScreen(screenCentre(*confirm)));
    host_->runFor(1.0);
    EXPECT_TRUE(ui::DialogWindow::shown().empty());
    auto presented = ns::cast<ui::NavigationController>(drawer->presentedViewController());
    // The login screen may be presented either by the drawer or by the top controller of the
    // drawer's centre navigation, so both are checked.
    if (!presented && drawer->centerViewController()) {
        auto centre = ns::cast<ui::NavigationController>(drawer->centerViewController());
        if (centre && centre->topViewController())
            presented = ns::cast<ui::NavigationController>(centre->topViewController()->presentedViewController());
    }
    ASSERT_TRUE(presented) << "the alert's button leads back to the login screen";
    EXPECT_TRUE(ns::cast<KQLoginViewController>(presented->topViewController()));
}

TEST_F(AppScreenTest, ARightSwipeOnTheHomeTableOpensTheDrawer) {
    auto drawer = launchToLogin();
    ASSERT_TRUE(drawer);
    enterAsGuest(drawer);
    ASSERT_EQ(drawer->openSide(), ui::DrawerSide::None);
    // A 200-point rightward drag in 8 steps, drifting down 4 points, starting over the home table
    // rather than at the screen's edge.
    ASSERT_TRUE(host_->dragOnScreen({60, 400}, {260, 404}, 8));
    host_->runFor(0.6);
    EXPECT_EQ(drawer->openSide(), ui::DrawerSide::Left);
}

}  // namespace
