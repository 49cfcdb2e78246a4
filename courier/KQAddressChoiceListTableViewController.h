#pragma once

// What the sender and receiver choice lists share: the stored addresses of one kind as rows, the
// bottom add button, "管理", and a row that marks its address as the default of its kind and
// closes the list. The list follows its kind's default mark (the marked address is appended to
// its rows) and the address form's notice (it reloads its rows its own way); another account
// brings its own rows.

#include <cstdint>
#include <string>

#include "courier/KQAddressListChrome.h"
#include "platform/ns/Array.h"
#include "ui/LZTableViewController.h"

class KQAddressChoiceListTableViewController : public LZTableViewController {
    NS_OBJECT(KQAddressChoiceListTableViewController, LZTableViewController)
public:
    ~KQAddressChoiceListTableViewController() override;

    bool isSender() const { return isSender_; }
    // The rows' addresses, in the order the table (or the service) gave them.
    const ns::Ref<ns::MutableArray>& listArray() const { return listArray_; }
    const ns::Ref<ui::Button>& loginButton() const { return bar_.loginButton; }
    const ns::Ref<ui::View>& bottomBackGround() const { return bar_.bottomBackGround; }
    const ns::Ref<ui::ImageView>& lineView1() const { return bar_.lineView1; }
    const ns::Ref<ui::Button>& manageButton() const { return manageButton_; }

    void viewDidLoad() override;
    // "管理": the manage list of the kind.
    void manageAction(const ns::Id& sender);

    std::int64_t tableViewNumberOfRowsInSection(ui::TableView& tableView, std::int64_t section) override;
    ns::Ref<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                              const ui::IndexPathRef& indexPath) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPathRef& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPathRef& indexPath) override;

protected:
    KQAddressChoiceListTableViewController(bool isSender, std::string title, std::string addTitle);

    void setListArray(ns::Ref<ns::MutableArray> list);
    // What the bottom button opens (each list names its own action): the form of the kind, adding.
    void openAddressForm();
    // The rows again from the stored addresses of the kind.
    virtual void reloadFromLocal() = 0;
    virtual void accountDidChange() { reloadFromLocal(); }

private:
    void defaultDidChange(const ns::Ref<ns::Dictionary>& userInfo);

    bool isSender_;
    std::string title_;
    std::string addTitle_;
    ns::Ref<ns::MutableArray> listArray_;
    KQAddressListBottomBar bar_;
    ns::Ref<ui::Button> manageButton_;
};
