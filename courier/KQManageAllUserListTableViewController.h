#pragma once

// The address book: the stored senders and receivers under two tabs in the navigation bar
// ("寄件人", "收件人"), each row opening the address form to edit it, a text when the tab's list is
// empty and an add button for the tab's kind. The address form's notice reloads the tab shown;
// another account reloads both.
// A host that offers address management pushes it; it needs nothing set.

#include <cstdint>

#include "courier/KQAddressListChrome.h"
#include "platform/ns/Array.h"
#include "platform/ui/Label.h"
#include "ui/LZTableViewController.h"

class KQManageAllUserListTableViewController final : public LZTableViewController {
    NS_OBJECT(KQManageAllUserListTableViewController, LZTableViewController)
public:
    enum Tab : std::int64_t { SenderTab = 0, ReceiverTab = 1 };

    KQManageAllUserListTableViewController();
    ~KQManageAllUserListTableViewController() override;

    std::int64_t selectedIndex() const { return selectedIndex_; }
    const ns::Ref<ns::MutableArray>& senderList() const { return senderList_; }
    const ns::Ref<ns::MutableArray>& receiverList() const { return receiverList_; }
    const ns::Ref<ui::Button>& allOrderButton() const { return allOrderButton_; }
    const ns::Ref<ui::Button>& unreceiveOrderButton() const { return unreceiveOrderButton_; }
    const ns::Ref<ui::Label>& emptyLabel() const { return emptyLabel_; }
    const ns::Ref<ui::Button>& loginButton() const { return bar_.loginButton; }
    const ns::Ref<ui::View>& bottomBackGround() const { return bar_.bottomBackGround; }
    const ns::Ref<ui::ImageView>& lineView1() const { return bar_.lineView1; }

    void viewDidLoad() override;
    // The "寄件人" and "收件人" tabs.
    void openAllOrderList(const ns::Id& sender);
    void openUnReceiveOrderList(const ns::Id& sender);
    // The add button: the address form of the tab's kind, adding.
    void openSenderInfo(const ns::Id& sender);

    std::int64_t tableViewNumberOfRowsInSection(ui::TableView& tableView, std::int64_t section) override;
    ns::Ref<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                              const ui::IndexPathRef& indexPath) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPathRef& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPathRef& indexPath) override;

private:
    void loadTitleView();
    void configTitleButtons();
    void configEmptyLabel();
    void selectTab(Tab tab);
    void addressesDidChange();
    // Both tabs from the new account's table.
    void accountDidChange();
    bool showsSenders() const { return selectedIndex_ == SenderTab; }
    const ns::Ref<ns::MutableArray>& currentList() const { return showsSenders() ? senderList_ : receiverList_; }

    std::int64_t selectedIndex_ = SenderTab;
    ns::Ref<ns::MutableArray> senderList_;
    ns::Ref<ns::MutableArray> receiverList_;
    ns::Ref<ui::Button> allOrderButton_;
    ns::Ref<ui::Button> unreceiveOrderButton_;
    ns::Ref<ui::Label> emptyLabel_;
    KQAddressListBottomBar bar_;
};
