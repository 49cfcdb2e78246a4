/*
 * Brings the application up at launch and owns its window, splash image, drawer root and login
 * gate. Launching creates the window, wires the subsystems and notification registration, and lays
 * the splash over the empty window. Once the first frame is shown, it schedules dismissStartView;
 * that builds the drawer root, lifts the splash back on top and fades it out. Every deferred
 * callback holds only a weak reference to the delegate, so it does nothing once the delegate is
 * gone. The push token arrives as bytes, is stored as hex in user defaults, and is re-sent through
 * the account manager's hook.
 */
#include "app/QadixAppDelegate.h"

#include "exam/KVNAllTestViewController.h"
#include "exam/KVNAnalyzeViewController.h"
#include "exam/KVNExamNotifycationListTableViewController.h"
#include "exam/KVNExamViewController.h"
#include "exam/KVNLeftPanelViewController.h"
#include "exam/KVNMainTableViewController.h"
#include "exam/KVNQuestionListViewController.h"
#include "exam/KVNScreenOpener.h"
#include "foundation/DictionaryTypeCast.h"
#include "navigation/LZOpenUrlManager.h"
#include "platform/cg/UIImage.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/kits/AnalyticsKit.h"
#include "platform/kits/ShareKit.h"
#include "platform/ns/Hex.h"
#include "platform/ns/Number.h"
#include "platform/ns/UserDefaults.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewAnimation.h"
#include "scan/QRCodeReaderViewController.h"
#include "shell/KQAccountManager.h"
#include "shell/KQAccountRequest.h"
#include "shell/KQLoginViewController.h"
#include "shell/KQSettingViewController.h"
#include "shell/KVNKitSettings.h"
#include "shell/KVNShareKitManager.h"
#include "ui/ApplicationChrome.h"
#include "ui/ColorSkin.h"
#include "ui/DeviceHelpers.h"
#include "ui/DrawerNavigationController.h"
#include "ui/LZApplicationNetworkErrorHandler.h"
#include "ui/LZApplicationWindow.h"

// The run modes launch the delegate by the name in kApplicationDelegateClass, which matches this
// class.
NS_REGISTER_CLASS(QadixAppDelegate);

namespace {

// One mask for both registration paths, the pre-8 call and the user-notification settings.
constexpr unsigned kRemoteNotificationTypes =
    ui::RemoteNotificationTypeBadge | ui::RemoteNotificationTypeSound | ui::RemoteNotificationTypeAlert;
constexpr int kAnalyticsReportPolicy = 1;
constexpr double kDrawerParallaxFactor = 2.0;

// Shared by the drawer's stack and the login stack, so both bars are opaque and take the same skin
// colour.
void styleBar(ui::NavigationController& navigation) {
    navigation.navigationBar()->setTranslucent(false);
    navigation.navigationBar()->setBarTintColor(skinColorForKey("KVNMainNavigationbarBackgroundColor"));
}

}  // namespace

ns::Ref<QadixAppDelegate> QadixAppDelegate::current() {
    return ns::cast<QadixAppDelegate>(ui::Application::sharedApplication()->delegate());
}

// Checks run in order and the first match wins: a 4-inch device gives "Default-568h.png", and any
// screen none of them matches gets "Default.png".
std::string QadixAppDelegate::splashImageName() {
    if (ack_is4InchDevice()) return "Default-568h.png";
    if (ack_isIPhone6()) return "Default-667h.png";
    if (ack_isIPhone6Plus()) return "Default-736h.png";
    return "Default.png";
}

// Order matters here: subsystems and screen makers are connected before any screen exists, and the
// splash goes up before the root is built.
bool QadixAppDelegate::applicationDidFinishLaunchingWithOptions(ui::Application& application,
                                                                const ns::Ref<ns::Dictionary>&) {
    // The run modes set the screen size before launching, so the window covers exactly that size.
    window_ = ns::make<ui::Window>(cg::Rect{{0, 0}, application.screenSize()});
    window_->makeKeyAndVisible();
    connectSubsystems();
    registerForRemoteNotifications(application);
    application.setStatusBarHidden(false);
    application.setStatusBarStyle(ui::StatusBarStyle::LightContent);
    // Made before any screen: the store restores the saved account and opens its database.
    KQAccountManager::sharedManager()->currentDatabaseQueue();
    KVNShareKitManager::sharedShareManager()->initShareKit();

    // Added while the window has no root yet, so it is the only thing shown until dismissal.
    startView_ = ns::make<ui::ImageView>(window_->frame());
    startView_->setImage(ui::Image::imageNamed(splashImageName()));
    window_->addSubview(startView_);
    // Its time counts from when it is first seen, which in a window comes after the launch.
    const ns::Weak<QadixAppDelegate> weak(ns::retained(this));
    // Two stages: wait for the first frame, then wait kSplashDuration. A first frame at t
    // dismisses at t+1.5 and ends the fade at t+2.0.
    application.performAfterNextFrameShown([weak] {
        auto self = weak.lock();
        if (!self) return;
        ns::RunLoop::main()->performAfterDelay(self, "dismissStartView", nullptr, kSplashDuration, [weak] {
            if (auto later = weak.lock()) later->dismissStartView();
        });
    });

    // Analytics starts only when the settings carry an app key; without one it is skipped.
    if (auto key = KVNKitSettings::load().analyticsAppKey) {
        kits::AnalyticsKit::startWithAppKey(*key, kAnalyticsReportPolicy, std::nullopt);
    }
    // Fire and forget: launch returns before the reply, which lands in user defaults later.
    loadShowTips();
    return true;
}

void QadixAppDelegate::connectSubsystems() {
    installApplicationChrome();
    LZApplicationNetworkErrorHandler::install();
    const ns::Weak<QadixAppDelegate> weak(ns::retained(this));
    // Hands out the window to other code; it gives null once the delegate has been released.
    setApplicationDelegateWindowSource([weak]() -> ns::Ref<ui::Window> {
        auto self = weak.lock();
        return self ? self->window_ : nullptr;
    });
    KQAccountManager::sharedManager()->setRegisterPushWithTokenIfNeedHook([weak] {
        if (auto self = weak.lock()) self->registerPushWithTokenIfNeed();
    });
    auto router = LZOpenUrlManager::sharedManager();
    // The messaging callback scheme is set only when the settings name an app ID.
    if (auto scheme = KVNKitSettings::load().messagingAppID) router->setMessagingCallbackScheme(*scheme);
    // Login and settings are registered here by class; the exam screens register their own makers
    // below.
    registerScreenMaker(KQLoginViewControllerClass, [](const KVNScreenInputs&) -> ns::Ref<ui::ViewController> {
        return ns::make<KQLoginViewController>();
    });
    registerScreenMaker(KQSettingViewControllerClass, [](const KVNScreenInputs&) -> ns::Ref<ui::ViewController> {
        return ns::make<KQSettingViewController>();
    });
    KVNExamViewController::registerScreenMaker();
    KVNAllTestViewController::registerScreenMaker();
    KVNQuestionListViewController::registerScreenMaker();
    KVNAnalyzeViewController::registerScreenMaker();
    KVNExamNotifycationListTableViewController::registerScreenMaker();
    // The router makes its screens by class name: the scanner is one of them, and asks for the
    // camera before it is shown.
    ns::ClassRegistry::add(QRCodeReaderViewController::staticClass());
}

// Systems before 8 use the single legacy call and stop there; later ones register the settings,
// then ask for the token.
void QadixAppDelegate::registerForRemoteNotifications(ui::Application& application) {
    if (systemMainVersion() < 8) {
        application.registerForRemoteNotificationTypes(kRemoteNotificationTypes);
        return;
    }
    application.registerUserNotificationSettings(kRemoteNotificationTypes);
    application.registerForRemoteNotifications();
}

void QadixAppDelegate::dismissStartView() {
    // The status bar was already shown at launch; setting it again covers anything that hid it
    // during the splash.
    ui::Application::sharedApplication()->setStatusBarHidden(false);
    showAppContent();
    // Above the new root and above a presented login screen.
    window_->addSubview(startView_);
    // The captured copy makes the fade and the removal act on this splash even if startView_
    // changes meanwhile.
    const ns::Ref<ui::ImageView> splash = startView_;
    ui::ViewAnimation::animate(
        kSplashFadeDuration, [splash] { splash->setAlpha(0); },
        [weak = ns::Weak<QadixAppDelegate>(ns::retained(this)), splash](bool) {
            splash->removeFromSuperview();
            // Clears the member only while it still holds this splash.
            if (auto self = weak.lock(); self && self->startView_ == splash) self->startView_.reset();
        });
}

// Each call builds a new drawer with the home in the centre stack and the panel on the left, and
// replaces the window's root.
void QadixAppDelegate::showAppContent() {
    auto panel = ns::make<KVNLeftPanelViewController>();
    auto home = ns::make<KVNMainTableViewController>();
    home->setBasicType(0);
    auto navigation = ns::make<DrawerNavigationController>(home);
    styleBar(*navigation);
    viewController_ = ns::make<ui::DrawerController>(navigation, panel);
    viewController_->setShowsShadow(true);
    viewController_->setMaximumLeftDrawerWidth(KVNLeftPanelViewController::drawerWidth());
    viewController_->setOpenDrawerGestureModeMask(ui::OpenDrawerGestureModeAll);
    viewController_->setCloseDrawerGestureModeMask(ui::CloseDrawerGestureModeAll);
    viewController_->setDrawerVisualStateBlock([](ui::DrawerController& drawer, ui::DrawerSide side, double percent) {
        ui::DrawerVisualState::parallaxVisualStateBlockWithParallaxFactor(kDrawerParallaxFactor)(drawer, side, percent);
    });
    window_->setRootViewController(viewController_);
    // The login gate: with no logged-in account, login is presented over the new root.
    if (!KQAccountManager::sharedManager()->hasLogin()) openLoginVC();
}

void QadixAppDelegate::openLoginVC() {
    auto navigation = ns::make<ui::NavigationController>(ns::make<KQLoginViewController>());
    styleBar(*navigation);
    // With no window or no root, nothing is presented.
    if (auto root = window_ ? window_->rootViewController() : nullptr) root->presentViewController(navigation, false);
}

// The root is kept; login is presented over it after the account is marked logged out.
void QadixAppDelegate::cleanAndLogout() {
    KQAccountManager::sharedManager()->markAsIfLogin(false);
    openLoginVC();
}

// On an error reply the stored flag stays as it was; otherwise the reply's value under the
// hide-trial key overwrites it and is flushed to disk.
void QadixAppDelegate::loadShowTips() {
    sendAccountRequest(*this, "site_default", nullptr, {.method = KQAccountRequestMethod::Get, .sendsVersion = true},
                       [](const KQAccountReply& reply) {
                           if (reply.error) return;
                           auto defaults = ns::UserDefaults::standardUserDefaults();
                           defaults->setBool(lz_boolForKey(reply.data, QadixHideTrialButtonKey),
                                             QadixHideTrialButtonKey);
                           defaults->synchronize();
                       });
}

// A missing or empty stored token does nothing.
void QadixAppDelegate::registerPushWithTokenIfNeed() {
    auto token = ns::UserDefaults::standardUserDefaults()->stringForKey(QadixDeviceTokenKey);
    if (token && !token->empty()) registerPushWithToken(*token);
}

void QadixAppDelegate::registerPushWithToken(const std::string&) {
    KQAccountManager::sharedManager()->currentAccount();
}

void QadixAppDelegate::applicationDidRegisterForRemoteNotificationsWithDeviceToken(ui::Application&,
                                                                                   const ns::Ref<ns::Data>& token) {
    // The token's bytes as one run of hexadecimal digits, as its description reads without the
    // brackets and blanks.
    const std::string text = token ? ns::lowercaseHex(token->view()) : std::string();
    // Null or empty data stops here, so no empty token is sent or stored.
    if (text.empty()) return;
    registerPushWithToken(text);
    auto defaults = ns::UserDefaults::standardUserDefaults();
    defaults->setObject(ns::str(text), QadixDeviceTokenKey);
    defaults->synchronize();
}

void QadixAppDelegate::applicationDidReceiveRemoteNotification(ui::Application& application,
                                                               const ns::Ref<ns::Dictionary>&) {
    // Any remote notification clears the badge to 0; its payload is not read.
    application.setApplicationIconBadgeNumber(0);
}

// Returns the sharing kit's answer as is, so a URL the kit does not take is not handled here.
std::optional<bool> QadixAppDelegate::applicationOpenURL(ui::Application&, const std::string& url,
                                                         const std::string& sourceApplication,
                                                         const ns::Id& annotation) {
    return kits::ShareKit::handleOpenURL(url, sourceApplication, annotation, ns::retained(this));
}

bool QadixAppDelegate::applicationHandleOpenURL(ui::Application&, const std::string& url) {
    // The older entry point has no source application or annotation, so both are passed empty.
    return kits::ShareKit::handleOpenURL(url, std::nullopt, nullptr, ns::retained(this));
}
