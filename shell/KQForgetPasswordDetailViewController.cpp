/*
 * The second step of password recovery: it shows the phone number a code was sent to, takes that
 * code and a new password, and submits them. viewDidLoad builds two labels, a white panel with
 * both fields and the code button, and the confirm button. textFieldChanged enables confirm only
 * while both fields hold text. verifyAction asks for a new code and starts the countdown.
 * loginAction checks lengths before sendLoginRequest, whose success pops this screen and tells the
 * delegate. Both requests hold the controller weakly and do nothing once it is gone.
 */
#include "shell/KQForgetPasswordDetailViewController.h"

#include "foundation/DictionaryTypeCast.h"
#include "foundation/MutableDictionarySetValue.h"
#include "foundation/StringUtils.h"
#include "platform/ns/String.h"
#include "platform/ui/NavigationController.h"
#include "shell/KQAccountForm.h"
#include "shell/KQAccountRequest.h"
#include "shell/KQTextLimit.h"
#include "shell/KQVerifyCodeCountdown.h"
#include "ui/ColorSkin.h"
#include "ui/ViewSizes.h"

void KQForgetPasswordDetailViewController::viewDidLoad() {
    KQVerifyCodeForm::viewDidLoad();
    configFormView("忘记密码");
    // Every frame below is derived from this width. On a 375-point view the code field is 220 wide
    // and the divider stands at 250.
    const double viewWidth = width(*view());

    descLabel_ = ns::make<ui::Label>();
    descLabel_->setText(std::string("我们已将验证码发送到您的手机："));
    descLabel_->setTextColor(skinColorForKey("LoginTextFieldPlaceholderTextColor"));
    descLabel_->setFont(ui::Font::systemFontOfSize(15));
    descLabel_->sizeToFit();
    setCenterX(*descLabel_, viewWidth / 2);
    setTop(*descLabel_, 89);
    scrollView()->addSubview(descLabel_);

    phoneLabel_ = ns::make<ui::Label>();
    phoneLabel_->setText(phoneNumber_);
    phoneLabel_->setTextColor(ui::Color::whiteColor());
    phoneLabel_->setFont(ui::Font::systemFontOfSize(40));
    phoneLabel_->sizeToFit();
    setCenterX(*phoneLabel_, viewWidth / 2);
    setTop(*phoneLabel_, bottom(*descLabel_) + 10);
    scrollView()->addSubview(phoneLabel_);

    // The panel starts 15 points below the phone number and is 91 high: two 44-point rows at 1 and
    // 46, with 1-point lines at 45 and 90.
    commonBackgroundView_ = ns::make<ui::View>(cg::makeRect(0, bottom(*phoneLabel_) + 15, viewWidth, 91));
    commonBackgroundView_->setBackgroundColor(ui::Color::whiteColor());
    scrollView()->addSubview(commonBackgroundView_);
    // Frames from here on are in the panel's coordinates; the top line at y -1 sits just above the
    // panel's edge.
    lineView1_ = accountFormHorizontalLine(cg::makeRect(0, -1, viewWidth, 1));
    verificationTextFiled_ = accountFormTextField(cg::makeRect(15, 1, viewWidth - 155, 44), "请输入验证码");
    lineView2_ = accountFormHorizontalLine(cg::makeRect(15, 45, viewWidth, 1));
    verticalLineView_ = accountFormVerticalLine(cg::makeRect(viewWidth - 125, 1, 1, 44));
    passwordTextFiled_ = accountFormTextField(cg::makeRect(15, 46, viewWidth - 30, 44), "请输入密码");
    makePasswordField(*passwordTextFiled_);
    lineView3_ = accountFormHorizontalLine(cg::makeRect(0, 90, viewWidth, 1));
    // Aligned to the panel's right edge, at the same height as the code field.
    verificationButton_ = verificationCodeButton(cg::makeRect(
        viewWidth - kVerifyCodeButtonWidth, verificationTextFiled_->frame().origin.y, kVerifyCodeButtonWidth, 44));
    verificationButton_->addTarget(ns::retained(this), &KQForgetPasswordDetailViewController::verifyAction,
                                   ui::ControlEventTouchUpInside);
    for (const ns::Ref<ui::View>& part :
         std::initializer_list<ns::Ref<ui::View>>{lineView1_, verificationTextFiled_, lineView2_, verticalLineView_,
                                                  passwordTextFiled_, lineView3_, verificationButton_}) {
        commonBackgroundView_->addSubview(part);
    }
    setFormFields({verificationTextFiled_, passwordTextFiled_});

    confirmButton_ = accountFormMainButton("登陆", viewWidth, bottom(*commonBackgroundView_) + 30);
    confirmButton_->addTarget(ns::retained(this), &KQForgetPasswordDetailViewController::loginAction,
                              ui::ControlEventTouchUpInside);
    scrollView()->addSubview(confirmButton_);
}

void KQForgetPasswordDetailViewController::textFieldChanged() {
    // Guarded on the button, which viewDidLoad makes last, so both fields exist whenever it does.
    if (!confirmButton_) return;
    confirmButton_->setEnabled(!passwordTextFiled_->text().empty() && !verificationTextFiled_->text().empty());
}

bool KQForgetPasswordDetailViewController::textFieldShouldChangeCharactersInRange(ui::TextField& field,
                                                                                  ui::TextRange range,
                                                                                  const std::string& replacement) {
    // A lone newline is let through before any weight check.
    if (replacement == "\n") return true;
    // Each field has its own refused weight, and any other field gets 0 and is not limited. A
    // change is accepted while it stays within one less than the refused weight.
    const std::int32_t refused = &field == passwordTextFiled_.get()       ? kPasswordRefusedWeight
                                 : &field == verificationTextFiled_.get() ? kCodeRefusedWeight
                                                                          : 0;
    return refused == 0 || changeWithinWeight(field, range, replacement, refused - 1);
}

void KQForgetPasswordDetailViewController::loginAction(const ns::Id&) {
    // Lengths are counted in characters. A 4-digit code passes, while a 5-digit one shows the
    // length message and sends nothing.
    if (characterCount(verificationTextFiled_->text()) != 4) {
        showAccountFormMessage(view(), "验证码长度不正确");
    } else if (characterCount(passwordTextFiled_->text()) < 6) {
        // A 5-character password stops here, and so no request is sent.
        showAccountFormMessage(view(), "密码至少为6位");
    } else {
        sendLoginRequest();
    }
}

void KQForgetPasswordDetailViewController::verifyAction(const ns::Id&) {
    // The countdown starts as soon as the request is sent, not when its reply arrives, so it runs
    // whatever the reply.
    sendVerifyRequest();
    startCountdown();
}

void KQForgetPasswordDetailViewController::sendVerifyRequest() {
    auto parameters = ns::make<ns::MutableDictionary>();
    setSafeObject(*parameters, phoneNumber_ ? ns::Id(ns::str(*phoneNumber_)) : ns::Id(), "phone_number");
    const ns::Weak<KQForgetPasswordDetailViewController> weak(ns::retained(this));
    sendAccountRequest(*this, "user/verify_code", parameters, {}, [weak](const KQAccountReply& reply) {
        auto self = weak.lock();
        if (!self) return;
        // A transport error's description comes first; otherwise the server's message is shown, or
        // a default notice when the server sends none.
        if (reply.error) return void(showAccountFormMessage(self->view(), reply.error->localizedDescription()));
        showAccountFormMessage(self->view(), reply.message.value_or("验证码已发送到您的手机，请查收"));
    });
}

void KQForgetPasswordDetailViewController::sendLoginRequest() {
    auto parameters = ns::make<ns::MutableDictionary>();
    setSafeObject(*parameters, phoneNumber_ ? ns::Id(ns::str(*phoneNumber_)) : ns::Id(), "phone_number");
    setSafeObject(*parameters, ns::str(verificationTextFiled_->text()), "verify_code");
    setSafeObject(*parameters, ns::str(passwordTextFiled_->text()), "password");
    const ns::Weak<KQForgetPasswordDetailViewController> weak(ns::retained(this));
    sendAccountRequest(*this, "user/forget_password", parameters, {}, [weak](const KQAccountReply& reply) {
        auto self = weak.lock();
        if (!self) return;
        if (reply.error) return void(showAccountFormMessage(self->view(), reply.error->localizedDescription()));
        // Any server message is treated as the outcome and shown, and the screen stays; an
        // "error_code" that reads true is the other failure.
        if (reply.message) return void(showAccountFormMessage(self->view(), *reply.message));
        if (lz_boolForKey(reply.data, "error_code")) return void(showAccountFormMessage(self->view(), "重置密码失败"));
        // On success the screen pops without animation before the delegate is told. The delegate
        // is held weakly, so a delegate that is gone is skipped.
        if (auto navigation = self->navigationController()) navigation->popViewControllerAnimated(false);
        if (auto delegate = self->delegate_.lock()) delegate->didFinishFindPassword(*self);
    });
}
