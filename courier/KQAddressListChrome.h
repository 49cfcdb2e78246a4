#pragma once

// What the address lists and the address book share: their look, the bottom bar with its add
// button, the "管理" item, and the address form they open.

#include <string>

#include "courier/model/KQUser.h"
#include "platform/ns/Array.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/View.h"
#include "ui/LZTableViewController.h"

struct KQAddressListBottomBar {
    ns::Ref<ui::View> bottomBackGround;
    ns::Ref<ui::ImageView> lineView1;
    ns::Ref<ui::Button> loginButton;
};

// The default back item, the skin's background, a clear table without separators.
void setUpAddressListScreen(LZTableViewController& screen);
// The white 49-point bar along the bottom of the screen's view with its rule and the add button
// (the button's action is the caller's); the table ends 48 points above the view's bottom.
KQAddressListBottomBar addAddressListBottomBar(LZTableViewController& screen, const std::string& title);
// "管理" for the right of the bar (the caller adds the action).
ns::Ref<ui::Button> addressListManageButton();
// Pushes the address form of the kind on the screen's stack: adding without a record, else
// editing the record (the list's own object).
void pushAddressForm(ui::ViewController& screen, bool isSender, const ns::Ref<KQUser>& user);

// The stored senders or receivers, in table order.
ns::Ref<ns::MutableArray> storedAddresses(bool isSender);
// The list's address of the row.
ns::Ref<KQUser> addressAt(const ns::Ref<ns::MutableArray>& list, const ui::IndexPathRef& indexPath);
// The manage row of the list's address at the row, and its height.
ns::Ref<ui::TableViewCell> manageRowOf(ui::TableView& tableView, const ns::Ref<ns::MutableArray>& list,
                                       const ui::IndexPathRef& indexPath);
double manageRowHeightOf(const ns::Ref<ns::MutableArray>& list, const ui::IndexPathRef& indexPath);
