#pragma once

// The second password-recovery screen: shows the number the code went to, takes the code and the
// new password, can ask for another code with a countdown on its button, and sends the reset.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/ns/WeakProtocol.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "shell/KQVerifyCodeForm.h"
#include "ui/LZTextField.h"

class KQForgetPasswordDetailViewController;

class KQForgetPasswordDetailViewControllerDelegate {
public:
    virtual ~KQForgetPasswordDetailViewControllerDelegate() = default;
    // Told after a successful reset, once the detail screen has left the stack.
    virtual void didFinishFindPassword(KQForgetPasswordDetailViewController& detail) = 0;
};

class KQForgetPasswordDetailViewController final : public KQVerifyCodeForm {
    NS_OBJECT(KQForgetPasswordDetailViewController, KQVerifyCodeForm)
public:
    // Weighted lengths (ASCII 1, others 2) that a field refuses.
    static constexpr std::int32_t kPasswordRefusedWeight = 21;
    static constexpr std::int32_t kCodeRefusedWeight = 5;

    const std::optional<std::string>& phoneNumber() const { return phoneNumber_; }
    void setPhoneNumber(std::optional<std::string> phoneNumber) { phoneNumber_ = std::move(phoneNumber); }
    template <class T>
    void setDelegate(const ns::Ref<T>& delegate) {
        delegate_.set(delegate);
    }

    void viewDidLoad() override;

    void textFieldChanged() override;
    bool textFieldShouldChangeCharactersInRange(ui::TextField& field, ui::TextRange range,
                                                const std::string& replacement) override;

    // The "登陆" button: checks the code and the password, then sendLoginRequest.
    void loginAction(const ns::Id& sender) override;
    // The resend button: another code and a new countdown.
    void verifyAction(const ns::Id& sender);
    void sendVerifyRequest();
    void sendLoginRequest();

    const ns::Ref<LZTextField>& verificationTextFiled() const { return verificationTextFiled_; }
    const ns::Ref<LZTextField>& passwordTextFiled() const { return passwordTextFiled_; }
    const ns::Ref<ui::Button>& confirmButton() const { return confirmButton_; }
    const ns::Ref<ui::Label>& phoneLabel() const { return phoneLabel_; }

private:
    std::optional<std::string> phoneNumber_;
    ns::WeakProtocol<KQForgetPasswordDetailViewControllerDelegate> delegate_;
    ns::Ref<ui::Label> descLabel_;
    ns::Ref<ui::Label> phoneLabel_;
    ns::Ref<ui::View> commonBackgroundView_;
    ns::Ref<ui::ImageView> lineView1_;
    ns::Ref<ui::ImageView> lineView2_;
    ns::Ref<ui::ImageView> lineView3_;
    ns::Ref<ui::ImageView> verticalLineView_;
    ns::Ref<LZTextField> verificationTextFiled_;
    ns::Ref<LZTextField> passwordTextFiled_;
    ns::Ref<ui::Button> confirmButton_;
};
