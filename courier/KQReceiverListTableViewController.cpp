/*
 * Lists the stored receivers using the shared address-choice screen, supplying its title and
 * add-button text. The rows load when the view loads and again whenever the base screen reloads
 * from local storage; the button opens the address form.
 */
#include "courier/KQReceiverListTableViewController.h"

KQReceiverListTableViewController::KQReceiverListTableViewController()
    : KQAddressChoiceListTableViewController(false, "选择收件人地址", "添加收件人地址") {}

void KQReceiverListTableViewController::viewDidLoad() {
    KQAddressChoiceListTableViewController::viewDidLoad();
    loginButton()->addTarget(ns::retained(this), &KQReceiverListTableViewController::openReceiverInfo,
                             ui::ControlEventTouchUpInside);
    // Fills the rows as soon as the view loads.
    getReceiverList();
}

void KQReceiverListTableViewController::getReceiverList() {
    setListArray(KQUser::getAllReceivers());
}

void KQReceiverListTableViewController::openReceiverInfo(const ns::Id&) {
    openAddressForm();
}
