/*
 * Drives the launched QadixAppDelegate through a test host. Each test sets a screen profile, a
 * stored account or service faults, launches the delegate by name, and advances the host's clock
 * with runFor or runOnce. It then checks the window, the drawer root, the presented screens, the
 * logged kit calls and the requests the sample service received. Traced timings: the root appears
 * between 1.3 and 1.6 seconds after launch, and the splash leaves the window between 1.9 and 2.05
 * seconds.
 */
#include "app/QadixAppDelegate.h"

#include "exam/KVNAllTestViewController.h"
#include "exam/KVNAnalyzeViewController.h"
#include "exam/KVNExamNotifications.h"
#include "exam/KVNExamNotifycationListTableViewController.h"
#include "exam/KVNExamType.h"
#include "exam/KVNExamViewController.h"
#include "exam/KVNLeftPanelViewController.h"
#include "exam/KVNMainTableViewController.h"
#include "exam/KVNQuestionListViewController.h"
#include "exam/KVNScreenOpener.h"
#include "foundation/DictionaryTypeCast.h"
#include "platform/av/CaptureDevice.h"
#include "platform/kits/MessagingKit.h"
#include "platform/kits/ShareKit.h"
#include "platform/ns/Number.h"
#include "platform/ns/NotificationCenter.h"
#include "platform/ui/DrawerController.h"
#include "platform/ui/NavigationController.h"
#include "scan/QRCodeReaderViewController.h"
#include "shell/KQLoginViewController.h"
#include "shell/KQSettingViewController.h"
#include "tests/app/LaunchFixture.h"
#include "tests/support/TestServer.h"
#include "tests/ui/ModalViewTestSupport.h"
#include "tools/sample_service/CaptchaService.h"
#include "tools/sample_service/Fault.h"
#include "ui/DrawerNavigationController.h"
#include "ui/LZAlertView.h"
#include "ui/LZApplicationNetworkErrorHandler.h"
#include "ui/LZCustomCaptchaModalView.h"

namespace {

class QadixAppDelegateTest : public LaunchFixture {
protected:
    // Modal views shown by a test are closed before the base fixture tears down the host, so none
    // of them carries into the next test.
    void TearDown() override {
        modaltest::closeAllModalViews();
        LaunchFixture::TearDown();
    }

    // Starts the host, launches the delegate by its registered name and returns the current
    // delegate. A failed launch is only a non-fatal expectation here, so callers check the
    // returned reference themselves.
    ns::Ref<QadixAppDelegate> launch() {
        startHost();
        EXPECT_TRUE(host_->launchDelegateNamed("QadixAppDelegate"));
        return QadixAppDelegate::current();
    }
};

// No account is stored and the messaging app is scripted as absent. The launch sets up the window,
// notification settings, status bar and splash at once, but the root waits for the splash time.
TEST_F(QadixAppDelegateTest, LaunchesWindowKitsAndSiteDefaultsThenTheRootAndLoginAfterTheSplash) {
    useProfile(375, 667);
    kits::MessagingKit::scriptAppInstalled(false);
    auto delegate = launch();
    ASSERT_TRUE(delegate);
    auto application = host_->application();
    ASSERT_TRUE(delegate->window());
    EXPECT_EQ(application->keyWindow(), delegate->window());
    // No root yet: the splash view alone sits in the key window.
    EXPECT_FALSE(delegate->window()->rootViewController());
    EXPECT_EQ(application->userNotificationSettingsTypes(), 7u);
    EXPECT_EQ(application->statusBarStyle(), ui::StatusBarStyle::LightContent);
    EXPECT_FALSE(application->isStatusBarHidden());
    // The 667-point-high profile picks the splash whose name carries that height; the 320x568
    // profile below gets the 568 image.
    EXPECT_EQ(QadixAppDelegate::splashImageName(), "Default-667h.png");
    EXPECT_EQ(delegate->startView()->superview(), delegate->window());

    // Kit calls are checked in order: the first kit's registration, then the messaging connection,
    // then the analytics kit. More calls may follow, hence only a lower bound on the count.
    const std::vector<kits::KitCall> calls = kits::KitCallLog::calls();
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls[0].operation, "registerApp");
    EXPECT_EQ(calls[0].arguments, std::vector<std::string>{"5e0c93a1d7b2"});
    EXPECT_EQ(calls[1].operation, "connectMessagingApp");
    EXPECT_EQ(calls[1].arguments,
              (std::vector<std::string>{"wx2a050928a5cd14f2", "(secret)", kits::MessagingKit::kAPIClassName}));
    EXPECT_EQ(calls[2].kit, "AnalyticsKit");
    EXPECT_EQ(calls[2].arguments, (std::vector<std::string>{"6a1f0e2d3c4b5a69788796a5", "1", ""}));

    // The site defaults request goes out during launch with the client version and no
    // authorization header, since nobody is logged in. Its reply leaves hide_trial_button set in
    // the user defaults.
    const auto siteDefault = waitForRequest("site_default");
    EXPECT_EQ(siteDefault.method, "GET");
    EXPECT_EQ(header(siteDefault, "CLIENT-VERSION"), "1.0");
    EXPECT_FALSE(header(siteDefault, "HTTP-AUTHORIZATION"));
    EXPECT_TRUE(ns::UserDefaults::standardUserDefaults()->objectForKey("hide_trial_button"));

    // At 1.3 s the root is still absent; by 1.6 s it exists, so the splash time ends between these
    // two points.
    host_->runFor(1.3);
    EXPECT_FALSE(delegate->window()->rootViewController());
    host_->runFor(0.3);
    auto drawer = ns::cast<ui::DrawerController>(delegate->window()->rootViewController());
    ASSERT_TRUE(drawer);
    EXPECT_EQ(delegate->viewController(), drawer);
    EXPECT_EQ(drawer->maximumLeftDrawerWidth(), 276);
    EXPECT_EQ(drawer->openDrawerGestureModeMask(), 30u);
    EXPECT_EQ(drawer->closeDrawerGestureModeMask(), 254u);
    // With no login, the drawer presents a navigation stack whose top is the login screen.
    auto presented = ns::cast<ui::NavigationController>(drawer->presentedViewController());
    ASSERT_TRUE(presented);
    EXPECT_TRUE(ns::cast<KQLoginViewController>(presented->topViewController()));
    // The splash lies above the root and the login screen while it fades.
    EXPECT_EQ(delegate->window()->subviews().back(), delegate->startView());
    // Kept in a local so its superview can still be checked after the delegate's splash is gone.
    const ns::Ref<ui::ImageView> splash = delegate->startView();
    // At 1.9 s the fading splash is still in the window; at 2.05 s it has been removed.
    host_->runFor(0.3);
    EXPECT_EQ(splash->superview(), delegate->window());
    host_->runFor(0.15);
    EXPECT_FALSE(splash->superview());
}

// In a window the first frame is painted a while after the launch: the splash's time counts from
// that frame, and later frames start nothing over.
TEST_F(QadixAppDelegateTest, TheSplashShowsForItsTimeFromTheFirstFrameOnScreen) {
    // The host is started by hand so frame display can be switched on before the delegate
    // launches; launch() would launch straight away.
    startHost();
    host_->setFramesShownByDisplay(true);
    ASSERT_TRUE(host_->launchDelegateNamed("QadixAppDelegate"));
    auto delegate = QadixAppDelegate::current();
    ASSERT_TRUE(delegate);
    host_->runFor(1.0);
    // First frame at 1.0 s, from which the splash time counts; the second frame at 1.7 s must not
    // restart it.
    host_->application()->frameShown();
    host_->runFor(0.7);
    host_->application()->frameShown();
    host_->runFor(0.75);
    // 0.7 + 0.75 = 1.45 s after the first frame, the splash is still fully opaque and there is no
    // root; 0.1 s later, at 1.55 s, the root exists.
    EXPECT_FALSE(delegate->window()->rootViewController()) << "1.45 s after the first frame";
    ASSERT_TRUE(delegate->startView());
    EXPECT_EQ(delegate->startView()->alpha(), 1);
    host_->runFor(0.1);
    EXPECT_TRUE(delegate->window()->rootViewController()) << "1.55 s after it";
}

TEST_F(QadixAppDelegateTest, SmallPhonesGetTheirSplashAndNarrowDrawerAndOldSystemsTheOldRegistration) {
    // A 320x568 screen on system 7.1: remote notification types are enabled the older way, so the
    // settings types stay 0, and the drawer is 240 points wide instead of 276.
    useProfile(320, 568, "7.1");
    auto delegate = launch();
    EXPECT_EQ(QadixAppDelegate::splashImageName(), "Default-568h.png");
    EXPECT_EQ(host_->application()->enabledRemoteNotificationTypes(), 7u);
    EXPECT_EQ(host_->application()->userNotificationSettingsTypes(), 0u);
    host_->runFor(1.6);
    auto drawer = ns::cast<ui::DrawerController>(delegate->window()->rootViewController());
    ASSERT_TRUE(drawer);
    EXPECT_EQ(drawer->maximumLeftDrawerWidth(), 240);
}

// The account is saved and marked as logged in, then the shared manager is reset. The launch must
// therefore load the account back from the store before it builds the root.
TEST_F(QadixAppDelegateTest, ALoggedInLaunchShowsOnlyTheRootAndTheStoreIsRestoredFirst) {
    useProfile(375, 667);
    KQAccountManager::sharedManager()->saveAccountDict(
        ns::Dictionary::of({{"phone", ns::str("13800000001")}, {"access_token", ns::str("t-1")}}), false);
    KQAccountManager::sharedManager()->markAsIfLogin(true);
    KQAccountManager::resetSharedManager();
    auto delegate = launch();
    ASSERT_TRUE(KQAccountManager::sharedManager()->currentAccount());
    EXPECT_EQ(KQAccountManager::sharedManager()->currentAccount()->phoneNumber(), "13800000001");
    host_->runFor(1.6);
    ASSERT_TRUE(delegate->window()->rootViewController());
    // Logged in: nothing is presented over the root.
    EXPECT_FALSE(delegate->window()->rootViewController()->presentedViewController());
    // The catalogue's rows open the exercise screen, the home's menu and top panel the practice sets.
    EXPECT_TRUE(ns::cast<KVNExamViewController>(makeScreen(KVNScreenInputs{KVNExamViewControllerClass})));
    // The inputs carry a path, a title and an exam type. The set screen keeps the first two, and
    // KVNExamTypeTEF comes out as basicType 1.
    auto set = ns::cast<KVNAllTestViewController>(makeScreen(
        KVNScreenInputs{KVNAllTestViewControllerClass, "q/E/real_exercise", "TEF 真题模考", KVNExamTypeTEF}));
    ASSERT_TRUE(set);
    EXPECT_EQ(set->path(), "q/E/real_exercise");
    EXPECT_EQ(set->navTitle(), "TEF 真题模考");
    EXPECT_EQ(set->basicType(), 1u);
}

// The settings are reached through the left panel's profile button. They are presented over the
// home in a DrawerNavigationController with an opaque bar.
TEST_F(QadixAppDelegateTest, TheDrawersProfileButtonOpensTheSettingsWhoseLogoutBringsTheLoginBack) {
    useProfile(375, 667);
    KQAccountManager::sharedManager()->saveAccountDict(
        ns::Dictionary::of({{"phone", ns::str("13800000001")}, {"access_token", ns::str("t-1")}}), false);
    KQAccountManager::sharedManager()->markAsIfLogin(true);
    auto delegate = launch();
    host_->runFor(1.6);
    auto drawer = ns::cast<ui::DrawerController>(delegate->viewController());
    ASSERT_TRUE(drawer);
    auto panel = ns::cast<KVNLeftPanelViewController>(drawer->leftDrawerViewController());
    ASSERT_TRUE(panel);
    panel->profileButtonDidPressed(nullptr);
    host_->runFor(0.5);
    auto home = ns::cast<ui::NavigationController>(drawer->centerViewController())->topViewController();
    auto stack = ns::cast<DrawerNavigationController>(home->presentedViewController());
    ASSERT_TRUE(stack);
    EXPECT_FALSE(stack->navigationBar()->isTranslucent());
    auto settings = ns::cast<KQSettingViewController>(stack->topViewController());
    ASSERT_TRUE(settings);

    settings->logoutAction(nullptr);
    auto alert = ns::cast<LZAlertView>(ui::DialogWindow::shown().back()->dialog());
    ASSERT_TRUE(alert);
    // Button 1 confirms the logout. One run-loop turn is enough for the account to be cleared and
    // the login stack to be presented over the drawer again.
    alert->tapButtonAtIndex(1);
    host_->runOnce();
    EXPECT_FALSE(KQAccountManager::sharedManager()->hasLogin());
    auto login = ns::cast<ui::NavigationController>(drawer->presentedViewController());
    ASSERT_TRUE(login);
    EXPECT_TRUE(ns::cast<KQLoginViewController>(login->topViewController()));
}

TEST_F(QadixAppDelegateTest, TheHomeOpensTheQuestionListsTheDataReportAndTheGuidance) {
    useProfile(375, 667);
    KQAccountManager::sharedManager()->saveAccountDict(
        ns::Dictionary::of({{"phone", ns::str("13800000001")}, {"access_token", ns::str("t-1")}}), false);
    KQAccountManager::sharedManager()->markAsIfLogin(true);
    auto delegate = launch();
    host_->runFor(1.6);
    auto drawer = ns::cast<ui::DrawerController>(delegate->window()->rootViewController());
    ASSERT_TRUE(drawer);
    auto navigation = ns::cast<ui::NavigationController>(drawer->centerViewController());
    ASSERT_TRUE(navigation);
    auto home = ns::cast<KVNMainTableViewController>(navigation->topViewController());
    ASSERT_TRUE(home);

    // Each opener pushes onto the center stack. Popping to the root between them makes each check
    // see only the screen that was just pushed.
    home->openWrong(nullptr);
    auto lists = ns::cast<KVNQuestionListViewController>(navigation->topViewController());
    ASSERT_TRUE(lists);
    EXPECT_TRUE(lists->isWrong());
    navigation->popToRootViewControllerAnimated(false);
    home->openAnalyze(nullptr);
    EXPECT_TRUE(ns::cast<KVNAnalyzeViewController>(navigation->topViewController()));
    navigation->popToRootViewControllerAnimated(false);
    host_->runFor(0.5);

    // The guidance is opened through the notification, not a direct call. 0.6 s later, the home
    // has presented the notification list inside a navigation controller.
    ns::NotificationCenter::defaultCenter()->postNotificationName(KVNGuideButtonDidPressedNotification, nullptr);
    host_->runFor(0.6);
    auto presented = ns::cast<ui::NavigationController>(home->presentedViewController());
    ASSERT_TRUE(presented);
    EXPECT_TRUE(ns::cast<KVNExamNotifycationListTableViewController>(presented->topViewController()));
}

// The launched application's login screen, once the splash is gone.
ns::Ref<KQLoginViewController> launchedLoginScreen(const ns::Ref<QadixAppDelegate>& delegate) {
    // Each step yields null when the previous one is missing. A missing window, root, presented
    // navigation controller or login screen on top all return null instead of failing the test.
    auto root = delegate && delegate->window() ? delegate->window()->rootViewController() : nullptr;
    auto presented = root ? ns::cast<ui::NavigationController>(root->presentedViewController()) : nullptr;
    return presented ? ns::cast<KQLoginViewController>(presented->topViewController()) : nullptr;
}

// The most recently shown captcha sheet, or null when none is shown.
ns::Ref<LZCustomCaptchaModalView> shownCaptchaSheet() {
    auto sheets = modaltest::shownModalViews<LZCustomCaptchaModalView>();
    return sheets.empty() ? nullptr : sheets.back();
}

// Each failure of the trial-login request must end with the error handler's text in the login
// screen's HUD and with no account.
TEST_F(QadixAppDelegateTest, TheLaunchedApplicationHandsFailuresToItsErrorHandler) {
    using sampleservice::Fault;
    useProfile(375, 667);
    auto delegate = launch();
    // 2.1 s is past the point where the splash is gone (2.05 s), so the login screen is on top and
    // can be tapped.
    host_->runFor(2.1);
    auto login = launchedLoginScreen(delegate);
    ASSERT_TRUE(login);
    ASSERT_TRUE(login->tryButton());
    const std::string route = "POST /api/user/trial";
    // Counts the trial requests the service has seen so far; each wait asks for the one after
    // them.
    std::size_t sent = 0;

    struct Case {
        const char* name;
        Fault fault;
        const char* shown;
    };
    const Case cases[] = {
        {"server error", Fault::of(Fault::Kind::ServerError), LZApplicationNetworkErrorHandler::kNetworkErrorText},
        // Every attempt: the loading system sends a request again once on a connection that closed.
        {"connection dropped", Fault::of(Fault::Kind::DropBeforeHeaders).always(),
         LZApplicationNetworkErrorHandler::kNetworkErrorText},
        {"not JSON", Fault::of(Fault::Kind::NotJSON), LZApplicationNetworkErrorHandler::kParseErrorText},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        service_->setFault(route, c.fault);
        host_->tap(*login->tryButton());
        // Waits for the trial request numbered sent+1, the one this tap caused.
        waitForRequest("user/trial", ++sent);
        // A dropped connection's request is sent again: both attempts count.
        sent = requestsTo("user/trial").size();
        EXPECT_EQ(shownHUDText(login->view()), c.shown);
        EXPECT_FALSE(KQAccountManager::sharedManager()->currentAccount());
        service_->clearFaults();
        host_->runFor(2.0);
    }

    // A link of the wrong type offers nothing to open.
    service_->setFault(
        route, Fault::businessError(7, "请先验证", {{"errurl", sampleservice::Json::array({"http://s.example/v"})}}));
    host_->tap(*login->tryButton());
    waitForRequest("user/trial", ++sent);
    EXPECT_EQ(shownHUDText(login->view()), "请先验证");
    EXPECT_TRUE(ui::DialogWindow::shown().empty());
    host_->runFor(2.0);

    // The same business error with a text errurl shows the HUD and also an alert tagged for error
    // links, carrying the message. Cancelling it leaves no dialog.
    service_->setFault(route, Fault::businessError(7, "请先验证", {{"errurl", "http://s.example/v"}}));
    host_->tap(*login->tryButton());
    waitForRequest("user/trial", ++sent);
    EXPECT_EQ(shownHUDText(login->view()), "请先验证");
    auto shown = ui::DialogWindow::shown();
    ASSERT_FALSE(shown.empty());
    auto alert = ns::cast<LZAlertView>(shown.back()->dialog());
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->tag(), LZApplicationNetworkErrorHandler::kErrorURLAlertTag);
    EXPECT_EQ(alert->message(), "请先验证");
    host_->runFor(0.3);
    alert->tapButtonAtIndex(alert->cancelButtonIndex());
    host_->runFor(2.0);
    EXPECT_TRUE(ui::DialogWindow::shown().empty());

    // The captcha sheet holds the failure back; a wrong answer brings another challenge, the
    // right one lets the guest in.
    service_->setFault(route, Fault::captcha());
    host_->tap(*login->tryButton());
    waitForRequest("user/trial", ++sent);
    host_->runFor(0.5);
    auto sheet = shownCaptchaSheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->tag(), LZApplicationNetworkErrorHandler::kCaptchaModalViewTag);
    EXPECT_EQ(sheet->textInputTitleLabel()->text(), "请输入验证码");
    // The challenge id sits in the sheet's annotations under cpt. A different id after a wrong
    // answer shows that a fresh challenge was issued.
    const auto firstChallenge = lz_stringForKey(sheet->annotations(), "cpt");
    ASSERT_TRUE(firstChallenge);
    host_->type("zz");
    // Button 1 submits the typed answer. The retry is one more trial request, hence ++sent.
    host_->tap(*sheet->buttons()[1]);
    host_->runFor(0.3);
    waitForRequest("user/trial", ++sent);
    host_->runFor(0.5);
    sheet = shownCaptchaSheet();
    ASSERT_TRUE(sheet) << "a wrong answer is challenged again";
    const auto secondChallenge = lz_stringForKey(sheet->annotations(), "cpt");
    ASSERT_TRUE(secondChallenge);
    EXPECT_NE(secondChallenge, firstChallenge);
    EXPECT_FALSE(KQAccountManager::sharedManager()->currentAccount());
    // The right answer is taken from the sample service for the second challenge's id.
    host_->type(sampleservice::CaptchaService::pictureText(*secondChallenge));
    host_->tap(*sheet->buttons()[1]);
    host_->runFor(0.3);
    waitForRequest("user/trial", ++sent);
    host_->runFor(1.0);
    EXPECT_FALSE(shownCaptchaSheet());
    ASSERT_TRUE(KQAccountManager::sharedManager()->currentAccount());
    // Success logs in a guest account, and the login screen no longer sits over the root.
    EXPECT_TRUE(KQAccountManager::sharedManager()->currentAccount()->isGuide());
    EXPECT_FALSE(launchedLoginScreen(delegate));
}

// A server error on site defaults leaves the stored true in hide_trial_button as it was.
TEST_F(QadixAppDelegateTest, AFailedSiteDefaultsRequestKeepsTheStoredValue) {
    useProfile(375, 667);
    ns::UserDefaults::standardUserDefaults()->setBool(true, "hide_trial_button");
    service_->setFault("GET /api/site_default", sampleservice::Fault::of(sampleservice::Fault::Kind::ServerError));
    launch();
    waitForRequest("site_default");
    EXPECT_TRUE(ns::UserDefaults::standardUserDefaults()->boolForKey("hide_trial_button"));
}

TEST_F(QadixAppDelegateTest, SiteDefaultsWithoutTheMemberHideNothing) {
    // A bare test server stands at the API root instead of the sample service, so the reply can be
    // an empty JSON object. The environment variable is set before launch.
    testsupport::TestServer server;
    setenv(rootVariable().c_str(), server.url("/api/").c_str(), 1);
    server.route("GET", "/api/site_default", testsupport::Reply::json("{}"));
    useProfile(375, 667);
    ns::UserDefaults::standardUserDefaults()->setBool(true, "hide_trial_button");
    launch();
    ASSERT_TRUE(server.waitForRequests(1));
    // The missing member turns the stored true into false, and the key stays set rather than being
    // removed.
    EXPECT_TRUE(runUntil([] { return !ns::UserDefaults::standardUserDefaults()->boolForKey("hide_trial_button"); }));
    EXPECT_TRUE(ns::UserDefaults::standardUserDefaults()->objectForKey("hide_trial_button"));
}

TEST_F(QadixAppDelegateTest, PushTokenBadgeAndOpenedURLs) {
    useProfile(375, 667);
    startHost();
    auto application = host_->application();
    // Scripted before launch because registration happens during launch. The four token bytes come
    // out as lowercase hex in the user defaults.
    application->setRemoteNotificationRegistrationResult(
        ns::make<ns::Data>(std::vector<std::uint8_t>{0x0a, 0x1b, 0x2c, 0x3d}));
    ASSERT_TRUE(host_->launchDelegateNamed("QadixAppDelegate"));
    host_->runOnce();
    EXPECT_EQ(ns::UserDefaults::standardUserDefaults()->stringForKey("deviceToken"), "0a1b2c3d");

    application->setApplicationIconBadgeNumber(5);
    // Any remote notification clears the badge from 5 to 0.
    application->receiveRemoteNotification(ns::Dictionary::of({{"aps", ns::str("anything")}}));
    EXPECT_EQ(application->applicationIconBadgeNumber(), 0);

    // Cleared so that only the two handleOpenURL calls are counted.
    kits::KitCallLog::clear();
    EXPECT_TRUE(application->openURLFromOtherApplication("wx2a050928a5cd14f2://oauth?code=1", "com.messaging"));
    kits::ShareKit::scriptOpenURLAnswer(false);
    // With the share kit's answer scripted as false, the delegate returns false too: the kit's
    // answer is passed back.
    EXPECT_FALSE(application->openURLFromOtherApplication("wx2a050928a5cd14f2://oauth?code=2", "com.messaging"));
    const auto calls = kits::KitCallLog::calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].operation, "handleOpenURL");
    EXPECT_EQ(calls[0].arguments[1], "com.messaging");
    // The kit call carries the source application and the delegate's class name. The system's
    // opener receives none of these URLs.
    EXPECT_EQ(calls[0].arguments[2], "QadixAppDelegate");
    EXPECT_TRUE(application->openedURLs().empty());
}

TEST_F(QadixAppDelegateTest, TheRouterMakesTheScannerWhichAsksForTheCameraFirst) {
    useProfile(375, 667);
    ASSERT_TRUE(launch());
    // The router's screen manager makes a screen of the class its table names.
    const ns::ClassInfo* info = ns::ClassRegistry::classNamed("QRCodeReaderViewController");
    ASSERT_TRUE(info);
    auto screen = ns::cast<QRCodeReaderViewController>(info->create());
    ASSERT_TRUE(screen);

    // Empty camera settings: the screen refuses the scan link, and after one run-loop turn an
    // alert explains that the camera is unavailable.
    av::CaptureDevice::setCameraSettings({});
    EXPECT_FALSE(screen->isAllowShowViewControllerWithOpenUrlLink("tolvmivra://scan", nullptr));
    host_->runOnce();
    auto shown = ui::DialogWindow::shown();
    ASSERT_FALSE(shown.empty());
    auto alert = ns::cast<ui::AlertView>(shown.back()->dialog());
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "提示");
    EXPECT_EQ(alert->message(), "设备相机不可用，无法扫描二维码。");
    alert->dismissWithClickedButtonIndex(alert->cancelButtonIndex(), false);

    // With a rear camera available the screen allows itself. The settings are reset to empty
    // afterwards so later tests start from none.
    av::CameraSettings camera;
    camera.rearCameraAvailable = true;
    av::CaptureDevice::setCameraSettings(camera);
    EXPECT_TRUE(screen->isAllowShowViewControllerWithOpenUrlLink("tolvmivra://scan", nullptr));
    av::CaptureDevice::setCameraSettings({});
}

}  // namespace
