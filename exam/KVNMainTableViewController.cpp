/*
 * Runs the exam home screen: the navigation bar opens the drawer or the drop-down menu, the top
 * panel sits as the table's header, and the menu lies in a dimming cover button laid over the
 * whole view. Status requests go to the exam service. Each request carries a generation number and
 * an owner (the exam plus the account's phone number), and statusDidArrive takes only the latest
 * one's reply. Drawer notifications switch the exam by calling setupBasicData and then loadData,
 * or open the profile or guide screen. Account changes request the status again, and stopsGuest
 * guards the functions that need an account.
 */
#include "exam/KVNMainTableViewController.h"

#include <algorithm>

#include "exam/KVNCatalog.h"
#include "exam/KVNExamNotifications.h"
#include "exam/KVNExamServiceClient.h"
#include "exam/KVNExamType.h"
#include "exam/KVNHomeDetailTableViewCell.h"
#include "exam/KVNScreenOpener.h"
#include "foundation/ArrayTypeCast.h"
#include "foundation/DictionaryTypeCast.h"
#include "foundation/Localization.h"
#include "foundation/ObjectSafeBlock.h"
#include "network/RVHTTPRequestOperationWrapper.h"
#include "platform/ns/Log.h"
#include "platform/ns/NotificationCenter.h"
#include "platform/ns/UserDefaults.h"
#include "platform/ui/DrawerController.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/ViewAnimation.h"
#include "shell/KQAccountManager.h"
#include "ui/ColorSkin.h"
#include "ui/DrawerNavigationController.h"
#include "ui/ImageSkin.h"
#include "ui/LZAlertView.h"
#include "ui/ViewSizes.h"

namespace {

constexpr const char* kHomeRowCellIdentifier = "KVNHomeTableViewCell";
constexpr const char* kHomeSubRowCellIdentifier = "KVNHomeDetailTableViewCell";
// A user-defaults flag. When it is set, guests are stopped even by the checks that pass
// alsoWhenTrialShown as false.
constexpr const char* kHideTrialButtonKey = "hide_trial_button";
// The message texts go through localizedString as the alert body.
constexpr const char* kMoreFunctionsMessage = "当前为游客模式，请登录以使用更多功能";
constexpr const char* kProfileMessage = "当前为游客模式，请登录以查看更多个人信息";

// A custom button with a clear background and one image each for the normal and highlighted
// states. sizeToFit sizes it to its image, and a touch-up-inside calls the action on the target.
// It is wrapped as a bar item.
ns::Ref<ui::BarButtonItem> barButton(const char* normal, const char* highlighted,
                                     const ns::Ref<KVNMainTableViewController>& target,
                                     void (KVNMainTableViewController::*action)(const ns::Id&)) {
    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    button->setBackgroundColor(ui::Color::clearColor());
    button->setImage(skinImageNamed(normal), ui::ControlStateNormal);
    button->setImage(skinImageNamed(highlighted), ui::ControlStateHighlighted);
    button->sizeToFit();
    button->addTarget(target, action, ui::ControlEventTouchUpInside);
    return ui::BarButtonItem::withCustomView(button);
}

// Both modal presentations share this opaque bar in the skin's navigation colour.
void styleBar(ui::NavigationController& navigation) {
    navigation.navigationBar()->setTranslucent(false);
    navigation.navigationBar()->setBarTintColor(skinColorForKey("KVNMainNavigationbarBackgroundColor"));
}

}  // namespace

// Registering in the constructor rather than in viewDidLoad lets an exam switch arrive before the
// view exists. basicType_ then changes and a request starts, while setupData waits for the loaded
// view.
KVNMainTableViewController::KVNMainTableViewController() {
    const auto center = ns::NotificationCenter::defaultCenter();
    center->addObserver(this, KVNExerciseTypeDidChangeNotification, nullptr,
                        [this](const ns::Ref<ns::Notification>& n) { exerciseTypeDidChangeNotification(n); });
    center->addObserver(this, KVNProfileButtonDidPressedNotification, nullptr,
                        [this](const ns::Ref<ns::Notification>& n) { profileButtonDidPressedNotification(n); });
    center->addObserver(this, KVNGuideButtonDidPressedNotification, nullptr,
                        [this](const ns::Ref<ns::Notification>& n) { guideButtonDidPressedNotification(n); });
    center->addObserver(this, KQAccountDidChangeNotification, nullptr,
                        [this](const ns::Ref<ns::Notification>& n) { accountDidChange(n); });
}

void KVNMainTableViewController::viewDidLoad() {
    LZViewController::viewDidLoad();
    addDefaultBackBarButtonItem();
    // A retained reference to this screen, used as the target of every button.
    const auto self = ns::retained(this);
    navigationItem()->setLeftBarButtonItem(barButton("btn_menu_nav_normal.png", "btn_menu_nav_active.png", self,
                                                     &KVNMainTableViewController::openLeftAction));
    navigationItem()->setRightBarButtonItem(barButton("btn_popup_nav_normal.png", "btn_popup_nav_active.png", self,
                                                      &KVNMainTableViewController::openMoreAction));
    view()->setBackgroundColor(skinColorForKey("KVNMainBackgroundColor"));

    // The catalogue is set before the table is added.
    setupBasicData();

    addCatalogTableView();

    // The panel spans the view's width and is 256 points tall.
    topPanelView_ = ns::make<KVNHomeTopPanelView>(cg::makeRect(0, 0, width(*view()), kTopPanelHeight));
    topPanelView_->detailButton()->addTarget(self, &KVNMainTableViewController::openAnalyze,
                                             ui::ControlEventTouchUpInside);
    topPanelView_->quickTestButton()->addTarget(self, &KVNMainTableViewController::levelTest,
                                                ui::ControlEventTouchUpInside);
    tableView()->setTableHeaderView(topPanelView_);

    // The cover is added after the table, so it lies above everything added before it. Loading
    // comes last because setupData only draws once the panel and the table exist.
    configMenuButtonViews();
    loadData();
}

// A type with no catalogue leaves the topics and the title as they were.
void KVNMainTableViewController::setupBasicData() {
    const ns::Ref<ns::Array> catalog = catalogForExamType(basicType_);
    if (!catalog) return;
    setTopicsData(catalog);
    setTitle(examTitle(basicType_));
}

// A guest, or an account without a phone number, gets the empty account id, so the two share one
// owner.
KVNMainTableViewController::StatusOwner KVNMainTableViewController::currentStatusOwner() const {
    const ns::Ref<KQAccount>& account = KQAccountManager::sharedManager()->currentAccount();
    return {basicType_, account ? account->phoneNumber().value_or("") : ""};
}

// Each call uses a fresh client, kept in statusClients_ until its callback runs. The callback
// holds the screen and the client only weakly, so a closed screen is not kept alive and its reply
// is ignored. For example, if request 3 is pending when the exam changes, the next call makes
// generation 4, and request 3's reply is then dropped in statusDidArrive.
void KVNMainTableViewController::loadData() {
    const ns::Ref<LZNetworkClient> client = makeExamServiceClient();
    statusClients_.push_back(client);
    const std::uint64_t generation = ++statusGeneration_;
    const StatusOwner owner = currentStatusOwner();
    const ns::Weak<KVNMainTableViewController> weak(ns::retained(this));
    const ns::Weak<LZNetworkClient> weakClient(client);
    const auto wrapper =
        client->getPath("q/" + examPathLetter(basicType_) + "/exercise_status", nullptr,
                        [weak, weakClient, generation, owner](const ns::Ref<RVHTTPRequestOperationWrapper>&,
                                                              const ns::Id& reply, const ns::Ref<ns::Error>& error) {
                            const ns::Ref<KVNMainTableViewController> self = weak.lock();
                            if (!self) return;
                            // Removes the finished request's client. isLoadingStatus turns false
                            // once no client is left.
                            std::erase(self->statusClients_, weakClient.lock());
                            self->statusDidArrive(generation, owner, reply, static_cast<bool>(error));
                        });
    // Tags the request's operation with this screen's safe-block identifier.
    if (wrapper) wrapper->setSafeBlockObjectIdentifier(safeBlockIdentifier(*this));
}

// A reply is ignored unless it belongs to the latest request. On failure, a kept status stays if
// it has the same owner. For example, if account A's status is kept and B's request fails after B
// logs in, info_ is cleared so that A's figures are not shown under B. Either way the view is
// redrawn with what remains.
void KVNMainTableViewController::statusDidArrive(std::uint64_t generation, const StatusOwner& owner,
                                                 const ns::Id& reply, bool failed) {
    if (generation != statusGeneration_) return;
    if (!failed) {
        // Whatever the reply holds replaces the status, an "error" reply included; nothing is shown.
        info_ = ns::cast<ns::Dictionary>(reply);
        infoOwner_ = owner;
    } else if (info_ && !(infoOwner_ == owner)) {
        // The kept status speaks of another exam or account than the one asked for.
        info_ = nullptr;
    }
    setupData(info_);
}

void KVNMainTableViewController::setupData(const ns::Ref<ns::Dictionary>& info) {
    // A status that arrives before the view has loaded is kept; the loaded view asks again.
    if (!topPanelView_ || !tableView()) return;
    topPanelView_->setInfo(info);
    // Every row is rebuilt with the new status, and the table scrolls back to the first row.
    tableView()->refreshDataWithScrollingToIndexPath(ns::IndexPath::indexPathForRow(0, 0));
}

// The cover is a button covering the view's bounds in black at 80% opacity. Tapping it goes
// through openMoreAction, which closes the open menu. The menu is a subview of the cover, and both
// start hidden.
void KVNMainTableViewController::configMenuButtonViews() {
    const auto self = ns::retained(this);
    tipsButton_ = ns::make<ui::Button>(view()->bounds());
    tipsButton_->setBackgroundColor(ui::Color::colorWithWhite(0, 0.8));
    tipsButton_->addTarget(self, &KVNMainTableViewController::openMoreAction, ui::ControlEventTouchUpInside);
    view()->addSubview(tipsButton_);

    homeMenuButtonView_ = ns::make<KVNHomeMenuButtonView>(cg::makeRect(0, 0, width(*view()), kMenuHeight));
    tipsButton_->addSubview(homeMenuButtonView_);
    homeMenuButtonView_->zhentiButton()->addTarget(self, &KVNMainTableViewController::zhentiTest,
                                                   ui::ControlEventTouchUpInside);
    homeMenuButtonView_->wrongButton()->addTarget(self, &KVNMainTableViewController::openWrong,
                                                  ui::ControlEventTouchUpInside);
    homeMenuButtonView_->favButton()->addTarget(self, &KVNMainTableViewController::openFav,
                                                ui::ControlEventTouchUpInside);
    homeMenuButtonView_->levelButton()->addTarget(self, &KVNMainTableViewController::levelTest,
                                                  ui::ControlEventTouchUpInside);
    homeMenuButtonView_->yatiButton()->addTarget(self, &KVNMainTableViewController::yatiTest,
                                                 ui::ControlEventTouchUpInside);
    tipsButton_->setHidden(true);
    homeMenuButtonView_->setHidden(true);
}

// The menu starts one menu height above the top, at -146, and slides down to 0 over 0.3 seconds.
void KVNMainTableViewController::openMenu() {
    tipsButton_->setHidden(false);
    homeMenuButtonView_->setHidden(false);
    setTop(*homeMenuButtonView_, -height(*homeMenuButtonView_));
    const ns::Ref<KVNHomeMenuButtonView> menu = homeMenuButtonView_;
    ui::ViewAnimation::animate(kMenuAnimationDuration, [menu] { setTop(*menu, 0); });
}

// The cover and the menu are hidden only when the slide-up finishes, so the motion stays visible.
// Pushing a screen calls this even when the menu is already hidden; the hidden flags are then just
// set again.
void KVNMainTableViewController::closeMenu() {
    const ns::Ref<KVNHomeMenuButtonView> menu = homeMenuButtonView_;
    const ns::Ref<ui::Button> cover = tipsButton_;
    ui::ViewAnimation::animate(
        kMenuAnimationDuration, [menu] { setTop(*menu, -height(*menu)); },
        [menu, cover](bool) {
            cover->setHidden(true);
            menu->setHidden(true);
        });
}

// A logged-in user always passes. When alsoWhenTrialShown is false, a guest is stopped only while
// the hide_trial_button flag is set; when it is true, every guest is stopped. Cancel does nothing,
// and OK opens the login screen if the screen still exists. The method returns true as soon as the
// alert is shown, without waiting for an answer.
bool KVNMainTableViewController::stopsGuest(bool alsoWhenTrialShown, const char* message) {
    if (KQAccountManager::sharedManager()->hasLogin()) return false;
    if (!alsoWhenTrialShown && !ns::UserDefaults::standardUserDefaults()->boolForKey(kHideTrialButtonKey)) return false;
    const ns::Weak<KVNMainTableViewController> weak(ns::retained(this));
    LZAlertView::alertWithTitle(
        localizedString("提示", ""), localizedString(message, ""), localizedString("取消", ""),
        localizedString("确定", ""), [] {},
        [weak] {
            if (auto self = weak.lock()) self->openLoginVC();
        });
    return true;
}

// Does nothing when the screen is not inside a drawer controller.
void KVNMainTableViewController::openLeftAction(const ns::Id&) {
    if (auto drawer = ui::DrawerController::containing(*this)) drawer->toggleDrawerSide(ui::DrawerSide::Left, true);
}

// Whether to open or close is decided by the menu's hidden flag.
void KVNMainTableViewController::openMoreAction(const ns::Id&) {
    if (stopsGuest(false, kMoreFunctionsMessage)) return;
    if (homeMenuButtonView_->isHidden()) {
        openMenu();
    } else {
        closeMenu();
    }
}

// The menu closes first, even when no entry exists for this kind and exam, or when makeScreen
// returns nothing and no screen is pushed.
void KVNMainTableViewController::pushPracticeSet(int kind) {
    closeMenu();
    const auto entry = practiceSetEntry(static_cast<KVNPracticeSetKind>(kind), basicType_);
    if (!entry) return;
    KVNScreenInputs inputs;
    inputs.className = KVNAllTestViewControllerClass;
    inputs.path = entry->path;
    inputs.navTitle = entry->navTitle;
    inputs.basicType = basicType_;
    if (auto screen = makeScreen(inputs)) navigationController()->pushViewController(screen, true);
}

// The list screen receives only the exam and whether it shows wrong questions (true) or favourites
// (false).
void KVNMainTableViewController::pushQuestionList(bool isWrong) {
    closeMenu();
    KVNScreenInputs inputs;
    inputs.className = KVNQuestionListViewControllerClass;
    inputs.basicType = basicType_;
    inputs.isWrong = isWrong;
    if (auto screen = makeScreen(inputs)) navigationController()->pushViewController(screen, true);
}

void KVNMainTableViewController::zhentiTest(const ns::Id&) {
    pushPracticeSet(static_cast<int>(KVNPracticeSetKind::PastPapers));
}
void KVNMainTableViewController::levelTest(const ns::Id&) {
    pushPracticeSet(static_cast<int>(KVNPracticeSetKind::LevelTest));
}
void KVNMainTableViewController::yatiTest(const ns::Id&) {
    pushPracticeSet(static_cast<int>(KVNPracticeSetKind::Forecast));
}
void KVNMainTableViewController::openWrong(const ns::Id&) {
    pushQuestionList(true);
}
void KVNMainTableViewController::openFav(const ns::Id&) {
    pushQuestionList(false);
}

// Hands over the current status, which is nil until the first successful reply. This action comes
// from the top panel, not from the menu, so nothing is closed.
void KVNMainTableViewController::openAnalyze(const ns::Id&) {
    KVNScreenInputs inputs;
    inputs.className = KVNAnalyzeViewControllerClass;
    inputs.basicType = basicType_;
    inputs.info = info_;
    if (auto screen = makeScreen(inputs)) navigationController()->pushViewController(screen, true);
}

// Wraps the screen in a drawer navigation controller with the shared bar and presents it modally.
// Nothing happens when makeScreen returns nothing.
void KVNMainTableViewController::presentInNavigation(const char* className) {
    const ns::Ref<ui::ViewController> screen = makeScreen({.className = className});
    if (!screen) return;
    auto navigation = ns::make<DrawerNavigationController>(screen);
    styleBar(*navigation);
    presentViewController(navigation, true);
}

// The login screen gets a plain navigation controller, not the drawer one.
void KVNMainTableViewController::openLoginVC() {
    const ns::Ref<ui::ViewController> login = makeScreen({.className = KQLoginViewControllerClass});
    if (!login) return;
    auto navigation = ns::make<ui::NavigationController>(login);
    styleBar(*navigation);
    presentViewController(navigation, true);
}

void KVNMainTableViewController::exerciseTypeDidChangeNotification(const ns::Ref<ns::Notification>& notification) {
    const std::int64_t value = lz_integerForKey(notification->userInfo(), KVNExerciseTypeKey);
    const std::optional<KVNExamType> type = examTypeFromValue(value);
    // A value that names no exam is logged, and the exam, the status and the open drawer all stay
    // as they were.
    if (!type) {
        ns::log::warn("exam type {} refused; the home keeps its exam", value);
        return;
    }
    // basicType_ changes first, because setupBasicData and loadData both read it for the
    // catalogue, the request path and the owner.
    basicType_ = *type;
    setupBasicData();
    loadData();
    // The table is redrawn now for the new catalogue, since setupData only runs once the status
    // arrives.
    if (tableView()) tableView()->refreshDataWithScrollingToIndexPath(ns::IndexPath::indexPathForRow(0, 0));
    if (auto drawer = ui::DrawerController::containing(*this)) drawer->closeDrawerAnimated(true);
}

void KVNMainTableViewController::profileButtonDidPressedNotification(const ns::Ref<ns::Notification>&) {
    // Profile passes true, so every guest is stopped. The guide below is stopped only while the
    // trial flag is set.
    if (stopsGuest(true, kProfileMessage)) return;
    presentInNavigation(KQSettingViewControllerClass);
}

void KVNMainTableViewController::guideButtonDidPressedNotification(const ns::Ref<ns::Notification>&) {
    if (stopsGuest(false, kMoreFunctionsMessage)) return;
    presentInNavigation(KVNExamNotifycationListTableViewControllerClass);
}

// The new account becomes the owner of a new generation, so a pending reply for the old account is
// dropped.
void KVNMainTableViewController::accountDidChange(const ns::Ref<ns::Notification>&) {
    loadData();
}

bool KVNMainTableViewController::tableViewShouldExpandSubRowsOfCellAtIndexPath(ui::ExpandableTableView&,
                                                                               const ui::IndexPathRef& indexPath) {
    // Only the first row of the second section shows sub-rows. Row 0 of section 0, for example,
    // answers false.
    return indexPath->section() == 1 && indexPath->row() == 0;
}

ns::Ref<ui::TableViewCell> KVNMainTableViewController::tableViewCellForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPathRef& indexPath) {
    auto cell = dequeueCell<KVNHomeTableViewCell>(tableView, kHomeRowCellIdentifier);
    cell->setExpandable(true);
    // The progress bar is measured on the cell's width, so a new cell takes the table's first.
    setWidth(*cell, width(tableView));
    const ns::Ref<ns::Array> row = rowAt(indexPath);
    // The row's first entry is its header entry, and its figures are read together with the
    // current status.
    cell->setData(headerRowData(lz_dictAtIndex(row, 0), info_));
    return cell;
}

ns::Ref<ui::TableViewCell> KVNMainTableViewController::tableViewCellForSubRowAtIndexPath(
    ui::ExpandableTableView& tableView, const ui::IndexPathRef& indexPath) {
    auto cell = dequeueCell<KVNHomeDetailTableViewCell>(tableView, kHomeSubRowCellIdentifier);
    setWidth(*cell, width(tableView));
    const ns::Ref<ns::Array> row = rowAt(indexPath);
    // A sub-row combines the header entry (entry 0) with its own entry at subRowIndex.
    cell->setData(subRowData(lz_dictAtIndex(row, 0), lz_dictAtIndex(row, subRowIndex(indexPath)), info_));
    cell->setExpandable(false);
    return cell;
}
