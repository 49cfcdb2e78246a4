#pragma once

// The first password-recovery screen: takes the phone number and has a code sent to it, then
// pushes the detail screen. After a reset both leave the login screen's stack without animation.

#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"
#include "shell/KQForgetPasswordDetailViewController.h"
#include "ui/LZTextField.h"
#include "ui/LZViewController.h"

class KQForgetPasswordViewController : public LZViewController,
                                       public ui::TextFieldDelegate,
                                       public KQForgetPasswordDetailViewControllerDelegate {
    NS_OBJECT(KQForgetPasswordViewController, LZViewController)
public:
    KQForgetPasswordViewController();
    ~KQForgetPasswordViewController() override;

    void viewDidLoad() override;

    void textFieldChanged();
    bool textFieldShouldReturn(ui::TextField& field) override;
    bool textFieldShouldClear(ui::TextField& field) override;
    void textFieldDidEndEditing(ui::TextField& field) override;

    // The "下一步" button: checks the number, then checkPhoneNumber.
    void loginAction(const ns::Id& sender);
    void checkPhoneNumber();
    void didFinishFindPassword(KQForgetPasswordDetailViewController& detail) override;

    const ns::Ref<ui::Button>& nextButton() const { return nextButton_; }
    const ns::Ref<LZTextField>& loginNameTextFiled() const { return loginNameTextFiled_; }

private:
    // Shows the failure; once it has gone the button takes taps again, if the screen is still there.
    void showFailure(const std::string& text);

    ns::Ref<ui::Button> nextButton_;
    ns::Ref<LZTextField> loginNameTextFiled_;
    ns::Ref<ui::View> commonBackgroundView_;
    ns::Ref<ui::ImageView> lineView1_;
    ns::Ref<ui::ImageView> lineView2_;
};
