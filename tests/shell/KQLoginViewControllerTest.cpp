/*
 * Tests the login screen: the checks made before sending, when the login button is on and the
 * number filled in after a logout. It also covers the password, guest and messaging-app sign-ins,
 * with what each sends and what the account manager holds afterwards. Most tests run against the
 * sample service with faults set per route; one points the service root at a local TestServer to
 * shape replies. A successful sign-in closes the presented stack about a second later, while a
 * failure shows the reply's text and keeps the screen. Button visibility depends on a user default
 * and on whether the messaging app is scripted as installed.
 */
#include "shell/KQLoginViewController.h"

#include "network/LZClientKeptByOwner.h"
#include "platform/kits/MessagingKit.h"
#include "platform/kits/ShareKit.h"
#include "platform/ns/NotificationCenter.h"
#include "platform/ns/String.h"
#include "shell/KVNShareKitManager.h"
#include "tests/shell/AccountScreenFixture.h"
#include "tests/support/TestServer.h"
#include "tools/sample_service/Fault.h"

namespace {

using sampleservice::Fault;

class KQLoginViewControllerTest : public AccountScreenFixture {
protected:
    void SetUp() override {
        AccountScreenFixture::SetUp();
        // By default the messaging app is scripted as absent, so its button is not built unless a
        // test says otherwise.
        kits::MessagingKit::scriptAppInstalled(false);
    }

    void fillIn(const std::string& phone, const std::string& password) {
        typeInto(login_->loginNameTextFiled(), phone);
        typeInto(login_->passwordTextFiled(), password);
    }
};

TEST_F(KQLoginViewControllerTest, ValidationShowsTheFirstProblemAndSendsNothing) {
    presentLogin();
    struct Case {
        std::string phone, password;
        const char* message;
    };
    // The last case has both fields wrong and shows the password message, so the password length
    // is checked before the number.
    const Case cases[] = {
        {"03800000001", "bonjour123", "您输入的手机号无效，请重新输入"},
        {"1380000000", "bonjour123", "您输入的手机号无效，请重新输入"},
        {"1380000000a", "bonjour123", "您输入的手机号无效，请重新输入"},
        {"13800000001", "short", "密码至少为6位"},
        {"0380000000", "12345", "密码至少为6位"},
    };
    for (const Case& c : cases) {
        fillIn(c.phone, c.password);
        // The button is on whenever both fields have text, valid or not.
        EXPECT_TRUE(login_->loginButton()->isEnabled());
        login_->loginAction(nullptr);
        // Read before the loop turns: a request sent counts until its reply has been handled.
        EXPECT_EQ(keptClientCount(*login_), 0u) << c.phone << " / " << c.password << ": nothing sent";
        EXPECT_EQ(shownHUDText(login_->view()), c.message) << c.phone << " / " << c.password;
        // Two seconds lets the message go before the next case.
        host_->runFor(2.0);
    }
}

TEST_F(KQLoginViewControllerTest, TheLoginButtonNeedsBothFields) {
    presentLogin();
    EXPECT_EQ(login_->loginNameTextFiled()->text(), "");
    EXPECT_FALSE(login_->loginButton()->isEnabled());
    typeInto(login_->loginNameTextFiled(), "1");
    EXPECT_FALSE(login_->loginButton()->isEnabled());
    typeInto(login_->passwordTextFiled(), "x");
    // One character in each field is enough.
    EXPECT_TRUE(login_->loginButton()->isEnabled());
}

TEST_F(KQLoginViewControllerTest, TheLastAccountsNumberIsFilledInAfterALogout) {
    KQAccountManager::sharedManager()->saveAccountDict(
        ns::Dictionary::of({{"phone", ns::str("13800000002")}, {"access_token", ns::str("t-2")}}));
    // A saved account marked as logged out stands for the state after a logout.
    KQAccountManager::sharedManager()->markAsIfLogin(false);
    presentLogin();
    EXPECT_EQ(login_->loginNameTextFiled()->text(), "13800000002");
    EXPECT_EQ(login_->passwordTextFiled()->text(), "");
    // With the password empty the button stays off.
    EXPECT_FALSE(login_->loginButton()->isEnabled());
}

TEST_F(KQLoginViewControllerTest, APasswordLoginSavesTheAccountAndClosesTheStack) {
    presentLogin();
    int changes = 0;
    bool flagDuringChange = true;
    auto observer = ns::NotificationCenter::defaultCenter()->addObserverForName(
        KQAccountDidChangeNotification, nullptr, [&](const auto&) {
            ++changes;
            // Records the logged-in flag as observers see it.
            flagDuringChange = KQAccountManager::sharedManager()->hasLogin();
        });
    fillIn("13800000001", "bonjour123");
    login_->loginAction(nullptr);
    // The progress text is shown while the request is in flight.
    EXPECT_EQ(shownHUDText(login_->view()), "正在登陆...");
    const auto request = waitForRequest("user/login");
    // By this point the account has been saved, so only this login's notification is counted.
    ns::NotificationCenter::defaultCenter()->removeObserver(observer);
    EXPECT_EQ(request.method, "POST");
    auto body = bodyOf(request);
    ASSERT_TRUE(body);
    // Only the number and password are sent, with neither the authorization nor the client-version
    // header.
    EXPECT_EQ(body->count(), 2u);
    EXPECT_EQ(body->objectForKey("phone_number")->description(), "13800000001");
    EXPECT_EQ(body->objectForKey("password")->description(), "bonjour123");
    EXPECT_FALSE(header(request, "HTTP-AUTHORIZATION"));
    EXPECT_FALSE(header(request, "CLIENT-VERSION"));
    auto manager = KQAccountManager::sharedManager();
    ASSERT_TRUE(manager->currentAccount());
    EXPECT_EQ(manager->currentAccount()->phoneNumber(), "13800000001");
    EXPECT_TRUE(manager->currentAccount()->token());
    EXPECT_TRUE(manager->hasLogin());
    EXPECT_EQ(changes, 1);
    // One notification, posted while hasLogin was still false.
    EXPECT_FALSE(flagDuringChange);
    host_->runFor(1.0);
    // The stack is closed a second later.
    EXPECT_FALSE(loginIsUp());
}

TEST_F(KQLoginViewControllerTest, FailedLoginsShowTheirTextAndKeepTheScreen) {
    presentLogin();
    struct Case {
        Fault fault;
        const char* shown;
    };
    // An empty error message is shown as empty text; a server error falls back to the screen's own
    // text.
    const Case cases[] = {
        {Fault::errorObject(1, ""), ""},
        {Fault::errorObject(7, "手机号或密码错误"), "手机号或密码错误"},
        {Fault::of(Fault::Kind::ServerError), "账号/密码错误！"},
    };
    std::size_t sent = 0;
    for (const Case& c : cases) {
        service_->setFault("POST /api/user/login", c.fault);
        fillIn("13800000001", "bonjour123");
        login_->loginAction(nullptr);
        waitForRequest("user/login", ++sent);
        EXPECT_EQ(shownHUDText(login_->view()), c.shown);
        EXPECT_TRUE(loginIsUp());
        // No failure logs anybody in.
        EXPECT_FALSE(KQAccountManager::sharedManager()->hasLogin());
        host_->runFor(2.0);
    }
}

TEST_F(KQLoginViewControllerTest, AGuestLoginMakesTheAccountCurrentWithoutSavingIt) {
    presentLogin();
    ASSERT_TRUE(login_->tryButton());
    host_->tap(*login_->tryButton());
    const auto request = waitForRequest("user/trial");
    auto body = bodyOf(request);
    ASSERT_TRUE(body);
    // The guest request carries a device id and a client version of 1.0 but no authorization.
    EXPECT_TRUE(body->objectForKey("udid"));
    EXPECT_EQ(header(request, "CLIENT-VERSION"), "1.0");
    EXPECT_FALSE(header(request, "HTTP-AUTHORIZATION"));
    auto manager = KQAccountManager::sharedManager();
    ASSERT_TRUE(manager->currentAccount());
    EXPECT_TRUE(manager->currentAccount()->isGuide());
    // The guest account is current, but its id is not stored in user defaults and hasLogin stays
    // false.
    EXPECT_FALSE(ns::UserDefaults::standardUserDefaults()->stringForKey(KQCurrentAccountIDKey));
    EXPECT_FALSE(manager->hasLogin());
    host_->runFor(1.0);
    EXPECT_FALSE(loginIsUp());
}

TEST_F(KQLoginViewControllerTest, AFailedGuestLoginShowsTheErrorAndLetsNobodyIn) {
    presentLogin();
    int changes = 0;
    auto observer = ns::NotificationCenter::defaultCenter()->addObserverForName(KQAccountDidChangeNotification, nullptr,
                                                                                [&](const auto&) { ++changes; });
    // A business error on the guest route.
    service_->setFault("POST /api/user/trial", Fault::businessError(3, "设备无效"));
    host_->tap(*login_->tryButton());
    waitForRequest("user/trial");
    ns::NotificationCenter::defaultCenter()->removeObserver(observer);
    EXPECT_EQ(shownHUDText(login_->view()), "设备无效");
    // No account-change notification and no current account after the failure.
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(KQAccountManager::sharedManager()->currentAccount());
    host_->runFor(1.0);
    EXPECT_TRUE(loginIsUp());
}

TEST_F(KQLoginViewControllerTest, MessagingAppSignInSendsTheKitUserAndSavesTheServiceId) {
    kits::MessagingKit::scriptAppInstalled(true);
    // The kit is scripted as installed and already signed in, so tapping the button sends that
    // user.
    kits::ShareKit::scriptSignedInUser(kits::ShareKitUser{"mx-42", "Camille", "credential-1"});
    presentLogin();
    ASSERT_TRUE(login_->wechatButton());
    host_->tap(*login_->wechatButton());
    const auto request = waitForRequest("user/wechat/login");
    auto body = bodyOf(request);
    ASSERT_TRUE(body);
    // Three keys: the kit user's id, name and credential.
    EXPECT_EQ(body->count(), 3u);
    EXPECT_EQ(body->objectForKey("third_party_uid")->description(), "mx-42");
    EXPECT_EQ(body->objectForKey("third_party_uname")->description(), "Camille");
    EXPECT_EQ(body->objectForKey("oauthToken")->description(), "credential-1");
    auto account = KQAccountManager::sharedManager()->currentAccount();
    ASSERT_TRUE(account);
    // The saved account gets a non-empty id from the reply.
    EXPECT_TRUE(account->phoneNumber());
    EXPECT_NE(account->phoneNumber(), "");
    EXPECT_TRUE(KQAccountManager::sharedManager()->hasLogin());
}

TEST_F(KQLoginViewControllerTest, ARefusedSignInShowsTheServiceMessage) {
    presentLogin();
    // Sign-in data with an empty id and credential is handed straight to the share manager, and
    // the login screen shown sends it.
    KVNShareKitManager::sharedShareManager()->configSSOData(kits::ShareKitUser{"", "Camille", ""}, 22);
    waitForRequest("user/wechat/login");
    // A count of one shows that no other screen sent the same sign-in.
    EXPECT_EQ(requestsTo("user/wechat/login").size(), 1u) << "the screen of an earlier test still signs in";
    // The refusal shows the service's message.
    EXPECT_EQ(shownHUDText(login_->view()), "微信登录失败");
    EXPECT_FALSE(KQAccountManager::sharedManager()->hasLogin());
    EXPECT_TRUE(loginIsUp());
}

// The account id is the service's: a login reply's "phone", a sign-in reply's "id" (a number
// too); a sign-in reply without one saves nothing.
TEST_F(KQLoginViewControllerTest, TheAccountIdComesFromTheReply) {
    testsupport::TestServer server;
    // Points the service root at the local server before the screen is built, so its requests go
    // there.
    setenv(rootVariable().c_str(), server.url("/api/").c_str(), 1);
    server.route("POST", "/api/user/login",
                 testsupport::Reply::json(R"({"phone": "13900000077", "access_token": "t-1"})"));
    presentLogin();
    fillIn("13800000001", "bonjour123");
    login_->loginAction(nullptr);
    ASSERT_TRUE(server.waitForRequests(1));
    auto manager = KQAccountManager::sharedManager();
    const auto accountID = [&] {
        return manager->currentAccount() ? manager->currentAccount()->phoneNumber() : std::nullopt;
    };
    // Replies from the local server arrive asynchronously, so the test polls for the id.
    EXPECT_TRUE(runUntil([&] { return accountID() == "13900000077"; }));
    host_->runFor(1.0);
    EXPECT_FALSE(loginIsUp());

    // A sign-in reply without an id.
    server.route("POST", "/api/user/wechat/login", testsupport::Reply::json(R"({"access_token": "t-2"})"));
    presentLogin();
    KVNShareKitManager::sharedShareManager()->configSSOData(kits::ShareKitUser{"mx-42", "Camille", "c-1"}, 22);
    ASSERT_TRUE(server.waitForRequests(2));
    // It fails with its own text, keeping the screen and the earlier account.
    ASSERT_TRUE(runUntil([&] { return shownHUDText(login_->view()) == "微信登录失败！"; }));
    host_->runFor(1.0);
    EXPECT_TRUE(loginIsUp());
    EXPECT_EQ(accountID(), "13900000077");

    // A numeric id is stored as its text, 42.
    server.route("POST", "/api/user/wechat/login", testsupport::Reply::json(R"({"id": 42, "access_token": "t-3"})"));
    KVNShareKitManager::sharedShareManager()->configSSOData(kits::ShareKitUser{"mx-42", "Camille", "c-1"}, 22);
    ASSERT_TRUE(server.waitForRequests(3));
    EXPECT_TRUE(runUntil([&] { return accountID() == "42"; }));
    host_->runFor(1.0);
    EXPECT_FALSE(loginIsUp());
    // The third request went to the sign-in route.
    EXPECT_EQ(server.requests()[2].path, "/api/user/wechat/login");
}

TEST_F(KQLoginViewControllerTest, GuestAndMessagingButtonsFollowTheSiteDefaultsAndTheInstallation) {
    struct Case {
        bool hidesTrial, installed;
    };
    // Each pairing of the hide-trial default and the installation.
    for (const Case c : {Case{false, false}, Case{false, true}, Case{true, false}, Case{true, true}}) {
        ns::UserDefaults::standardUserDefaults()->setBool(c.hidesTrial, "hide_trial_button");
        kits::MessagingKit::scriptAppInstalled(c.installed);
        presentLogin();
        // The guest button exists unless the default hides it; the messaging button exists only
        // when the app is installed.
        EXPECT_EQ(static_cast<bool>(login_->tryButton()), !c.hidesTrial);
        ASSERT_EQ(static_cast<bool>(login_->wechatButton()), c.installed);
        if (c.installed && c.hidesTrial) {
            // The view lies under the opaque bar.
            EXPECT_DOUBLE_EQ(cg::maxY(login_->wechatButton()->frame()), 667 - 64 - 109);
        } else if (c.installed) {
            // With the guest button present, the messaging button sits 10 points below the
            // forget-password button.
            EXPECT_DOUBLE_EQ(login_->wechatButton()->frame().origin.y,
                             cg::maxY(login_->forgetPasswordButton()->frame()) + 10);
        }
        // Register and forget-password are there in every case.
        EXPECT_TRUE(login_->registerButton());
        EXPECT_TRUE(login_->forgetPasswordButton());
    }
}

}  // namespace
