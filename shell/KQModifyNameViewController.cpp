/*
 * Edits the current account's nickname on a one-field white card. A text-change observer and the
 * delegate hooks hold the text to weight `kMaximumWeight` and enable saving only while the field
 * is non-empty. Saving runs `loginAction`, then `confirmEdit`, then `checkPhoneNumber`, then
 * `sendEdit`. On success the name is written into the current account and a success message is
 * shown. Callbacks hold the controller weakly, so a screen that has been popped ignores late
 * replies.
 */
#include "shell/KQModifyNameViewController.h"

#include "foundation/MutableDictionarySetValue.h"
#include "foundation/StringUtils.h"
#include "platform/ns/NotificationCenter.h"
#include "platform/ns/String.h"
#include "platform/ui/NavigationController.h"
#include "shell/KQAccountCardLayout.h"
#include "shell/KQAccountEditForm.h"
#include "shell/KQAccountEdits.h"
#include "shell/KQAccountForm.h"
#include "shell/KQAccountManager.h"
#include "shell/KQTextLimit.h"
#include "ui/ColorSkin.h"
#include "ui/ViewSizes.h"

KQModifyNameViewController::KQModifyNameViewController() {
    // The observer is registered with no object, so changes in any text field trigger
    // `textFieldChanged`. That method therefore only reads the nickname field and returns while
    // the field does not exist yet.
    ns::NotificationCenter::defaultCenter()->addObserver(
        this, ui::TextFieldTextDidChangeNotification, nullptr,
        [this](const ns::Ref<ns::Notification>&) { textFieldChanged(); });
}

KQModifyNameViewController::~KQModifyNameViewController() {
    // Removing the observer here stops notifications reaching a lambda that captured a destroyed
    // `this`.
    ns::NotificationCenter::defaultCenter()->removeObserver(this);
}

void KQModifyNameViewController::viewDidLoad() {
    KQAccountEditForm::viewDidLoad();
    setTitle(std::string("修改昵称"));
    addDefaultBackBarButtonItem();
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(false, false);
    view()->setBackgroundColor(skinColorForKey("CommonViewBackgroundColor"));
    const double viewWidth = width(*view());

    // The card is one 46-point row, with a 1-point line above it at y -1 and one below it at y 45,
    // just inside its height.
    commonBackgroundView_ = ns::make<ui::View>(cg::makeRect(0, kAccountCardTop, viewWidth, 46));
    commonBackgroundView_->setBackgroundColor(ui::Color::whiteColor());
    view()->addSubview(commonBackgroundView_);
    lineView1_ = accountFormHorizontalLine(cg::makeRect(0, -1, viewWidth, 1));
    loginNameTextFiled_ = accountFormTextField(
        cg::makeRect(kAccountFieldInset, 1, viewWidth - 2 * kAccountFieldInset, kAccountRowHeight), "");
    loginNameTextFiled_->setPlaceholder(std::nullopt);
    // Delegate hooks are needed for the per-keystroke weight check and for the return and clear
    // keys below.
    loginNameTextFiled_->setDelegate(ns::retained(this));
    lineView2_ = accountFormHorizontalLine(cg::makeRect(0, 45, viewWidth, 1));
    for (const ns::Ref<ui::View>& part :
         std::initializer_list<ns::Ref<ui::View>>{lineView1_, loginNameTextFiled_, lineView2_}) {
        commonBackgroundView_->addSubview(part);
    }

    installSaveButton(true);
    // The save button the base form installs triggers `loginAction`.
    nextButton()->addTarget(ns::retained(this), &KQModifyNameViewController::loginAction,
                            ui::ControlEventTouchUpInside);
    // The field is prefilled with the current nickname, or left empty when the account has none or
    // there is no current account.
    if (const auto& account = KQAccountManager::sharedManager()->currentAccount()) {
        loginNameTextFiled_->setText(account->name().value_or(""));
    }
}

void KQModifyNameViewController::showLimitMessage() {
    showAccountFormMessage(view(), "昵称输入不能超过8个字，请重新输入", false, kAccountEditSuccessDelay);
}

void KQModifyNameViewController::updateNextButton() {
    setSaveAllowed(!loginNameTextFiled_->text().empty());
}

bool KQModifyNameViewController::textFieldShouldChangeCharactersInRange(ui::TextField& field, ui::TextRange range,
                                                                        const std::string& replacement) {
    // A newline is let through so the return key reaches `textFieldShouldReturn` instead of being
    // weighed as text.
    if (replacement == "\n") return true;
    if (&field != loginNameTextFiled_.get()) return true;
    // The edit is allowed when the text it would produce stays within weight 16. A refused edit
    // shows the limit message and leaves the field unchanged.
    if (changeWithinWeight(field, range, replacement, kMaximumWeight)) return true;
    showLimitMessage();
    updateNextButton();
    return false;
}

void KQModifyNameViewController::textFieldChanged() {
    if (!loginNameTextFiled_) return;
    const std::string text = loginNameTextFiled_->text();
    // This catches over-weight text that reached the field anyway. Nine Chinese characters weigh
    // 18, so they are cut back to eight, weight 16.
    if (lzt_asciiCount(text) > kMaximumWeight) {
        showLimitMessage();
        loginNameTextFiled_->setText(textCutToWeight(text, kMaximumWeight));
    }
    updateNextButton();
}

bool KQModifyNameViewController::textFieldShouldReturn(ui::TextField& field) {
    // The return key saves only when there is a nickname. An empty field just ends editing
    // silently.
    if (&field == loginNameTextFiled_.get() && !field.text().empty()) loginAction(nullptr);
    return true;
}

bool KQModifyNameViewController::textFieldShouldClear(ui::TextField& field) {
    // The field clears itself, then returns true, which also allows the clear.
    field.setText("");
    return true;
}

void KQModifyNameViewController::textFieldDidEndEditing(ui::TextField&) {
    loginNameTextFiled_->resignFirstResponder();
}

void KQModifyNameViewController::loginAction(const ns::Id&) {
    // This guards the return-key path and any other caller against an empty name, with its own
    // message.
    if (loginNameTextFiled_->text().empty()) {
        showAccountFormMessage(view(), "您输入的昵称无效，请重新输入");
        return;
    }
    // A weak reference means a screen popped while the confirmation is showing sends nothing.
    const ns::Weak<KQModifyNameViewController> weak(ns::retained(this));
    confirmEdit([weak] {
        if (auto self = weak.lock()) self->checkPhoneNumber();
    });
}

void KQModifyNameViewController::checkPhoneNumber() {
    // The text is read only after confirmation, so it is what the field holds at that moment.
    const std::string name = loginNameTextFiled_->text();
    auto parameters = ns::make<ns::MutableDictionary>();
    setSafeObject(*parameters, ns::str(name), "name");
    const ns::Weak<KQModifyNameViewController> weak(ns::retained(this));
    // The name is captured by value, so the saved name is the one sent, even if the field changes
    // before the reply.
    sendEdit(KQCourierPath::EditName, parameters, [weak, name](const KQCourierReply& reply) {
        auto self = weak.lock();
        if (!self) return;
        // A transport error shows the error's own text. A reply the service did not accept shows
        // "保存失败". In both cases nothing is saved.
        if (reply.error) return self->failEdit(reply.error->localizedDescription());
        if (!accountEditSucceeded(reply)) return self->failEdit("保存失败");
        self->saveName(name);
        self->showEditSuccess("修改成功");
    });
}

void KQModifyNameViewController::saveName(const std::string& name) {
    saveCurrentAccountMember(KQAccountMember::Name, name);
}
