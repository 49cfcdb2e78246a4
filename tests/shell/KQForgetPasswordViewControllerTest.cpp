/*
 * Drives the two-screen password recovery. A first screen checks a phone number and asks the
 * service for a code. Once that request succeeds it pushes a detail screen that resends codes
 * behind a 60-second countdown, limits what is typed and submits the reset. Each test starts from
 * openRecovery or openDetail, which leave first_ pointing at the first screen, and runs against
 * the sample service, whose routes are made to fail with setFault. waitForRequest counts requests
 * per route, so a test that sends several passes the running total.
 */
#include "shell/KQForgetPasswordViewController.h"

#include "network/LZClientKeptByOwner.h"
#include "tests/shell/AccountScreenFixture.h"
#include "tools/sample_service/Fault.h"

namespace {

using sampleservice::Fault;

// Adds the recovery screens to the account fixture; first_ is set only after openRecovery has run.
class KQForgetPasswordViewControllerTest : public AccountScreenFixture {
protected:
    void openRecovery() {
        presentLogin();
        // The recovery screen is reached from the login screen's forget-password button, so
        // presentLogin must come first.
        host_->tap(*login_->forgetPasswordButton());
        // Half a second lets the push settle before the top of the stack is read.
        host_->runFor(0.5);
        first_ = ns::cast<KQForgetPasswordViewController>(navigation_->topViewController());
        ASSERT_TRUE(first_);
    }

    // Sends the number from the first screen and answers the detail screen it pushes.
    ns::Ref<KQForgetPasswordDetailViewController> openDetail(const std::string& phone = "13800000001") {
        openRecovery();
        typeInto(first_->loginNameTextFiled(), phone);
        EXPECT_TRUE(first_->nextButton()->isEnabled());
        first_->loginAction(nullptr);
        // Next stays off while the request is in flight.
        EXPECT_FALSE(first_->nextButton()->isEnabled());
        waitForRequest("user/verify_code");
        host_->runFor(0.5);
        // Null if the request failed and nothing was pushed, so callers assert on it.
        return ns::cast<KQForgetPasswordDetailViewController>(navigation_->topViewController());
    }

    static std::string title(const ns::Ref<ui::Button>& button) {
        // A button with no normal title compares as the empty string.
        return button->titleForState(ui::ControlStateNormal).value_or("");
    }

    void TearDown() override {
        // The screen is released before the base fixture tears down the host.
        first_.reset();
        AccountScreenFixture::TearDown();
    }

    ns::Ref<KQForgetPasswordViewController> first_;
};

TEST_F(KQForgetPasswordViewControllerTest, TheFirstScreenChecksTheNumberBeforeSendingIt) {
    openRecovery();
    // An empty field leaves Next off.
    EXPECT_FALSE(first_->nextButton()->isEnabled());
    // Rejected in turn: a leading 0, ten digits, twelve digits, an inner space and a trailing
    // letter.
    for (const char* phone : {"03800000001", "1380000000", "138000000012", "1380000 001", "1380000000a"}) {
        typeInto(first_->loginNameTextFiled(), phone);
        first_->loginAction(nullptr);
        // A kept client would mean a request had been started.
        EXPECT_EQ(keptClientCount(*first_), 0u) << phone << ": nothing sent";
        EXPECT_EQ(shownHUDText(first_->view()), "您输入的手机号无效，请重新输入") << phone;
        // Two seconds lets the message go before the next case.
        host_->runFor(2.0);
    }
}

TEST_F(KQForgetPasswordViewControllerTest, TheDetailArrivesWithTheResendButtonReadyAndCountsFromTheFirstTick) {
    auto detail = openDetail();
    ASSERT_TRUE(detail);
    // The first screen turns Next back on once its request has succeeded.
    EXPECT_TRUE(first_->nextButton()->isEnabled());
    EXPECT_EQ(detail->phoneLabel()->text(), "13800000001");
    EXPECT_TRUE(detail->verificationButton()->isEnabled());
    EXPECT_EQ(title(detail->verificationButton()), "获取验证码");
    detail->verifyAction(nullptr);
    // The button stays on until the first tick of the countdown.
    EXPECT_TRUE(detail->verificationButton()->isEnabled());
    // Two requests in all: the first screen's and the resend.
    waitForRequest("user/verify_code", 2);
    EXPECT_EQ(shownHUDText(detail->view()), "验证码已发送到您的手机，请查收");
    passSeconds(1);
    EXPECT_FALSE(detail->verificationButton()->isEnabled());
    // The countdown starts at 60, so one second in it reads 59. After 58 more it reads 1, and the
    // sixtieth second restores the button and its title.
    EXPECT_EQ(title(detail->verificationButton()), "59秒");
    passSeconds(58);
    EXPECT_EQ(title(detail->verificationButton()), "1秒");
    passSeconds(1);
    EXPECT_TRUE(detail->verificationButton()->isEnabled());
    EXPECT_EQ(title(detail->verificationButton()), "获取验证码");
}

TEST_F(KQForgetPasswordViewControllerTest, AnUnknownNumberOrAFailedRequestReenablesNextOnceTheMessageHasGone) {
    openRecovery();
    struct Case {
        std::optional<Fault> fault;
        const char* phone;
        const char* shown;
    };
    const Case cases[] = {
        {Fault::of(Fault::Kind::ServerError), "13800000001", "发送失败！请稍候再试～"},
        {Fault::errorObject(2, "号码未注册"), "13800000001", "号码未注册"},
    };
    std::size_t sent = 0;
    for (const Case& c : cases) {
        // Each case sets its own fault on the code route before sending.
        if (c.fault) service_->setFault("POST /api/user/verify_code", *c.fault);
        typeInto(first_->loginNameTextFiled(), c.phone);
        first_->loginAction(nullptr);
        // Every case sends one more request to the same route, so the running total is passed.
        waitForRequest("user/verify_code", ++sent);
        // A server error shows the screen's own text; an error object shows its message.
        EXPECT_EQ(shownHUDText(first_->view()), c.shown);
        EXPECT_FALSE(first_->nextButton()->isEnabled());
        // 2.5 seconds outlasts the message. Only then does Next come back, and no detail screen
        // has been pushed.
        host_->runFor(2.5);
        EXPECT_TRUE(first_->nextButton()->isEnabled());
        EXPECT_EQ(navigation_->topViewController(), first_);
    }
}

TEST_F(KQForgetPasswordViewControllerTest, TypingLimitsByWeight) {
    auto detail = openDetail();
    ASSERT_TRUE(detail);
    struct Case {
        bool password;
        std::string before;
        std::string typed;
        bool accepted;
        std::string after;
    };
    // The verification field takes four characters. The password field takes a weight of 20, where
    // each ASCII character weighs one. The CJK cases fit a weight of two each: nine weigh 18 and
    // one more makes 20, accepted, while ten weigh 20 and one more makes 22, refused. The emoji
    // after nineteen ASCII characters is refused, so it weighs more than one.
    const Case cases[] = {
        {false, "246", "8", true, "246"},
        {false, "2468", "1", false, "2468"},
        // A paste is cut to what the field takes.
        {false, "", "246813", false, "2468"},
        {true, std::string(19, 'a'), "b", true, std::string(19, 'a')},
        {true, std::string(20, 'a'), "b", false, std::string(20, 'a')},
        {true, "法语法语法语法语法", "语", true, "法语法语法语法语法"},
        {true, "法语法语法语法语法语", "法", false, "法语法语法语法语法语"},
        {true, "mot de passe 123456", "😀", false, "mot de passe 123456"},
        {false, "24", "\n", true, "24"},
    };
    for (const Case& c : cases) {
        const ns::Ref<LZTextField>& field = c.password ? detail->passwordTextFiled() : detail->verificationTextFiled();
        // setText bypasses the delegate, giving each case its starting text.
        field->setText(c.before);
        const bool accepted =
            detail->textFieldShouldChangeCharactersInRange(*field, {ui::utf16Length(c.before), 0}, c.typed);
        EXPECT_EQ(accepted, c.accepted) << c.before << " + " << c.typed;
        // The delegate is called directly, so an accepted change leaves the text as it was; only
        // the cut paste is written into the field by the screen itself.
        EXPECT_EQ(field->text(), c.after) << c.before << " + " << c.typed;
    }
}

TEST_F(KQForgetPasswordViewControllerTest, AResetPopsBothScreensWithoutAMessage) {
    auto detail = openDetail();
    ASSERT_TRUE(detail);
    typeInto(detail->verificationTextFiled(), "2468");
    typeInto(detail->passwordTextFiled(), "nouveau123");
    detail->loginAction(nullptr);
    const auto request = waitForRequest("user/forget_password");
    auto body = bodyOf(request);
    ASSERT_TRUE(body);
    // The body carries the number from the first screen along with the code and password typed
    // here.
    EXPECT_EQ(body->objectForKey("phone_number")->description(), "13800000001");
    EXPECT_EQ(body->objectForKey("verify_code")->description(), "2468");
    EXPECT_EQ(body->objectForKey("password")->description(), "nouveau123");
    host_->runFor(0.5);
    // Both recovery screens are popped, returning to login with no message shown.
    EXPECT_EQ(navigation_->topViewController(), login_);
    EXPECT_FALSE(shownHUDText(login_->view()));
    // A reset leaves nobody logged in.
    EXPECT_FALSE(KQAccountManager::sharedManager()->currentAccount());
}

TEST_F(KQForgetPasswordViewControllerTest, AFailedResetShowsWhyAndLeavesBothScreens) {
    auto detail = openDetail();
    ASSERT_TRUE(detail);
    struct Case {
        std::optional<Fault> fault;
        std::string code;
        std::optional<std::string> shown;
    };
    // A server error shows some non-empty text, not checked word for word; an error object shows
    // its message.
    const Case cases[] = {
        {Fault::of(Fault::Kind::ServerError), "2468", std::nullopt},
        {Fault::errorObject(5, "验证码已过期"), "2468", "验证码已过期"},
        // A wrong code: the client makes the reply's true "error_code" an error, described by its "error".
        {std::nullopt, "1111", "验证码错误"},
    };
    std::size_t sent = 0;
    for (const Case& c : cases) {
        if (c.fault) service_->setFault("POST /api/user/forget_password", *c.fault);
        typeInto(detail->verificationTextFiled(), c.code);
        typeInto(detail->passwordTextFiled(), "nouveau123");
        detail->loginAction(nullptr);
        waitForRequest("user/forget_password", ++sent);
        const auto shown = shownHUDText(detail->view());
        ASSERT_TRUE(shown) << c.code;
        if (c.shown) {
            EXPECT_EQ(*shown, *c.shown);
        }
        EXPECT_FALSE(shown->empty());
        host_->runFor(0.5);
        EXPECT_EQ(navigation_->topViewController(), detail);
        // Login, the first screen and the detail all stay on the stack.
        EXPECT_EQ(navigation_->viewControllers().size(), 3u);
        // With the half second before it, two seconds pass so the message is gone before the next
        // case.
        host_->runFor(1.5);
    }
}

TEST_F(KQForgetPasswordViewControllerTest, APoppedDetailGoesAtOnceDuringItsCountdown) {
    auto detail = openDetail();
    ASSERT_TRUE(detail);
    // Starts a resend so the countdown timer is running.
    detail->verifyAction(nullptr);
    waitForRequest("user/verify_code", 2);
    passSeconds(2);
    ASSERT_TRUE(detail->currentVerifyTimer());
    const ns::Weak<KQForgetPasswordDetailViewController> weak(detail);
    // The test's own strong reference is dropped so it no longer keeps the screen alive.
    detail.reset();
    navigation_->popViewControllerAnimated(false);
    host_->runOnce();
    // The screen is gone after one turn of the loop even though its timer was running.
    EXPECT_FALSE(weak.lock());
    // Further ticks pass with the screen gone.
    passSeconds(2);
}

TEST_F(KQForgetPasswordViewControllerTest, SubmitChecksTheCodeThenThePassword) {
    auto detail = openDetail();
    ASSERT_TRUE(detail);
    struct Case {
        std::string code, password;
        const char* message;
    };
    // The code length is checked before the password. A three-digit code fails first even with a
    // good password, and a five-character password fails once the code has four digits.
    for (const Case& c : {Case{"246", "nouveau123", "验证码长度不正确"}, Case{"2468", "court", "密码至少为6位"}}) {
        detail->verificationTextFiled()->setText(c.code);
        detail->passwordTextFiled()->setText(c.password);
        detail->loginAction(nullptr);
        EXPECT_EQ(keptClientCount(*detail), 0u) << c.code << " / " << c.password << ": nothing sent";
        EXPECT_EQ(shownHUDText(detail->view()), c.message);
        host_->runFor(2.0);
    }
}

}  // namespace
