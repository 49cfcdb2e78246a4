/*
 * Keeps two address lists loaded from storage, one for senders and one for receivers, and shows
 * one of them at a time according to selectedIndex_. Two buttons in the navigation bar's title
 * view switch the tab through selectTab, which restyles both buttons, retitles the add button,
 * updates the empty label and reloads the table. Every data-source method reads through
 * currentList(), so rows, heights and selection all follow the shown tab. The observers registered
 * in the constructor refresh the lists: an address notice reloads only the shown tab's list, an
 * account notice reloads both. Both are ignored until the view has loaded, because viewDidLoad
 * does the first load itself.
 */
#include "courier/KQManageAllUserListTableViewController.h"

#include "courier/KQCourierNotifications.h"
#include "platform/ns/NotificationCenter.h"
#include "platform/ui/Font.h"
#include "platform/ui/NavigationItem.h"
#include "shell/KQAccountManager.h"
#include "ui/ColorSkin.h"
#include "ui/ImageSkin.h"
#include "ui/ImageStretch.h"
#include "ui/ViewSizes.h"

namespace {

// Each tab is 97 points wide, so the title view is 194 wide and the second tab starts at x = 97.
constexpr double kTabWidth = 97;
constexpr double kTabHeight = 30;

// Sets the tab's look: the selected or normal background of its side, a white title when selected.
void styleTab(ui::Button& tab, const char* side, bool selected) {
    // The image name is built from side and state; for example, side "left" with selected true
    // gives "navigationbar_left_button_selected.png".
    const std::string name =
        std::string("navigationbar_") + side + "_button_" + (selected ? "selected" : "normal") + ".png";
    // When the skin has no such image, the background is left as it was and only the title colour
    // changes.
    if (auto image = skinImageNamed(name)) {
        auto stretched = stretchableImageByCenter(*image);
        tab.setBackgroundImage(stretched, ui::ControlStateNormal);
        // The highlighted state gets the same stretched image, so a press does not change the
        // tab's background.
        tab.setBackgroundImage(stretched, ui::ControlStateHighlighted);
    }
    auto color = selected ? ui::Color::whiteColor() : skinColorForKey("OrderListTitleTextColor");
    tab.setTitleColor(color, ui::ControlStateNormal);
}

}  // namespace

// Both lists start as empty arrays, so currentList() has an array to count before viewDidLoad
// fills them.
KQManageAllUserListTableViewController::KQManageAllUserListTableViewController()
    : LZTableViewController(ui::TableViewStyle::Plain),
      senderList_(ns::make<ns::MutableArray>()),
      receiverList_(ns::make<ns::MutableArray>()) {
    setHidesBottomBarWhenPushed(true);
    auto center = ns::NotificationCenter::defaultCenter();
    // The handlers capture the raw `this`; removing the observer in the destructor keeps them from
    // running on a destroyed screen.
    center->addObserver(this, KQAddUserInfoNotification, nullptr,
                        [this](const ns::Ref<ns::Notification>&) { addressesDidChange(); });
    center->addObserver(this, KQAccountDidChangeNotification, nullptr,
                        [this](const ns::Ref<ns::Notification>&) { accountDidChange(); });
}

KQManageAllUserListTableViewController::~KQManageAllUserListTableViewController() {
    ns::NotificationCenter::defaultCenter()->removeObserver(this);
}

void KQManageAllUserListTableViewController::viewDidLoad() {
    LZTableViewController::viewDidLoad();
    setUpAddressListScreen(*this);
    // The bar starts with the sender title, which matches the initial SenderTab; configEmptyLabel
    // retitles it on every tab switch.
    bar_ = addAddressListBottomBar(*this, "添加寄件人地址");
    bar_.loginButton->addTarget(ns::retained(this), &KQManageAllUserListTableViewController::openSenderInfo,
                                ui::ControlEventTouchUpInside);
    // Must run before the lists load, because configTitleButtons styles the tabs from
    // selectedIndex_.
    loadTitleView();
    senderList_ = storedAddresses(true);
    receiverList_ = storedAddresses(false);
    emptyLabel_ = ns::make<ui::Label>();
    emptyLabel_->setFont(ui::Font::systemFontOfSize(15));
    emptyLabel_->setBackgroundColor(ui::Color::clearColor());
    emptyLabel_->setTextColor(skinColorForKey("LoginTextFieldPlaceholderTextColor"));
    view()->addSubview(emptyLabel_);
    // Must come after the label is added and both lists are loaded: it counts the current list and
    // centres the label in the view.
    configEmptyLabel();
}

void KQManageAllUserListTableViewController::loadTitleView() {
    auto titleView = ns::make<ui::View>(cg::makeRect(0, 0, 2 * kTabWidth, kTabHeight));
    // Builds one tab: a 97 by 30 custom button at x, titled and wired to the given action, then
    // added to the title view.
    const auto tab = [&](const char* title, double x,
                         void (KQManageAllUserListTableViewController::*action)(const ns::Id&)) {
        auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
        button->setFrame(cg::makeRect(x, 0, kTabWidth, kTabHeight));
        button->titleLabel()->setFont(ui::Font::systemFontOfSize(15));
        button->setTitle(std::string(title), ui::ControlStateNormal);
        button->addTarget(ns::retained(this), action, ui::ControlEventTouchUpInside);
        titleView->addSubview(button);
        return button;
    };
    // The sender tab sits at x = 0 and the receiver tab at x = 97.
    allOrderButton_ = tab("寄件人", 0, &KQManageAllUserListTableViewController::openAllOrderList);
    unreceiveOrderButton_ = tab("收件人", kTabWidth, &KQManageAllUserListTableViewController::openUnReceiveOrderList);
    navigationItem()->setTitleView(titleView);
    configTitleButtons();
}

void KQManageAllUserListTableViewController::configTitleButtons() {
    // Exactly one tab looks selected: the left one while senders are shown, otherwise the right
    // one.
    styleTab(*allOrderButton_, "left", showsSenders());
    styleTab(*unreceiveOrderButton_, "right", !showsSenders());
}

void KQManageAllUserListTableViewController::configEmptyLabel() {
    bar_.loginButton->setTitle(std::string(showsSenders() ? "添加寄件人地址" : "添加收件人地址"),
                               ui::ControlStateNormal);
    // The label shows only when the current list has no rows; while it is hidden it keeps its
    // earlier text.
    const bool empty = currentList()->count() == 0;
    emptyLabel_->setHidden(!empty);
    if (empty) emptyLabel_->setText(std::string(showsSenders() ? "常用寄件人地址列表为空" : "常用收件人地址列表为空"));
    emptyLabel_->sizeToFit();
    // After sizeToFit, the label is centred in the view; for a 320 by 568 view its centre lands at
    // (160, 284).
    setCenterX(*emptyLabel_, width(*view()) / 2);
    setCenterY(*emptyLabel_, height(*view()) / 2);
}

// The tab is not compared with the current one, so tapping the selected tab still restyles and
// reloads.
void KQManageAllUserListTableViewController::selectTab(Tab tab) {
    selectedIndex_ = tab;
    configTitleButtons();
    configEmptyLabel();
    tableView()->reloadData();
}

void KQManageAllUserListTableViewController::openAllOrderList(const ns::Id&) {
    selectTab(SenderTab);
}

void KQManageAllUserListTableViewController::openUnReceiveOrderList(const ns::Id&) {
    selectTab(ReceiverTab);
}

void KQManageAllUserListTableViewController::openSenderInfo(const ns::Id&) {
    // No address is passed, so the form adds a new address of the shown tab's kind.
    pushAddressForm(*this, showsSenders(), nullptr);
}

void KQManageAllUserListTableViewController::addressesDidChange() {
    // Before the view loads there is no table or label to update, and viewDidLoad reads both lists
    // anyway. Only the shown tab's list is read again; the other keeps its earlier rows until an
    // account change.
    if (!isViewLoaded()) return;
    (showsSenders() ? senderList_ : receiverList_) = storedAddresses(showsSenders());
    tableView()->reloadData();
    configEmptyLabel();
}

void KQManageAllUserListTableViewController::accountDidChange() {
    if (!isViewLoaded()) return;
    // An account change replaces both lists, because neither belongs to the new account.
    senderList_ = storedAddresses(true);
    receiverList_ = storedAddresses(false);
    tableView()->reloadData();
    configEmptyLabel();
}

std::int64_t KQManageAllUserListTableViewController::tableViewNumberOfRowsInSection(ui::TableView&, std::int64_t) {
    return static_cast<std::int64_t>(currentList()->count());
}

ns::Ref<ui::TableViewCell> KQManageAllUserListTableViewController::tableViewCellForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPathRef& indexPath) {
    return manageRowOf(tableView, currentList(), indexPath);
}

double KQManageAllUserListTableViewController::tableViewHeightForRowAtIndexPath(ui::TableView&,
                                                                                const ui::IndexPathRef& indexPath) {
    return manageRowHeightOf(currentList(), indexPath);
}

void KQManageAllUserListTableViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& tableView,
                                                                              const ui::IndexPathRef& indexPath) {
    tableView.deselectRowAtIndexPath(indexPath, true);
    // The selected row's address is passed, so the form edits it; the kind follows the shown tab.
    pushAddressForm(*this, showsSenders(), addressAt(currentList(), indexPath));
}
