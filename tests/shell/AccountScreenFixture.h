#pragma once

// The account screens in the stack the login gate presents: a plain root in a key window, the
// login screen presented over it in its own navigation controller, whose bar is opaque and tinted
// as the launch's.

#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "platform/ui/NavigationBar.h"
#include "shell/KQLoginViewController.h"
#include "tests/app/LaunchFixture.h"
#include "ui/ColorSkin.h"

class AccountScreenFixture : public LaunchFixture {
protected:
    // A new login screen each time, in place of the one up.
    void presentLogin() {
        if (!host_) {
            useProfile(375, 667);
            startHost();
            window_ = ns::make<ui::Window>(cg::Rect{{0, 0}, host_->application()->screenSize()});
            root_ = ns::make<ui::ViewController>();
            window_->setRootViewController(root_);
            window_->makeKeyAndVisible();
        }
        if (root_->presentedViewController()) root_->dismissViewControllerAnimated(false);
        login_ = ns::make<KQLoginViewController>();
        navigation_ = ns::make<ui::NavigationController>(login_);
        navigation_->navigationBar()->setTranslucent(false);
        navigation_->navigationBar()->setBarTintColor(skinColorForKey("KVNMainNavigationbarBackgroundColor"));
        root_->presentViewController(navigation_, false);
        host_->runOnce();
    }

    void TearDown() override {
        // Lets the screens' animations and delayed hides end, so that a screen on its way out goes
        // with its test instead of answering the next test's sign-in.
        if (host_) host_->runFor(2.0);
        login_.reset();
        navigation_.reset();
        root_.reset();
        window_.reset();
        LaunchFixture::TearDown();
    }

    // Types into the field as the keyboard would.
    void typeInto(const ns::Ref<LZTextField>& field, const std::string& text) {
        field->becomeFirstResponder();
        field->setText("");
        host_->type(text);
    }

    // Whole seconds, each in one step, so that one-shot timers re-armed every second fire on
    // the second rather than a step late.
    void passSeconds(int seconds) {
        for (int i = 0; i < seconds; ++i) {
            host_->manualClock()->advanceSeconds(1.0);
            host_->runOnce();
        }
    }

    bool loginIsUp() const { return static_cast<bool>(root_->presentedViewController()); }

    ns::Ref<ui::Window> window_;
    ns::Ref<ui::ViewController> root_;
    ns::Ref<ui::NavigationController> navigation_;
    ns::Ref<KQLoginViewController> login_;
};
