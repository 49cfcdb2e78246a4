/*
 * A form that keeps three pieces of state, the sender, the receiver and the goods dictionary, and
 * draws them as four rows of one table. Every change to that state goes through reloadRows, which
 * reloads the table and then lets checkState turn "下单" on or off. The state changes in four ways:
 * notices registered in the constructor, getUsersInfo reading the account manager's defaults, a
 * service fetch of senders when none is stored, and the reset on account change. sendAction turns
 * the state into order parameters, and the progress HUD's hide block decides what happens once the
 * reply arrives.
 */
#include "courier/KQSendInfoViewController.h"

#include "courier/KQAccountAvatarItem.h"
#include "courier/KQAddCommodityInfoViewController.h"
#include "courier/KQAddressListChrome.h"
#include "courier/KQCommodityInfoTableViewCell.h"
#include "courier/KQCourierNotifications.h"
#include "courier/KQPeopleInfoTableViewCell.h"
#include "courier/KQPeopleNoDataTableViewCell.h"
#include "courier/KQReceiverListTableViewController.h"
#include "courier/KQSendInfoEmptyTableViewCell.h"
#include "courier/KQSenderListTableViewController.h"
#include "courier/model/KQSenderMirror.h"
#include "foundation/ArrayTypeCast.h"
#include "foundation/DictionaryTypeCast.h"
#include "foundation/MutableDictionarySetValue.h"
#include "platform/ns/NotificationCenter.h"
#include "platform/ns/Number.h"
#include "platform/ns/String.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Font.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "shell/KQAccountManager.h"
#include "shell/KQCourierHUD.h"
#include "shell/KQCourierLogout.h"
#include "shell/KQCourierRequest.h"
#include "ui/ColorSkin.h"
#include "ui/ImageSkin.h"

namespace {

// How long the "下单成功" message stays up; the map hook and the button's final state wait in the
// HUD's hide block until it has gone.
constexpr double kOrderPlacedSeconds = 1.0;

// The last part of a region code chain ("110000-110100-110105" gives "110105"); a code without
// "-" whole.
std::string lastRegionPart(const std::string& code) {
    // With no '-', rfind returns npos, and npos + 1 wraps to 0, so substr(0) returns the whole
    // code.
    return code.substr(code.rfind('-') + 1);
}

// The order's members for one side: "<side>_name", "<side>_phone", "<side>_region_code" and
// "<side>_address"; a missing value leaves its member out.
void addSide(ns::MutableDictionary& parameters, const std::string& side, const KQUser& user) {
    const auto text = [](const std::optional<std::string>& value) { return value ? ns::Id(ns::str(*value)) : nullptr; };
    setSafeObject(parameters, text(user.name()), side + "_name");
    setSafeObject(parameters, text(user.phoneNumber()), side + "_phone");
    // Only the region code is cut down to its last part; an empty code string still reaches
    // setSafeObject as an empty string, not as nil.
    if (user.code()) setSafeObject(parameters, ns::str(lastRegionPart(*user.code())), side + "_region_code");
    setSafeObject(parameters, text(user.address()), side + "_address");
}

}  // namespace

// Observers are registered before any view exists, so their handlers can run while the table and
// button are still null; the blocks hold a bare this that stays valid only because the destructor
// removes them.
KQSendInfoViewController::KQSendInfoViewController() {
    auto center = ns::NotificationCenter::defaultCenter();
    center->addObserver(
        this, KQDefaultSenderDidChangeNotification, nullptr,
        [this](const ns::Ref<ns::Notification>& notice) { defaultSenderDidChange(notice->userInfo()); });
    center->addObserver(
        this, KQDefaultReceiverDidChangeNotification, nullptr,
        [this](const ns::Ref<ns::Notification>& notice) { defaultReceiverDidChange(notice->userInfo()); });
    center->addObserver(this, KQAddCommodityNotification, nullptr,
                        [this](const ns::Ref<ns::Notification>& notice) { comodityInfoDidChange(notice->userInfo()); });
    center->addObserver(this, KQAccountDidChangeNotification, nullptr,
                        [this](const ns::Ref<ns::Notification>&) { accountDidChange(); });
    center->addObserver(this, KQAddUserInfoNotification, nullptr,
                        [this](const ns::Ref<ns::Notification>&) { getUsersInfo(); });
}

KQSendInfoViewController::~KQSendInfoViewController() {
    ns::NotificationCenter::defaultCenter()->removeObserver(this);
}

void KQSendInfoViewController::viewDidLoad() {
    LZViewController::viewDidLoad();
    setTitle(std::string("填写寄件信息"));
    addDefaultBackBarButtonItem();
    view()->setBackgroundColor(skinColorForKey("CommonViewBackgroundColor"));
    addAvatarButton();

    peopleInfoTableView_ = ns::make<ui::TableView>(view()->bounds(), ui::TableViewStyle::Plain);
    peopleInfoTableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    peopleInfoTableView_->setBackgroundColor(ui::Color::clearColor());
    peopleInfoTableView_->setSectionHeaderHeight(0);
    peopleInfoTableView_->setSectionFooterHeight(0);
    peopleInfoTableView_->setScrollsToTop(true);
    peopleInfoTableView_->setDelegate(ns::retained(this));
    peopleInfoTableView_->setDataSource(ns::retained(this));
    view()->addSubview(peopleInfoTableView_);

    sendButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    sendButton_->setBackgroundColor(ui::Color::clearColor());
    sendButton_->setTitle("下单", ui::ControlStateNormal);
    sendButton_->setTitleColor(skinColorForKey("CommonTitleTextColor"), ui::ControlStateNormal);
    sendButton_->setTitleColor(skinColorForKey("CommonTitleTextDisableColor"), ui::ControlStateDisabled);
    sendButton_->titleLabel()->setFont(ui::Font::systemFontOfSize(15));
    sendButton_->sizeToFit();
    sendButton_->addTarget(ns::retained(this), &KQSendInfoViewController::sendAction, ui::ControlEventTouchUpInside);
    // The button starts disabled until checkState has seen goods, a sender and a receiver.
    sendButton_->setEnabled(false);
    navigationItem()->setRightBarButtonItem(ui::BarButtonItem::withCustomView(sendButton_));

    // Notices that arrived before the view loaded could not reload the table or set the button, so
    // both are brought up to date here.
    getUsersInfo();
}

void KQSendInfoViewController::addAvatarButton() {
    const auto& account = KQAccountManager::sharedManager()->currentAccount();
    avatarView_ = ns::make<LZContentImageView>(cg::makeRect(0, 0, kAccountAvatarSide, kAccountAvatarSide));
    avatarView_->setBackgroundColor(ui::Color::clearColor());
    avatarView_->setCornerRadius(kAccountAvatarSide / 2);
    avatarView_->setUserInteractionEnabled(true);
    // With no signed-in account no URL is passed, only the default avatar image.
    avatarView_->setImageUrl(account ? account->headUrl() : std::nullopt,
                             skinImageNamed("default_avatar_icon_large.png"));
    avatarView_->addTarget(ns::retained(this), &KQSendInfoViewController::openLeftPanel,
                           "openLeftPanel:", ui::ControlEventTouchUpInside);
    navigationItem()->setLeftBarButtonItem(ui::BarButtonItem::withCustomView(avatarView_));
}

void KQSendInfoViewController::openLeftPanel(const ns::Id&) {}

// Resolving the addresses.

void KQSendInfoViewController::getUsersInfo() {
    // A default sender is preferred; without one the first stored sender stands in. The receiver
    // has no such fallback, so a missing default receiver leaves its row empty.
    auto manager = KQAccountManager::sharedManager();
    std::optional<std::string> senderID = manager->getDefaultSender();
    const std::optional<std::string> receiverID = manager->getDefaultReceiver();
    if (!senderID) {
        auto senders = KQUser::getAllSenders();
        // Index 0 is read only when the count is positive, so an empty store leaves senderID
        // empty.
        if (senders->count() > 0) senderID = ns::cast<KQUser>(senders->objectAtIndex(0))->userID();
    }
    // An id that matches no contact gives nil here, and the row then shows its "添加…" placeholder
    // instead of a person.
    sender_ = senderID ? KQUser::contactByUserID(senderID) : nullptr;
    receiver_ = receiverID ? KQUser::contactByUserID(receiverID) : nullptr;
    reloadRows();
}

void KQSendInfoViewController::reloadRows() {
    // Both guards let the notice handlers call this before viewDidLoad has built the table or the
    // button.
    if (peopleInfoTableView_) peopleInfoTableView_->reloadData();
    checkState();
}

bool KQSendInfoViewController::hasGoods() const {
    // A goods dictionary that exists but is empty counts as no goods, so its row shows "请填写物品信息".
    return info_ && info_->count() > 0;
}

void KQSendInfoViewController::checkState() {
    // For example, with goods and a sender but no receiver the button stays disabled.
    if (sendButton_) sendButton_->setEnabled(hasGoods() && sender_ && receiver_);
}

void KQSendInfoViewController::defaultSenderDidChange(const ns::Ref<ns::Dictionary>& userInfo) {
    const auto userID = lz_stringForKey(userInfo, KQDefaultSendUserIDKey);
    // A notice without an id, or with an empty one, leaves the current sender as it was; it
    // doesn't clear it.
    if (!userID || userID->empty()) return;
    sender_ = KQUser::contactByUserID(userID);
    reloadRows();
}

void KQSendInfoViewController::defaultReceiverDidChange(const ns::Ref<ns::Dictionary>& userInfo) {
    const auto userID = lz_stringForKey(userInfo, KQDefaultReceiveUserIDKey);
    if (!userID || userID->empty()) return;
    receiver_ = KQUser::contactByUserID(userID);
    reloadRows();
}

void KQSendInfoViewController::comodityInfoDidChange(const ns::Ref<ns::Dictionary>& userInfo) {
    // An empty or missing dictionary is ignored, so this notice can't remove the goods; only
    // clearGoods and accountDidChange set them back to nil.
    if (!userInfo || userInfo->count() == 0) return;
    info_ = userInfo;
    reloadRows();
}

void KQSendInfoViewController::accountDidChange() {
    // What the previous account asked for is no business of the new one.
    KQCourierRequest::dropRequestsOfOwner(*this);
    // Before the view loads there is no bar to update, and viewDidLoad builds the avatar then
    // anyway.
    if (isViewLoaded()) addAvatarButton();
    // The goods are dropped before getUsersInfo so that its reloadRows and checkState already see
    // the new account's empty form.
    info_ = nullptr;
    getUsersInfo();
}

void KQSendInfoViewController::clearGoods() {
    info_ = nullptr;
    reloadRows();
}

// The rows.

std::int64_t KQSendInfoViewController::tableViewNumberOfRowsInSection(ui::TableView&, std::int64_t) {
    // One section of four rows, matching the Row values 0 to 3; the section index is ignored.
    return 4;
}

ns::Ref<ui::TableViewCell> KQSendInfoViewController::tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                                    const ui::IndexPathRef& indexPath) {
    const auto row = indexPath->row();
    if (row == SpacerRow) return LZTableViewCell::reusableCellOfTableView<KQSendInfoEmptyTableViewCell>(tableView);
    // The goods row gets its own cell only when hasGoods holds; otherwise it falls through to the
    // placeholder below.
    if (row == GoodsRow && hasGoods()) {
        auto cell = LZTableViewCell::reusableCellOfTableView<KQCommodityInfoTableViewCell>(tableView);
        cell->setInfo(info_);
        return cell;
    }
    // For GoodsRow this reference points at the receiver, but the row check on the next line keeps
    // it from being used.
    const ns::Ref<KQUser>& user = row == SenderRow ? sender_ : receiver_;
    if (row != GoodsRow && user) {
        auto cell = LZTableViewCell::reusableCellOfTableView<KQPeopleInfoTableViewCell>(tableView);
        cell->setUser(user);
        return cell;
    }
    auto cell = LZTableViewCell::reusableCellOfTableView<KQPeopleNoDataTableViewCell>(tableView);
    // Only the two address rows show the icon. For example, GoodsRow without goods gets no icon
    // and the text "请填写物品信息".
    cell->setIsShowIcon(row != GoodsRow);
    cell->textLabel()->setText(std::string(row == SenderRow     ? "添加寄件人地址"
                                           : row == ReceiverRow ? "添加收件人地址"
                                                                : "请填写物品信息"));
    // A reused placeholder cell may have drawn the other icon state before, so its layout is
    // requested again.
    cell->setNeedsLayout();
    return cell;
}

double KQSendInfoViewController::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPathRef& indexPath) {
    // Each height follows the same choice the cell method makes for that row, so a filled person
    // or goods row is measured from its own content; the default case is the goods row.
    switch (indexPath->row()) {
        case SenderRow: return sender_ ? KQPeopleInfoTableViewCell::heightForUser(sender_) : kNoAddressHeight;
        case ReceiverRow: return receiver_ ? KQPeopleInfoTableViewCell::heightForUser(receiver_) : kNoAddressHeight;
        case SpacerRow: return kSpacerHeight;
        default: return hasGoods() ? KQCommodityInfoTableViewCell::heightForUser(info_) : kNoGoodsHeight;
    }
}

void KQSendInfoViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& tableView,
                                                                const ui::IndexPathRef& indexPath) {
    tableView.deselectRowAtIndexPath(indexPath, true);
    auto navigation = navigationController();
    const auto push = [&](const ns::Ref<ui::ViewController>& screen) {
        // With no navigation controller, selecting a row opens nothing.
        if (navigation) navigation->pushViewController(screen, true);
    };
    switch (indexPath->row()) {
        case SenderRow:
            // With no sender, the row fetches senders from the service instead of opening an empty
            // list; with no receiver, it opens the address form directly.
            if (!sender_) return getSenderList();
            return push(ns::make<KQSenderListTableViewController>());
        case ReceiverRow:
            if (!receiver_) return pushAddressForm(*this, false, nullptr);
            return push(ns::make<KQReceiverListTableViewController>());
        case GoodsRow: {
            auto form = ns::make<KQAddCommodityInfoViewController>();
            // The goods form gets the current goods, or nil if none have been saved yet.
            form->setInfo(info_);
            return push(form);
        }
        default: return;
    }
}

// The senders from the service.

void KQSendInfoViewController::getSenderList() {
    auto hud = ns::make<LZProgressHUD>(view());
    hud->setText(std::string("正在加载..."));
    hud->show(true);
    // The reply holds the form only weakly, so a form closed during the fetch ignores the answer.
    const ns::Weak<KQSendInfoViewController> weak(ns::retained(this));
    KQCourierRequest::send(
        *this, KQCourierPath::ListSender, nullptr,
        [weak, hud](const KQCourierReply& reply) {
            auto self = weak.lock();
            if (!self) return;
            if (reply.isLogout()) {
                return showCourierLogoutAlert(reply.failureText(), hud, [weak] {
                    // After the logout alert, the form's goods are cleared.
                    if (auto form = weak.lock()) form->clearGoods();
                });
            }
            // A failed fetch says why and leaves the stored senders alone.
            if (reply.failed()) return showCourierFailure(*hud, reply);
            hud->hide(true);
            auto list = lz_arrayForKey(reply.result, "sender_list");
            // An empty sender_list is passed on as nil, the same as a missing one.
            self->finishLoadingData(list && list->count() > 0 ? list : nullptr);
        },
        hud);
}

void KQSendInfoViewController::finishLoadingData(const ns::Ref<ns::Array>& list) {
    // With no mirrored senders the address form opens to add one; otherwise the sender list opens.
    // In both cases the defaults are read again afterwards.
    auto senders = mirrorServiceSenders(list);
    if (senders->count() == 0) {
        pushAddressForm(*this, true, nullptr);
    } else if (auto navigation = navigationController()) {
        navigation->pushViewController(ns::make<KQSenderListTableViewController>(), true);
    }
    getUsersInfo();
}

// Placing the order.

void KQSendInfoViewController::openMapView(const ns::Ref<ns::Array>&, const std::string&,
                                           const ns::Ref<ns::Dictionary>&) {}

void KQSendInfoViewController::sendAction(const ns::Id&) {
    // The button is turned off at once so a second tap can't send another order while this request
    // is running.
    sendButton_->setEnabled(false);
    auto parameters = ns::make<ns::MutableDictionary>();
    // Each side is added only when it exists; checkState enables the button only when both do.
    if (sender_) addSide(*parameters, "sender", *sender_);
    if (receiver_) addSide(*parameters, "receiver", *receiver_);
    const auto name = lz_stringForKey(info_, "name");
    setSafeObject(*parameters, name ? ns::Id(ns::str(*name)) : nullptr, "goods_name");
    parameters->setObject(ns::Number::withInt(lz_intForKey(info_, "number")), "goods_number");
    // A missing remark is sent as an empty string, and the location members are always empty
    // strings.
    parameters->setObject(ns::str(lz_stringForKey(info_, "remark").value_or("")), "remark");
    parameters->setObject(ns::str(""), "lat");
    parameters->setObject(ns::str(""), "lng");

    auto hud = ns::make<LZProgressHUD>(view());
    hud->setText(std::string("处理中"));
    hud->show(true);
    const ns::Weak<KQSendInfoViewController> weak(ns::retained(this));
    // Once the HUD has gone the button takes the state the reply leaves it in.
    const auto afterHiding = [weak](LZProgressHUD& shown, bool enabled) {
        // The button state is applied in the hide block, so it changes only after the HUD has
        // gone.
        shown.setDidHideBlock([weak, enabled](const ns::Ref<LZProgressHUD>&) {
            if (auto self = weak.lock()) self->sendButton_->setEnabled(enabled);
        });
    };
    KQCourierRequest::send(
        *this, KQCourierPath::OrderNew, parameters,
        [weak, hud, afterHiding](const KQCourierReply& reply) {
            // A form that has been closed ignores the reply.
            if (!weak.lock()) return;
            if (reply.isLogout()) {
                return showCourierLogoutAlert(reply.failureText(), hud, [weak] {
                    auto self = weak.lock();
                    if (!self) return;
                    self->sendButton_->setEnabled(true);
                    self->clearGoods();
                });
            }
            if (reply.failed()) {
                // A failure turns the button back on once its message is gone, so the order can be
                // sent again.
                afterHiding(*hud, true);
                return showCourierFailure(*hud, reply);
            }
            const auto orderID = lz_stringForKey(reply.result, "id");
            // A reply that lacks the order's id has placed nothing the form knows of.
            if (!orderID || orderID->empty()) {
                afterHiding(*hud, true);
                return showCourierFailure(*hud, KQCourierServerDataErrorText);
            }
            // Placed: the button stays off until the sender, receiver or goods change.
            hud->setDidHideBlock([weak, postmen = lz_arrayForKey(reply.result, "postman_list"), id = *orderID,
                                  location = lz_dictForKey(reply.result, "location")](const ns::Ref<LZProgressHUD>&) {
                auto self = weak.lock();
                if (!self) return;
                self->openMapView(postmen, id, location);
                self->sendButton_->setEnabled(false);
            });
            showCourierSuccess(*hud, "下单成功", kOrderPlacedSeconds);
        },
        hud);
}
