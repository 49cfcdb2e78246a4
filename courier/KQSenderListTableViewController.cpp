/*
 * Fills the sender-address choice list in two steps. The senders stored on the device go into the
 * rows at once, then a request asks the courier service for the account's senders and replaces the
 * rows when it answers with a non-empty list. The request holds the controller only weakly, so an
 * answer that comes after the controller is gone does nothing. A logout answer shows the logout
 * alert and, once it is dismissed, pops the list together with everything above it.
 */
#include "courier/KQSenderListTableViewController.h"

#include "courier/model/KQSenderMirror.h"
#include "foundation/DictionaryTypeCast.h"
#include "platform/ui/NavigationController.h"
#include "shell/KQCourierLogout.h"
#include "shell/KQCourierRequest.h"
#include "ui/NavigationPops.h"

KQSenderListTableViewController::KQSenderListTableViewController()
    : KQAddressChoiceListTableViewController(true, "选择寄件人地址", "添加寄件人地址") {}

void KQSenderListTableViewController::viewDidLoad() {
    KQAddressChoiceListTableViewController::viewDidLoad();
    loginButton()->addTarget(ns::retained(this), &KQSenderListTableViewController::openSenderInfo,
                             ui::ControlEventTouchUpInside);
    // Local rows come first so the table is not empty while the request is out.
    getSenderListFromLocal();
    getSenderList();
}

void KQSenderListTableViewController::getSenderListFromLocal() {
    setListArray(KQUser::getAllSenders());
}

void KQSenderListTableViewController::accountDidChange() {
    // The old account's request is dropped first, so its late answer cannot overwrite the new
    // account's rows.
    KQCourierRequest::dropRequestsOfOwner(*this);
    getSenderListFromLocal();
    getSenderList();
}

void KQSenderListTableViewController::openSenderInfo(const ns::Id&) {
    openAddressForm();
}

void KQSenderListTableViewController::getSenderList() {
    const ns::Weak<KQSenderListTableViewController> weak(ns::retained(this));
    KQCourierRequest::send(*this, KQCourierPath::ListSender, nullptr, [weak](const KQCourierReply& reply) {
        if (auto self = weak.lock()) self->senderListDidArrive(reply);
    });
}

void KQSenderListTableViewController::senderListDidArrive(const KQCourierReply& reply) {
    if (reply.isLogout()) {
        const ns::Weak<KQSenderListTableViewController> weak(ns::retained(this));
        // The list closes, and what was pushed above it meanwhile (the address form) goes with it.
        showCourierLogoutAlert(reply.failureText(), nullptr, [weak] {
            auto self = weak.lock();
            if (!self) return;
            if (auto navigation = self->navigationController())
                popViewControllerWithThoseAbove(*navigation, *self, true);
        });
        return;
    }
    if (reply.failed()) return;
    auto list = lz_arrayForKey(reply.result, "sender_list");
    // A missing or empty list keeps the stored rows instead of clearing them.
    if (list && list->count() > 0) finishLoadingData(list);
}

void KQSenderListTableViewController::finishLoadingData(const ns::Ref<ns::Array>& list) {
    setListArray(mirrorServiceSenders(list));
}
