/*
 * Shows a fixed list of four titles held in result_, one per row at a fixed height, and the data
 * source and delegate calls read that list by row index. Selecting a row pushes a page onto the
 * navigation stack. The press row opens a browser on the address from the shop settings. Any other
 * row opens a text page whose path is its row number plus one. When the controller has no
 * navigation controller, a tap only deselects the row.
 */
#include "shell/legacy/QadixMoreTableViewController.h"

#include "foundation/Localization.h"
#include "navigation/LZWebViewController.h"
#include "platform/ui/NavigationController.h"
#include "shell/legacy/QadixDetailDescViewController.h"
#include "shell/legacy/QadixMoreTableViewControllerCell.h"
#include "shell/legacy/QadixShopSettings.h"
#include "ui/ColorSkin.h"
#include "ui/ImageSkin.h"

namespace {

// The rows before it open the shop's articles 1, 2 and 3.
constexpr std::size_t kPressRow = 3;
// Both the content inset and the starting offset in viewDidLoad use this value, so the two stay in
// step when it changes.
constexpr double kTopInset = 20;

}  // namespace

// result_ fixes both the row count and the titles, so its order must match kPressRow and the
// article numbers chosen on selection: the fourth title is the press row.
QadixMoreTableViewController::QadixMoreTableViewController(ui::TableViewStyle style)
    : LZTableViewController(style), result_{"关于我们", "须知", "联系我们", "媒体报道"} {}

void QadixMoreTableViewController::viewDidLoad() {
    LZTableViewController::viewDidLoad();
    addDefaultBackBarButtonItem();
    setTitle(std::string("更多"));
    view()->setBackgroundColor(ui::Color::colorWithRed(230 / 255.0, 230 / 255.0, 230 / 255.0, 1));
    tableView()->setBackgroundView(nullptr);
    tableView()->setBackgroundColor(ui::Color::clearColor());
    tableView()->setSeparatorColor(skinColorForKey("MainContentSplitLineColor"));
    tableView()->setContentInset({kTopInset, 0, 44, 0});
    // The list rests at its top, inset included.
    tableView()->setContentOffset({0, -kTopInset});
}

std::int64_t QadixMoreTableViewController::tableViewNumberOfRowsInSection(ui::TableView&, std::int64_t) {
    return static_cast<std::int64_t>(result_.size());
}

ns::Ref<ui::TableViewCell> QadixMoreTableViewController::tableViewCellForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPathRef& indexPath) {
    auto cell = LZTableViewCell::reusableCellOfTableView<QadixMoreTableViewControllerCell>(tableView);
    // The row count comes from the same vector, so each row has a title; at() throws rather than
    // reading past the end if a larger index ever arrives.
    cell->textLabel()->setText(result_.at(static_cast<std::size_t>(indexPath->row())));
    cell->textLabel()->setFont(ui::Font::systemFontOfSize(16));
    cell->textLabel()->setHighlightedTextColor(ui::Color::blackColor());
    cell->accessoryCustomView()->setImage(skinImageNamed("common_icon_arrow.png"));
    cell->accessoryCustomView()->setHidden(false);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::Gray);
    return cell;
}

double QadixMoreTableViewController::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPathRef&) {
    return kRowHeight;
}

void QadixMoreTableViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& tableView,
                                                                    const ui::IndexPathRef& indexPath) {
    // Deselection comes before the early returns below, so the grey highlight clears even when
    // nothing is pushed.
    tableView.deselectRowAtIndexPath(indexPath, true);
    auto navigation = navigationController();
    if (!navigation) return;
    const auto row = static_cast<std::size_t>(indexPath->row());
    if (row == kPressRow) {
        // Without a configured press page there is nothing to open.
        const auto pressPage = QadixShopSettings::load().pressPage;
        if (!pressPage) return;
        // The press address is loaded from the settings on every tap, so a changed setting applies
        // on the next tap.
        auto browser = ns::make<LZWebViewController>()->initWithURL(ns::URL::withString(*pressPage),
                                                                    LZWebBrowserModeRequest, nullptr);
        browser->setTitle(localizedString("媒体报道", ""));
        navigation->pushViewController(browser, true);
        return;
    }
    auto page = ns::make<QadixDetailDescViewController>();
    // Articles are numbered from 1: row 0 asks for path "1" and row 2 for "3".
    page->setPath(std::to_string(row + 1));
    page->setTheTitle(result_.at(row));
    navigation->pushViewController(page, true);
}
