#pragma once

// "选择收件人地址": the stored receivers; a row makes its receiver the default and closes the list.

#include "courier/KQAddressChoiceListTableViewController.h"

class KQReceiverListTableViewController final : public KQAddressChoiceListTableViewController {
    NS_OBJECT(KQReceiverListTableViewController, KQAddressChoiceListTableViewController)
public:
    KQReceiverListTableViewController();

    void viewDidLoad() override;
    // Every stored receiver into the rows.
    void getReceiverList();
    // "添加收件人地址".
    void openReceiverInfo(const ns::Id& sender);

protected:
    void reloadFromLocal() override { getReceiverList(); }
};
