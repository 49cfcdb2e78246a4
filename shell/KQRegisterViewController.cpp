#include "shell/KQRegisterViewController.h"

#include "foundation/DictionaryTypeCast.h"
#include "foundation/MutableDictionarySetValue.h"
#include "platform/ns/NotificationCenter.h"
#include "platform/ns/String.h"
#include "platform/ui/NavigationController.h"
#include "shell/KQAccountCardLayout.h"
#include "shell/KQAccountForm.h"
#include "shell/KQAccountManager.h"
#include "shell/KQAccountRequest.h"
#include "shell/KQVerifyCodeCountdown.h"
#include "ui/ColorSkin.h"
#include "ui/ViewSizes.h"

namespace {

constexpr double kRegisterCardHeight = 136;
constexpr double kCodeButtonWidth = 124;

}  // namespace

KQRegisterViewController::KQRegisterViewController() {
    ns::NotificationCenter::defaultCenter()->addObserver(
        this, ui::TextFieldTextDidChangeNotification, nullptr,
        [this](const ns::Ref<ns::Notification>&) { textFieldChanged(); });
}

KQRegisterViewController::~KQRegisterViewController() {
    ns::NotificationCenter::defaultCenter()->removeObserver(this);
    if (currentVerifyTimer_) currentVerifyTimer_->invalidate();
}

void KQRegisterViewController::viewDidLoad() {
    LZViewController::viewDidLoad();
    setTitle(std::string("新用户"));
    addDefaultBackBarButtonItem();
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(false, false);
    view()->setBackgroundColor(skinColorForKey("KVNMainBackgroundColor"));
    const double viewWidth = width(*view());

    scrollView_ = accountFormScrollView(*view());
    scrollView_->setDelegate(ns::retained(this));
    view()->addSubview(scrollView_);

    commonBackgroundView_ = ns::make<ui::View>(cg::makeRect(0, kAccountCardTop, viewWidth, kRegisterCardHeight));
    commonBackgroundView_->setBackgroundColor(ui::Color::whiteColor());
    scrollView_->addSubview(commonBackgroundView_);
    lineView1_ = accountFormHorizontalLine(cg::makeRect(0, -1, viewWidth, 1));
    loginNameTextFiled_ = accountFormTextField(
        cg::makeRect(kAccountFieldInset, 1, viewWidth - 2 * kAccountFieldInset, kAccountRowHeight), "您的手机号");
    lineView2_ = accountFormHorizontalLine(cg::makeRect(kAccountFieldInset, 45, viewWidth, 1));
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
    for (const auto& field : {loginNameTextFiled_, verificationTextFiled_, passwordTextFiled_}) {
        field->setDelegate(ns::retained(this));
    }

    confirmButton_ = accountFormMainButton("登陆", viewWidth, bottom(*commonBackgroundView_) + 30);
    confirmButton_->addTarget(ns::retained(this), &KQRegisterViewController::loginAction,
                              ui::ControlEventTouchUpInside);
    scrollView_->addSubview(confirmButton_);

    verificationButton_ = verificationCodeButton(cg::makeRect(
        viewWidth - kCodeButtonWidth, verificationTextFiled_->frame().origin.y, kCodeButtonWidth, kAccountRowHeight));
    verificationButton_->addTarget(ns::retained(this), &KQRegisterViewController::verifyAction,
                                   ui::ControlEventTouchUpInside);
    commonBackgroundView_->addSubview(verificationButton_);

    confirmButton_->setEnabled(false);
    verificationButton_->setEnabled(false);
}

void KQRegisterViewController::textFieldChanged() {
    if (!confirmButton_) return;
    const bool hasPhone = !loginNameTextFiled_->text().empty();
    confirmButton_->setEnabled(hasPhone && !verificationTextFiled_->text().empty() &&
                               !passwordTextFiled_->text().empty());
    verificationButton_->setEnabled(hasPhone && !currentVerifyTimer_);
}

bool KQRegisterViewController::textFieldShouldReturn(ui::TextField& field) {
    if (&field == loginNameTextFiled_.get()) {
        verificationTextFiled_->becomeFirstResponder();
    } else if (&field == verificationTextFiled_.get()) {
        passwordTextFiled_->becomeFirstResponder();
    } else if (&field == passwordTextFiled_.get()) {
        if (!loginNameTextFiled_->text().empty() && !verificationTextFiled_->text().empty()) {
            loginAction(nullptr);
        } else {
            loginNameTextFiled_->becomeFirstResponder();
        }
    }
    return true;
}

bool KQRegisterViewController::textFieldShouldClear(ui::TextField& field) {
    field.setText("");
    return true;
}

void KQRegisterViewController::resignFields() {
    loginNameTextFiled_->resignFirstResponder();
    verificationTextFiled_->resignFirstResponder();
    passwordTextFiled_->resignFirstResponder();
}

void KQRegisterViewController::textFieldDidEndEditing(ui::TextField&) {
    resignFields();
}

void KQRegisterViewController::scrollViewWillBeginDragging(ui::ScrollView&) {
    resignFields();
}

void KQRegisterViewController::loginAction(const ns::Id&) {
    const char* problem = nullptr;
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
    if (characterCount(phone) != 11) {
        showAccountFormMessage(view(), "您输入的手机号有误");
        return;
    }
    currentTime_ = kVerifyCodeCountdownSeconds;
    startTimerWithTime();
    auto parameters = ns::make<ns::MutableDictionary>();
    setSafeObject(*parameters, ns::str(phone), "phone_number");
    const ns::Weak<KQRegisterViewController> weak(ns::retained(this));
    sendAccountRequest(*this, "user/verify_code", parameters, {}, [weak](const KQAccountReply& reply) {
        auto self = weak.lock();
        if (!self) return;
        std::optional<std::string> failure;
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
    verificationButton_->setEnabled(false);
}

void KQRegisterViewController::cancelCountdown() {
    stopFetchingCurrentTimer();
    currentTime_ = 0;
    showVerifyCodeCountdown(*verificationButton_, currentTime_);
}

void KQRegisterViewController::startTimerWithTime() {
    currentVerifyTimer_ = scheduleVerifyCodeTick(*this);
}

void KQRegisterViewController::stopFetchingCurrentTimer() {
    if (currentVerifyTimer_) currentVerifyTimer_->invalidate();
    currentVerifyTimer_.reset();
}

void KQRegisterViewController::currentVerifyTimerTriggered(ns::Timer&) {
    --currentTime_;
    stopFetchingCurrentTimer();
    showVerifyCodeCountdown(*verificationButton_, currentTime_);
    if (currentTime_ >= 1) startTimerWithTime();
}

void KQRegisterViewController::sendLoginRequest() {
    const std::string phone = loginNameTextFiled_->text();
    auto parameters = ns::make<ns::MutableDictionary>();
    setSafeObject(*parameters, ns::str(phone), "phone_number");
    setSafeObject(*parameters, ns::str(verificationTextFiled_->text()), "verify_code");
    setSafeObject(*parameters, ns::str(passwordTextFiled_->text()), "password");
    const ns::Weak<KQRegisterViewController> weak(ns::retained(this));
    sendAccountRequest(*this, "user/regist", parameters, {}, [weak, phone](const KQAccountReply& reply) {
        auto self = weak.lock();
        if (!self) return;
        if (reply.error) return void(showAccountFormMessage(self->view(), "该手机号已注册！"));
        if (reply.message) return void(showAccountFormMessage(self->view(), *reply.message));
        if (lz_boolForKey(reply.data, "error_code")) return void(showAccountFormMessage(self->view(), "注册失败"));
        auto accountDict = accountDictFromReply(reply.data, nullptr);
        if (!accountDict) return void(showAccountFormMessage(self->view(), "注册失败"));
        accountDict->setObject(ns::str(phone), "phone");
        self->saveAccountInfo(accountDict);
        self->dismissAllModalViewAnimated(true);
    });
}

void KQRegisterViewController::saveAccountInfo(const ns::Ref<ns::Dictionary>& accountDict) {
    KQAccountManager::sharedManager()->saveAccountDict(accountDict);
    KQAccountManager::sharedManager()->markAsIfLogin(true);
}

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
