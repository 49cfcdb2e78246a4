/*
 * Tests the registration screen reached from the login screen. It covers the verification-code
 * button and its sixty-second countdown, the checks run before anything is sent, and what a
 * registration reply saves. Replies come from the sample service, with faults set per route. One
 * test uses a local `TestServer` found through the root environment variable. `passSeconds`
 * advances the countdown, and `keptClientCount` shows whether the screen has a request open.
 */
#include "shell/KQRegisterViewController.h"

#include "network/LZClientKeptByOwner.h"
#include "tests/shell/AccountScreenFixture.h"
#include "tests/support/TestServer.h"
#include "tools/sample_service/Fault.h"

namespace {

using sampleservice::Fault;

class KQRegisterViewControllerTest : public AccountScreenFixture {
protected:
    // Opens the login screen, taps its register button and waits for the push. A test asserts here
    // if the top screen is not the registration form.
    void openRegistration() {
        presentLogin();
        host_->tap(*login_->registerButton());
        host_->runFor(0.5);
        screen_ = ns::cast<KQRegisterViewController>(navigation_->topViewController());
        ASSERT_TRUE(screen_);
    }

    // An untitled button reads as an empty string.
    std::string codeButtonTitle() const {
        return screen_->verificationButton()->titleForState(ui::ControlStateNormal).value_or("");
    }

    void TearDown() override {
        screen_.reset();
        AccountScreenFixture::TearDown();
    }

    ns::Ref<KQRegisterViewController> screen_;
};

TEST_F(KQRegisterViewControllerTest, TheCodeButtonCountsDownSixtySeconds) {
    openRegistration();
    EXPECT_FALSE(screen_->verificationButton()->isEnabled());
    // Ten digits are enough to enable the button. The number check only runs when the action is
    // called, and then no countdown starts.
    typeInto(screen_->loginNameTextFiled(), "1380000000");
    EXPECT_TRUE(screen_->verificationButton()->isEnabled());
    screen_->verifyAction(nullptr);
    EXPECT_EQ(shownHUDText(screen_->view()), "您输入的手机号有误");
    EXPECT_FALSE(screen_->currentVerifyTimer());
    host_->runFor(2.0);

    typeInto(screen_->loginNameTextFiled(), "13900000009");
    screen_->verifyAction(nullptr);
    // The button turns off as soon as a code is asked for. Its title keeps its text until the
    // first second passes.
    EXPECT_FALSE(screen_->verificationButton()->isEnabled());
    EXPECT_EQ(codeButtonTitle(), "获取验证码");
    const auto request = waitForRequest("user/verify_code");
    EXPECT_EQ(bodyOf(request)->objectForKey("phone_number")->description(), "13900000009");
    EXPECT_FALSE(header(request, "HTTP-AUTHORIZATION"));
    EXPECT_EQ(shownHUDText(screen_->view()), "验证成功，请注意查收验证码");
    // The title shows the seconds left: 59 after one second, 1 after 59 seconds, and the plain
    // text again after 60, when the timer is gone and the button is enabled.
    passSeconds(1);
    EXPECT_EQ(codeButtonTitle(), "59秒");
    // Editing the number does not end the countdown.
    typeInto(screen_->loginNameTextFiled(), "13900000008");
    EXPECT_FALSE(screen_->verificationButton()->isEnabled());
    passSeconds(58);
    EXPECT_EQ(codeButtonTitle(), "1秒");
    EXPECT_FALSE(screen_->verificationButton()->isEnabled());
    passSeconds(1);
    EXPECT_EQ(codeButtonTitle(), "获取验证码");
    EXPECT_TRUE(screen_->verificationButton()->isEnabled());
    EXPECT_FALSE(screen_->currentVerifyTimer());
}

TEST_F(KQRegisterViewControllerTest, AFailedCodeRequestEndsTheCountdownAtOnce) {
    openRegistration();
    struct Case {
        Fault fault;
        const char* shown;
    };
    // A server error shows a fixed message, while an error object shows its own message. Either
    // way the countdown is reset to zero before it starts.
    const Case cases[] = {
        {Fault::of(Fault::Kind::ServerError), "该手机号已注册！"},
        {Fault::errorObject(4, "发送太频繁"), "发送太频繁"},
    };
    std::size_t sent = 0;
    for (const Case& c : cases) {
        service_->setFault("POST /api/user/verify_code", c.fault);
        typeInto(screen_->loginNameTextFiled(), "13900000009");
        screen_->verifyAction(nullptr);
        waitForRequest("user/verify_code", ++sent);
        EXPECT_EQ(shownHUDText(screen_->view()), c.shown);
        EXPECT_TRUE(screen_->verificationButton()->isEnabled());
        EXPECT_EQ(codeButtonTitle(), "获取验证码");
        EXPECT_EQ(screen_->currentTime(), 0);
        EXPECT_FALSE(screen_->currentVerifyTimer());
        host_->runFor(2.0);
    }
}

TEST_F(KQRegisterViewControllerTest, ValidationNamesTheFirstProblem) {
    openRegistration();
    struct Case {
        std::string phone, code, password;
        const char* message;
    };
    const Case cases[] = {
        {"03900000009", "2468", "motdepasse", "您输入的手机号有误"},
        {"13900000009", "24689", "motdepasse", "验证码长度不正确"},
        {"13900000009", "2468", "court", "密码至少为6位"},
    };
    // In each case only one field is wrong and the fields before it are valid, so the message
    // names that field.
    for (const Case& c : cases) {
        typeInto(screen_->loginNameTextFiled(), c.phone);
        typeInto(screen_->verificationTextFiled(), c.code);
        typeInto(screen_->passwordTextFiled(), c.password);
        // The button is enabled once every field has text. The checks run only when the action is
        // called.
        EXPECT_TRUE(screen_->confirmButton()->isEnabled());
        screen_->loginAction(nullptr);
        // A failed check starts no request held by the screen.
        EXPECT_EQ(keptClientCount(*screen_), 0u) << c.phone << ": nothing sent";
        EXPECT_EQ(shownHUDText(screen_->view()), c.message);
        host_->runFor(2.0);
    }
}

TEST_F(KQRegisterViewControllerTest, ARegistrationSavesTheTypedNumberAndClosesTheStack) {
    openRegistration();
    typeInto(screen_->loginNameTextFiled(), "13900000009");
    screen_->verifyAction(nullptr);
    waitForRequest("user/verify_code");
    typeInto(screen_->verificationTextFiled(), "2468");
    typeInto(screen_->passwordTextFiled(), "motdepasse");
    screen_->loginAction(nullptr);
    const auto request = waitForRequest("user/regist");
    auto body = bodyOf(request);
    ASSERT_TRUE(body);
    // The registration body has exactly three members.
    EXPECT_EQ(body->count(), 3u);
    EXPECT_EQ(body->objectForKey("verify_code")->description(), "2468");
    EXPECT_FALSE(header(request, "CLIENT-VERSION"));
    auto manager = KQAccountManager::sharedManager();
    ASSERT_TRUE(manager->currentAccount());
    EXPECT_EQ(manager->currentAccount()->phoneNumber(), "13900000009");
    EXPECT_EQ(ns::UserDefaults::standardUserDefaults()->stringForKey(KQCurrentAccountIDKey), "13900000009");
    EXPECT_TRUE(manager->hasLogin());
    host_->runFor(1.0);
    // After a successful registration the account is saved under the typed number and logged in,
    // and the login stack closes.
    EXPECT_FALSE(loginIsUp());
}

TEST_F(KQRegisterViewControllerTest, TheTypedNumberWinsOverTheReplys) {
    testsupport::TestServer server;
    // Points the client's root at the local server, whose reply names a different phone number.
    setenv(rootVariable().c_str(), server.url("/api/").c_str(), 1);
    server.route("POST", "/api/user/regist",
                 testsupport::Reply::json(R"({"error_code": 0, "phone": "13999999999", "access_token": "t-1"})"));
    openRegistration();
    typeInto(screen_->loginNameTextFiled(), "13900000009");
    typeInto(screen_->verificationTextFiled(), "2468");
    typeInto(screen_->passwordTextFiled(), "motdepasse");
    screen_->loginAction(nullptr);
    ASSERT_TRUE(server.waitForRequests(1));
    auto manager = KQAccountManager::sharedManager();
    ASSERT_TRUE(runUntil([&] { return static_cast<bool>(manager->currentAccount()); }));
    // The number typed into the form is kept, not the one in the reply.
    EXPECT_EQ(manager->currentAccount()->phoneNumber(), "13900000009");
    host_->runFor(1.0);
    EXPECT_FALSE(loginIsUp());
}

TEST_F(KQRegisterViewControllerTest, AFailedRegistrationSavesNothing) {
    openRegistration();
    service_->setFault("POST /api/user/regist", Fault::errorObject(9, "验证码错误"));
    typeInto(screen_->loginNameTextFiled(), "13900000009");
    typeInto(screen_->verificationTextFiled(), "1111");
    typeInto(screen_->passwordTextFiled(), "motdepasse");
    screen_->loginAction(nullptr);
    waitForRequest("user/regist");
    EXPECT_EQ(shownHUDText(screen_->view()), "验证码错误");
    // A refused code saves no account and leaves the login stack up.
    EXPECT_FALSE(KQAccountManager::sharedManager()->currentAccount());
    EXPECT_FALSE(KQAccountManager::sharedManager()->hasLogin());
    EXPECT_TRUE(loginIsUp());
}

TEST_F(KQRegisterViewControllerTest, APoppedScreenGoesAtOnceDuringItsCountdown) {
    openRegistration();
    typeInto(screen_->loginNameTextFiled(), "13900000009");
    screen_->verifyAction(nullptr);
    waitForRequest("user/verify_code");
    host_->runFor(1.0);
    // The test drops its own reference before the pop, so the countdown's timer is the only thing
    // that could still hold the screen.
    const ns::Weak<KQRegisterViewController> weak(screen_);
    screen_.reset();
    navigation_->popViewControllerAnimated(false);
    host_->runFor(1.0);
    EXPECT_FALSE(weak.lock());
    // The run loop goes on past the timer's next ticks after the screen is freed.
    host_->runFor(2.0);
}

}  // namespace
