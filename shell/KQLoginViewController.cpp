/*
 * Builds and drives the sign-in screen. viewDidLoad lays out a two-row card in the base form's
 * scroll view, the main button under it, the link buttons under that, and the optional guest and
 * messaging-app buttons. It then prefills the phone from the saved account id. Three paths call
 * sendAccountRequest: sendLoginRequest, trialLogin and p_accountDidChangeNotification, which runs
 * on KVNSSOLoginNotification. Each reply holds the screen only weakly. The password and
 * messaging-app paths share a progress HUD, the file-local showFailure and finishLogin, which
 * saves the account, raises the login flag and closes the stack.
 */
#include "shell/KQLoginViewController.h"

#include "foundation/DictionaryTypeCast.h"
#include "foundation/MutableDictionarySetValue.h"
#include "foundation/StringUtils.h"
#include "platform/kits/MessagingKit.h"
#include "platform/ns/NotificationCenter.h"
#include "platform/ns/String.h"
#include "platform/ns/UserDefaults.h"
#include "platform/ui/NavigationController.h"
#include "shell/KQAccountCardLayout.h"
#include "shell/KQAccountForm.h"
#include "shell/KQAccountManager.h"
#include "shell/KQAccountRequest.h"
#include "shell/KQForgetPasswordViewController.h"
#include "shell/KQRegisterViewController.h"
#include "shell/KVNShareKitManager.h"
#include "ui/ColorSkin.h"
#include "ui/DeviceHelpers.h"
#include "ui/ImageSkin.h"
#include "ui/ViewSizes.h"

namespace {

constexpr double kLoginCardHeight = 91;
constexpr double kLoginMessageHideDelay = 1.5;
constexpr double kLinksGap = 30;
constexpr const char* kHideTrialButtonKey = "hide_trial_button";

}  // namespace

KQLoginViewController::KQLoginViewController() {
    // The base's destructor stops every observation of the screen.
    ns::NotificationCenter::defaultCenter()->addObserver(
        this, KVNSSOLoginNotification, nullptr,
        [this](const ns::Ref<ns::Notification>& n) { p_accountDidChangeNotification(n); });
}

void KQLoginViewController::viewDidLoad() {
    KQAccountFieldsForm::viewDidLoad();
    configFormView("登陆");
    const double viewWidth = width(*view());

    // The 91-point card holds two rows. Lines at y -1, 45 and 90 frame the fields, which start at
    // y 1 and y 46. The middle line starts at the field inset, so it stays clear of the left edge.
    commonBackgroundView_ = ns::make<ui::View>(cg::makeRect(0, kAccountCardTop, viewWidth, kLoginCardHeight));
    commonBackgroundView_->setBackgroundColor(ui::Color::whiteColor());
    scrollView()->addSubview(commonBackgroundView_);
    lineView1_ = accountFormHorizontalLine(cg::makeRect(0, -1, viewWidth, 1));
    commonBackgroundView_->addSubview(lineView1_);
    loginNameTextFiled_ = accountFormTextField(
        cg::makeRect(kAccountFieldInset, 1, viewWidth - 2 * kAccountFieldInset, kAccountRowHeight), "您的手机号");
    commonBackgroundView_->addSubview(loginNameTextFiled_);
    lineView2_ = accountFormHorizontalLine(cg::makeRect(kAccountFieldInset, 45, viewWidth, 1));
    commonBackgroundView_->addSubview(lineView2_);
    passwordTextFiled_ = accountFormTextField(
        cg::makeRect(kAccountFieldInset, 46, viewWidth - 2 * kAccountFieldInset, kAccountRowHeight), "请输入密码");
    makePasswordField(*passwordTextFiled_);
    commonBackgroundView_->addSubview(passwordTextFiled_);
    setFormFields({loginNameTextFiled_, passwordTextFiled_});
    lineView3_ = accountFormHorizontalLine(cg::makeRect(0, 90, viewWidth, 1));
    commonBackgroundView_->addSubview(lineView3_);

    loginButton_ = accountFormMainButton("登陆", viewWidth, bottom(*commonBackgroundView_) + 30);
    loginButton_->addTarget(ns::retained(this), &KQLoginViewController::loginAction, ui::ControlEventTouchUpInside);
    scrollView()->addSubview(loginButton_);

    // linkButton reads loginButton_'s bottom, so both link buttons must be built after the main
    // button.
    registerButton_ = linkButton("新用户", 60, &KQLoginViewController::registerAction);
    setLeft(*registerButton_, 20);
    forgetPasswordButton_ = linkButton("忘记密码？", 100, &KQLoginViewController::forgetAction);
    setRight(*forgetPasswordButton_, viewWidth - 18);

    // This runs after the link buttons because the messaging-app button can be placed under
    // forgetPasswordButton_.
    buildTrialAndMessagingButtons();

    // Only a saved id that is present and non-empty fills the phone field.
    if (auto accountID = ns::UserDefaults::standardUserDefaults()->stringForKey(KQCurrentAccountIDKey);
        accountID && !accountID->empty()) {
        loginNameTextFiled_->setText(*accountID);
    }
    // The button starts disabled whatever was prefilled. textFieldChanged enables it once both
    // fields hold text.
    loginButton_->setEnabled(false);
    // Unless a caller set isNeedLeftButton before the view loaded, the back item the base added is
    // removed.
    if (!isNeedLeftButton_) navigationItem()->setLeftBarButtonItem(nullptr);
}

ns::Ref<ui::Button> KQLoginViewController::linkButton(const char* title, double buttonWidth,
                                                      void (KQLoginViewController::*action)(const ns::Id&)) {
    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    button->setTitle(std::string(title), ui::ControlStateNormal);
    button->setTitleColor(skinColorForKey("LoginButtonTitleColor"), ui::ControlStateNormal);
    button->titleLabel()->setFont(ui::Font::systemFontOfSize(15));
    // All link buttons share one row, 30 points below the main button and 20 points high. Callers
    // set only the horizontal position.
    button->setFrame(cg::makeRect(0, bottom(*loginButton_) + kLinksGap, buttonWidth, 20));
    button->addTarget(ns::retained(this), action, ui::ControlEventTouchUpInside);
    scrollView()->addSubview(button);
    return button;
}

// The guest button appears unless the "hide_trial_button" default is true. The messaging-app
// button appears only when that app is installed. For a 480-point view, the guest button's bottom
// is at 406. Without the guest button, the messaging-app button's bottom is at 371. With it, the
// messaging-app button goes 10 points under the forgot-password link.
void KQLoginViewController::buildTrialAndMessagingButtons() {
    const bool hidesTrial = ns::UserDefaults::standardUserDefaults()->boolForKey(kHideTrialButtonKey);
    const bool installed = kits::MessagingKit::isAppInstalled();
    const double viewWidth = width(*view());
    const double viewHeight = height(*view());
    if (!hidesTrial) {
        tryButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
        tryButton_->setTitle(std::string("试用一下"), ui::ControlStateNormal);
        tryButton_->setTitleColor(ui::Color::whiteColor(), ui::ControlStateNormal);
        tryButton_->titleLabel()->setFont(ui::Font::systemFontOfSize(18));
        tryButton_->sizeToFit();
        setCenterX(*tryButton_, viewWidth / 2);
        setBottom(*tryButton_, viewHeight - 74);
        tryButton_->addTarget(ns::retained(this), &KQLoginViewController::tryAction, ui::ControlEventTouchUpInside);
        scrollView()->addSubview(tryButton_);
    }
    if (!installed) return;
    wechatButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    wechatButton_->setImage(skinImageNamed("login_wechat.png"), ui::ControlStateNormal);
    wechatButton_->sizeToFit();
    setCenterX(*wechatButton_, viewWidth / 2);
    if (hidesTrial) {
        setBottom(*wechatButton_, viewHeight - 109);
    } else {
        setTop(*wechatButton_, bottom(*forgetPasswordButton_) + 10);
    }
    wechatButton_->addTarget(ns::retained(this), &KQLoginViewController::wechatLogin, ui::ControlEventTouchUpInside);
    scrollView()->addSubview(wechatButton_);
}

void KQLoginViewController::textFieldChanged() {
    // Before viewDidLoad the button doesn't exist yet, so a change notification is ignored.
    if (!loginButton_) return;
    loginButton_->setEnabled(!loginNameTextFiled_->text().empty() && !passwordTextFiled_->text().empty());
}

void KQLoginViewController::loginAction(const ns::Id&) {
    const std::string& phone = loginNameTextFiled_->text();
    const std::string& password = passwordTextFiled_->text();
    // Both checks must pass to send. Otherwise a password of at most 5 characters wins the
    // message. For example, a valid number with "abc" gets "密码至少为6位", and a bad number with
    // "abcdef" gets the phone message.
    if (isValidPhoneNumber(phone) && characterCount(password) >= 6) {
        // The keyboard is dismissed before the HUD covers the view.
        passwordTextFiled_->resignFirstResponder();
        sendLoginRequest();
        return;
    }
    showAccountFormMessage(view(), characterCount(password) <= 5 ? "密码至少为6位" : "您输入的手机号无效，请重新输入");
}

ns::Ref<LZProgressHUD> KQLoginViewController::showLoggingInHUD() {
    auto hud = ns::make<LZProgressHUD>(view());
    hud->setText(std::string("正在登陆..."));
    hud->show(true);
    return hud;
}

namespace {

// The HUD already on screen is reused: its text is replaced, the failure icon is added, it stays
// visible, and it hides 1.5 seconds later.
void showFailure(const ns::Ref<LZProgressHUD>& hud, const std::string& text) {
    hud->setText(text);
    hud->setImage(skinImageNamed("alert_failed_icon.png"));
    hud->show(true);
    hud->hide(true, kLoginMessageHideDelay);
}

}  // namespace

void KQLoginViewController::sendLoginRequest() {
    auto hud = showLoggingInHUD();
    // The number is copied for the reply, which passes it to accountDictFromReply under "phone".
    const std::string phone = loginNameTextFiled_->text();
    auto parameters = ns::make<ns::MutableDictionary>();
    setSafeObject(*parameters, ns::str(phone), "phone_number");
    setSafeObject(*parameters, ns::str(passwordTextFiled_->text()), "password");
    const ns::Weak<KQLoginViewController> weak(ns::retained(this));
    sendAccountRequest(*this, "user/login", parameters, {}, [weak, hud, phone](const KQAccountReply& reply) {
        auto self = weak.lock();
        if (!self) return;
        // A transport error and a reply that yields no account dictionary both show "账号/密码错误！". A
        // server message is shown as it came.
        if (reply.error) return showFailure(hud, "账号/密码错误！");
        if (reply.message) return showFailure(hud, *reply.message);
        auto accountDict = accountDictFromReply(reply.data, ns::Dictionary::of({{"phone", ns::str(phone)}}));
        if (!accountDict) return showFailure(hud, "账号/密码错误！");
        self->finishLogin(hud, accountDict);
    });
}

void KQLoginViewController::finishLogin(const ns::Ref<LZProgressHUD>& hud,
                                        const ns::Ref<ns::MutableDictionary>& accountDict) {
    // The account is saved and flagged before the dismissal starts, while the HUD hides on its own
    // delay.
    hud->hide(true, kLoginMessageHideDelay);
    saveAccountInfo(accountDict);
    dismissAllModalViewAnimated(true);
}

void KQLoginViewController::trialLogin() {
    auto parameters = ns::make<ns::MutableDictionary>();
    // A guest login sends only the device identifier, plus the version flag on the request.
    setSafeObject(*parameters, ns::str(uniqueGlobalDeviceIdentifier()), "udid");
    const ns::Weak<KQLoginViewController> weak(ns::retained(this));
    sendAccountRequest(*this, "user/trial", parameters, {.sendsVersion = true}, [weak](const KQAccountReply& reply) {
        auto self = weak.lock();
        if (!self) return;
        // A failed guest login keeps the screen up: closing it would let the user in on whatever
        // account was current, a logged-out one included.
        if (reply.error) return void(showAccountFormMessage(self->view(), reply.error->localizedDescription()));
        if (reply.message) return void(showAccountFormMessage(self->view(), *reply.message));
        // Parsed accounts are marked as guest accounts. If the data doesn't parse, account is
        // null, and null is what becomes current before the notification is posted.
        auto account = LZModelObject::objectWithDictionary<KQAccount>(reply.data);
        if (account) account->setIsGuide(true);
        KQAccountManager::sharedManager()->setCurrentAccount(account);
        ns::NotificationCenter::defaultCenter()->postNotificationName(KQAccountDidChangeNotification);
        self->dismissAllModalViewAnimated(true);
    });
}

void KQLoginViewController::p_accountDidChangeNotification(const ns::Ref<ns::Notification>& notification) {
    const ns::Ref<ns::Dictionary> info = notification->userInfo();
    // The sign-in type and the three third-party values come from the notification's userInfo.
    // Values that are missing go through setSafeObject like the others.
    const auto oauthType = lz_stringForKey(info, KQThirdPartyOAuthTypeKey);
    auto parameters = ns::make<ns::MutableDictionary>();
    for (const char* key : {KQThirdPartyUIDKey, KQThirdPartyUNameKey, KQThirdPartyOAuthTokenKey}) {
        setSafeObject(*parameters, lz_objectForKey(info, key), key);
    }
    auto hud = showLoggingInHUD();
    const ns::Weak<KQLoginViewController> weak(ns::retained(this));
    // The completion is built before the type is checked, so a rejected type fails through the
    // same HUD and message as a failed request.
    auto completion = [weak, hud](const KQAccountReply& reply) {
        auto self = weak.lock();
        if (!self) return;
        if (reply.error) return showFailure(hud, "微信登录失败！");
        if (reply.message) return showFailure(hud, *reply.message);
        // The account id of a messaging-app account is the service's "id"; without it there is
        // no account to save.
        const auto accountID = accountIDFromValue(lz_objectForKey(reply.data, "id"));
        // The account id from "id" is passed as the "phone" value that the password path fills
        // from the typed number.
        auto accountDict = accountID
                               ? accountDictFromReply(reply.data, ns::Dictionary::of({{"phone", ns::str(*accountID)}}))
                               : nullptr;
        if (!accountDict) return showFailure(hud, "微信登录失败！");
        self->finishLogin(hud, accountDict);
    };
    // The sign-in type names a path segment: only a plain word may.
    if (!oauthType || oauthType->empty() || !matchRegex(*oauthType, "^[a-z]+$")) {
        return completion({.error = ns::Error::withDescription("KQLoginErrorDomain", -1, "微信登录失败！")});
    }
    // For example, "wechat" becomes "user/wechat/login". "WeChat" or "we/chat" never gets this
    // far.
    sendAccountRequest(*this, "user/" + *oauthType + "/login", parameters, {}, std::move(completion));
}

void KQLoginViewController::saveAccountInfo(const ns::Ref<ns::Dictionary>& accountDict) {
    // The dictionary is saved before the flag is raised.
    KQAccountManager::sharedManager()->saveAccountDict(accountDict);
    KQAccountManager::sharedManager()->markAsIfLogin(true);
}

void KQLoginViewController::dismissAllModalViewAnimated(bool animated) {
    // This screen is always the root of a presented stack, so this dismissal closes the whole
    // stack.
    dismissViewControllerAnimated(animated);
}

void KQLoginViewController::forgetAction(const ns::Id&) {
    // The recovery screen is pushed on this screen's own stack. Once a reset is done, it pops back
    // to here.
    navigationController()->pushViewController(ns::make<KQForgetPasswordViewController>(), true);
}

void KQLoginViewController::registerAction(const ns::Id&) {
    navigationController()->pushViewController(ns::make<KQRegisterViewController>(), true);
}

void KQLoginViewController::tryAction(const ns::Id&) {
    trialLogin();
}

void KQLoginViewController::wechatLogin(const ns::Id&) {
    // This only asks the share manager to begin. The screen signs in when a
    // KVNSSOLoginNotification arrives.
    KVNShareKitManager::sharedShareManager()->getUserInfoWithType(kits::kSharePlatformMessagingSession);
}
