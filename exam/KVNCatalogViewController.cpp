/*
 * Answers the expandable table's counts, heights and taps for the catalogue screens from
 * topicsData_, whose sections are arrays of rows and whose rows are arrays holding the header row
 * first and its sub-rows after it. Each count is read straight from those arrays, and a nil
 * section or row counts as zero instead of failing. Heights come from the subclass through
 * catalogRowHeight. Open handlers are attached to each cell just before it shows, while the
 * selection callbacks only log the tapped path.
 */
#include "exam/KVNCatalogViewController.h"

#include "exam/KVNExamSizes.h"
#include "exam/KVNRowHandlers.h"
#include "foundation/ArrayTypeCast.h"
#include "platform/ns/Log.h"

namespace {

// A row's own two-index path has no third index, so it logs Subrow:0.
void logSelection(const ui::IndexPathRef& indexPath) {
    ns::log::debug("Section: {}, Row:{}, Subrow:{}", indexPath->section(), indexPath->row(),
                   indexPath->length() > 2 ? indexPath->indexAtPosition(2) : 0);
}

}  // namespace

KVNCatalogViewController::KVNCatalogViewController() : topicsData_(ns::make<ns::Array>()) {}

void KVNCatalogViewController::addCatalogTableView() {
    tableView_ = ns::make<ui::ExpandableTableView>(view()->bounds(), ui::TableViewStyle::Plain);
    tableView_->setBackgroundColor(ui::Color::whiteColor());
    tableView_->setAutoresizingMask(ui::ViewAutoresizingFlexibleWidth | ui::ViewAutoresizingFlexibleHeight);
    tableView_->setShouldExpandOnlyOneCell(true);
    tableView_->setExpandableDelegate(ns::Ref<KVNCatalogViewController>(ns::retained(this)));
    view()->addSubview(tableView_);
}

// The path's section indexes topicsData_, and its row then indexes that section's array.
ns::Ref<ns::Array> KVNCatalogViewController::rowAt(const ui::IndexPathRef& indexPath) const {
    const ns::Ref<ns::Array> section = lz_arrayAtIndex(topicsData_, static_cast<std::size_t>(indexPath->section()));
    return lz_arrayAtIndex(section, static_cast<std::size_t>(indexPath->row()));
}

std::size_t KVNCatalogViewController::subRowIndex(const ui::IndexPathRef& indexPath) {
    return indexPath->length() > 2 ? indexPath->indexAtPosition(2) : 0;
}

std::int64_t KVNCatalogViewController::numberOfSectionsInTableView(ui::TableView&) {
    return topicsData_ ? static_cast<std::int64_t>(topicsData_->count()) : 0;
}

std::int64_t KVNCatalogViewController::tableViewNumberOfRowsInSection(ui::TableView&, std::int64_t section) {
    const ns::Ref<ns::Array> rows = lz_arrayAtIndex(topicsData_, static_cast<std::size_t>(section));
    return rows ? static_cast<std::int64_t>(rows->count()) : 0;
}

std::int64_t KVNCatalogViewController::tableViewNumberOfSubRowsAtIndexPath(ui::ExpandableTableView&,
                                                                           const ui::IndexPathRef& indexPath) {
    const ns::Ref<ns::Array> row = rowAt(indexPath);
    // The row's first element is its header, so the sub-rows number count minus one: a row array
    // of 4 gives 3. The empty check keeps an empty array at 0 instead of reporting -1.
    return row && row->count() > 0 ? static_cast<std::int64_t>(row->count()) - 1 : 0;
}

// catalogRowHeight is pure virtual, so each screen picks the base value, and examSize scales it
// the same way here and for sub-rows.
double KVNCatalogViewController::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPathRef&) {
    return examSize(catalogRowHeight());
}

double KVNCatalogViewController::tableViewHeightForSubRowAtIndexPath(ui::ExpandableTableView&,
                                                                     const ui::IndexPathRef&) {
    return examSize(catalogRowHeight());
}

void KVNCatalogViewController::tableViewWillDisplayCell(ui::TableView& tableView, ui::TableViewCell& cell,
                                                        const ui::IndexPathRef&) {
    // Handlers are attached only when the table really is an ExpandableTableView, so cells of any
    // other table show without an open handler.
    if (auto* expandable = dynamic_cast<ui::ExpandableTableView*>(&tableView))
        attachExerciseOpenHandler(*expandable, cell);
}

void KVNCatalogViewController::tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPathRef& indexPath) {
    logSelection(indexPath);
}

void KVNCatalogViewController::tableViewDidSelectSubRowAtIndexPath(ui::ExpandableTableView&,
                                                                   const ui::IndexPathRef& indexPath) {
    logSelection(indexPath);
}
