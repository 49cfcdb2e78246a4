/*
 * Builds the base screen shared by the sender and receiver choice lists. The constructor
 * subscribes to notices, and viewDidLoad adds the shared look, the bottom bar and "管理". The rows
 * come from listArray_, which subclasses fill through setListArray and reloadFromLocal. A tap
 * marks the row's address as the default through KQAccountManager and pops the screen.
 * defaultDidChange appends the address named in a default-change notice. The observers capture
 * `this` as a raw pointer, so the destructor's removal is what ends their calls into the object.
 */
#include "courier/KQAddressChoiceListTableViewController.h"

#include "courier/KQCourierNotifications.h"
#include "courier/KQManageUserListTableViewController.h"
#include "courier/KQPeopleInfoSelectTableViewCell.h"
#include "foundation/DictionaryTypeCast.h"
#include "platform/ns/NotificationCenter.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "shell/KQAccountManager.h"

KQAddressChoiceListTableViewController::KQAddressChoiceListTableViewController(bool isSender, std::string title,
                                                                               std::string addTitle)
    : LZTableViewController(ui::TableViewStyle::Plain),
      isSender_(isSender),
      title_(std::move(title)),
      addTitle_(std::move(addTitle)),
      listArray_(ns::make<ns::MutableArray>()) {
    setHidesBottomBarWhenPushed(true);
    // isSender_ picks which default-change notice to follow, so a sender list ignores receiver
    // marks and the reverse.
    auto center = ns::NotificationCenter::defaultCenter();
    center->addObserver(this, isSender_ ? KQDefaultSenderDidChangeNotification : KQDefaultReceiverDidChangeNotification,
                        nullptr,
                        [this](const ns::Ref<ns::Notification>& notice) { defaultDidChange(notice->userInfo()); });
    // Any address form notice rebuilds the rows through the subclass's reloadFromLocal, whatever
    // kind the form saved.
    center->addObserver(this, KQAddUserInfoNotification, nullptr,
                        [this](const ns::Ref<ns::Notification>&) { reloadFromLocal(); });
    // Account changes that arrive before the view loads are dropped. accountDidChange reloads by
    // default, and subclasses may override it.
    center->addObserver(this, KQAccountDidChangeNotification, nullptr, [this](const ns::Ref<ns::Notification>&) {
        if (isViewLoaded()) accountDidChange();
    });
}

KQAddressChoiceListTableViewController::~KQAddressChoiceListTableViewController() {
    // Without this removal, a notice posted after destruction would run a block holding a dangling
    // `this`.
    ns::NotificationCenter::defaultCenter()->removeObserver(this);
}

void KQAddressChoiceListTableViewController::viewDidLoad() {
    LZTableViewController::viewDidLoad();
    setUpAddressListScreen(*this);
    setTitle(title_);
    // bar_ keeps the bar's views so the loginButton(), bottomBackGround() and lineView1() getters
    // can return them.
    bar_ = addAddressListBottomBar(*this, addTitle_);
    manageButton_ = addressListManageButton();
    manageButton_->addTarget(ns::retained(this), &KQAddressChoiceListTableViewController::manageAction,
                             ui::ControlEventTouchUpInside);
    navigationItem()->setRightBarButtonItem(ui::BarButtonItem::withCustomView(manageButton_));
}

void KQAddressChoiceListTableViewController::setListArray(ns::Ref<ns::MutableArray> list) {
    listArray_ = std::move(list);
    // Before the view loads, only the list is stored, and the table reads it when it first loads.
    if (isViewLoaded()) tableView()->reloadData();
}

void KQAddressChoiceListTableViewController::defaultDidChange(const ns::Ref<ns::Dictionary>& userInfo) {
    const auto userID = lz_stringForKey(userInfo, isSender_ ? KQDefaultSendUserIDKey : KQDefaultReceiveUserIDKey);
    // A notice without the kind's ID key, or with an empty ID, changes nothing.
    if (!userID || userID->empty()) return;
    auto user = KQUser::contactByUserID(userID);
    // An ID with no stored contact is ignored as well.
    if (!user) return;
    // The address goes to the end of the rows, with no check against rows already present.
    listArray_->addObject(user);
    if (isViewLoaded()) tableView()->reloadData();
}

void KQAddressChoiceListTableViewController::openAddressForm() {
    // A null user opens the form in adding mode, with isModify false.
    pushAddressForm(*this, isSender_, nullptr);
}

void KQAddressChoiceListTableViewController::manageAction(const ns::Id&) {
    auto navigation = navigationController();
    // Outside a navigation stack the button does nothing.
    if (!navigation) return;
    auto manage = ns::make<KQManageUserListTableViewController>();
    manage->setIsSender(isSender_);
    navigation->pushViewController(manage, true);
}

std::int64_t KQAddressChoiceListTableViewController::tableViewNumberOfRowsInSection(ui::TableView&, std::int64_t) {
    return static_cast<std::int64_t>(listArray_->count());
}

ns::Ref<ui::TableViewCell> KQAddressChoiceListTableViewController::tableViewCellForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPathRef& indexPath) {
    // Cells are reused from the table and refilled with the row's address each time.
    auto cell = LZTableViewCell::reusableCellOfTableView<KQPeopleInfoSelectTableViewCell>(tableView);
    cell->setUser(addressAt(listArray_, indexPath));
    return cell;
}

double KQAddressChoiceListTableViewController::tableViewHeightForRowAtIndexPath(ui::TableView&,
                                                                                const ui::IndexPathRef& indexPath) {
    return KQPeopleInfoSelectTableViewCell::heightForUser(addressAt(listArray_, indexPath));
}

void KQAddressChoiceListTableViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& tableView,
                                                                              const ui::IndexPathRef& indexPath) {
    tableView.deselectRowAtIndexPath(indexPath, true);
    auto user = addressAt(listArray_, indexPath);
    // The default is kept and announced by the address's ID: an address without one cannot be it.
    if (!user->userID() || user->userID()->empty()) return;
    // keep holds a reference until the method returns, so the controller stays alive while the
    // mark and the pop run.
    ns::Ref<KQAddressChoiceListTableViewController> keep = ns::retained(this);
    auto manager = KQAccountManager::sharedManager();
    // The kind decides which default is marked, and both calls take the address's non-empty ID.
    isSender_ ? manager->markDefaultSender(*user->userID()) : manager->markDefaultReceiver(*user->userID());
    // The list closes only when it sits in a navigation stack; otherwise the mark is made and the
    // list stays.
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}
