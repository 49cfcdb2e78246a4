#pragma once

// The send-parcel form ("填写寄件信息"): the account's sender, receiver and goods as three rows
// (with a spacer before the goods), and "下单", which places the order on the courier service.
// The sender and receiver are the account's defaults as the address table holds them; with no
// sender stored the form fetches the account's senders from the service. It follows the address
// and goods forms, the default marks and the account through their notices for as long as it
// lives. A host pushes it in a navigation stack while an account is signed in.

#include <cstdint>

#include "courier/model/KQUser.h"
#include "platform/ns/Dictionary.h"
#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"
#include "ui/LZContentImageView.h"
#include "ui/LZViewController.h"

class KQSendInfoViewController final : public LZViewController,
                                       public ui::TableViewDelegate,
                                       public ui::TableViewDataSource {
    NS_OBJECT(KQSendInfoViewController, LZViewController)
public:
    enum Row : std::int64_t { SenderRow = 0, ReceiverRow = 1, SpacerRow = 2, GoodsRow = 3 };
    static constexpr double kNoAddressHeight = 55;
    static constexpr double kSpacerHeight = 33;
    static constexpr double kNoGoodsHeight = 44;

    KQSendInfoViewController();
    ~KQSendInfoViewController() override;

    const ns::Ref<ui::TableView>& peopleInfoTableView() const { return peopleInfoTableView_; }
    const ns::Ref<ui::Button>& sendButton() const { return sendButton_; }
    // The account's avatar at the left of the bar.
    const ns::Ref<LZContentImageView>& avatarView() const { return avatarView_; }
    const ns::Ref<KQUser>& sender() const { return sender_; }
    const ns::Ref<KQUser>& receiver() const { return receiver_; }
    // The goods {"name", "number", "remark"}; nil until the goods form has saved.
    const ns::Ref<ns::Dictionary>& info() const { return info_; }

    void viewDidLoad() override;

    // The default sender (else the first stored sender) and the default receiver, from the table.
    void getUsersInfo();
    // "下单" is enabled exactly with goods, a sender and a receiver.
    void checkState();
    // Places the order.
    void sendAction(const ns::Id& sender);
    // Fetches the account's senders from the service and mirrors them.
    void getSenderList();
    // The avatar's action. No host of the form has a side panel to open: the tap is taken and
    // nothing follows.
    void openLeftPanel(const ns::Id& sender);
    // Runs once a placed order's message has gone, with the couriers near the sender, the order's
    // id and where the sender is, as the service answered them. No map is part of the courier
    // screens: nothing follows.
    void openMapView(const ns::Ref<ns::Array>& postmen, const std::string& orderID,
                     const ns::Ref<ns::Dictionary>& location);

    std::int64_t tableViewNumberOfRowsInSection(ui::TableView& tableView, std::int64_t section) override;
    ns::Ref<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                              const ui::IndexPathRef& indexPath) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPathRef& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPathRef& indexPath) override;

private:
    void defaultSenderDidChange(const ns::Ref<ns::Dictionary>& userInfo);
    void defaultReceiverDidChange(const ns::Ref<ns::Dictionary>& userInfo);
    void comodityInfoDidChange(const ns::Ref<ns::Dictionary>& userInfo);
    void accountDidChange();
    void addAvatarButton();
    void finishLoadingData(const ns::Ref<ns::Array>& list);
    // The goods go and the rows and button follow (the form's part of a logout).
    void clearGoods();
    void reloadRows();
    bool hasGoods() const;

    ns::Ref<ui::TableView> peopleInfoTableView_;
    ns::Ref<ui::Button> sendButton_;
    ns::Ref<LZContentImageView> avatarView_;
    ns::Ref<KQUser> sender_;
    ns::Ref<KQUser> receiver_;
    ns::Ref<ns::Dictionary> info_;
};
