/*
 * Registers a new account on a scrolling form with phone number, verification code and password
 * rows. `textFieldChanged` enables the "登陆" button once all three fields have text, and the code
 * button once there is a phone number and no countdown is running. The code button checks for 11
 * characters, starts the countdown and calls "user/verify_code", cancelling the countdown on any
 * failure. The main button checks the phone, a 4-character code and a password of at least 6
 * characters, then calls "user/regist". Success saves the account with its phone number, marks it
 * logged in and dismisses every presented screen from the top.
 */
#include "shell/KQRegisterViewController.h"

#include "foundation/DictionaryTypeCast.h"
#include "foundation/MutableDictionarySetValue.h"
#include "platform/ns/String.h"
#include "shell/KQAccountCardLayout.h"
#include "shell/KQAccountForm.h"
#include "shell/KQAccountManager.h"
#include "shell/KQAccountRequest.h"
#include "shell/KQVerifyCodeCountdown.h"
#include "ui/ViewSizes.h"

namespace {

constexpr double kRegisterCardHeight = 136;

}  // namespace

void KQRegisterViewController::viewDidLoad() {
    KQVerifyCodeForm::viewDidLoad();
    configFormView("新用户");
    const double viewWidth = width(*view());

    commonBackgroundView_ = ns::make<ui::View>(cg::makeRect(0, kAccountCardTop, viewWidth, kRegisterCardHeight));
    commonBackgroundView_->setBackgroundColor(ui::Color::whiteColor());
    scrollView()->addSubview(commonBackgroundView_);
    lineView1_ = accountFormHorizontalLine(cg::makeRect(0, -1, viewWidth, 1));
    loginNameTextFiled_ = accountFormTextField(
        cg::makeRect(kAccountFieldInset, 1, viewWidth - 2 * kAccountFieldInset, kAccountRowHeight), "您的手机号");
    // The lines between rows start at the field inset, while the top and bottom lines span the
    // full width.
    lineView2_ = accountFormHorizontalLine(cg::makeRect(kAccountFieldInset, 45, viewWidth, 1));
    // The vertical line at `viewWidth - 125` separates the code field, which is `viewWidth - 155`
    // wide, from the code button placed at the right end of the same row.
    verticalLineView_ = accountFormVerticalLine(cg::makeRect(viewWidth - 125, 46, 1, kAccountRowHeight));
    verificationTextFiled_ =
        accountFormTextField(cg::makeRect(kAccountFieldInset, 46, viewWidth - 155, kAccountRowHeight), "请输入验证码");
    lineView3_ = accountFormHorizontalLine(cg::makeRect(kAccountFieldInset, 90, viewWidth, 1));
    passwordTextFiled_ = accountFormTextField(
        cg::makeRect(kAccountFieldInset, 91, viewWidth - 2 * kAccountFieldInset, kAccountRowHeight), "请输入密码");
    makePasswordField(*passwordTextFiled_);
    lineView4_ = accountFormHorizontalLine(cg::makeRect(0, 135, viewWidth, 1));
    for (const ns::Ref<ui::View>& part :
         std::initializer_list<ns::Ref<ui::View>>{lineView1_, loginNameTextFiled_, lineView2_, verticalLineView_,
                                                  verificationTextFiled_, lineView3_, passwordTextFiled_, lineView4_}) {
        commonBackgroundView_->addSubview(part);
    }
    setFormFields({loginNameTextFiled_, verificationTextFiled_, passwordTextFiled_});

    // The main button sits 30 points below the 136-point card.
    confirmButton_ = accountFormMainButton("登陆", viewWidth, bottom(*commonBackgroundView_) + 30);
    confirmButton_->addTarget(ns::retained(this), &KQRegisterViewController::loginAction,
                              ui::ControlEventTouchUpInside);
    scrollView()->addSubview(confirmButton_);

    verificationButton_ = verificationCodeButton(cg::makeRect(viewWidth - kVerifyCodeButtonWidth,
                                                              verificationTextFiled_->frame().origin.y,
                                                              kVerifyCodeButtonWidth, kAccountRowHeight));
    verificationButton_->addTarget(ns::retained(this), &KQRegisterViewController::verifyAction,
                                   ui::ControlEventTouchUpInside);
    commonBackgroundView_->addSubview(verificationButton_);

    // Both buttons start disabled until `textFieldChanged` sees the required text.
    confirmButton_->setEnabled(false);
    verificationButton_->setEnabled(false);
}

void KQRegisterViewController::textFieldChanged() {
    if (!confirmButton_) return;
    const bool hasPhone = !loginNameTextFiled_->text().empty();
    confirmButton_->setEnabled(hasPhone && !verificationTextFiled_->text().empty() &&
                               !passwordTextFiled_->text().empty());
    // The code button stays off while a countdown timer exists, so `verifyAction` cannot fire
    // twice before the countdown ends or is cancelled.
    verificationButton_->setEnabled(hasPhone && !currentVerifyTimer());
}

void KQRegisterViewController::loginAction(const ns::Id&) {
    const char* problem = nullptr;
    // Checks run in order and only the first problem is shown. A 5-character password fails
    // because `<= 5` rejects it.
    if (!isValidPhoneNumber(loginNameTextFiled_->text())) {
        problem = "您输入的手机号有误";
    } else if (characterCount(verificationTextFiled_->text()) != 4) {
        problem = "验证码长度不正确";
    } else if (characterCount(passwordTextFiled_->text()) <= 5) {
        problem = "密码至少为6位";
    }
    if (problem) {
        showAccountFormMessage(view(), problem);
        return;
    }
    sendLoginRequest();
}

void KQRegisterViewController::verifyAction(const ns::Id&) {
    const std::string phone = loginNameTextFiled_->text();
    // Only the length is checked here. The fuller `isValidPhoneNumber` check is applied when
    // registering.
    if (characterCount(phone) != 11) {
        showAccountFormMessage(view(), "您输入的手机号有误");
        return;
    }
    // The countdown starts before the reply arrives. Any failure below cancels it, which frees the
    // button for another try.
    startCountdown();
    auto parameters = ns::make<ns::MutableDictionary>();
    setSafeObject(*parameters, ns::str(phone), "phone_number");
    const ns::Weak<KQRegisterViewController> weak(ns::retained(this));
    sendAccountRequest(*this, "user/verify_code", parameters, {}, [weak](const KQAccountReply& reply) {
        auto self = weak.lock();
        if (!self) return;
        std::optional<std::string> failure;
        // Failure is decided in priority order: a transport error, then the service's own message,
        // then a true "error_code". Only when none of these applies is success reported.
        if (reply.error) {
            failure = "该手机号已注册！";
        } else if (reply.message) {
            failure = *reply.message;
        } else if (lz_boolForKey(reply.data, "error_code")) {
            failure = "获取验证码失败";
        }
        if (!failure) {
            showAccountFormMessage(self->view(), "验证成功，请注意查收验证码", true);
            return;
        }
        showAccountFormMessage(self->view(), *failure);
        self->cancelCountdown();
    });
    // The button is disabled as soon as the request is sent. `textFieldChanged` keeps it disabled
    // while the countdown timer exists.
    verificationButton_->setEnabled(false);
}

void KQRegisterViewController::sendLoginRequest() {
    const std::string phone = loginNameTextFiled_->text();
    auto parameters = ns::make<ns::MutableDictionary>();
    setSafeObject(*parameters, ns::str(phone), "phone_number");
    setSafeObject(*parameters, ns::str(verificationTextFiled_->text()), "verify_code");
    setSafeObject(*parameters, ns::str(passwordTextFiled_->text()), "password");
    const ns::Weak<KQRegisterViewController> weak(ns::retained(this));
    // The phone number is captured at send time, because the reply's account dictionary gets it
    // added under "phone".
    sendAccountRequest(*this, "user/regist", parameters, {}, [weak, phone](const KQAccountReply& reply) {
        auto self = weak.lock();
        if (!self) return;
        if (reply.error) return void(showAccountFormMessage(self->view(), "该手机号已注册！"));
        if (reply.message) return void(showAccountFormMessage(self->view(), *reply.message));
        if (lz_boolForKey(reply.data, "error_code")) return void(showAccountFormMessage(self->view(), "注册失败"));
        // A reply that yields no account dictionary counts as a failed registration.
        auto accountDict = accountDictFromReply(reply.data, nullptr);
        if (!accountDict) return void(showAccountFormMessage(self->view(), "注册失败"));
        accountDict->setObject(ns::str(phone), "phone");
        self->saveAccountInfo(accountDict);
        // Runs only after the account is saved and marked logged in.
        self->dismissAllModalViewAnimated(true);
    });
}

void KQRegisterViewController::saveAccountInfo(const ns::Ref<ns::Dictionary>& accountDict) {
    KQAccountManager::sharedManager()->saveAccountDict(accountDict);
    KQAccountManager::sharedManager()->markAsIfLogin(true);
}

// Climbs through parents, and through presenters where there is no parent, up to the topmost
// controller, then dismisses from there so everything above it goes. Example: register, then its
// navigation controller (parent), then the root that presented it; the root has neither, so the
// root dismisses.
void KQRegisterViewController::dismissAllModalViewAnimated(bool animated) {
    ns::Ref<ui::ViewController> controller = ns::retained(this);
    while (true) {
        ns::Ref<ui::ViewController> above = controller->parentViewController();
        if (!above) above = controller->presentingViewController();
        if (!above) break;
        controller = above;
    }
    controller->dismissViewControllerAnimated(animated);
}
