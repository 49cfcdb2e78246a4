/*
 * Builds the change-password form: two secure fields on one white card, a save button that is on
 * only while both fields hold text, and a request that sends both passwords once the user
 * confirms. Text changes reach textFieldChanged through a notification observer added in the
 * constructor and removed in the destructor, while the delegate methods move focus between the
 * fields. loginAction checks both lengths, then confirmEdit asks, and checkPhoneNumber sends the
 * edit and turns the reply into a failure or a success message. Both closures hold the screen
 * weakly, so a screen that has closed drops a late confirmation or reply.
 */
#include "shell/KQResetPasswordViewController.h"

#include "foundation/MutableDictionarySetValue.h"
#include "platform/ns/NotificationCenter.h"
#include "platform/ns/String.h"
#include "platform/ui/NavigationController.h"
#include "shell/KQAccountCardLayout.h"
#include "shell/KQAccountEditForm.h"
#include "shell/KQAccountForm.h"
#include "ui/ColorSkin.h"
#include "ui/ViewSizes.h"

KQResetPasswordViewController::KQResetPasswordViewController() {
    // The closure captures a raw this, so it may only run while the object lives; the destructor's
    // removeObserver is what ends it.
    ns::NotificationCenter::defaultCenter()->addObserver(
        this, ui::TextFieldTextDidChangeNotification, nullptr,
        [this](const ns::Ref<ns::Notification>&) { textFieldChanged(); });
}

KQResetPasswordViewController::~KQResetPasswordViewController() {
    ns::NotificationCenter::defaultCenter()->removeObserver(this);
}

void KQResetPasswordViewController::viewDidLoad() {
    KQAccountEditForm::viewDidLoad();
    setTitle(std::string("修改密码"));
    addDefaultBackBarButtonItem();
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(false, false);
    view()->setBackgroundColor(skinColorForKey("KVNMainBackgroundColor"));
    // The field width leaves kAccountFieldInset free on both sides.
    const double viewWidth = width(*view());
    const double fieldWidth = viewWidth - 2 * kAccountFieldInset;

    // The 90-point card holds two rows, with lines at -1, 45 and 90 and fields at 1 and 46. The
    // lines therefore sit just above the card, between the rows and at the card's bottom edge.
    commonBackgroundView_ = ns::make<ui::View>(cg::makeRect(0, kAccountCardTop, viewWidth, 90));
    commonBackgroundView_->setBackgroundColor(ui::Color::whiteColor());
    view()->addSubview(commonBackgroundView_);
    lineView1_ = accountFormHorizontalLine(cg::makeRect(0, -1, viewWidth, 1));
    loginNameTextFiled_ =
        accountFormTextField(cg::makeRect(kAccountFieldInset, 1, fieldWidth, kAccountRowHeight), "请输入旧密码");
    loginNameTextFiled_->setSecureTextEntry(true);
    lineView2_ = accountFormHorizontalLine(cg::makeRect(0, 45, viewWidth, 1));
    newloginNameTextFiled_ =
        accountFormTextField(cg::makeRect(kAccountFieldInset, 46, fieldWidth, kAccountRowHeight), "请输入新密码");
    makePasswordField(*newloginNameTextFiled_);
    newloginNameTextFiled_->setAutocapitalizationType(2);
    newloginNameTextFiled_->setAutocorrectionType(0);
    lineView3_ = accountFormHorizontalLine(cg::makeRect(0, 90, viewWidth, 1));
    for (const ns::Ref<ui::View>& part : std::initializer_list<ns::Ref<ui::View>>{
             lineView1_, loginNameTextFiled_, lineView2_, newloginNameTextFiled_, lineView3_}) {
        commonBackgroundView_->addSubview(part);
    }
    // Both fields name this screen as delegate, which is how the return, clear and end-editing
    // methods below get called.
    for (const auto& field : {loginNameTextFiled_, newloginNameTextFiled_}) field->setDelegate(ns::retained(this));

    installSaveButton(false);
    // nextButton() is only read after installSaveButton has run.
    nextButton()->addTarget(ns::retained(this), &KQResetPasswordViewController::loginAction,
                            ui::ControlEventTouchUpInside);
}

void KQResetPasswordViewController::textFieldChanged() {
    // The observer is live from the constructor on, so a change can arrive before viewDidLoad has
    // made the button; then there is nothing to update.
    if (!nextButton()) return;
    // Only emptiness is checked here. The minimum length is checked in loginAction, so save can be
    // on for short passwords, and tapping it then shows the message.
    setSaveAllowed(!loginNameTextFiled_->text().empty() && !newloginNameTextFiled_->text().empty());
}

bool KQResetPasswordViewController::textFieldShouldReturn(ui::TextField& field) {
    // Return on the old-password field moves to the new one. Return on the new one submits only if
    // the old one has text; otherwise focus goes back to it.
    if (&field == loginNameTextFiled_.get()) {
        newloginNameTextFiled_->becomeFirstResponder();
    } else if (&field == newloginNameTextFiled_.get()) {
        if (!loginNameTextFiled_->text().empty()) {
            loginAction(nullptr);
        } else {
            loginNameTextFiled_->becomeFirstResponder();
        }
    }
    return true;
}

bool KQResetPasswordViewController::textFieldShouldClear(ui::TextField& field) {
    field.setText("");
    return true;
}

void KQResetPasswordViewController::textFieldDidEndEditing(ui::TextField&) {
    loginNameTextFiled_->resignFirstResponder();
    newloginNameTextFiled_->resignFirstResponder();
}

void KQResetPasswordViewController::loginAction(const ns::Id&) {
    // With kMinimumLength 6, a five-character old or new password stops here with the message, and
    // nothing is asked or sent.
    if (characterCount(loginNameTextFiled_->text()) < kMinimumLength ||
        characterCount(newloginNameTextFiled_->text()) < kMinimumLength) {
        showAccountFormMessage(view(), "您输入的密码至少为6位，请重新输入");
        return;
    }
    const ns::Weak<KQResetPasswordViewController> weak(ns::retained(this));
    // The request starts only from inside the confirmation. If the screen has gone by then, the
    // weak lock fails and nothing is sent.
    confirmEdit([weak] {
        if (auto self = weak.lock()) self->checkPhoneNumber();
    });
}

void KQResetPasswordViewController::checkPhoneNumber() {
    auto parameters = ns::make<ns::MutableDictionary>();
    // Both passwords go as plain strings under "old_pwd" and "new_pwd".
    setSafeObject(*parameters, ns::str(loginNameTextFiled_->text()), "old_pwd");
    setSafeObject(*parameters, ns::str(newloginNameTextFiled_->text()), "new_pwd");
    const ns::Weak<KQResetPasswordViewController> weak(ns::retained(this));
    sendEdit(KQCourierPath::EditPassword, parameters, [weak](const KQCourierReply& reply) {
        auto self = weak.lock();
        if (!self) return;
        // A transport error shows its own description. Any reply that accountEditSucceeded rejects
        // is reported as a wrong old password, whatever the server's reason.
        if (reply.error) return self->failEdit(reply.error->localizedDescription());
        if (!accountEditSucceeded(reply)) return self->failEdit("旧密码输入有误，请重新输入");
        self->showEditSuccess("密码保存成功");
    });
}
