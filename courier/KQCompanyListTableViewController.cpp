/*
 * Lists the express companies that the account manager keeps as groups, one table section per
 * group, with a section index and headers taken from titleList_. configTitles rereads the groups
 * and rebuilds the titles on load and before each appearance, and the table is then reloaded.
 * Section s is headed by titleList_[s + 1], because "*" in slot 0 heads nothing. Picking a row
 * saves the company to the history, then pushes the order screen with the company's entries plus
 * mailNum_ under "mail_num".
 */
#include "courier/KQCompanyListTableViewController.h"

#include <algorithm>
#include <cctype>

#include "courier/KQCommonOrderInfoTableViewController.h"
#include "courier/KQSearchTableViewCell.h"
#include "foundation/ArrayTypeCast.h"
#include "foundation/DictionaryTypeCast.h"
#include "network/LZServiceRoots.h"
#include "platform/net/URL.h"
#include "platform/ns/String.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "shell/KQAccountManager.h"
#include "shell/KQExpressCompany.h"
#include "ui/ColorSkin.h"
#include "ui/ImageSkin.h"

namespace {

constexpr std::size_t kLetterGroupCount = 16;
constexpr const char* kLetters[kLetterGroupCount] = {"A", "B", "C", "D", "E", "F", "G", "H",
                                                     "K", "L", "Q", "S", "T", "X", "Y", "Z"};
constexpr const char* kFirstTitle = "*";
constexpr const char* kHistoryTitle = "#";
constexpr const char* kHistoryHeader = "常用公司";

}  // namespace

std::string KQExpressCompanyIconURL(const std::string& companyCode) {
    std::string code = companyCode;
    std::transform(code.begin(), code.end(), code.begin(), [](unsigned char c) { return std::tolower(c); });
    std::string origin = "http://";
    if (auto root = ns::URL::withString(kKQCourierServiceBaseURL())) {
        origin += root->host();
        if (root->port()) origin += ":" + std::to_string(*root->port());
    }
    return origin + "/static/express_icon/" + code + ".png";
}

void KQCompanyListTableViewController::viewDidLoad() {
    LZTableViewController::viewDidLoad();
    addDefaultBackBarButtonItem();
    setTitle(std::string("选择快递公司"));
    view()->setBackgroundColor(skinColorForKey("CommonViewBackgroundColor"));
    tableView()->setBackgroundColor(ui::Color::clearColor());
    tableView()->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    configTitles();
}

// The titles and rows are rebuilt on every appearance, so a company picked earlier can join the
// leading group when the screen is shown again.
void KQCompanyListTableViewController::viewWillAppear(bool animated) {
    LZTableViewController::viewWillAppear(animated);
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(false, false);
    configTitles();
    tableView()->reloadData();
}

void KQCompanyListTableViewController::configTitles() {
    listArray_ = KQAccountManager::sharedManager()->currentCompanys();
    titleList_.assign({kFirstTitle});
    // "#" is added only when there are more groups than the sixteen letters, which is taken to
    // mean that the picked companies lead as group 0. For example, 17 groups give "*", "#", "A" …
    // "Z" (18 titles), and 16 groups give 17 titles.
    if (listArray_ && listArray_->count() > kLetterGroupCount) titleList_.emplace_back(kHistoryTitle);
    titleList_.insert(titleList_.end(), std::begin(kLetters), std::end(kLetters));
}

ns::Ref<ns::Dictionary> KQCompanyListTableViewController::companyAt(const ui::IndexPathRef& indexPath) const {
    // The section selects the group and the row selects the company dictionary inside it; the
    // cell, header and selection code all reach companies through here.
    auto group = lz_arrayAtIndex(listArray_, static_cast<std::size_t>(indexPath->section()));
    return lz_dictAtIndex(group, static_cast<std::size_t>(indexPath->row()));
}

std::int64_t KQCompanyListTableViewController::numberOfSectionsInTableView(ui::TableView&) {
    return listArray_ ? static_cast<std::int64_t>(listArray_->count()) : 0;
}

std::int64_t KQCompanyListTableViewController::tableViewNumberOfRowsInSection(ui::TableView&, std::int64_t section) {
    auto group = lz_arrayAtIndex(listArray_, static_cast<std::size_t>(section));
    return group ? static_cast<std::int64_t>(group->count()) : 0;
}

ns::Ref<ui::TableViewCell> KQCompanyListTableViewController::tableViewCellForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPathRef& indexPath) {
    auto cell = LZTableViewCell::reusableCellOfTableView<KQSearchTableViewCell>(tableView);
    auto company = companyAt(indexPath);
    cell->setIsShowIcon(true);
    // A company without a name or code shows an empty text, and its icon URL ends in "/.png".
    cell->textLabel()->setText(lz_stringForKey(company, KQExpressCompanyNameKey).value_or(""));
    cell->icon()->setImageUrl(KQExpressCompanyIconURL(lz_stringForKey(company, KQExpressCompanyCodeKey).value_or("")));
    cell->setNeedsLayout();
    return cell;
}

double KQCompanyListTableViewController::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPathRef&) {
    return KQSearchTableViewCell::kRowHeight;
}

double KQCompanyListTableViewController::tableViewHeightForHeaderInSection(ui::TableView&, std::int64_t) {
    return kSectionHeaderHeight;
}

ns::Ref<ui::View> KQCompanyListTableViewController::tableViewViewForHeaderInSection(ui::TableView& tableView,
                                                                                    std::int64_t section) {
    // The header starts 20 high and is then reframed to kSectionHeaderHeight (24); the background
    // and label are laid out from that second frame.
    auto header = ns::make<ui::View>(cg::makeRect(0, 0, tableView.bounds().size.width, 20));
    header->setAutoresizingMask(ui::ViewAutoresizingFlexibleWidth);
    header->setFrame(cg::makeRect(0, 0, tableView.bounds().size.width, kSectionHeaderHeight));
    const cg::Rect bounds = header->bounds();
    auto background = ns::make<ui::ImageView>(bounds);
    background->setAutoresizingMask(ui::ViewAutoresizingFlexibleWidth);
    background->setImage(skinImageWithCenterStretchNamed("tableview_sectionheader_background.png"));
    header->addSubview(background);
    auto label = ns::make<ui::Label>(
        cg::makeRect(bounds.origin.x + 10, bounds.origin.y + 2, bounds.size.width - 10, bounds.size.height - 4));
    label->setBackgroundColor(ui::Color::clearColor());
    label->setFont(ui::Font::systemFontOfSize(14));
    label->setTextAlignment(ui::TextAlignment::Left);
    label->setTextColor(skinColorForKey("MainContentButtonTextColor"));
    // With the history group, section 0 shows "#", which is displayed as "常用公司", and section 1
    // shows "A". Without it, section 0 shows "A". A section past the titles gets an empty header.
    const auto index = static_cast<std::size_t>(section) + 1;
    const std::string title = index < titleList_.size() ? titleList_[index] : "";
    label->setText(title == kHistoryTitle ? std::string(kHistoryHeader) : title);
    header->addSubview(label);
    return header;
}

std::vector<std::string> KQCompanyListTableViewController::sectionIndexTitlesForTableView(ui::TableView&) {
    return titleList_;
}

std::int64_t KQCompanyListTableViewController::tableViewSectionForSectionIndexTitle(ui::TableView&, const std::string&,
                                                                                    std::int64_t index) {
    // The index title at position i opens section i - 1, clamped at 0. With history, "*" (0) and
    // "#" (1) both open section 0 and "A" (2) opens section 1; without history, "A" (1) opens
    // section 0.
    return std::max<std::int64_t>(index - 1, 0);
}

void KQCompanyListTableViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& tableView,
                                                                        const ui::IndexPathRef& indexPath) {
    // The deselect happens before the checks, so the highlight clears even when nothing is pushed.
    tableView.deselectRowAtIndexPath(indexPath, true);
    auto company = companyAt(indexPath);
    auto navigation = navigationController();
    if (!company || !navigation) return;
    // The history is saved before the push, so the next viewWillAppear already reads the updated
    // groups.
    KQAccountManager::sharedManager()->saveCompanyHistory(company);
    auto info = company->mutableCopy();
    info->setObject(ns::str(mailNum_), "mail_num");
    KQCommonOrderInfoTableViewController::pushOnto(*navigation, info);
}
