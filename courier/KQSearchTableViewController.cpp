/*
 * Runs the waybill search home screen. Its title is a button that opens the search screen, the
 * scan button presents the camera scanner, and the rows list the query history kept by the account
 * manager, with a band above them. It listens for a barcode result, which opens the search with
 * that number, and for account changes, which reload the history and avatar. listArray_ is rebuilt
 * from the stored history on load, on every appearance and on account change; configHistory then
 * moves the table and switches between the band and the empty text.
 */
#include "courier/KQSearchTableViewController.h"

#include "courier/KQAccountAvatarItem.h"
#include "courier/KQCommonOrderInfoTableViewController.h"
#include "courier/KQSearchDetailTableViewController.h"
#include "courier/KQOrderViewParts.h"
#include "courier/KQSearchTableViewCell.h"
#include "courier/KQWaybillQuery.h"
#include "foundation/ArrayTypeCast.h"
#include "foundation/DictionaryTypeCast.h"
#include "platform/ns/NotificationCenter.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "scan/QRCodeReaderViewController.h"
#include "shell/KQAccountManager.h"
#include "ui/ColorSkin.h"
#include "ui/DeviceHelpers.h"
#include "ui/ImageSkin.h"
#include "ui/ViewSizes.h"

namespace {

constexpr double kSearchBoxInset = 124;
constexpr double kSearchBoxHeight = 30;
constexpr double kBandTop = 64;
constexpr double kBandTitleLeft = 15;

// The search box's title is centred in the box with its left inset negative: the centre moves
// towards the magnifier at the box's left end, by a little more on the larger phones.
double searchBoxTitleLeftInset(double boxWidth) {
    const std::string plat = getStandardPlat();
    // Example: a 251-point box gives -125.5 on "iphone6", -145.5 on "iphone6 plus" and -115.5 on
    // any other platform.
    const double a = plat == "iphone6" ? 0 : plat == "iphone6 plus" ? 20 : -10;
    return -(a + boxWidth / 2);
}

}  // namespace

KQSearchTableViewController::KQSearchTableViewController() {
    auto center = ns::NotificationCenter::defaultCenter();
    // Both blocks call into this controller; the destructor removes it as an observer.
    center->addObserver(this, KQBarCodeDidChangeNotification, nullptr,
                        [this](const ns::Ref<ns::Notification>& notification) { searchKeyDidChange(notification); });
    center->addObserver(this, KQAccountDidChangeNotification, nullptr,
                        [this](const ns::Ref<ns::Notification>& notification) { accountDidChange(notification); });
}

KQSearchTableViewController::~KQSearchTableViewController() {
    ns::NotificationCenter::defaultCenter()->removeObserver(this);
}

void KQSearchTableViewController::viewDidLoad() {
    LZTableViewController::viewDidLoad();
    addDefaultBackBarButtonItem();
    const ns::Ref<ui::View> root = view();
    const double viewWidth = width(*root);
    root->setBackgroundColor(skinColorForKey("CommonViewBackgroundColor"));
    tableView()->setBackgroundColor(ui::Color::clearColor());
    tableView()->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    // The rows start under the bars wherever the table's top is: with records the band covers the
    // table's first points.
    setAutomaticallyAdjustsScrollViewInsets(false);
    auto inset = tableView()->contentInset();
    // The insets are set by hand to the 64 points of the bars, since the automatic adjustment is
    // off.
    inset.top = kBandTop;
    tableView()->setContentInset(inset);
    tableView()->setContentOffset({0, -inset.top});

    loginButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    loginButton_->setBackgroundColor(ui::Color::clearColor());
    const auto boxImage = skinImageWithCenterStretchNamed("searchbar_icon.png");
    loginButton_->setBackgroundImage(boxImage, ui::ControlStateNormal);
    loginButton_->setBackgroundImage(boxImage, ui::ControlStateHighlighted);
    loginButton_->setTitle(std::string("请输入快递单号"), ui::ControlStateNormal);
    loginButton_->setTitleColor(skinColorForKey("CommonTitleTextColor"), ui::ControlStateNormal);
    loginButton_->titleLabel()->setFont(ui::Font::systemFontOfSize(15));
    loginButton_->titleLabel()->setTextAlignment(ui::TextAlignment::Left);
    loginButton_->addTarget(ns::retained(this), &KQSearchTableViewController::openSearch,
                            ui::ControlEventTouchUpInside);
    setSize(*loginButton_, {viewWidth - kSearchBoxInset, kSearchBoxHeight});
    // The title is left-aligned and then shifted by the inset computed from the box's own width.
    loginButton_->setTitleEdgeInsets({0, searchBoxTitleLeftInset(width(*loginButton_)), 0, 0});
    navigationItem()->setTitleView(loginButton_);

    scanButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    scanButton_->setBackgroundColor(ui::Color::clearColor());
    scanButton_->setBackgroundImage(skinImageNamed("search_scan_icon.png"), ui::ControlStateNormal);
    scanButton_->addTarget(ns::retained(this), &KQSearchTableViewController::scanAction, ui::ControlEventTouchUpInside);
    scanButton_->sizeToFit();
    navigationItem()->setRightBarButtonItem(ui::BarButtonItem::withCustomView(scanButton_));

    configAvatarItem();
    // The history is read before the band and empty label exist; configHistory runs only after
    // both are made, as it hides or shows them.
    loadHistory();

    hisView_ = ns::make<ui::View>(cg::makeRect(0, kBandTop, viewWidth, kBandHeight));
    hisView_->setBackgroundColor(ui::Color::whiteColor());
    root->addSubview(hisView_);
    auto bandTitle = orderLabel(10, "LoginTextFieldPlaceholderTextColor");
    bandTitle->setFont(ui::Font::boldSystemFontOfSize(10));
    bandTitle->setText(std::string("历史记录"));
    bandTitle->sizeToFit();
    setLeft(*bandTitle, kBandTitleLeft);
    setCenterY(*bandTitle, kBandHeight / 2);
    hisView_->addSubview(bandTitle);
    auto line = ns::make<ui::ImageView>(skinImageWithCenterStretchNamed("common_line_horizontal.png"));
    line->sizeToFit();
    setBottom(*line, kBandHeight);
    setWidth(*line, viewWidth);
    hisView_->addSubview(line);

    emptyLabel_ = orderLabel(15, "LoginTextFieldPlaceholderTextColor");
    emptyLabel_->setText(std::string("查询历史为空"));
    emptyLabel_->sizeToFit();
    emptyLabel_->setCenter({viewWidth / 2, height(*root) / 2});
    root->addSubview(emptyLabel_);
    configHistory();
}

void KQSearchTableViewController::viewWillAppear(bool animated) {
    LZTableViewController::viewWillAppear(animated);
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(false, false);
    // Re-reads the history on every appearance, so queries made on pushed screens are listed on
    // return.
    loadHistory();
    configHistory();
    configAvatarItem();
}

// A history saved before it was bounded may hold more and larger records: the screen takes the
// newest records as the history keeps them now.
void KQSearchTableViewController::loadHistory() {
    listArray_ = ns::make<ns::MutableArray>();
    if (auto records = KQAccountManager::sharedManager()->getQueryHistory()) {
        const std::size_t count = records->count();
        // Example: with 25 records and a limit of 20, first is 5 and records 5 to 24 are kept in
        // their stored order.
        const std::size_t first = count > KQQueryHistoryLimit ? count - KQQueryHistoryLimit : 0;
        for (std::size_t index = first; index < count; ++index) {
            // Entries that are not dictionaries are skipped, so the rows can number fewer than the
            // records.
            if (auto record = lz_dictAtIndex(records, index)) listArray_->addObject(waybillRecordForHistory(record));
        }
    }
    tableView()->reloadData();
}

void KQSearchTableViewController::configHistory() {
    const bool hasRecords = listArray_->count() > 0;
    // With records the table is moved down by the band's height so the band sits above the rows;
    // without them the band hides and the empty text shows.
    setTop(*tableView(), hasRecords ? kBandHeight : 0);
    hisView_->setHidden(!hasRecords);
    emptyLabel_->setHidden(hasRecords);
}

void KQSearchTableViewController::configAvatarItem() {
    navigationItem()->setLeftBarButtonItem(accountAvatarItem("default_avatar_icon.png"));
}

void KQSearchTableViewController::openSearch(const ns::Id&) {
    if (auto navigation = navigationController())
        navigation->pushViewController(ns::make<KQSearchDetailTableViewController>(), true);
}

void KQSearchTableViewController::scanAction(const ns::Id&) {
    // Without a camera the scan button does nothing.
    if (!QRCodeReaderViewController::isCameraAvailable()) return;
    auto scanner = ns::make<QRCodeReaderViewController>();
    // The scanner is wrapped in its own navigation controller and presented over this screen.
    scanner->setIsQRcode(false);
    if (auto navigation = navigationController())
        navigation->presentViewController(ns::make<ui::NavigationController>(scanner), true);
}

void KQSearchTableViewController::searchKeyDidChange(const ns::Ref<ns::Notification>& notification) {
    const auto text = lz_stringForKey(notification->userInfo(), KQBarCodeResultKey);
    auto navigation = navigationController();
    // A missing or empty result, or a controller outside a navigation stack, is ignored.
    if (!text || text->empty() || !navigation) return;
    auto search = ns::make<KQSearchDetailTableViewController>();
    // The word is set before the pushed screen's view loads, so its guesses are listed as soon as
    // it appears.
    search->setSearchWord(*text);
    navigation->pushViewController(search, true);
}

void KQSearchTableViewController::accountDidChange(const ns::Ref<ns::Notification>&) {
    // Before the view loads hisView_ and emptyLabel_ do not exist; viewDidLoad reads the history
    // then anyway.
    if (!isViewLoaded()) return;
    loadHistory();
    configHistory();
    configAvatarItem();
}

std::int64_t KQSearchTableViewController::tableViewNumberOfRowsInSection(ui::TableView&, std::int64_t) {
    return listArray_ ? static_cast<std::int64_t>(listArray_->count()) : 0;
}

ns::Ref<ui::TableViewCell> KQSearchTableViewController::tableViewCellForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPathRef& indexPath) {
    auto cell = LZTableViewCell::reusableCellOfTableView<KQSearchTableViewCell>(tableView);
    auto record = lz_dictAtIndex(listArray_, static_cast<std::size_t>(indexPath->row()));
    // History rows show the company's icon, loaded from the record's "com_img_url".
    cell->setIsShowIcon(true);
    cell->textLabel()->setText(KQSearchTableViewCell::waybillText(lz_stringForKey(record, "com_name").value_or(""),
                                                                  lz_stringForKey(record, "mail_num").value_or("")));
    cell->icon()->setImageUrl(lz_stringForKey(record, "com_img_url"));
    cell->setNeedsLayout();
    return cell;
}

double KQSearchTableViewController::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPathRef&) {
    return KQSearchTableViewCell::kRowHeight;
}

void KQSearchTableViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& tableView,
                                                                   const ui::IndexPathRef& indexPath) {
    tableView.deselectRowAtIndexPath(indexPath, true);
    auto record = lz_dictAtIndex(listArray_, static_cast<std::size_t>(indexPath->row()));
    auto navigation = navigationController();
    if (!record || !navigation) return;
    // The route screen gets a mutable copy, so the stored record is not changed through it.
    KQCommonOrderInfoTableViewController::pushOnto(*navigation, record->mutableCopy());
}
