#pragma once

// "选择寄件人地址": the stored senders at once, then the account's senders as the courier service
// lists them, mirrored into the table; a row makes its sender the default and closes the list.
// The refresh shows nothing: a failure or an empty list leaves the stored rows; the logout code
// logs the account out and closes the list. Another account's senders replace the rows.

#include "courier/KQAddressChoiceListTableViewController.h"
#include "shell/KQCourierReply.h"

class KQSenderListTableViewController final : public KQAddressChoiceListTableViewController {
    NS_OBJECT(KQSenderListTableViewController, KQAddressChoiceListTableViewController)
public:
    KQSenderListTableViewController();

    void viewDidLoad() override;
    // Every stored sender into the rows.
    void getSenderListFromLocal();
    // Asks the service for the account's senders.
    void getSenderList();
    // "添加寄件人地址".
    void openSenderInfo(const ns::Id& sender);

protected:
    void reloadFromLocal() override { getSenderListFromLocal(); }
    // The previous account's refresh goes; the new account's senders are asked for.
    void accountDidChange() override;

private:
    void senderListDidArrive(const KQCourierReply& reply);
    void finishLoadingData(const ns::Ref<ns::Array>& list);
};
