/*
 * Drives the application and scroll view through a host::Host, checking both the order of the
 * delegate callbacks and the notifications posted. The app tests launch a delegate that records
 * each callback in order. They then push the app through background, foreground, a remote
 * notification and URL opening. Rotation requests pass through a navigation stack and a presented
 * screen, and the top screen decides whether the turn happens. The scroll test drives a drag, a
 * deceleration and an animated scroll by hand, then checks the offsets that scrollRectToVisible
 * and content insets produce.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/host/Host.h"
#include "platform/ns/DeviceProfile.h"
#include "platform/ns/NotificationCenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"

namespace {

using ns::make;
using ns::Ref;
using Log = std::vector<std::string>;

// Records each callback in the order it arrives. Launch builds a key window the size of the screen
// and registers three notification types, which together read back as 7 from
// enabledRemoteNotificationTypes.
class AppDelegate : public ns::Object, public ui::ApplicationDelegate {
public:
    bool applicationDidFinishLaunchingWithOptions(ui::Application& app, const ns::Ref<ns::Dictionary>&) override {
        log.push_back("launch");
        window = make<ui::Window>(cg::Rect{{0, 0}, app.screenSize()});
        window->makeKeyAndVisible();
        app.registerForRemoteNotificationTypes(ui::RemoteNotificationTypeBadge | ui::RemoteNotificationTypeSound |
                                               ui::RemoteNotificationTypeAlert);
        return true;
    }
    void applicationDidBecomeActive(ui::Application&) override { log.push_back("active"); }
    void applicationWillResignActive(ui::Application&) override { log.push_back("resign"); }
    void applicationDidEnterBackground(ui::Application&) override { log.push_back("background"); }
    void applicationWillEnterForeground(ui::Application&) override { log.push_back("foreground"); }
    void applicationDidRegisterForRemoteNotificationsWithDeviceToken(ui::Application&,
                                                                     const ns::Ref<ns::Data>& token) override {
        log.push_back("token " + std::to_string(token->length()));
    }
    void applicationDidReceiveRemoteNotification(ui::Application& app, const ns::Ref<ns::Dictionary>&) override {
        // Clearing the badge is how the test sees the notification arrive: it sets 5 just before
        // and expects 0 after.
        app.setApplicationIconBadgeNumber(0);
    }
    bool applicationHandleOpenURL(ui::Application&, const std::string& url) override {
        log.push_back("open " + url);
        return true;
    }
    Log log;
    Ref<ui::Window> window;
};

TEST(Application, LaunchLifeCycleRegistrationAndURLsAreDeliveredAndRecorded) {
    host::Host host;
    auto app = host.application();
    // The registration result must be set before launch, so that the token callback fired during
    // launch reports the 32 bytes.
    app->setRemoteNotificationRegistrationResult(make<ns::Data>(std::vector<std::uint8_t>(32, 0xAB)));
    auto delegate = make<AppDelegate>();
    Log posted;
    auto center = ns::NotificationCenter::defaultCenter();
    // The default center is shared, so the observer is removed at the end of the test to keep it
    // from logging into later tests.
    auto observer = center->addObserverForName(ui::ApplicationDidEnterBackgroundNotification, {},
                                               [&](const auto& n) { posted.push_back(n->name()); });
    EXPECT_TRUE(host.launch(delegate));
    EXPECT_EQ(app->keyWindow(), delegate->window);
    app->enterBackground();
    app->enterForeground();
    app->setApplicationIconBadgeNumber(5);
    app->receiveRemoteNotification(ns::make<ns::Dictionary>());
    EXPECT_EQ(app->applicationIconBadgeNumber(), 0);
    EXPECT_TRUE(app->openURLFromOtherApplication("wx1234://oauth?code=1"));
    // Launch is followed by active and then the token. enterBackground yields resign then
    // background, and enterForeground yields foreground then active. A URL from another app
    // reaches the delegate but does not appear in openedURLs.
    EXPECT_EQ(delegate->log, (Log{"launch", "active", "token 32", "resign", "background", "foreground", "active",
                                  "open wx1234://oauth?code=1"}));
    EXPECT_EQ(posted, (Log{ui::ApplicationDidEnterBackgroundNotification}));
    EXPECT_EQ(app->enabledRemoteNotificationTypes(), 7u);

    EXPECT_TRUE(app->canOpenURL("tel:10086"));
    EXPECT_FALSE(app->openURL("weixin://"));
    EXPECT_TRUE(app->openURL("http://example.com/a"));
    EXPECT_EQ(app->openedURLs(), (std::vector<std::string>{"http://example.com/a"}));
    EXPECT_EQ(app->queriedURLs(), (std::vector<std::string>{"tel:10086"}));
    // The status bar spans the 375-point screen width at 20 points high; hiding it makes its frame
    // the zero rect.
    EXPECT_EQ(app->statusBarFrame(), cg::makeRect(0, 0, 375, 20));
    app->setStatusBarHidden(true);
    EXPECT_EQ(app->statusBarFrame(), cg::rectZero);
    center->removeObserver(observer);
}

// A screen that records the rotations it hears and turns only as it is told.
class TurningScreen : public ui::ViewController {
public:
    // log_ is a reference, so the Log passed in must outlive the screen.
    TurningScreen(Log& log, std::string name, bool turns) : log_(log), name_(std::move(name)), turns_(turns) {}
    bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation) const override { return turns_; }
    void didRotateFromInterfaceOrientation(ui::InterfaceOrientation from) override {
        log_.push_back(name_ + " from " + std::to_string(static_cast<int>(from)) + " to " +
                       std::to_string(static_cast<int>(interfaceOrientation())));
    }

private:
    Log& log_;
    std::string name_;
    bool turns_;
};

// The numbers logged are the device orientation as an int: portrait reads 1 and landscape right
// reads 3. That is why the will-change notice shows 1, the did-change notice shows 3, and each
// screen reports "from 1 to 3".
TEST(Application, TurningTheDeviceTurnsTheStatusBarAndTheShownScreensWhenTheTopScreenAgrees) {
    host::Host host;
    auto app = host.application();
    auto delegate = make<AppDelegate>();
    ASSERT_TRUE(host.launch(delegate));
    Log log;
    auto center = ns::NotificationCenter::defaultCenter();
    std::vector<ns::Id> observers;
    for (const char* name : {ui::ApplicationWillChangeStatusBarFrameNotification,
                             ui::ApplicationDidChangeStatusBarOrientationNotification}) {
        observers.push_back(center->addObserverForName(name, {}, [&](const auto& n) {
            log.push_back(n->name() + " " + std::to_string(ns::DeviceProfile::current().orientation));
        }));
    }
    auto under = make<TurningScreen>(log, "under", false);
    auto top = make<TurningScreen>(log, "top", true);
    auto navigation = make<ui::NavigationController>(make<TurningScreen>(log, "root", true));
    navigation->pushViewController(under, false);
    delegate->window->setRootViewController(navigation);
    // Lets pending work run so that the stack is shown before the first rotation is asked for.
    host.runOnce();

    // The navigation stack asks its top screen, which refuses: nothing turns.
    EXPECT_FALSE(host.rotate(ui::InterfaceOrientation::LandscapeRight));
    EXPECT_EQ(app->statusBarOrientation(), ui::InterfaceOrientation::Portrait);
    EXPECT_TRUE(log.empty());

    // A presented screen that agrees decides; the shown screens under it hear the turn too,
    // after the status bar's notifications.
    under->presentViewController(top, false);
    host.runOnce();
    EXPECT_TRUE(host.rotate(ui::InterfaceOrientation::LandscapeRight));
    EXPECT_EQ(log, (Log{std::string(ui::ApplicationWillChangeStatusBarFrameNotification) + " 1",
                        std::string(ui::ApplicationDidChangeStatusBarOrientationNotification) + " 3",
                        "under from 1 to 3", "top from 1 to 3"}));
    EXPECT_EQ(top->interfaceOrientation(), ui::InterfaceOrientation::LandscapeRight);
    log.clear();
    // Rotating again to the orientation already in place returns false and posts nothing.
    EXPECT_FALSE(host.rotate(ui::InterfaceOrientation::LandscapeRight));
    EXPECT_TRUE(log.empty());

    for (auto& observer : observers) center->removeObserver(observer);
    // The current device profile is shared state; resetting it keeps the landscape orientation
    // from leaking into later tests.
    ns::DeviceProfile::reset();
}

// Records scroll callbacks in order with the offset or state that each one sees.
class ScrollLog : public ns::Object, public ui::ScrollViewDelegate {
public:
    void scrollViewDidScroll(ui::ScrollView& s) override {
        log.push_back("scroll " + std::to_string(static_cast<int>(s.contentOffset().y)));
    }
    void scrollViewWillBeginDragging(ui::ScrollView&) override { log.push_back("willBeginDragging"); }
    void scrollViewDidEndDragging(ui::ScrollView& s, bool decelerate) override {
        // The " dragging" suffix would show whether the view still counted as dragging during the
        // callback; the expected log shows it does not.
        log.push_back(std::string("didEndDragging ") + (decelerate ? "decelerate" : "stop") +
                      (s.isDragging() ? " dragging" : ""));
    }
    void scrollViewWillBeginDecelerating(ui::ScrollView&) override { log.push_back("willBeginDecelerating"); }
    void scrollViewDidEndDecelerating(ui::ScrollView& s) override {
        log.push_back(std::string("didEndDecelerating") + (s.isDecelerating() ? " still" : ""));
    }
    void scrollViewDidEndScrollingAnimation(ui::ScrollView&) override { log.push_back("animationEnded"); }
    Log log;
};

TEST(ScrollView, ADrivenDragTellsTheDelegateWhatAFingerWould) {
    host::Host host;
    auto scroll = make<ui::ScrollView>(cg::makeRect(0, 0, 320, 400));
    auto log = make<ScrollLog>();
    scroll->setDelegate(log);
    scroll->setContentSize({320, 1200});
    scroll->beginDragging();
    EXPECT_TRUE(scroll->isDragging());
    // The offset -66 lies above the top of the content, and the log shows it reported as is while
    // dragging.
    scroll->dragToContentOffset({0, -66});
    scroll->endDragging(true);
    EXPECT_TRUE(scroll->isDecelerating());
    scroll->endDecelerating();
    scroll->setContentOffset({0, 100}, true);
    // The animated scroll to 100 completes only as the host runs, which delivers "scroll 100" and
    // then "animationEnded".
    host.runFor(1);
    EXPECT_EQ(log->log, (Log{"willBeginDragging", "scroll -66", "didEndDragging decelerate", "willBeginDecelerating",
                             "didEndDecelerating", "scroll 100", "animationEnded"}));
    // Making the rect 900...1000 visible in a 400-point-high view needs an offset of 1000 - 400 =
    // 600.
    scroll->scrollRectToVisible(cg::makeRect(0, 900, 10, 100), false);
    EXPECT_EQ(scroll->contentOffset().y, 600);
    scroll->setContentInset({64, 0, 0, 0});
    // A top inset of 64 lets the offset reach -64. The maximum stays at 1200 - 400 = 800 because
    // the bottom inset is 0.
    EXPECT_EQ(scroll->minimumContentOffset(), cg::makePoint(0, -64));
    EXPECT_EQ(scroll->maximumContentOffset(), cg::makePoint(0, 800));
}

}  // namespace
