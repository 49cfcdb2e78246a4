#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/geometry/Geometry.h"
#include "platform/ns/Data.h"
#include "platform/ns/Dictionary.h"
#include "platform/ns/Error.h"
#include "platform/ui/Responder.h"
#include "platform/ui/ViewController.h"
#include "platform/ns/WeakProtocol.h"

namespace ui {

class Application;
class Window;
class Event;

inline constexpr const char* ApplicationDidFinishLaunchingNotification = "UIApplicationDidFinishLaunchingNotification";
inline constexpr const char* ApplicationWillResignActiveNotification = "UIApplicationWillResignActiveNotification";
inline constexpr const char* ApplicationDidEnterBackgroundNotification = "UIApplicationDidEnterBackgroundNotification";
inline constexpr const char* ApplicationWillEnterForegroundNotification =
    "UIApplicationWillEnterForegroundNotification";
inline constexpr const char* ApplicationDidBecomeActiveNotification = "UIApplicationDidBecomeActiveNotification";
inline constexpr const char* ApplicationWillTerminateNotification = "UIApplicationWillTerminateNotification";
inline constexpr const char* ApplicationDidReceiveMemoryWarningNotification =
    "UIApplicationDidReceiveMemoryWarningNotification";
inline constexpr const char* ApplicationWillChangeStatusBarFrameNotification =
    "UIApplicationWillChangeStatusBarFrameNotification";
inline constexpr const char* ApplicationDidChangeStatusBarOrientationNotification =
    "UIApplicationDidChangeStatusBarOrientationNotification";

// Remote-notification type bits.
enum RemoteNotificationType : unsigned {
    RemoteNotificationTypeNone = 0,
    RemoteNotificationTypeBadge = 1,
    RemoteNotificationTypeSound = 2,
    RemoteNotificationTypeAlert = 4,
};

enum class StatusBarStyle { Default = 0, LightContent = 1 };
enum class ApplicationState { Active = 0, Inactive = 1, Background = 2 };

// What the application tells its delegate. Every method is optional.
class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;
    virtual bool applicationDidFinishLaunchingWithOptions(Application&, const ns::Ref<ns::Dictionary>&) { return true; }
    virtual void applicationWillResignActive(Application&) {}
    virtual void applicationDidEnterBackground(Application&) {}
    virtual void applicationWillEnterForeground(Application&) {}
    virtual void applicationDidBecomeActive(Application&) {}
    virtual void applicationWillTerminate(Application&) {}
    virtual void applicationDidReceiveMemoryWarning(Application&) {}
    virtual void applicationDidRegisterForRemoteNotificationsWithDeviceToken(Application&, const ns::Ref<ns::Data>&) {}
    virtual void applicationDidFailToRegisterForRemoteNotificationsWithError(Application&, const ns::Ref<ns::Error>&) {}
    virtual void applicationDidReceiveRemoteNotification(Application&, const ns::Ref<ns::Dictionary>&) {}
    // The two forms of an opened URL; the long form is asked first.
    virtual std::optional<bool> applicationOpenURL(Application&, const std::string& url,
                                                   const std::string& sourceApplication, const ns::Id& annotation) {
        (void)url, (void)sourceApplication, (void)annotation;
        return std::nullopt;
    }
    virtual bool applicationHandleOpenURL(Application&, const std::string& url) {
        (void)url;
        return false;
    }
};

// The process's one application object: its delegate, windows, URL opening, status bar, badge,
// remote-notification registration and life cycle. Tests drive the life cycle and configure
// what the system answers.
class Application : public Responder {
    NS_OBJECT_NAMED(Application, "UIApplication", Responder)
public:
    Application();
    ~Application() override;

    static ns::Ref<Application> sharedApplication();

    // The delegate is kept for the life of the application, as the platform's entry point does.
    template <class T>
    void setDelegate(const ns::Ref<T>& delegate) {
        delegateObject_ = delegate;
        delegate_.set(delegate);
    }
    // For a delegate made by class name: it is kept, and called only if it plays the role.
    void setDelegateObject(const ns::Id& delegate) {
        delegateObject_ = delegate;
        delegate_.setObject(delegate);
    }
    ns::Id delegate() const { return delegateObject_; }
    ApplicationDelegate* delegateRole() const { return delegate_.lock().get(); }

    // Launch: the movie downloads an earlier run left go, the delegate finishes launching, then the
    // application becomes active.
    bool launchWithOptions(const ns::Ref<ns::Dictionary>& options = {});
    void enterBackground();
    void enterForeground();
    void terminate();
    void simulateMemoryWarning();
    void receiveRemoteNotification(const ns::Ref<ns::Dictionary>& userInfo);
    // An URL opened from another application; answers the delegate's answer.
    bool openURLFromOtherApplication(const std::string& url, const std::string& sourceApplication = {},
                                     const ns::Id& annotation = {});
    ApplicationState applicationState() const { return state_; }

    // Windows, lowest first.
    std::vector<ns::Ref<Window>> windows() const;
    ns::Ref<Window> keyWindow() const;
    void setKeyWindow(Window* window);
    void clearKeyWindow(Window* window);
    void registerWindow(Window* window);
    // The topmost visible window whose hit test takes the screen point, or nil.
    ns::Ref<Window> windowAtScreenPoint(const cg::Point& point) const;
    void sendEvent(Event& event);

    // URLs: what the system can open is configured by scheme (tests, settings); every call is
    // recorded, the latest kMaximumRecordedURLs of each kept.
    static constexpr std::size_t kMaximumRecordedURLs = 64;
    bool openURL(const std::string& url);
    bool canOpenURL(const std::string& url);
    const std::vector<std::string>& openedURLs() const { return openedURLs_; }
    const std::vector<std::string>& queriedURLs() const { return queriedURLs_; }
    void setOpenableSchemes(std::set<std::string> schemes) { openableSchemes_ = std::move(schemes); }

    // Status bar.
    StatusBarStyle statusBarStyle() const { return statusBarStyle_; }
    void setStatusBarStyle(StatusBarStyle style, bool animated = false);
    bool isStatusBarHidden() const { return statusBarHidden_; }
    void setStatusBarHidden(bool hidden, bool animated = false);
    // (0, 0, screen width, 20), or empty when hidden.
    cg::Rect statusBarFrame() const;
    // How the interface is turned: the device's orientation as the device profile holds it.
    InterfaceOrientation statusBarOrientation() const;
    // The device turned. When the top-most shown screen lets the interface follow, the status
    // bar turns with it: "will change status bar frame" is posted, the device profile takes the
    // orientation, "did change status bar orientation" is posted and the shown screens hear that
    // they rotated. Answers whether the interface turned.
    bool rotateToInterfaceOrientation(InterfaceOrientation orientation);
    bool isNetworkActivityIndicatorVisible() const { return networkActivityIndicatorVisible_; }
    void setNetworkActivityIndicatorVisible(bool visible) { networkActivityIndicatorVisible_ = visible; }
    bool isIdleTimerDisabled() const { return idleTimerDisabled_; }
    void setIdleTimerDisabled(bool disabled) { idleTimerDisabled_ = disabled; }

    std::int64_t applicationIconBadgeNumber() const { return badge_; }
    void setApplicationIconBadgeNumber(std::int64_t badge) { badge_ = badge; }

    // Remote notifications: registration is answered on the next turn of the main loop with
    // the configured token, or the configured error.
    void registerForRemoteNotificationTypes(unsigned types);
    void registerUserNotificationSettings(unsigned types);
    void registerForRemoteNotifications();
    unsigned enabledRemoteNotificationTypes() const { return remoteTypes_; }
    unsigned userNotificationSettingsTypes() const { return userSettingsTypes_; }
    bool isRegisteredForRemoteNotifications() const { return registeredRemote_; }
    void setRemoteNotificationRegistrationResult(ns::Ref<ns::Data> token, ns::Ref<ns::Error> error = {});

    // Touches are ignored while this count is above zero.
    void beginIgnoringInteractionEvents() { ++ignoringInteraction_; }
    void endIgnoringInteractionEvents() {
        if (ignoringInteraction_ > 0) --ignoringInteraction_;
    }
    bool isIgnoringInteractionEvents() const { return ignoringInteraction_ > 0; }

    // Asks the screens on show to turn to the way the device is held. The host's screen never
    // turns, so the attempt is only counted.
    void attemptRotationToDeviceOrientation() { ++rotationAttempts_; }
    int rotationAttempts() const { return rotationAttempts_; }

    // Frames on screen: whatever shows the screen (the headless host on its own, a desktop window)
    // tells each frame it has put there. Work can wait for the next one, as a splash counts its
    // time from when it is first seen; it runs once, in the order it came.
    void performAfterNextFrameShown(std::function<void()> work) { afterNextFrame_.push_back(std::move(work)); }
    void frameShown();

    // The screen size the application runs on (points).
    cg::Size screenSize() const { return screenSize_; }
    void setScreenSize(cg::Size size) { screenSize_ = size; }

    // Forgets windows, delegate, records and settings: a fresh application for the next test.
    static void resetForTesting();

private:
    void post(const char* name);
    void answerRegistration();

    ns::Id delegateObject_;
    ns::WeakProtocol<ApplicationDelegate> delegate_;
    ApplicationState state_ = ApplicationState::Inactive;
    std::vector<ns::Weak<Window>> windows_;
    ns::Weak<Window> keyWindow_;
    std::vector<std::string> openedURLs_;
    std::vector<std::string> queriedURLs_;
    std::set<std::string> openableSchemes_{"http", "https", "tel", "sms", "mailto", "itms-apps"};
    StatusBarStyle statusBarStyle_ = StatusBarStyle::Default;
    bool statusBarHidden_ = false;
    bool networkActivityIndicatorVisible_ = false;
    bool idleTimerDisabled_ = false;
    std::int64_t badge_ = 0;
    int rotationAttempts_ = 0;
    unsigned remoteTypes_ = 0;
    unsigned userSettingsTypes_ = 0;
    bool registeredRemote_ = false;
    ns::Ref<ns::Data> registrationToken_;
    ns::Ref<ns::Error> registrationError_;
    int ignoringInteraction_ = 0;
    std::vector<std::function<void()>> afterNextFrame_;
    cg::Size screenSize_{375, 667};
};

}  // namespace ui
