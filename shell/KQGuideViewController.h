#pragma once

// A welcome screen with the logo and two small buttons that open the login screen (closable with
// "返回") and the registration screen.

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "ui/LZViewController.h"

class KQGuideViewController : public LZViewController {
    NS_OBJECT(KQGuideViewController, LZViewController)
public:
    KQGuideViewController() = default;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // Presents a new login screen that keeps its "返回", in a navigation controller of its own.
    void loginAction(const ns::Id& sender);
    // Pushes the registration screen on this screen's stack; nothing outside a stack.
    void registerAction(const ns::Id& sender);
    // The trial's entry, kept with the others; the screen offers no trial, so no button leads
    // here and it does nothing.
    void tryAction(const ns::Id&) {}

    const ns::Ref<ui::ImageView>& logoImageView() const { return logoImageView_; }
    const ns::Ref<ui::Button>& loginButton() const { return loginButton_; }
    const ns::Ref<ui::Button>& registerButton() const { return registerButton_; }

private:
    ns::Ref<ui::Button> linkButton(const char* title, const cg::Size& size,
                                   void (KQGuideViewController::*action)(const ns::Id&));
    void hideNavigationBar();

    ns::Ref<ui::ImageView> logoImageView_;
    ns::Ref<ui::Button> loginButton_;
    ns::Ref<ui::Button> registerButton_;
};
