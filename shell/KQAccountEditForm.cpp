/*
 * Carries out one account change for a nickname or password screen. confirmEdit asks first,
 * sendEdit takes the sending lock and sends through the courier, and the caller's completion ends
 * with failEdit, which frees the lock, or showEditSuccess, which keeps it and pops the screen when
 * the message hides. The lock also governs "保存", so the button takes no taps while a change runs.
 * A notification observer drops a request that belongs to an account no longer current and frees
 * the lock.
 */
#include "shell/KQAccountEditForm.h"

#include "foundation/DictionaryTypeCast.h"
#include "foundation/ObjectSafeBlock.h"
#include "foundation/SafeBlockObjectHandler.h"
#include "platform/ns/NotificationCenter.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationItem.h"
#include "shell/KQAccountForm.h"
#include "shell/KQAccountManager.h"
#include "ui/ColorSkin.h"
#include "ui/LZAlertView.h"
#include "ui/NavigationPops.h"

// A failed reply is never a success, whatever it holds; otherwise "result" must be true.
bool accountEditSucceeded(const KQCourierReply& reply) {
    return !reply.failed() && lz_boolForKey(reply.result, "result");
}

KQAccountEditForm::KQAccountEditForm() {
    // The block captures this, so the observer is removed in the destructor.
    ns::NotificationCenter::defaultCenter()->addObserver(
        this, KQAccountDidChangeNotification, nullptr,
        [this](const ns::Ref<ns::Notification>&) { accountDidChange(); });
}

KQAccountEditForm::~KQAccountEditForm() {
    ns::NotificationCenter::defaultCenter()->removeObserver(this);
}

void KQAccountEditForm::installSaveButton(bool allowed) {
    nextButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    nextButton_->setTitle(std::string("保存"), ui::ControlStateNormal);
    nextButton_->titleLabel()->setFont(ui::Font::systemFontOfSize(15));
    nextButton_->setTitleColor(skinColorForKey("CommonTitleTextColor"), ui::ControlStateNormal);
    nextButton_->setTitleColor(skinColorForKey("CommonTitleTextDisableColor"), ui::ControlStateDisabled);
    nextButton_->sizeToFit();
    navigationItem()->setRightBarButtonItem(ui::BarButtonItem::withCustomView(nextButton_));
    // From here on the lock, not the button alone, decides whether it takes taps.
    editLock_.addButton(nextButton_, allowed);
}

void KQAccountEditForm::setSaveAllowed(bool allowed) {
    // Dereferences nextButton_, so installSaveButton must have run first.
    editLock_.setAllowed(*nextButton_, allowed);
}

void KQAccountEditForm::confirmEdit(std::function<void()> send) {
    if (editLock_.isLocked()) return;
    // The alert keeps only an identifier, so a screen gone by the time of the tap is not called.
    const std::string identifier = safeBlockIdentifier(*this);
    LZAlertView::alertWithTitle("提示", "确定要修改么？", "取消", "确定", {}, [identifier, send = std::move(send)] {
        if (isSafeBlockObjectAlive(identifier) && send) send();
    });
}

void KQAccountEditForm::sendEdit(KQCourierPath path, const ns::Ref<ns::Dictionary>& parameters,
                                 KQCourierRequest::Completion completion) {
    if (!editLock_.lock()) return;
    editRequest_ = KQCourierRequest::send(*this, path, parameters, std::move(completion));
}

void KQAccountEditForm::failEdit(const std::string& text) {
    // Unlocked before the message, so the user can try again at once.
    editLock_.unlock();
    showAccountFormMessage(view(), text);
}

void KQAccountEditForm::showEditSuccess(const std::string& text) {
    auto hud = showAccountFormMessage(view(), text, true, kAccountEditSuccessDelay);
    // Held weakly, so a screen already closed is not kept alive by the message.
    const ns::Weak<KQAccountEditForm> weak(ns::retained(this));
    hud->setDidHideBlock([weak](const ns::Ref<LZProgressHUD>&) {
        if (auto self = weak.lock()) popViewControllerIfTop(*self, true);
    });
}

// The frame would drop the reply without a word: the form takes the next change at once.
void KQAccountEditForm::accountDidChange() {
    auto request = editRequest_.lock();
    // A request already finished, or one for the current account, is left alone.
    if (!request || request->isOfCurrentAccount()) return;
    request->drop();
    editLock_.unlock();
}
