/*
 * Implements the process's single application object: a lazily made shared instance, life-cycle
 * steps that set the state and at each step call the delegate and then post the matching
 * notification, window bookkeeping with key-window handover, touch routing, URL checks against a
 * scheme set with bounded records, status-bar rotation and deferred remote-notification answers.
 * The delegate is locked again before every call, so one that goes away midway is skipped. Methods
 * that run outside work first take a reference to the application so it outlives anything that
 * work releases.
 */
#include "platform/ui/Application.h"

#include <algorithm>

#include "platform/av/MovieDownloads.h"
#include "platform/ns/DeviceProfile.h"
#include "platform/ns/NotificationCenter.h"
#include "platform/ui/Scheduler.h"
#include "platform/ui/Touch.h"
#include "platform/ui/Window.h"

namespace ui {

namespace {
ns::Ref<Application>& sharedSlot() {
    static ns::Ref<Application> shared;
    return shared;
}

std::string schemeOf(const std::string& url) {
    auto colon = url.find(':');
    if (colon == std::string::npos || colon == 0) return {};
    std::string scheme = url.substr(0, colon);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return scheme;
}

// Pages can ask about and open links without end: the record keeps the latest only.
void record(std::vector<std::string>& urls, const std::string& url) {
    // Appending before trimming means the 65th URL briefly makes 65 entries and the oldest is then
    // dropped, so the list settles at kMaximumRecordedURLs with the newest last.
    urls.push_back(url);
    if (urls.size() > Application::kMaximumRecordedURLs) urls.erase(urls.begin());
}
}  // namespace

Application::Application() = default;
Application::~Application() = default;

ns::Ref<Application> Application::sharedApplication() {
    auto& slot = sharedSlot();
    if (!slot) slot = ns::make<Application>();
    return slot;
}

void Application::resetForTesting() {
    sharedSlot() = ns::make<Application>();
}

void Application::frameShown() {
    ns::Ref<Application> keep = ns::retained(this);
    // Work that waits for a frame while this one is told waits for the next.
    auto waiting = std::move(afterNextFrame_);
    // Clearing the moved-from vector leaves a known empty list for new work to append to.
    afterNextFrame_.clear();
    for (auto& work : waiting) work();
}

void Application::post(const char* name) {
    ns::NotificationCenter::defaultCenter()->postNotificationName(name, ns::retained(this));
}

bool Application::launchWithOptions(const ns::Ref<ns::Dictionary>& options) {
    ns::Ref<Application> keep = ns::retained(this);
    // No movie plays yet: what is in its downloads' folder was left by a run that was killed.
    av::removeLeftoverMovieDownloads();
    // With no delegate the launch counts as handled; a false answer is returned but does not stop
    // the application becoming active.
    bool answer = true;
    if (auto delegate = delegate_.lock()) answer = delegate->applicationDidFinishLaunchingWithOptions(*this, options);
    post(ApplicationDidFinishLaunchingNotification);
    state_ = ApplicationState::Active;
    // Locked again rather than reused, so a delegate that went away during the launch callbacks is
    // skipped.
    if (auto delegate = delegate_.lock()) delegate->applicationDidBecomeActive(*this);
    post(ApplicationDidBecomeActiveNotification);
    return answer;
}

void Application::enterBackground() {
    // Already in the background: nothing is told twice. Any other state, including Inactive before
    // launch, goes through the full sequence.
    if (state_ == ApplicationState::Background) return;
    // State changes before each call, so the delegate sees Inactive while told it will resign and
    // Background once told it entered.
    state_ = ApplicationState::Inactive;
    if (auto delegate = delegate_.lock()) delegate->applicationWillResignActive(*this);
    post(ApplicationWillResignActiveNotification);
    state_ = ApplicationState::Background;
    if (auto delegate = delegate_.lock()) delegate->applicationDidEnterBackground(*this);
    post(ApplicationDidEnterBackgroundNotification);
}

void Application::enterForeground() {
    if (state_ != ApplicationState::Background) return;
    state_ = ApplicationState::Inactive;
    if (auto delegate = delegate_.lock()) delegate->applicationWillEnterForeground(*this);
    post(ApplicationWillEnterForegroundNotification);
    state_ = ApplicationState::Active;
    if (auto delegate = delegate_.lock()) delegate->applicationDidBecomeActive(*this);
    post(ApplicationDidBecomeActiveNotification);
}

void Application::terminate() {
    if (auto delegate = delegate_.lock()) delegate->applicationWillTerminate(*this);
    post(ApplicationWillTerminateNotification);
}

void Application::simulateMemoryWarning() {
    if (auto delegate = delegate_.lock()) delegate->applicationDidReceiveMemoryWarning(*this);
    post(ApplicationDidReceiveMemoryWarningNotification);
}

void Application::receiveRemoteNotification(const ns::Ref<ns::Dictionary>& userInfo) {
    if (auto delegate = delegate_.lock()) delegate->applicationDidReceiveRemoteNotification(*this, userInfo);
}

bool Application::openURLFromOtherApplication(const std::string& url, const std::string& sourceApplication,
                                              const ns::Id& annotation) {
    auto delegate = delegate_.lock();
    if (!delegate) return false;
    // An engaged answer from the long form is final, even false; only an empty one falls back to
    // the short form.
    if (auto answer = delegate->applicationOpenURL(*this, url, sourceApplication, annotation)) return *answer;
    return delegate->applicationHandleOpenURL(*this, url);
}

// Windows --------------------------------------------------------------------------------------

void Application::registerWindow(Window* window) {
    // Dead entries are pruned on each registration so the list does not grow with destroyed
    // windows.
    std::erase_if(windows_, [](const auto& w) { return w.expired(); });
    windows_.emplace_back(window);
}

std::vector<ns::Ref<Window>> Application::windows() const {
    std::vector<ns::Ref<Window>> list;
    for (auto& weak : windows_) {
        if (auto window = weak.lock()) list.push_back(window);
    }
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
        if (a->windowLevel() != b->windowLevel()) return a->windowLevel() < b->windowLevel();
        return a->visibleOrder() < b->visibleOrder();
    });
    return list;
}

ns::Ref<Window> Application::keyWindow() const {
    return keyWindow_.lock();
}

void Application::setKeyWindow(Window* window) {
    auto old = keyWindow_.lock();
    if (old.get() == window) return;
    // The new key window is stored before the old one resigns, so the old window's resignKeyWindow
    // already sees it is no longer key.
    keyWindow_ = ns::Weak<Window>(window);
    if (old) old->resignKeyWindow();
    // Rechecked because the old window's resignation may have changed the key window again. A null
    // window just clears the slot and lets the old one resign.
    if (window && keyWindow_.address() == window) window->becomeKeyWindow();
}

void Application::clearKeyWindow(Window* window) {
    // Only the window that is key clears it, so a non-key window going away leaves another
    // window's key status alone.
    if (keyWindow_.address() == window) keyWindow_.reset();
}

ns::Ref<Window> Application::windowAtScreenPoint(const cg::Point& point) const {
    auto list = windows();
    // Walks from the end because windows() lists lowest first, so the first hit is the topmost.
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        auto& window = *it;
        if (window->isHidden()) continue;
        auto f = window->frame();
        // Converts to window coordinates by subtracting the frame origin: a point (100, 50) on a
        // window at (20, 10) is tested as (80, 40).
        cg::Point local{point.x - f.origin.x, point.y - f.origin.y};
        if (window->hitTest(local, nullptr)) return window;
    }
    return {};
}

void Application::sendEvent(Event& event) {
    if (isIgnoringInteractionEvents()) return;
    std::vector<ns::Ref<Window>> targets;
    for (auto& touch : event.allTouches()) {
        auto window = touch->window();
        // A window touched by several fingers is listed once, in the order of its first touch, so
        // it gets the event once.
        if (window && std::find(targets.begin(), targets.end(), window) == targets.end()) targets.push_back(window);
    }
    for (auto& window : targets) window->sendEvent(event);
}

// URLs -----------------------------------------------------------------------------------------

bool Application::canOpenURL(const std::string& url) {
    // Recorded before the check, so unopenable queries are kept too, unlike openURL, which records
    // only URLs it would open.
    record(queriedURLs_, url);
    auto scheme = schemeOf(url);
    return !scheme.empty() && openableSchemes_.count(scheme) > 0;
}

bool Application::openURL(const std::string& url) {
    auto scheme = schemeOf(url);
    bool can = !scheme.empty() && openableSchemes_.count(scheme) > 0;
    if (!can) return false;
    record(openedURLs_, url);
    return true;
}

// Status bar -----------------------------------------------------------------------------------

void Application::setStatusBarStyle(StatusBarStyle style, bool) {
    statusBarStyle_ = style;
}
void Application::setStatusBarHidden(bool hidden, bool) {
    statusBarHidden_ = hidden;
}

cg::Rect Application::statusBarFrame() const {
    if (statusBarHidden_) return cg::rectZero;
    // Always 20 points tall across the full screen width; with the default size that is (0, 0,
    // 375, 20).
    return {{0, 0}, {screenSize_.width, 20}};
}

InterfaceOrientation Application::statusBarOrientation() const {
    const int orientation = ns::DeviceProfile::current().orientation;
    // Face up, face down and unknown leave the interface upright.
    return orientation >= 1 && orientation <= 4 ? static_cast<InterfaceOrientation>(orientation)
                                                : InterfaceOrientation::Portrait;
}

bool Application::rotateToInterfaceOrientation(InterfaceOrientation orientation) {
    const InterfaceOrientation from = statusBarOrientation();
    if (orientation == from) return false;
    ns::Ref<ViewController> top;
    // Starts from the key window's root and follows presented controllers to the one on top, which
    // alone decides.
    if (auto window = keyWindow()) top = window->rootViewController();
    while (top && top->presentedViewController()) top = top->presentedViewController();
    // A refusal answers false before anything is posted or the profile changes.
    if (top && !top->shouldAutorotateToInterfaceOrientation(orientation)) return false;
    post(ApplicationWillChangeStatusBarFrameNotification);
    // The profile is copied, changed and set back whole, so statusBarOrientation reads the new
    // value by the time the second notification goes out.
    ns::DeviceProfile profile = ns::DeviceProfile::current();
    profile.orientation = static_cast<int>(orientation);
    ns::DeviceProfile::setCurrent(profile);
    post(ApplicationDidChangeStatusBarOrientationNotification);
    if (auto window = keyWindow(); window && window->rootViewController())
        window->rootViewController()->forwardDidRotateFromInterfaceOrientation(from);
    return true;
}

// Remote notifications -------------------------------------------------------------------------

void Application::registerForRemoteNotificationTypes(unsigned types) {
    remoteTypes_ = types;
    answerRegistration();
}

void Application::registerUserNotificationSettings(unsigned types) {
    userSettingsTypes_ = types;
}

void Application::registerForRemoteNotifications() {
    // The remote types are taken from the settings registered earlier; without
    // registerUserNotificationSettings they stay 0.
    remoteTypes_ = userSettingsTypes_;
    answerRegistration();
}

void Application::setRemoteNotificationRegistrationResult(ns::Ref<ns::Data> token, ns::Ref<ns::Error> error) {
    registrationToken_ = std::move(token);
    registrationError_ = std::move(error);
}

void Application::answerRegistration() {
    // Captured weakly so work queued for an application that was replaced by resetForTesting or
    // destroyed does nothing.
    ns::Weak<Application> weak(this);
    runAfter(0, [weak] {
        auto self = weak.lock();
        if (!self) return;
        auto delegate = self->delegate_.lock();
        // A configured error wins even when a token is also set; with neither, a built error is
        // reported. Both are read when the work runs, so a result set after registering but before
        // that turn still counts.
        if (self->registrationError_ || !self->registrationToken_) {
            auto error =
                self->registrationError_
                    ? self->registrationError_
                    : ns::Error::withDescription("NSCocoaErrorDomain", 3010, "remote notifications are not supported");
            if (delegate) delegate->applicationDidFailToRegisterForRemoteNotificationsWithError(*self, error);
            return;
        }
        self->registeredRemote_ = true;
        if (delegate)
            delegate->applicationDidRegisterForRemoteNotificationsWithDeviceToken(*self, self->registrationToken_);
    });
}

}  // namespace ui
