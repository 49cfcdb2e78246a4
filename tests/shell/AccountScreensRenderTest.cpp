#include <gtest/gtest.h>

#include <string>

#include "platform/kits/MessagingKit.h"
#include "shell/KQRegisterViewController.h"
#include "tests/shell/AccountScreenFixture.h"
#include "tests/support/ReferenceImage.h"
#include "ui/ApplicationChrome.h"

namespace {

// The account screens rendered at scale 2 and compared with the reference images, in the
// application's bar chrome and with the messaging app installed, as the launch shows them.
class AccountScreensRenderTest : public AccountScreenFixture {
protected:
    void SetUp() override {
        AccountScreenFixture::SetUp();
        installApplicationChrome();
        kits::MessagingKit::scriptAppInstalled(true);
    }
    void TearDown() override {
        kits::MessagingKit::scriptAppInstalled(false);
        AccountScreenFixture::TearDown();
    }
};

TEST_F(AccountScreensRenderTest, LoginOnFirstLaunch) {
    presentLogin();
    host_->runFor(0.5);
    EXPECT_TRUE(testsupport::windowMatchesReference(*host_, *window_, "shell/login_first_launch.png"));
}

TEST_F(AccountScreensRenderTest, RegistrationMidCountdown) {
    presentLogin();
    host_->tap(*login_->registerButton());
    host_->runFor(0.5);
    auto screen = ns::cast<KQRegisterViewController>(navigation_->topViewController());
    ASSERT_TRUE(screen);
    typeInto(screen->loginNameTextFiled(), "13900000009");
    screen->verifyAction(nullptr);
    waitForRequest("user/verify_code");
    // Past the confirmation message, twenty seconds into the minute.
    passSeconds(20);
    ASSERT_EQ(screen->verificationButton()->titleForState(ui::ControlStateNormal).value_or(""), "40秒");
    EXPECT_TRUE(testsupport::windowMatchesReference(*host_, *window_, "shell/registration_countdown.png"));
}

}  // namespace
