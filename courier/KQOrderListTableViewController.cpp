/*
 * Drives the two-tab order list. viewDidLoad shows the cached rows and triggers a pull refresh.
 * The pull-refresh wrapper calls back into the trigger methods, which request a page for the
 * selected tab through loadOrderList. A reply lands in pageDidArrive, which replaces or extends
 * that tab's list and its end value, and finishLoadingData then sets load more and the empty label
 * for the tab shown. selectedIndex_ picks the list that every table callback reads, and the
 * handlers registered in the constructor keep the lists in step with the detail screen and the
 * signed-in account.
 */
#include "courier/KQOrderListTableViewController.h"

#include "courier/KQAccountAvatarItem.h"
#include "courier/KQCourierPullRefresh.h"
#include "courier/KQOrderInfoDetailTableViewController.h"
#include "courier/KQOrderInfoNotification.h"
#include "courier/KQOrderListTableViewCell.h"
#include "courier/KQOrderViewParts.h"
#include "courier/model/KQCourierDatabase.h"
#include "courier/model/KQOrderInfo.h"
#include "courier/model/KQReplyList.h"
#include "foundation/DictionaryTypeCast.h"
#include "platform/ns/NotificationCenter.h"
#include "platform/ns/Number.h"
#include "platform/ns/String.h"
#include "platform/ui/Font.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "shell/KQAccountManager.h"
#include "shell/KQCourierHUD.h"
#include "shell/KQCourierRequest.h"
#include "ui/ColorSkin.h"
#include "ui/ImageSkin.h"
#include "ui/ViewSizes.h"

namespace {

constexpr double kOrderTabWidth = 97;
constexpr double kOrderTabHeight = 30;
// Sent as "last_id" for a first page, in place of an order id.
constexpr std::int64_t kFirstPageLastID = -1;
// The "end" value of a page after which load more is switched off.
constexpr std::int64_t kNoFurtherPage = 1;

ns::Ref<ui::Button> tabButton(const std::string& title, double left) {
    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    button->setFrame(cg::makeRect(left, 0, kOrderTabWidth, kOrderTabHeight));
    button->setTitle(title, ui::ControlStateNormal);
    button->titleLabel()->setFont(ui::Font::systemFontOfSize(15));
    return button;
}

void styleOrderTab(ui::Button& button, const char* imageName, bool selected) {
    const auto background = skinImageWithCenterStretchNamed(imageName);
    button.setBackgroundImage(background, ui::ControlStateNormal);
    // The highlighted state gets the same background, so a tab keeps its look while pressed.
    button.setBackgroundImage(background, ui::ControlStateHighlighted);
    button.setTitleColor(selected ? ui::Color::whiteColor() : skinColorForKey("OrderListTitleTextColor"),
                         ui::ControlStateNormal);
}

// The id of the list's last order; nil for an empty list.
ns::Id lastOrderID(const ns::Ref<ns::MutableArray>& list) {
    auto last = ns::cast<KQOrderInfo>(list->lastObject());
    return last && last->orderID() ? ns::str(*last->orderID()) : nullptr;
}

// Only the first order with a matching id is removed. An order with no id matches the first order
// that has none.
void removeFirstOrder(ns::MutableArray& list, const std::optional<std::string>& orderID) {
    for (std::size_t index = 0; index < list.count(); ++index) {
        auto order = ns::cast<KQOrderInfo>(list.objectAtIndex(index));
        if (order && order->orderID() == orderID) return list.removeObjectAtIndex(index);
    }
}

}  // namespace

KQOrderListTableViewController::KQOrderListTableViewController()
    : allOrderList_(ns::make<ns::MutableArray>()), unreceivedOrderList_(ns::make<ns::MutableArray>()) {
    auto center = ns::NotificationCenter::defaultCenter();
    // Observers are added here rather than in viewDidLoad, so announcements made before the view
    // loads still reach the handlers. The lambdas hold a raw this, which is why the destructor
    // removes the observers.
    center->addObserver(this, KQOrderInfoDidChangeNotification, nullptr,
                        [this](const ns::Ref<ns::Notification>& notification) { orderInfoDidChange(notification); });
    center->addObserver(this, KQAccountDidChangeNotification, nullptr,
                        [this](const ns::Ref<ns::Notification>& notification) { accountDidChange(notification); });
}

KQOrderListTableViewController::~KQOrderListTableViewController() {
    ns::NotificationCenter::defaultCenter()->removeObserver(this);
    // The wrapper exists only after viewDidLoad, hence the check.
    if (prlmWrapper_) prlmWrapper_->destroy();
}

void KQOrderListTableViewController::viewDidLoad() {
    LZTableViewController::viewDidLoad();
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(false, false);
    view()->setBackgroundColor(skinColorForKey("CommonViewBackgroundColor"));
    setTitle(std::string("我的快递"));
    addDefaultBackBarButtonItem();
    loadTitleView();
    configAvatarItem();
    prlmWrapper_ = attachCourierPullRefresh(*this);
    // Cached rows show before the refresh starts. The unreceived cache is read now so that tab has
    // rows when it is first opened.
    getLocalAllOrderList();
    getLocalUnReceiveOrderList();
    // Asks for a first page of the tab shown, which is "全部" at this point.
    prlmWrapper_->triggerPullRefresh();
    emptyLabel_ = orderLabel(15, "LoginTextFieldPlaceholderTextColor");
    view()->addSubview(emptyLabel_);
    configEmptyLabel();
}

void KQOrderListTableViewController::loadTitleView() {
    // The two tabs sit side by side: 2 × 97 = 194 points wide, with the second tab starting at 97.
    auto titleView = ns::make<ui::View>(cg::makeRect(0, 0, 2 * kOrderTabWidth, kOrderTabHeight));
    allOrderButton_ = tabButton("全部", 0);
    allOrderButton_->addTarget(ns::retained(this), &KQOrderListTableViewController::openAllOrderList,
                               ui::ControlEventTouchUpInside);
    titleView->addSubview(allOrderButton_);
    unreceiveOrderButton_ = tabButton("未签收", kOrderTabWidth);
    unreceiveOrderButton_->addTarget(ns::retained(this), &KQOrderListTableViewController::openUnReceiveOrderList,
                                     ui::ControlEventTouchUpInside);
    titleView->addSubview(unreceiveOrderButton_);
    configTitleButtons();
    navigationItem()->setTitleView(titleView);
}

void KQOrderListTableViewController::configTitleButtons() {
    // Any index other than 0 styles "未签收" as selected, which matches shownList.
    const bool allSelected = selectedIndex_ == 0;
    styleOrderTab(*allOrderButton_,
                  allSelected ? "navigationbar_left_button_selected.png" : "navigationbar_left_button_normal.png",
                  allSelected);
    styleOrderTab(*unreceiveOrderButton_,
                  allSelected ? "navigationbar_right_button_normal.png" : "navigationbar_right_button_selected.png",
                  !allSelected);
}

// The avatar takes no action: the side panel it would open is no part of the courier screens,
// so a tap on it does nothing.
void KQOrderListTableViewController::configAvatarItem() {
    navigationItem()->setLeftBarButtonItem(accountAvatarItem("default_avatar_icon_large.png"));
}

const ns::Ref<ns::MutableArray>& KQOrderListTableViewController::shownList() const {
    return selectedIndex_ == 0 ? allOrderList_ : unreceivedOrderList_;
}

void KQOrderListTableViewController::configEmptyLabel() {
    if (shownList()->count() > 0) {
        emptyLabel_->setHidden(true);
        return;
    }
    emptyLabel_->setHidden(false);
    emptyLabel_->setText(std::string(kEmptyText));
    emptyLabel_->sizeToFit();
    // Centred in the controller's view, over the empty table.
    emptyLabel_->setCenter({width(*view()) / 2, height(*view()) / 2});
}

void KQOrderListTableViewController::openAllOrderList(const ns::Id&) {
    selectedIndex_ = 0;
    configTitleButtons();
    configEmptyLabel();
    tableView()->reloadData();
    // "全部" refreshes on opening only when it has no rows.
    if (allOrderList_->count() == 0) prlmWrapper_->triggerPullRefresh();
}

void KQOrderListTableViewController::openUnReceiveOrderList(const ns::Id&) {
    selectedIndex_ = 1;
    configTitleButtons();
    configEmptyLabel();
    tableView()->reloadData();
    // "未签收" refreshes when it is empty, or on its first opening since load or an account change,
    // because until then its rows may come from the cache alone.
    if (unreceivedOrderList_->count() == 0 || !hasLoadUnreceive_) prlmWrapper_->triggerPullRefresh();
    hasLoadUnreceive_ = true;
}

void KQOrderListTableViewController::loadAllOrderList(bool firstPage) {
    loadOrderList(KQOrderListType::All, firstPage);
}

void KQOrderListTableViewController::loadUnReceivedOrderList(bool firstPage) {
    loadOrderList(KQOrderListType::NotReceived, firstPage);
}

void KQOrderListTableViewController::loadOrderList(KQOrderListType type, bool firstPage) {
    const auto& list = type == KQOrderListType::All ? allOrderList_ : unreceivedOrderList_;
    auto parameters = ns::make<ns::MutableDictionary>();
    // Without an order to follow, a later page asks with no "last_id".
    if (ns::Id lastID = firstPage ? ns::Number::withInt(kFirstPageLastID) : lastOrderID(list))
        parameters->setObject(lastID, "last_id");
    // "type" carries the enum's value: 1 for all orders, 2 for those not yet signed.
    parameters->setObject(ns::Number::withInt(static_cast<std::int64_t>(type)), "type");
    auto hud = ns::make<LZProgressHUD>(view());
    // The reply holds the screen weakly, so a reply that arrives after the screen has gone does
    // nothing.
    const ns::Weak<KQOrderListTableViewController> weak(ns::retained(this));
    KQCourierRequest::send(
        *this, KQCourierPath::OrderList, parameters,
        [weak, hud, type, firstPage](const KQCourierReply& reply) {
            auto self = weak.lock();
            if (!self) return;
            // A failure leaves the lists, the ends and the cache as they were and is reported on
            // the request's HUD.
            if (reply.failed()) {
                showCourierFailure(*hud, reply);
            } else {
                self->pageDidArrive(type, firstPage, lz_arrayForKey(reply.result, "order_list"),
                                    lz_integerForKey(reply.result, "end"));
            }
            // The spinner stops and the rows reload after every reply, failed or not.
            if (self->prlmWrapper_) self->prlmWrapper_->didFinishPullRefreshingOrLoadingMore();
            self->finishLoadingData();
        },
        hud);
}

void KQOrderListTableViewController::pageDidArrive(KQOrderListType type, bool firstPage, const ns::Ref<ns::Array>& page,
                                                   std::int64_t end) {
    // A missing or empty page changes nothing, neither the list nor its end, so load more keeps
    // its last setting.
    if (!page || page->count() == 0) return;
    const bool all = type == KQOrderListType::All;
    // cut marks a page with more entries than KQOrderPageLimit. Its end is then stored as 0 below,
    // which keeps load more on whatever the service reported.
    const bool cut = page->count() > KQOrderPageLimit;
    auto kept = boundedReplyList(page, KQOrderPageLimit);
    auto orders = all ? LZModelObject::objectsWithArray<KQOrderInfo>(kept)
                      : LZModelObject::objectsWithArray<KQUnReceivedOrderInfo>(kept);
    // A page whose entries are no orders at all is an empty page: the cache stays.
    if (orders->count() == 0) return;
    auto& list = all ? allOrderList_ : unreceivedOrderList_;
    if (firstPage) {
        // list refers to the member, so the page replaces the tab's list, and any rows from later
        // pages are dropped.
        list = orders;
        // One transaction for the page: a write per order would wait on the disk for each.
        inCurrentCourierDatabase([&](const ns::Ref<db::Database>& db) {
            if (!db) return;
            // If no transaction begins, the deletes and saves still run one by one and no commit
            // is made.
            const bool began = db->beginTransaction();
            if (all) {
                KQOrderInfo::deleteAllOrderInfosFromDB(db);
            } else {
                KQUnReceivedOrderInfo::deleteAllOrderInfosFromDB(db);
            }
            for (const auto& order : *orders) ns::cast<KQOrderInfo>(order)->saveToDB(db);
            if (began) db->commit();
        });
    } else {
        // Later pages are appended in memory only; the stored table keeps just the first page.
        list->addObjectsFromArray(*orders);
    }
    (all ? allEnd_ : unreceiveEnd_) = cut ? 0 : end;
}

void KQOrderListTableViewController::finishLoadingData() {
    // Load more follows the end of the tab shown now, which may not be the tab the reply was for.
    // An end of 0, as at start, keeps load more on.
    prlmWrapper_->setEnableLoadMore((selectedIndex_ == 0 ? allEnd_ : unreceiveEnd_) != kNoFurtherPage);
    configEmptyLabel();
    tableView()->reloadData();
}

void KQOrderListTableViewController::getLocalAllOrderList() {
    auto stored = KQOrderInfo::getAllOrders();
    // An empty table keeps the current list, which is why accountDidChange empties the lists
    // before calling this.
    if (stored->count() > 0) allOrderList_ = stored;
    tableView()->reloadData();
}

void KQOrderListTableViewController::getLocalUnReceiveOrderList() {
    auto stored = KQUnReceivedOrderInfo::getAllOrders();
    // No reload here: this list appears only once its tab is opened.
    if (stored->count() > 0) unreceivedOrderList_ = stored;
}

void KQOrderListTableViewController::orderInfoDidChange(const ns::Ref<ns::Notification>& notification) {
    const auto userInfo = notification->userInfo();
    const auto order = ns::cast<KQOrderInfo>(userInfo ? userInfo->objectForKey(KQOrderInfoKey) : nullptr);
    if (!order) return;
    // A cancelled order leaves both lists; a signed one leaves only the unreceived list.
    if (lz_boolForKey(userInfo, KQOrderInfoIsDeleteFromAllKey)) removeFirstOrder(*allOrderList_, order->orderID());
    removeFirstOrder(*unreceivedOrderList_, order->orderID());
    // The lists are updated either way; rows reload only once the view is loaded.
    if (isViewLoaded()) tableView()->reloadData();
}

// The previous account's rows, pages and request go first: the new account's tables alone fill
// the lists, and no page asked for the previous account reaches them.
void KQOrderListTableViewController::accountDidChange(const ns::Ref<ns::Notification>&) {
    // Before the view loads, the lists are still the empty ones from construction, and viewDidLoad
    // reads the stored orders itself.
    if (!isViewLoaded()) return;
    KQCourierRequest::dropRequestsOfOwner(*this);
    prlmWrapper_->didFinishPullRefreshingOrLoadingMore();
    allOrderList_ = ns::make<ns::MutableArray>();
    unreceivedOrderList_ = ns::make<ns::MutableArray>();
    // Ends return to 0 so load more is on again for the new account.
    allEnd_ = 0;
    unreceiveEnd_ = 0;
    configAvatarItem();
    getLocalAllOrderList();
    getLocalUnReceiveOrderList();
    configEmptyLabel();
    tableView()->reloadData();
    // The next opening of "未签收" then refreshes, even if the cache had rows.
    hasLoadUnreceive_ = false;
    prlmWrapper_->triggerPullRefresh();
}

// Pulling down always asks for a first page of the tab shown.
void KQOrderListTableViewController::didTriggerPullRefreshInWrapper(PRLMTableViewWrapper&) {
    if (selectedIndex_ == 0) {
        loadAllOrderList(true);
    } else {
        loadUnReceivedOrderList(true);
    }
}

// Load more asks for the page that follows the shown list's last order.
void KQOrderListTableViewController::didTriggerLoadMoreInWrapper(PRLMTableViewWrapper&) {
    if (selectedIndex_ == 0) {
        loadAllOrderList(false);
    } else {
        loadUnReceivedOrderList(false);
    }
}

// Scrolling is forwarded so the wrapper can detect pulls and reaching the end of the list.
void KQOrderListTableViewController::scrollViewDidScroll(ui::ScrollView& scrollView) {
    if (prlmWrapper_) prlmWrapper_->scrollViewDidScroll(scrollView);
}

void KQOrderListTableViewController::scrollViewDidEndDragging(ui::ScrollView& scrollView, bool) {
    if (prlmWrapper_) prlmWrapper_->scrollViewDidEndDragging(scrollView);
}

std::int64_t KQOrderListTableViewController::tableViewNumberOfRowsInSection(ui::TableView&, std::int64_t) {
    return static_cast<std::int64_t>(shownList()->count());
}

ns::Ref<ui::TableViewCell> KQOrderListTableViewController::tableViewCellForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPathRef& indexPath) {
    auto cell = LZTableViewCell::reusableCellOfTableView<KQOrderListTableViewCell>(tableView);
    // The row index maps straight into the shown tab's list, whose count set the number of rows.
    cell->setInfo(ns::cast<KQOrderInfo>(shownList()->objectAtIndex(static_cast<std::size_t>(indexPath->row()))));
    return cell;
}

double KQOrderListTableViewController::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPathRef&) {
    // Every row has the cell's fixed height of 65.
    return KQOrderListTableViewCell::kRowHeight;
}

void KQOrderListTableViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& tableView,
                                                                      const ui::IndexPathRef& indexPath) {
    // The row is deselected at once, without animation, so it is plain when the user comes back.
    tableView.deselectRowAtIndexPath(indexPath, false);
    auto order = ns::cast<KQOrderInfo>(shownList()->objectAtIndex(static_cast<std::size_t>(indexPath->row())));
    if (!order) return;
    auto detail = ns::make<KQOrderInfoDetailTableViewController>();
    // Only the order's id is handed over; the detail screen reads and refreshes the order itself.
    detail->setOrderID(order->orderID());
    // Without a navigation controller, the tap does nothing beyond deselecting the row.
    if (auto navigation = navigationController()) navigation->pushViewController(detail, true);
}
