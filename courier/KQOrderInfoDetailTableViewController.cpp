/*
 * Order detail screen built on KQRouteDetailTableViewController. The order is first read from
 * local storage by orderID_; loadOrderInfo then fetches it from the server, saves it and keeps the
 * unreceived-order record in step with its state. The table lists the receiver, the route steps
 * and the sender, with rows mapped by rowAt. Only orders whose identity is sender and whose state
 * is waiting pick-up get the cancel bar button and the self-print bottom bar. A cancel passes
 * through a confirmation alert, cancelLock_ and a HUD; on success the order is deleted locally, a
 * change notice is posted and the screen pops. An account change clears the screen and reloads it.
 */
#include "courier/KQOrderInfoDetailTableViewController.h"

#include "courier/KQCallSheet.h"
#include "courier/KQOrderInfoNotification.h"
#include "courier/KQPeopleDetailTableViewCell.h"
#include "courier/KQRouteInfoTableViewCell.h"
#include "courier/KQRouteMessage.h"
#include "foundation/ArrayTypeCast.h"
#include "foundation/DictionaryTypeCast.h"
#include "platform/ns/NotificationCenter.h"
#include "platform/ns/Number.h"
#include "platform/ns/String.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Font.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "scan/QRCodeReaderViewController.h"
#include "shell/KQCourierHUD.h"
#include "shell/KQCourierRequest.h"
#include "ui/ColorSkin.h"
#include "ui/ImageSkin.h"
#include "ui/LZAlertView.h"
#include "ui/NavigationPops.h"
#include "ui/ViewSizes.h"

namespace {

// The success message stays up for 1.5 seconds; the deletion and the pop wait until it hides.
constexpr double kCancelSuccessSeconds = 1.5;
// The print button is the view width less 124 and centred; for a 320-wide view that is 196 points.
constexpr double kPrintButtonInset = 124;
constexpr double kPrintButtonHeight = 30;
constexpr double kPrintButtonTop = 9;

// What an order without a route shows: it waits for its pick-up.
ns::Ref<ns::Array> placeholderRoute() {
    // A single step, so an order with no route still shows one route row.
    return ns::Array::of({ns::Dictionary::of({{"message", ns::str("待取件")}, {"time", ns::str("下单成功")}})});
}

void postOrderChange(const ns::Ref<KQOrderInfo>& order, bool isDeleteFromAll) {
    // The notice carries the order and a boolean: false when a signed order leaves the unreceived
    // table, true after a cancel.
    ns::NotificationCenter::defaultCenter()->postNotificationName(
        KQOrderInfoDidChangeNotification, nullptr,
        ns::Dictionary::of(
            {{KQOrderInfoKey, order}, {KQOrderInfoIsDeleteFromAllKey, ns::Number::withBool(isDeleteFromAll)}}));
}

ns::Ref<ns::MutableDictionary> orderParameters(const std::optional<std::string>& orderID) {
    // Without an order ID the parameters are empty.
    auto parameters = ns::make<ns::MutableDictionary>();
    if (orderID) parameters->setObject(ns::str(*orderID), "id");
    return parameters;
}

}  // namespace

void KQOrderInfoDetailTableViewController::viewDidLoad() {
    KQRouteDetailTableViewController::viewDidLoad();
    // Run before any order is known, so the right button starts removed.
    configRightBarButtom();
    headerView_ = makeHeaderView<KQDetailHeaderView>();
    headerView_->setIsShowCallButton(false);
    // The local order must load before configButtonsIfNeed, because allowsActions reads
    // orderInfo_.
    getOrderInfoFromLocal();
    configButtonsIfNeed();
}

void KQOrderInfoDetailTableViewController::getOrderInfoFromLocal() {
    auto stored = KQOrderInfo::getOrderInfoByOrderID(orderID_);
    // With no stored order, orderInfo_ and the header are left untouched.
    if (!stored) return;
    orderInfo_ = stored;
    showHeader();
}

void KQOrderInfoDetailTableViewController::showHeader() {
    headerView_->setOrderInfo(orderInfo_);
    tableView()->setTableHeaderView(headerView_);
}

void KQOrderInfoDetailTableViewController::loadOrderInfo() {
    // The answer comes only while the screen lives: `this` is the screen then.
    sendRefresh(KQCourierPath::OrderInfo, orderParameters(orderID_), [this](const KQCourierReply& reply) {
        auto info = lz_dictForKey(reply.result, "order_info");
        if (!info || info->count() == 0) return;
        // If no model can be built, the screen keeps its earlier order.
        if (auto order = LZModelObject::objectWithDictionary<KQOrderInfo>(info)) {
            orderInfo_ = order;
            // Saved before the bottom bar is rebuilt, so the stored copy matches what the buttons
            // were decided from.
            saveOrderInfo();
            configButtonsIfNeed();
        }
    });
}

void KQOrderInfoDetailTableViewController::saveOrderInfo() {
    if (!orderInfo_) return;
    orderInfo_->saveToDatabase();
    auto notReceived = KQUnReceivedOrderInfo::unReceivedOrderInfoWithInfo(orderInfo_);
    // Any state except signed saves the unreceived record; a signed order removes it and posts the
    // change.
    if (orderInfo_->state() != KQOrderStateSigned) {
        notReceived->saveToDatabase();
        return;
    }
    notReceived->deleteFromDB();
    postOrderChange(orderInfo_, false);
}

// Without an order the header still shows, empty: the company, "运单号：" and "共0件".
void KQOrderInfoDetailTableViewController::finishLoadingData() {
    configRightBarButtom();
    // The placeholder is used only when an order exists but has no route steps; routeCount then
    // becomes 1.
    if (orderInfo_ && routeCount() == 0) orderInfo_->setRouteInfo(placeholderRoute());
    showHeader();
    tableView()->reloadData();
}

void KQOrderInfoDetailTableViewController::accountDidChange() {
    // A cancel reported a moment ago was the previous account's: its order leaves no table of
    // the new account.
    endCancel();
    // Cleared before reading the new account's copy, so a miss leaves an empty screen instead of
    // the previous account's order.
    orderInfo_.reset();
    tableView()->setTableHeaderView(nullptr);
    getOrderInfoFromLocal();
    configRightBarButtom();
    configButtonsIfNeed();
    tableView()->reloadData();
    // The pull refresh fetches the order again under the new account.
    prlmWrapper()->triggerPullRefresh();
}

bool KQOrderInfoDetailTableViewController::allowsActions() const {
    // A null order, a receiver identity or any state other than waiting pick-up all yield false.
    return orderInfo_ && orderInfo_->identity() == KQOrderIdentitySender &&
           orderInfo_->state() == KQOrderStateWaitingPickup;
}

void KQOrderInfoDetailTableViewController::configRightBarButtom() {
    if (!allowsActions()) {
        navigationItem()->setRightBarButtonItem(nullptr);
        return;
    }
    // The button is created and added to cancelLock_ only once; later calls reuse it.
    if (!cancelButton_) {
        cancelButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
        cancelButton_->setBackgroundColor(ui::Color::clearColor());
        cancelButton_->titleLabel()->setFont(ui::Font::systemFontOfSize(15));
        cancelButton_->setTitle(std::string("取消订单"), ui::ControlStateNormal);
        cancelButton_->setTitleColor(skinColorForKey("CommonTitleTextColor"), ui::ControlStateNormal);
        cancelButton_->sizeToFit();
        cancelButton_->addTarget(ns::retained(this), &KQOrderInfoDetailTableViewController::cancelOrderAction,
                                 ui::ControlEventTouchUpInside);
        cancelLock_.addButton(cancelButton_);
    }
    navigationItem()->setRightBarButtonItem(ui::BarButtonItem::withCustomView(cancelButton_));
}

void KQOrderInfoDetailTableViewController::configButtonsIfNeed() {
    // The bar is rebuilt on every call: the old one is removed and its references cleared, so
    // repeated calls never stack bars.
    if (bottomBackGround_) bottomBackGround_->removeFromSuperview();
    bottomBackGround_ = {};
    loginButton_ = {};
    lineView_ = {};
    const double viewWidth = width(*view());
    const double viewHeight = height(*view());
    if (!allowsActions()) {
        // Without actions, the table takes the full view height.
        setHeight(*tableView(), viewHeight);
        return;
    }
    bottomBackGround_ = ns::make<ui::View>(cg::makeRect(0, viewHeight - kBottomBarHeight, viewWidth, kBottomBarHeight));
    bottomBackGround_->setBackgroundColor(ui::Color::whiteColor());
    loginButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    loginButton_->setFrame(cg::makeRect(0, kPrintButtonTop, viewWidth - kPrintButtonInset, kPrintButtonHeight));
    setCenterX(*loginButton_, viewWidth / 2);
    loginButton_->setBackgroundImage(skinImageWithCenterStretchNamed("common_bottom_button_background.png"),
                                     ui::ControlStateNormal);
    loginButton_->setImage(skinImageWithCenterStretchNamed("print_icon.png"), ui::ControlStateNormal);
    loginButton_->setTitle(std::string("自助打印"), ui::ControlStateNormal);
    loginButton_->setTitleColor(ui::Color::whiteColor(), ui::ControlStateNormal);
    loginButton_->titleLabel()->setFont(ui::Font::systemFontOfSize(15));
    loginButton_->addTarget(ns::retained(this), &KQOrderInfoDetailTableViewController::printAction,
                            ui::ControlEventTouchUpInside);
    bottomBackGround_->addSubview(loginButton_);
    // At y = -1 the line sits one point above the bar's top edge.
    lineView_ = ns::make<ui::ImageView>(cg::makeRect(0, -1, viewWidth, 1));
    lineView_->setImage(skinImageWithCenterStretchNamed("common_line_horizontal.png"));
    bottomBackGround_->addSubview(lineView_);
    view()->addSubview(bottomBackGround_);
    // The table runs one point under the bar, behind its line.
    setHeight(*tableView(), viewHeight - kBottomBarHeight + 1);
}

void KQOrderInfoDetailTableViewController::cancelOrderAction(const ns::Id&) {
    // A locked state means a cancel is already under way, so the tap is ignored.
    if (cancelLock_.isLocked()) return;
    // Held weakly, so the alert does not keep the screen alive; a confirmation after the screen is
    // gone does nothing.
    const ns::Weak<KQOrderInfoDetailTableViewController> weak(ns::retained(this));
    LZAlertView::alertWithTitle(std::string("提示"), std::string("确定取消该订单？"), {}, [weak] {
        if (auto self = weak.lock()) self->cancelOrder();
    });
}

void KQOrderInfoDetailTableViewController::cancelOrder() {
    // lock() returns false while another cancel holds the lock, so a second confirmation sends
    // nothing.
    if (!cancelLock_.lock()) return;
    cancelHUD_ = ns::make<LZProgressHUD>(view());
    const ns::Weak<KQOrderInfoDetailTableViewController> weak(ns::retained(this));
    KQCourierRequest::send(
        *this, KQCourierPath::OrderCancel, orderParameters(orderID_),
        [weak, hud = cancelHUD_](const KQCourierReply& reply) {
            auto self = weak.lock();
            if (!self) return;
            if (reply.failed()) {
                self->endCancel();
                return showCourierFailure(*hud, reply);
            }
            // A success without a result unlocks quietly and keeps the order.
            if (!reply.result || reply.result->count() == 0) return self->endCancel();
            // Deletion and the pop wait until the HUD hides; the lock stays held, so no second
            // cancel can start.
            hud->setDidHideBlock([weak](const auto&) {
                auto screen = weak.lock();
                if (!screen) return;
                screen->cancelOrderToDB();
                popViewControllerIfTop(*screen, true);
            });
            showCourierSuccess(*hud, "订单已取消", kCancelSuccessSeconds);
        },
        cancelHUD_);
}

void KQOrderInfoDetailTableViewController::endCancel() {
    // Clearing the hide block stops a pending deletion and pop, which is what accountDidChange
    // depends on.
    if (cancelHUD_) cancelHUD_->setDidHideBlock({});
    cancelHUD_.reset();
    cancelLock_.unlock();
}

void KQOrderInfoDetailTableViewController::cancelOrderToDB() {
    if (!orderInfo_) return;
    // Deletes both the order and its unreceived record, then posts with isDeleteFromAll true.
    orderInfo_->deleteFromDB();
    KQUnReceivedOrderInfo::unReceivedOrderInfoWithInfo(orderInfo_)->deleteFromDB();
    postOrderChange(orderInfo_, true);
}

void KQOrderInfoDetailTableViewController::printAction(const ns::Id&) {
    // Without a camera the tap does nothing.
    if (!QRCodeReaderViewController::isCameraAvailable()) return;
    auto scanner = ns::make<QRCodeReaderViewController>();
    scanner->setIsQRcode(true);
    scanner->setOrderID(orderID_);
    // The scanner is presented inside its own navigation controller.
    if (auto navigation = navigationController())
        navigation->presentViewController(ns::make<ui::NavigationController>(scanner), true);
}

void KQOrderInfoDetailTableViewController::callAction(const ns::Id&) {
    // The phone comes from the postman info; without an order no dictionary is passed.
    const auto phone = lz_stringForKey(orderInfo_ ? orderInfo_->postmanInfo() : nullptr, "phone");
    // Only a number that passes isDialablePhoneNumber is offered for a call.
    if (phone && isDialablePhoneNumber(*phone)) offerCourierCall(*phone);
}

std::size_t KQOrderInfoDetailTableViewController::routeCount() const {
    // Zero when there is no order or no route.
    return orderInfo_ && orderInfo_->routeInfo() ? orderInfo_->routeInfo()->count() : 0;
}

ns::Ref<ns::Dictionary> KQOrderInfoDetailTableViewController::routeNode(std::size_t index) const {
    return lz_dictAtIndex(orderInfo_ ? orderInfo_->routeInfo() : nullptr, index);
}

// A party the order lacks has no row: the route steps keep theirs.
KQOrderInfoDetailTableViewController::Row KQOrderInfoDetailTableViewController::rowAt(std::int64_t row) const {
    // orderInfo_ must be set; this is called only for existing rows, and there are none without an
    // order. With a receiver and three steps, row 0 is the receiver, rows 1 to 3 are steps 0 to 2,
    // and row 4 is the sender. Without a receiver, row 0 is step 0.
    auto index = static_cast<std::size_t>(row);
    if (orderInfo_->receiver()) {
        if (index == 0) return {Row::Kind::Receiver};
        --index;
    }
    // Any row past the steps is the sender, which matches the row count adding one only when a
    // sender exists.
    if (index < routeCount()) return {Row::Kind::Route, index};
    return {Row::Kind::Sender};
}

std::int64_t KQOrderInfoDetailTableViewController::tableViewNumberOfRowsInSection(ui::TableView&, std::int64_t) {
    if (!orderInfo_) return 0;
    // For example, three steps plus a receiver plus a sender gives 5 rows.
    return static_cast<std::int64_t>(routeCount() + (orderInfo_->receiver() ? 1 : 0) + (orderInfo_->sender() ? 1 : 0));
}

ns::Ref<ui::TableViewCell> KQOrderInfoDetailTableViewController::tableViewCellForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPathRef& indexPath) {
    const Row row = rowAt(indexPath->row());
    const bool signed_ = orderInfo_->state() == KQOrderStateSigned;
    if (row.kind != Row::Kind::Route) {
        auto cell = LZTableViewCell::reusableCellOfTableView<KQPeopleDetailTableViewCell>(tableView);
        const bool isReceiver = row.kind == Row::Kind::Receiver;
        cell->setUser(isReceiver ? orderInfo_->receiver() : orderInfo_->sender());
        // Only the sender row gets a top line; the receiver row gets a bottom line only once the
        // order is signed.
        cell->setIsNeedTopLine(!isReceiver);
        cell->setIsNeedBottomLine(isReceiver && signed_);
        return cell;
    }
    auto cell = LZTableViewCell::reusableCellOfTableView<KQRouteInfoTableViewCell>(tableView);
    cell->setRouteInfo(routeNode(row.routeIndex));
    if (orderInfo_->identity() == KQOrderIdentitySender) cell->setIsSend(true);
    if (orderInfo_->identity() == KQOrderIdentityReceiver) cell->setIsSend(false);
    // Route index 0, the first entry in the route array, is drawn as the current node.
    const bool current = row.routeIndex == 0;
    cell->setIsCurrentNode(current);
    // The current node has a top line only when the order is signed; every other step always has
    // one.
    cell->setIsNeedTopLine(!current || signed_);
    cell->setIsNeedBottomLine(true);
    return cell;
}

double KQOrderInfoDetailTableViewController::tableViewHeightForRowAtIndexPath(ui::TableView&,
                                                                              const ui::IndexPathRef& indexPath) {
    const Row row = rowAt(indexPath->row());
    switch (row.kind) {
        case Row::Kind::Receiver: return KQPeopleDetailTableViewCell::heightForUser(orderInfo_->receiver());
        case Row::Kind::Sender: return KQPeopleDetailTableViewCell::heightForUser(orderInfo_->sender());
        case Row::Kind::Route: break;
    }
    return KQRouteInfoTableViewCell::heightForRouteInfo(routeNode(row.routeIndex));
}

void KQOrderInfoDetailTableViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& tableView,
                                                                            const ui::IndexPathRef& indexPath) {
    // The row is deselected without animation.
    tableView.deselectRowAtIndexPath(indexPath, false);
    const Row row = rowAt(indexPath->row());
    if (row.kind != Row::Kind::Route) return;
    // Only route rows act, and only when routeCallNumber finds a number in the step's message.
    if (const auto number = routeCallNumber(lz_stringForKey(routeNode(row.routeIndex), "message").value_or("")))
        offerCourierCall(*number);
}
