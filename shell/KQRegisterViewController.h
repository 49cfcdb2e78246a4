#pragma once

// Creates an account from a phone number, an SMS code and a password. A successful registration
// saves the account as the current one, sets the login flag and closes the presented login stack.

#include "platform/ui/Button.h"
#include "shell/KQVerifyCodeForm.h"
#include "ui/LZTextField.h"

class KQRegisterViewController final : public KQVerifyCodeForm {
    NS_OBJECT(KQRegisterViewController, KQVerifyCodeForm)
public:
    void viewDidLoad() override;

    void textFieldChanged() override;

    // The SMS-code request, with its countdown.
    void verifyAction(const ns::Id& sender);
    // Validation, then the registration.
    void loginAction(const ns::Id& sender) override;
    void sendLoginRequest();
    void saveAccountInfo(const ns::Ref<ns::Dictionary>& accountDict);
    // Closes the presented stack this screen is in, from any depth.
    void dismissAllModalViewAnimated(bool animated);

    const ns::Ref<ui::Button>& confirmButton() const { return confirmButton_; }
    const ns::Ref<LZTextField>& loginNameTextFiled() const { return loginNameTextFiled_; }
    const ns::Ref<LZTextField>& passwordTextFiled() const { return passwordTextFiled_; }
    const ns::Ref<LZTextField>& verificationTextFiled() const { return verificationTextFiled_; }

private:
    ns::Ref<ui::Button> confirmButton_;
    ns::Ref<LZTextField> loginNameTextFiled_;
    ns::Ref<LZTextField> passwordTextFiled_;
    ns::Ref<LZTextField> verificationTextFiled_;
    ns::Ref<ui::View> commonBackgroundView_;
    ns::Ref<ui::ImageView> lineView1_;
    ns::Ref<ui::ImageView> lineView2_;
    ns::Ref<ui::ImageView> lineView3_;
    ns::Ref<ui::ImageView> lineView4_;
    ns::Ref<ui::ImageView> verticalLineView_;
};
