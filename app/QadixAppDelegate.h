#pragma once

// The application delegate: brings the system up (window, remote notifications, status bar,
// account restore, kit set-up, splash, analytics, site defaults), builds the side-drawer root
// around the exam home after the splash and keeps the login gate. It also takes opened URLs
// (for the sharing kit only), the push token and remote notifications.

#include <string>

#include "navigation/LZOpenUrlApplicationDelegate.h"
#include "platform/ui/Application.h"
#include "platform/ui/DrawerController.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Responder.h"
#include "platform/ui/Window.h"
#include "shell/KQLoginGate.h"

inline constexpr const char* QadixDeviceTokenKey = "deviceToken";
inline constexpr const char* QadixHideTrialButtonKey = "hide_trial_button";

class QadixAppDelegate : public ui::Responder,
                         public ui::ApplicationDelegate,
                         public LZOpenUrlApplicationDelegate,
                         public KQLoginGate {
    NS_OBJECT(QadixAppDelegate, ui::Responder)
public:
    static constexpr double kSplashDuration = 1.5;
    static constexpr double kSplashFadeDuration = 0.5;

    QadixAppDelegate() = default;

    // The application's delegate, when it is one of these.
    static ns::Ref<QadixAppDelegate> current();

    bool applicationDidFinishLaunchingWithOptions(ui::Application& application,
                                                  const ns::Ref<ns::Dictionary>& options) override;
    void applicationDidRegisterForRemoteNotificationsWithDeviceToken(ui::Application& application,
                                                                     const ns::Ref<ns::Data>& token) override;
    void applicationDidReceiveRemoteNotification(ui::Application& application,
                                                 const ns::Ref<ns::Dictionary>& userInfo) override;
    std::optional<bool> applicationOpenURL(ui::Application& application, const std::string& url,
                                           const std::string& sourceApplication, const ns::Id& annotation) override;
    bool applicationHandleOpenURL(ui::Application& application, const std::string& url) override;

    void dismissStartView();
    void showAppContent();
    void showApp() { showAppContent(); }
    // Presents the login screen in its own navigation stack over the root, without animation.
    void openLoginVC() override;
    void cleanAndLogout();
    // The site defaults: whether the guest login is offered.
    void loadShowTips();
    void registerPushWithTokenIfNeed();
    // A hook for a push service: it reads the account's token and sends nothing.
    void registerPushWithToken(const std::string& token);

    const ns::Ref<ui::Window>& window() const { return window_; }
    void setWindow(ns::Ref<ui::Window> window) { window_ = std::move(window); }
    ns::Ref<ui::ViewController> viewController() const override { return viewController_; }
    void setViewController(ns::Ref<ui::DrawerController> controller) { viewController_ = std::move(controller); }
    const ns::Ref<ui::ImageView>& startView() const { return startView_; }

    // The splash image for the screen in force.
    static std::string splashImageName();

private:
    void registerForRemoteNotifications(ui::Application& application);
    void connectSubsystems();

    ns::Ref<ui::ImageView> startView_;
    ns::Ref<ui::Window> window_;
    ns::Ref<ui::DrawerController> viewController_;
};
