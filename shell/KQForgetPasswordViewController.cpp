/*
 * Drives the first recovery screen, taking the phone number and asking the server to send it a
 * code. The constructor registers for text-change notifications with no sender filter, and they
 * keep the "下一步" button enabled only while the phone field has text. The button and the return key
 * lead to loginAction, which checks the number on the device and then calls checkPhoneNumber. A
 * good reply pushes the detail screen with this controller as its delegate, and
 * didFinishFindPassword later pops this screen.
 */
#include "shell/KQForgetPasswordViewController.h"

#include "foundation/DictionaryTypeCast.h"
#include "foundation/MutableDictionarySetValue.h"
#include "foundation/ObjectSafeBlock.h"
#include "platform/ns/NotificationCenter.h"
#include "platform/ns/String.h"
#include "platform/ui/NavigationController.h"
#include "shell/KQAccountForm.h"
#include "shell/KQAccountRequest.h"
#include "ui/ColorSkin.h"
#include "ui/ViewSizes.h"

KQForgetPasswordViewController::KQForgetPasswordViewController() {
    // The block captures a raw this, so the removal in the destructor is what stops it from
    // running once the screen is gone.
    ns::NotificationCenter::defaultCenter()->addObserver(
        this, ui::TextFieldTextDidChangeNotification, nullptr,
        [this](const ns::Ref<ns::Notification>&) { textFieldChanged(); });
}

KQForgetPasswordViewController::~KQForgetPasswordViewController() {
    ns::NotificationCenter::defaultCenter()->removeObserver(this);
}

void KQForgetPasswordViewController::viewDidLoad() {
    LZViewController::viewDidLoad();
    setTitle(std::string("忘记密码"));
    addDefaultBackBarButtonItem();
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(false, false);
    view()->setBackgroundColor(skinColorForKey("KVNMainBackgroundColor"));
    const double viewWidth = width(*view());

    // The card's two 1-point lines sit at y -1 and y 45 of a 46-point card. The field fills the 44
    // points between them, with 15 points of inset on each side.
    commonBackgroundView_ = ns::make<ui::View>(cg::makeRect(0, 94, viewWidth, 46));
    commonBackgroundView_->setBackgroundColor(ui::Color::whiteColor());
    view()->addSubview(commonBackgroundView_);
    lineView1_ = accountFormHorizontalLine(cg::makeRect(0, -1, viewWidth, 1));
    commonBackgroundView_->addSubview(lineView1_);
    lineView2_ = accountFormHorizontalLine(cg::makeRect(0, 45, viewWidth, 1));
    commonBackgroundView_->addSubview(lineView2_);
    loginNameTextFiled_ = accountFormTextField(cg::makeRect(15, 1, viewWidth - 30, 44), "您的手机号");
    loginNameTextFiled_->setDelegate(ns::retained(this));
    commonBackgroundView_->addSubview(loginNameTextFiled_);

    // The card ends at 94 + 46 = 140, so the button is placed from 170.
    nextButton_ = accountFormMainButton("下一步", viewWidth, bottom(*commonBackgroundView_) + 30);
    nextButton_->addTarget(ns::retained(this), &KQForgetPasswordViewController::loginAction,
                           ui::ControlEventTouchUpInside);
    view()->addSubview(nextButton_);
}

void KQForgetPasswordViewController::textFieldChanged() {
    // The observer exists from construction, before viewDidLoad has built the button, so a change
    // that arrives early is ignored.
    if (nextButton_) nextButton_->setEnabled(!loginNameTextFiled_->text().empty());
}

bool KQForgetPasswordViewController::textFieldShouldReturn(ui::TextField&) {
    // This matches the button's rule: an empty field does nothing on return.
    if (!loginNameTextFiled_->text().empty()) loginAction(nullptr);
    return true;
}

bool KQForgetPasswordViewController::textFieldShouldClear(ui::TextField& field) {
    field.setText("");
    return true;
}

void KQForgetPasswordViewController::textFieldDidEndEditing(ui::TextField& field) {
    field.resignFirstResponder();
}

void KQForgetPasswordViewController::loginAction(const ns::Id&) {
    if (isValidPhoneNumber(loginNameTextFiled_->text())) {
        checkPhoneNumber();
        return;
    }
    // An invalid number only shows the message. No request is sent, and the button stays as it
    // was.
    showAccountFormMessage(view(), "您输入的手机号无效，请重新输入");
}

void KQForgetPasswordViewController::showFailure(const std::string& text) {
    // The hide block captures an identifier and a weak button rather than this, so a lingering
    // message keeps neither one alive.
    const std::string owner = safeBlockIdentifier(*this);
    const ns::Weak<ui::Button> button(nextButton_);
    showAccountFormMessage(view(), text)->setDidHideBlock([owner, button](const auto&) {
        if (!isSafeBlockObjectAlive(owner)) return;
        if (auto next = button.lock()) next->setEnabled(true);
    });
}

void KQForgetPasswordViewController::checkPhoneNumber() {
    // The button is disabled for the whole round trip, so repeated taps send only one request.
    nextButton_->setEnabled(false);
    // The number is copied now and captured by value, so editing the field during the request
    // can't change what the detail screen receives.
    const std::string phone = loginNameTextFiled_->text();
    auto parameters = ns::make<ns::MutableDictionary>();
    setSafeObject(*parameters, ns::str(phone), "phone_number");
    const ns::Weak<KQForgetPasswordViewController> weak(ns::retained(this));
    sendAccountRequest(*this, "user/verify_code", parameters, {}, [weak, phone](const KQAccountReply& reply) {
        auto self = weak.lock();
        if (!self) return;
        // The checks run in order: transport error, then server message, then a truthy
        // "error_code", which is reported as an unregistered number.
        if (reply.error) return self->showFailure("发送失败！请稍候再试～");
        if (reply.message) return self->showFailure(*reply.message);
        if (lz_boolForKey(reply.data, "error_code")) return self->showFailure("该手机号未注册");
        auto detail = ns::make<KQForgetPasswordDetailViewController>();
        detail->setDelegate(self);
        detail->setPhoneNumber(phone);
        // The button is re-enabled after the push, so it can be tapped again when the user comes
        // back.
        self->navigationController()->pushViewController(detail, true);
        self->nextButton_->setEnabled(true);
    });
}

// By this point the detail screen has already left the stack. Popping without animation takes this
// screen off too.
void KQForgetPasswordViewController::didFinishFindPassword(KQForgetPasswordDetailViewController&) {
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(false);
}
