/*
 * Drives the waybill number search screen. A search bar sits on an image standing in for the
 * navigation bar, which is hidden while this screen shows. Each change to the text stores
 * searchWord_, rebuilds listArray_ from the company guesses plus a final pick-by-hand row, updates
 * the empty text and reloads the table. A word set before the view loads, as by a scan, is listed
 * as soon as the view loads. Choosing a guess opens the waybill's route with its company code and
 * name; choosing the last row opens the company list with the number.
 */
#include "courier/KQSearchDetailTableViewController.h"

#include "LZImage/ImageResize.h"
#include "courier/KQCommonOrderInfoTableViewController.h"
#include "courier/KQCompanyGuess.h"
#include "courier/KQCompanyListTableViewController.h"
#include "courier/KQOrderViewParts.h"
#include "courier/KQSearchTableViewCell.h"
#include "foundation/ArrayTypeCast.h"
#include "foundation/DictionaryTypeCast.h"
#include "platform/ns/String.h"
#include "platform/ui/Font.h"
#include "platform/ui/NavigationController.h"
#include "ui/ColorSkin.h"
#include "ui/ImageSkin.h"
#include "ui/ImageStretch.h"
#include "ui/SearchBarElements.h"
#include "ui/ViewSizes.h"

namespace {

constexpr double kBarBackgroundHeight = 64;
constexpr double kSearchBarTop = 20;
constexpr double kSearchBarHeight = 44;
constexpr const char* kPickByHandKey = "name";

// The item's one entry.
std::pair<std::string, std::string> entryOf(const ns::Ref<ns::Dictionary>& item) {
    // Takes the first key of the item's keys, or an empty key and value for a nil or empty item.
    // Every item built here has exactly one key, so the first key is the only one.
    auto key = lz_stringAtIndex(item ? item->allKeys() : nullptr, 0).value_or("");
    return {key, lz_stringForKey(item, key).value_or("")};
}

}  // namespace

KQSearchDetailTableViewController::KQSearchDetailTableViewController() {
    setHidesBottomBarWhenPushed(true);
}

ns::Ref<ns::Array> KQSearchDetailTableViewController::getCompanysWithSearchWord() const {
    const KQCompanyGuess guess = guessCompanies(searchWord_.value_or(""));
    // No guesses give nil, and buildList then lists only the pick-by-hand row.
    if (guess.empty()) return {};
    auto candidates = ns::make<ns::MutableArray>();
    for (const auto* company : guess)
        candidates->addObject(ns::Dictionary::of({{company->code, ns::str(company->name)}}));
    return candidates;
}

void KQSearchDetailTableViewController::buildList() {
    listArray_ = ns::make<ns::MutableArray>();
    if (auto candidates = getCompanysWithSearchWord()) listArray_->addObjectsFromArray(*candidates);
    // The pick-by-hand row is always last, so after any build there is at least one row and
    // configEmpty hides the empty text. It shows only before the first build.
    listArray_->addObject(ns::Dictionary::of({{kPickByHandKey, ns::str(KQPickCompanyByHandText)}}));
}

void KQSearchDetailTableViewController::configEmpty() {
    emptyLabel_->setHidden(listArray_ && listArray_->count() > 0);
}

void KQSearchDetailTableViewController::viewDidLoad() {
    LZTableViewController::viewDidLoad();
    addDefaultBackBarButtonItem();
    const ns::Ref<ui::View> root = view();
    const double viewWidth = width(*root);
    root->setBackgroundColor(skinColorForKey("CommonViewBackgroundColor"));
    tableView()->setBackgroundColor(ui::Color::clearColor());
    tableView()->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    // The rows start under the search bar; the bar-less screen counts the status bar itself.
    auto inset = tableView()->contentInset();
    // 20 + 44 = 64 points, the height of the bar background drawn above the rows.
    inset.top = kSearchBarTop + kSearchBarHeight;
    tableView()->setContentInset(inset);
    tableView()->setContentOffset({0, -inset.top});
    barBgView_ = ns::make<ui::ImageView>(cg::makeRect(0, 0, viewWidth, kBarBackgroundHeight));
    barBgView_->setImage(skinImageNamed("navigationbar_background.png"));
    barBgView_->setUserInteractionEnabled(true);
    root->addSubview(barBgView_);
    searchBar_ = ns::make<ui::SearchBar>(cg::makeRect(0, kSearchBarTop, viewWidth, kSearchBarHeight));
    // The bar keeps a reference to this controller as its delegate.
    searchBar_->setDelegate(ns::Ref<KQSearchDetailTableViewController>(ns::retained(this)));
    auto clear = imageWithPureColorBackgroundImage(ui::Color::clearColor()->cgColor(), {10, 10});
    searchBar_->setBackgroundImage(stretchableImageByCenter(*clear));
    searchBar_->searchField()->setReturnKeyType(ui::ReturnKeyType::Search);
    searchBar_->setSearchFieldBackgroundImage(skinImageWithCenterStretchNamed("searchbar_icon.png"),
                                              ui::ControlStateNormal);
    barBgView_->addSubview(searchBar_);
    // The cancel button shows from the start without animation; searchBarTextDidBeginEditing shows
    // it again, animated.
    searchBar_->setShowsCancelButton(true, false);
    searchBar_->setText(searchWord_.value_or(""));
    // Without a handed-over word listArray_ stays nil and the table has no rows.
    if (searchWord_) {
        buildList();
        tableView()->reloadData();
    }
    emptyLabel_ = orderLabel(15, "LoginTextFieldPlaceholderTextColor");
    emptyLabel_->setText(std::string("请输您要查询的运单号"));
    emptyLabel_->sizeToFit();
    emptyLabel_->setCenter({viewWidth / 2, height(*root) / 2});
    root->addSubview(emptyLabel_);
    // Runs after the empty label exists, since configEmpty hides or shows it.
    configEmpty();
}

void KQSearchDetailTableViewController::viewWillAppear(bool animated) {
    LZTableViewController::viewWillAppear(animated);
    const auto tint = skinColorForKey("CommonTitleTextColor");
    if (auto button = cancelButton(*searchBar_)) button->setTitleColor(tint, ui::ControlStateNormal);
    if (auto field = searchTextField(*searchBar_)) field->setTextColor(tint);
    if (auto navigation = navigationController())
        navigation->setNavigationBarHidden(true, !navigation->isNavigationBarHidden());
}

void KQSearchDetailTableViewController::viewDidAppear(bool animated) {
    LZTableViewController::viewDidAppear(animated);
    // The keyboard comes up at once; the field takes it only once it is in a window.
    if (appeared_) return;
    // Later appearances, such as coming back from a pushed screen, leave the keyboard down.
    appeared_ = true;
    searchBar_->becomeFirstResponder();
}

void KQSearchDetailTableViewController::searchBarTextDidChange(ui::SearchBar&, const std::string& text) {
    // Every change, clearing the field included, rebuilds the list from the whole text and reloads
    // it.
    searchWord_ = text;
    buildList();
    configEmpty();
    tableView()->reloadData();
}

void KQSearchDetailTableViewController::searchBarTextDidBeginEditing(ui::SearchBar& bar) {
    bar.setShowsCancelButton(true, true);
}

void KQSearchDetailTableViewController::searchBarCancelButtonClicked(ui::SearchBar& bar) {
    // Cancel hides the button, drops the keyboard and goes back to the screen that pushed this
    // one.
    bar.setShowsCancelButton(false, true);
    bar.resignFirstResponder();
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

std::int64_t KQSearchDetailTableViewController::tableViewNumberOfRowsInSection(ui::TableView&, std::int64_t) {
    return listArray_ ? static_cast<std::int64_t>(listArray_->count()) : 0;
}

ns::Ref<ui::TableViewCell> KQSearchDetailTableViewController::tableViewCellForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPathRef& indexPath) {
    auto cell = LZTableViewCell::reusableCellOfTableView<KQSearchTableViewCell>(tableView);
    const auto row = static_cast<std::size_t>(indexPath->row());
    // listArray_ is set here, because rows are asked for only while the count is above zero.
    const std::size_t count = listArray_->count();
    const auto [key, value] = entryOf(lz_dictAtIndex(listArray_, row));
    // Example with two guesses: rows 0 and 1 are guesses and row 2 is the pick-by-hand row. Row 0
    // and row 2 take the highlighted colour, and only row 2 is centred and shows its own text;
    // each guess row reads "<name>：<word>".
    const bool last = row + 1 == count;
    cell->setIsShowIcon(false);
    cell->setIsNeedMiddle(last);
    cell->setIsRedColor(last || row == 0);
    cell->textLabel()->setText(last ? value : KQSearchTableViewCell::waybillText(value, searchWord_.value_or("")));
    cell->setNeedsLayout();
    return cell;
}

double KQSearchDetailTableViewController::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPathRef&) {
    return KQSearchTableViewCell::kRowHeight;
}

void KQSearchDetailTableViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& tableView,
                                                                         const ui::IndexPathRef& indexPath) {
    tableView.deselectRowAtIndexPath(indexPath, true);
    auto navigation = navigationController();
    auto item = lz_dictAtIndex(listArray_, static_cast<std::size_t>(indexPath->row()));
    if (!navigation || !item) return;
    // The pick-by-hand row is recognised by its "name" value; the company list gets the current
    // number.
    if (lz_stringForKey(item, kPickByHandKey) == KQPickCompanyByHandText) {
        auto list = ns::make<KQCompanyListTableViewController>();
        list->setMailNum(searchWord_.value_or(""));
        navigation->pushViewController(list, true);
        return;
    }
    const auto [code, name] = entryOf(item);
    // A guess opens the route screen with a mutable dictionary of its name, its code and the
    // searched number.
    KQCommonOrderInfoTableViewController::pushOnto(
        *navigation,
        ns::Dictionary::of(
            {{"com_name", ns::str(name)}, {"com_code", ns::str(code)}, {"mail_num", ns::str(searchWord_.value_or(""))}})
            ->mutableCopy());
}
