/*
 * Checks that account screens treat a malformed or error reply from the sample service as a
 * failure. In each case the expected HUD text shows, the login screen stays up, and the stored
 * account state and kept token stay unchanged. Each act helper drives a screen up to one request
 * and calls its arm callback just before it, so the earlier requests pass. It then triggers the
 * request and returns the view the HUD shows over. The table test arms the fault and snapshots
 * StoredAccounts inside that callback. A second test checks that a login reply whose phone names
 * no account still signs in under the typed number, across a manager reset.
 */
#include <functional>
#include <optional>
#include <string>

#include "foundation/DictionaryTypeCast.h"
#include "platform/kits/MessagingKit.h"
#include "shell/KQAccountTokenStore.h"
#include "shell/KQForgetPasswordDetailViewController.h"
#include "shell/KQForgetPasswordViewController.h"
#include "shell/KQRegisterViewController.h"
#include "shell/KVNShareKitManager.h"
#include "tests/shell/AccountScreenFixture.h"
#include "tools/sample_service/SampleService.h"
#include "tools/sample_service/Fault.h"

namespace {

using sampleservice::Fault;
using sampleservice::Json;

// The phone number seeded in SetUp and typed into the login, registration and recovery forms.
// kKeptToken is the token saved with it, which no failing reply may replace.
constexpr const char* kKeptAccount = "13800000001";
constexpr const char* kKeptToken = "t-kept";

// What a failed account reply must leave as it was.
struct StoredAccounts {
    bool hasLogin = false;
    std::optional<std::string> currentID;
    std::string savedEntries;
    std::optional<std::string> keptToken;
    std::optional<std::string> currentPhone;

    // Reads the login flag and current account id from user defaults, the saved account dictionary
    // as its description text (empty when there is none), the token stored for kKeptAccount and
    // the current account's phone. Two snapshots compared with the defaulted operator== show
    // whether any of these changed.
    static StoredAccounts now() {
        auto defaults = ns::UserDefaults::standardUserDefaults();
        auto saved = defaults->dictionaryForKey(KQCurrentAccountIdentifierKey);
        auto current = KQAccountManager::sharedManager()->currentAccount();
        return {defaults->boolForKey(KQHasLoginKey), defaults->stringForKey(KQCurrentAccountIDKey),
                saved ? saved->description() : std::string(), KQAccountTokenStore::tokenForAccountID(kKeptAccount),
                current ? current->phoneNumber() : std::nullopt};
    }
    bool operator==(const StoredAccounts&) const = default;
};

class KQAccountRepliesTest : public AccountScreenFixture {
protected:
    // Seeds kKeptAccount with kKeptToken through the account manager, then marks the app as not
    // logged in. Each test therefore starts signed out, with an account and token on record that a
    // failing reply must not disturb.
    void SetUp() override {
        AccountScreenFixture::SetUp();
        kits::MessagingKit::scriptAppInstalled(false);
        KQAccountManager::sharedManager()->saveAccountDict(
            ns::Dictionary::of({{"phone", ns::str(kKeptAccount)}, {"access_token", ns::str(kKeptToken)}}), false);
        KQAccountManager::sharedManager()->markAsIfLogin(false);
    }

public:
    // Each screen's way to the request a case spoils: `arm` sets the fault just before it, so
    // that the requests on the way pass. Answers the view the message shows over.
    using Arm = std::function<void()>;

    // Types the kept number and a password before arming, so only the login request that
    // loginAction sends meets the fault.
    ns::Ref<ui::View> login(const Arm& arm) {
        presentLogin();
        typeInto(login_->loginNameTextFiled(), kKeptAccount);
        typeInto(login_->passwordTextFiled(), "bonjour123");
        arm();
        login_->loginAction(nullptr);
        return login_->view();
    }

    ns::Ref<ui::View> guest(const Arm& arm) {
        presentLogin();
        arm();
        host_->tap(*login_->tryButton());
        return login_->view();
    }

    // Arms before feeding a share-kit user to configSSOData, after which the test waits for a
    // request on the sign-in route.
    ns::Ref<ui::View> signIn(const Arm& arm) {
        presentLogin();
        arm();
        KVNShareKitManager::sharedShareManager()->configSSOData(kits::ShareKitUser{"mx-42", "Camille", "c-1"}, 22);
        return login_->view();
    }

    // Taps the register button and runs the host for half a second, so the pushed registration
    // screen is on top of the navigation stack before the cast.
    ns::Ref<KQRegisterViewController> openRegistration() {
        presentLogin();
        host_->tap(*login_->registerButton());
        host_->runFor(0.5);
        return ns::cast<KQRegisterViewController>(navigation_->topViewController());
    }

    ns::Ref<ui::View> registration(const Arm& arm) {
        auto screen = openRegistration();
        typeInto(screen->loginNameTextFiled(), kKeptAccount);
        typeInto(screen->verificationTextFiled(), "2468");
        typeInto(screen->passwordTextFiled(), "motdepasse");
        arm();
        screen->loginAction(nullptr);
        return screen->view();
    }

    ns::Ref<ui::View> registrationCode(const Arm& arm) {
        auto screen = openRegistration();
        typeInto(screen->loginNameTextFiled(), "13900000009");
        arm();
        screen->verifyAction(nullptr);
        return screen->view();
    }

    ns::Ref<KQForgetPasswordViewController> openRecovery() {
        presentLogin();
        host_->tap(*login_->forgetPasswordButton());
        host_->runFor(0.5);
        auto first = ns::cast<KQForgetPasswordViewController>(navigation_->topViewController());
        typeInto(first->loginNameTextFiled(), kKeptAccount);
        return first;
    }

    ns::Ref<ui::View> recoveryCode(const Arm& arm) {
        auto first = openRecovery();
        arm();
        first->loginAction(nullptr);
        return first->view();
    }

    // The detail screen, reached with a good code reply.
    ns::Ref<KQForgetPasswordDetailViewController> openRecoveryDetail() {
        auto first = openRecovery();
        // Counting verify_code requests first makes the wait below end on this request and not on
        // one an earlier case sent. The two-second run then lets the detail screen be pushed.
        const std::size_t sent = requestsTo("user/verify_code").size();
        first->loginAction(nullptr);
        waitForRequest("user/verify_code", sent + 1);
        host_->runFor(2.0);
        return ns::cast<KQForgetPasswordDetailViewController>(navigation_->topViewController());
    }

    ns::Ref<ui::View> recoveryResend(const Arm& arm) {
        auto detail = openRecoveryDetail();
        arm();
        detail->verifyAction(nullptr);
        return detail->view();
    }

    // Fills the code and new password before arming. The unspoiled code request has already opened
    // the detail screen, so the reset request sent by loginAction is the one spoiled.
    ns::Ref<ui::View> recoveryReset(const Arm& arm) {
        auto detail = openRecoveryDetail();
        typeInto(detail->verificationTextFiled(), "2468");
        typeInto(detail->passwordTextFiled(), "nouveau123");
        arm();
        detail->loginAction(nullptr);
        return detail->view();
    }

    using Act = ns::Ref<ui::View> (KQAccountRepliesTest::*)(const Arm&);
};

// Each case names the route to spoil, the fault, the act that reaches that route and the HUD text
// expected. Some routes are spoiled from more than one screen, such as verify_code from
// registration and from recovery.
TEST_F(KQAccountRepliesTest, RepliesThatAreNotAccountsSignNobodyIn) {
    struct Case {
        const char* name;
        const char* route;
        Fault fault;
        Act act;
        const char* shown;
    };
    const char* loginRoute = "POST /api/user/login";
    const char* guestRoute = "POST /api/user/trial";
    const char* signInRoute = "POST /api/user/wechat/login";
    const char* registerRoute = "POST /api/user/regist";
    const char* codeRoute = "POST /api/user/verify_code";
    const char* resetRoute = "POST /api/user/forget_password";
    const Case cases[] = {
        {"login, an array", loginRoute, Fault::body(Json::array()), &KQAccountRepliesTest::login, "账号/密码错误！"},
        {"login, a text", loginRoute, Fault::body("ok"), &KQAccountRepliesTest::login, "账号/密码错误！"},
        {"login, empty", loginRoute, Fault::body(Json::object()), &KQAccountRepliesTest::login, "账号/密码错误！"},
        {"login, no token", loginRoute, Fault::body({{"name", "Léa"}, {"phone", kKeptAccount}}),
         &KQAccountRepliesTest::login, "账号/密码错误！"},
        {"login, empty token", loginRoute, Fault::wrongTypes({{"access_token", ""}}), &KQAccountRepliesTest::login,
         "账号/密码错误！"},
        {"login, only a message", loginRoute, Fault::errorObject(9, "暂停登录"), &KQAccountRepliesTest::login,
         "暂停登录"},
        {"guest, an array", guestRoute, Fault::body(Json::array()), &KQAccountRepliesTest::guest, "服务器数据异常！"},
        {"guest, only a message", guestRoute, Fault::errorObject(9, "试用已结束"), &KQAccountRepliesTest::guest,
         "试用已结束"},
        {"sign-in, a text", signInRoute, Fault::body("ok"), &KQAccountRepliesTest::signIn, "微信登录失败！"},
        {"sign-in, id an array", signInRoute, Fault::wrongTypes(), &KQAccountRepliesTest::signIn, "微信登录失败！"},
        {"sign-in, id null", signInRoute, Fault::wrongTypes({{"id", nullptr}}), &KQAccountRepliesTest::signIn,
         "微信登录失败！"},
        {"sign-in, id empty", signInRoute, Fault::wrongTypes({{"id", ""}}), &KQAccountRepliesTest::signIn,
         "微信登录失败！"},
        {"sign-in, no token", signInRoute, Fault::body({{"id", 42}}), &KQAccountRepliesTest::signIn, "微信登录失败！"},
        {"registration, an array", registerRoute, Fault::body(Json::array()), &KQAccountRepliesTest::registration,
         "该手机号已注册！"},
        {"registration, no token", registerRoute, Fault::body({{"error_code", 0}}), &KQAccountRepliesTest::registration,
         "注册失败"},
        {"registration code, a text", codeRoute, Fault::body("ok"), &KQAccountRepliesTest::registrationCode,
         "该手机号已注册！"},
        {"recovery code, an array", codeRoute, Fault::body(Json::array()), &KQAccountRepliesTest::recoveryCode,
         "发送失败！请稍候再试～"},
        {"recovery resend, a text", codeRoute, Fault::body("ok"), &KQAccountRepliesTest::recoveryResend,
         "服务器数据异常！"},
        {"recovery reset, an array", resetRoute, Fault::body(Json::array()), &KQAccountRepliesTest::recoveryReset,
         "服务器数据异常！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string route = c.route;
        // Cuts the route down to the path the request log uses. In "POST /api/user/login", "/api/"
        // starts at 5, so the path starts at 10 and reads "user/login".
        const std::string path = route.substr(route.find("/api/") + 5);
        StoredAccounts before;
        std::size_t sent = 0;
        // The callback runs inside the act, so the snapshot and request count are taken after the
        // act's own earlier requests. The fault is set only for the one request that follows.
        auto view = (this->*c.act)([&] {
            before = StoredAccounts::now();
            sent = requestsTo(path).size();
            service_->setFault(route, c.fault);
        });
        ASSERT_TRUE(view);
        // Waits for exactly one request more than were logged at arming, then checks the HUD, that
        // login is still up, and that neither the snapshot nor the kept token moved.
        waitForRequest(path, sent + 1);
        EXPECT_EQ(shownHUDText(view), c.shown);
        EXPECT_TRUE(loginIsUp());
        EXPECT_EQ(StoredAccounts::now(), before);
        EXPECT_EQ(KQAccountTokenStore::tokenForAccountID(kKeptAccount), kKeptToken);
        service_->clearFaults();
        host_->runFor(2.0);
    }
}

TEST_F(KQAccountRepliesTest, AReplyPhoneThatNamesNoAccountLeavesTheTypedNumber) {
    // Each phone value is null, an array, an empty object or an empty string, none of which names
    // an account.
    for (const Json& phone : {Json(nullptr), Json::array({kKeptAccount}), Json::object(), Json("")}) {
        SCOPED_TRACE(phone.dump());
        // The previous round left the manager logged in, so each round starts signed out again.
        KQAccountManager::sharedManager()->markAsIfLogin(false);
        const std::size_t sent = requestsTo("user/login").size();
        login([&] { service_->setFault("POST /api/user/login", Fault::wrongTypes({{"phone", phone}})); });
        waitForRequest("user/login", sent + 1);
        EXPECT_TRUE(KQAccountManager::sharedManager()->hasLogin());
        EXPECT_EQ(ns::UserDefaults::standardUserDefaults()->stringForKey(KQCurrentAccountIDKey), kKeptAccount);
        // A relaunch finds the account it was signed in with.
        KQAccountManager::resetSharedManager();
        auto restored = KQAccountManager::sharedManager()->currentAccount();
        ASSERT_TRUE(restored);
        EXPECT_EQ(restored->phoneNumber(), kKeptAccount);
        EXPECT_TRUE(restored->token());
        // The restored token is set and differs from kKeptToken, so the reply's token was stored
        // for the typed number.
        EXPECT_NE(restored->token(), kKeptToken);
        host_->runFor(1.0);
    }
}

}  // namespace
