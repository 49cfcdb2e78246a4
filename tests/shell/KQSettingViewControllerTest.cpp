/*
 * Drives the settings screen, presented as the root of a navigation stack for a signed-in user,
 * through taps on its buttons. It checks what each tap leads to: a confirmed logout, the pushed
 * feedback and about screens, and the version-check message.
 */
#include "shell/KQSettingViewController.h"

#include "platform/ui/NavigationItem.h"
#include "shell/KQAboutViewController.h"
#include "shell/KQAccountRequest.h"
#include "shell/KQViewsFeedbackController.h"
#include "tests/shell/SignedInScreenFixture.h"
#include "ui/ViewSizes.h"

namespace {

class KQSettingViewControllerTest : public SignedInScreenFixture {
protected:
    // Each test starts from the signed-in fixture with the settings screen already presented, so
    // taps reach buttons that are on screen.
    void SetUp() override {
        SignedInScreenFixture::SetUp();
        settings_ = ns::make<KQSettingViewController>();
        presentInNavigation(settings_);
    }
    void TearDown() override {
        settings_.reset();
        SignedInScreenFixture::TearDown();
    }

    ns::Ref<KQSettingViewController> settings_;
};

TEST_F(KQSettingViewControllerTest, LogoutAsksFirstAndThenOnlyLowersTheFlag) {
    EXPECT_TRUE(settings_->hidesBottomBarWhenPushed());
    ASSERT_TRUE(host_->tap(*settings_->logoutButton()));
    auto alert = shownAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "提示");
    EXPECT_EQ(alert->message(), "确定要注销账号么？");
    EXPECT_EQ(alert->buttonTitleAtIndex(0), "取消");
    // Index 0 is the cancel button: after one pass of the loop the user is still logged in and the
    // settings stack is still presented.
    alert->tapButtonAtIndex(0);
    host_->runOnce();
    EXPECT_TRUE(KQAccountManager::sharedManager()->hasLogin());
    EXPECT_EQ(root_->presentedViewController(), navigation_);

    ASSERT_TRUE(host_->tap(*settings_->logoutButton()));
    alert = shownAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->buttonTitleAtIndex(1), "确定");
    alert->tapButtonAtIndex(1);
    host_->runOnce();
    // Without animation: the settings stack is gone and the login screen is up at once.
    EXPECT_TRUE(presentedLogin());
    // Confirming only lowers the login flag: the account keeps its phone number and token, and no
    // login request is sent.
    EXPECT_FALSE(KQAccountManager::sharedManager()->hasLogin());
    const auto& account = KQAccountManager::sharedManager()->currentAccount();
    ASSERT_TRUE(account);
    EXPECT_EQ(account->phoneNumber(), kPhone);
    EXPECT_EQ(account->token(), token_);
    EXPECT_TRUE(requestsTo("user/login").empty());
}

TEST_F(KQSettingViewControllerTest, RowsPushFeedbackAndAboutAndOnlyAboutHasNoHighlight) {
    EXPECT_EQ(settings_->title(), "设置");
    EXPECT_EQ(settings_->navigationItem()->leftBarButtonItem()->title(), "返回");
    struct Row {
        ns::Ref<ui::Button> button;
        const char* title;
        bool highlights;
    };
    const Row rows[] = {{settings_->checkButton(), "意见反馈", true},
                        {settings_->viewsButton(), "关于我们", false},
                        {settings_->logoutButton(), "退出登录", true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.title);
        EXPECT_EQ(row.button->titleForState(ui::ControlStateNormal), row.title);
        // Only the about row has no highlighted background, and every row has an image in the
        // normal state.
        EXPECT_EQ(static_cast<bool>(row.button->backgroundImageForState(ui::ControlStateHighlighted)), row.highlights);
        EXPECT_TRUE(row.button->imageForState(ui::ControlStateNormal));
    }
    EXPECT_EQ(top(*settings_->commonBackgroundView1()), 94 + 90 + 30);

    ASSERT_TRUE(host_->tap(*settings_->checkButton()));
    host_->runFor(0.5);
    EXPECT_TRUE(ns::cast<KQViewsFeedbackController>(topScreen()));
    navigation_->popViewControllerAnimated(false);

    ASSERT_TRUE(host_->tap(*settings_->viewsButton()));
    host_->runFor(0.5);
    auto about = ns::cast<KQAboutViewController>(topScreen());
    ASSERT_TRUE(about);
    EXPECT_EQ(about->title(), "关于我们");
    // The bundle's version differs from 1.0.0, so the 1.0.0 in the label does not come from the
    // bundle.
    EXPECT_NE(bundleVersion(), "1.0.0");
    EXPECT_EQ(about->versionLabel()->text(), "雀岭法语 V 1.0.0");
    EXPECT_EQ(top(*about->versionLabel()), height(*about->view()) / 2);
    // 375 is the screen width set by the fixture's profile, so the icon is centred horizontally.
    EXPECT_EQ(centerX(*about->iconView()), 375 / 2.0);
}

TEST_F(KQSettingViewControllerTest, TheVersionCheckSaysItIsTheNewest) {
    settings_->checkAction(nullptr);
    // checkAction is called directly with no sender, and the message is gone after two seconds.
    EXPECT_EQ(shownHUDText(settings_->view()), "当前版本已是最新版本");
    host_->runFor(2.0);
    EXPECT_FALSE(shownHUDText(settings_->view()));
}

}  // namespace
