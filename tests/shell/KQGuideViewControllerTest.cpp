/*
 * Checks the guide screen on a 375 by 667 profile. It covers where the login and register buttons
 * sit and shows that login comes up presented in its own stack with a back item. Registration is
 * pushed onto the guide's stack and does nothing without one. A last test builds a panel button in
 * both orders and compares its frames.
 */
#include "shell/KQGuideViewController.h"

#include "platform/ui/NavigationItem.h"
#include "shell/KQLeftPanelButton.h"
#include "shell/KQRegisterViewController.h"
#include "tests/shell/AccountScreenFixture.h"
#include "ui/ViewSizes.h"

namespace {

class KQGuideViewControllerTest : public AccountScreenFixture {
protected:
    void SetUp() override {
        AccountScreenFixture::SetUp();
        // The profile is set before the host starts so the window below takes its screen size.
        useProfile(375, 667);
        startHost();
        window_ = ns::make<ui::Window>(cg::Rect{{0, 0}, host_->application()->screenSize()});
        guide_ = ns::make<KQGuideViewController>();
    }
    void TearDown() override {
        guide_.reset();
        AccountScreenFixture::TearDown();
    }

    ns::Ref<KQGuideViewController> guide_;
};

TEST_F(KQGuideViewControllerTest, LoginComesUpClosableAndRegistrationIsPushed) {
    navigation_ = ns::make<ui::NavigationController>(guide_);
    window_->setRootViewController(navigation_);
    window_->makeKeyAndVisible();
    host_->runOnce();
    // The guide keeps the navigation bar hidden.
    EXPECT_TRUE(navigation_->isNavigationBarHidden());
    // The login button sits 23 points above the bottom and 25 from the right; register sits 25
    // from the left.
    EXPECT_EQ(bottom(*guide_->loginButton()), 667 - 23);
    EXPECT_EQ(right(*guide_->loginButton()), 375 - 25);
    EXPECT_EQ(left(*guide_->registerButton()), 25);

    ASSERT_TRUE(host_->tap(*guide_->loginButton()));
    host_->runFor(0.5);
    // Login is presented as a navigation controller of its own rather than pushed.
    auto stack = ns::cast<ui::NavigationController>(guide_->presentedViewController());
    ASSERT_TRUE(stack);
    auto login = ns::cast<KQLoginViewController>(stack->topViewController());
    ASSERT_TRUE(login);
    EXPECT_TRUE(login->isNeedLeftButton());
    const auto& back = login->navigationItem()->leftBarButtonItem();
    ASSERT_TRUE(back) << "the login screen keeps its 返回";
    // The back item dismisses that presentation.
    back->sendAction();
    host_->runFor(0.5);
    EXPECT_FALSE(guide_->presentedViewController());

    ASSERT_TRUE(host_->tap(*guide_->registerButton()));
    host_->runFor(0.5);
    // Registration is pushed onto the guide's own stack.
    EXPECT_TRUE(ns::cast<KQRegisterViewController>(navigation_->topViewController()));
    navigation_->popViewControllerAnimated(false);
    host_->runOnce();
    EXPECT_TRUE(navigation_->isNavigationBarHidden()) << "hidden again as the guide comes back";
}

TEST_F(KQGuideViewControllerTest, RegistrationNeedsAStack) {
    window_->setRootViewController(guide_);
    window_->makeKeyAndVisible();
    host_->runOnce();
    // The guide is the window's root here, with no navigation controller around it.
    guide_->registerAction(nullptr);
    host_->runFor(0.5);
    // Nothing is presented and the root stays the guide.
    EXPECT_FALSE(guide_->presentedViewController());
    EXPECT_EQ(window_->rootViewController(), guide_);
}

TEST_F(KQGuideViewControllerTest, APanelButtonLaysOutTheSameWhicheverPartComesFirst) {
    struct Layout {
        cg::Rect icon, text, line;
    };
    // Builds a 240 by 45 button, setting the text before or after the icon.
    auto build = [](bool textFirst) {
        auto button = ns::make<KQLeftPanelButton>(cg::makeRect(0, 0, 240, 45));
        if (textFirst) button->setText("错题本");
        button->setIconName("icon_history_drawer.png");
        if (!textFirst) button->setText("错题本");
        return Layout{button->icon()->frame(), button->textLabel()->frame(), button->seperatorLine()->frame()};
    };
    const Layout textFirst = build(true);
    const Layout iconFirst = build(false);
    EXPECT_EQ(textFirst.icon, iconFirst.icon);
    EXPECT_EQ(textFirst.text, iconFirst.text);
    EXPECT_EQ(textFirst.line, iconFirst.line);
    // Icon at x 30, text at x 63, icon centred on y 22.
    EXPECT_EQ(textFirst.icon.origin.x, 30);
    EXPECT_EQ(textFirst.text.origin.x, 63);
    EXPECT_GT(textFirst.icon.size.width, 0);
    EXPECT_GT(textFirst.text.size.width, 0);
    EXPECT_EQ(textFirst.icon.origin.y + textFirst.icon.size.height / 2, 22);
    // The separator runs from x 10 to the button's right edge at 240, one point high, at y 45.
    EXPECT_EQ(textFirst.line, cg::makeRect(10, 45, 230, 1));
}

}  // namespace
