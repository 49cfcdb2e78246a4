/*
 * Builds the table in loadView with this controller as both its delegate and data source, finishes
 * its insets and grouped-style section heights in viewDidLoad, and lets it go again in
 * viewDidUnload or the destructor. The height answers depend on the style chosen at construction.
 * Plain lists use the table's row height, or 44, and have no section headers or footers. Grouped
 * lists size each row by its position in its section, and give the first header and the last
 * footer more space.
 */
#include "ui/LZTableViewController.h"

#include "ui/DeviceHelpers.h"

LZTableViewController::LZTableViewController(ui::TableViewStyle style) : tableViewStyle_(style) {}

LZTableViewController::~LZTableViewController() {
    unloadSubviews();
}

void LZTableViewController::loadView() {
    LZViewController::loadView();
    const ns::Ref<ui::View> root = view();
    tableView_ = ns::make<LZTableView>(root->bounds(), tableViewStyle_);
    // Both roles are this same object; unloadSubviews clears them again before it drops the table.
    tableView_->setDelegate(ns::Ref<LZTableViewController>(ns::retained(this)));
    tableView_->setDataSource(ns::Ref<LZTableViewController>(ns::retained(this)));
    if (systemMainVersion() > 6) tableView_->setBaseContentInsetTop(64);
    tableView_->setSeparatorStyle(tableViewStyle_ == ui::TableViewStyle::Plain
                                      ? ui::TableViewCellSeparatorStyle::SingleLine
                                      : ui::TableViewCellSeparatorStyle::None);
    tableView_->setAutoresizingMask(ui::ViewAutoresizingFlexibleWidth | ui::ViewAutoresizingFlexibleHeight);
    root->addSubview(tableView_);
}

void LZTableViewController::viewDidLoad() {
    LZViewController::viewDidLoad();
    configTableViewInsets();
    // Runs after configTableViewInsets, so the indicators follow whatever insets a subclass set in
    // that hook rather than the ones from loadView.
    tableView_->setScrollIndicatorInsets(tableView_->contentInset());
    if (tableViewStyle_ == ui::TableViewStyle::Grouped) {
        tableView_->setSectionHeaderHeight(15);
        tableView_->setSectionFooterHeight(0);
    }
}

void LZTableViewController::viewWillAppear(bool animated) {
    LZViewController::viewWillAppear(animated);
    // Nothing to do while clearing is off, which is the default, or after the table has been
    // unloaded.
    if (!clearsSelectionOnViewWillAppear_ || !tableView_) return;
    if (const ui::IndexPathRef selected = tableView_->indexPathForSelectedRow())
        tableView_->deselectRowAtIndexPath(selected, true);
}

void LZTableViewController::viewDidUnload() {
    unloadSubviews();
    LZViewController::viewDidUnload();
}

void LZTableViewController::unloadSubviews() {
    if (!tableView_) return;
    // Cleared before the reference drops, so a table still held elsewhere stops calling back into
    // this controller.
    tableView_->setTableDelegate(nullptr, nullptr);
    tableView_->setDataSource(nullptr, nullptr);
    tableView_ = {};
}

// Grouped rows are sized by position: 47 for a single-row section, 45 for the first and last rows
// of a longer one, 43 between them. With 3 rows, rows 0 and 2 get 45 and row 1 gets 43. In a plain
// table a row height of 0.1 or less counts as unset and gives 44.
double LZTableViewController::tableViewHeightForRowAtIndexPath(ui::TableView& tableView,
                                                               const ui::IndexPathRef& indexPath) {
    if (tableView.style() == ui::TableViewStyle::Plain)
        return tableView.rowHeight() <= 0.1 ? 44 : tableView.rowHeight();
    const std::int64_t rows = tableViewNumberOfRowsInSection(tableView, indexPath->section());
    if (rows == 1) return 47;
    if (indexPath->row() == 0 || indexPath->row() == rows - 1) return 45;
    return 43;
}

// In a grouped list the first section gets 4 points above it and every later one 2.
double LZTableViewController::tableViewHeightForHeaderInSection(ui::TableView&, std::int64_t section) {
    if (tableViewStyle_ == ui::TableViewStyle::Plain) return 0;
    return section == 0 ? 4 : 2;
}

// Only the last section of a grouped list gets a footer; with 3 sections that is section 2, at 6
// points.
double LZTableViewController::tableViewHeightForFooterInSection(ui::TableView& tableView, std::int64_t section) {
    if (tableViewStyle_ == ui::TableViewStyle::Plain) return 0;
    return section == numberOfSectionsInTableView(tableView) - 1 ? 6 : 0;
}
