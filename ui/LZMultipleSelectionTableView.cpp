/*
 * Provides multiple selection for tables, following a process-wide flag that says whether the
 * platform has it. With the flag on, the multiple-selection properties go to the platform; with it
 * off, they set own flags. While the own handling is active for the current editing mode, taps,
 * select and deselect work on a set of (section, row) pairs and mark visible cells directly. The
 * set is cleared when either own flag changes, on reload, and on entering or leaving editing, and
 * layout marks visible cells again from it.
 */
#include "ui/LZMultipleSelectionTableView.h"

#include "platform/ui/TableViewCell.h"

namespace {

// Shared by every instance; true sends the multiple-selection properties to the platform.
bool platformHas = true;

}  // namespace

bool LZMultipleSelectionTableView::platformHasMultipleSelection() {
    return platformHas;
}

void LZMultipleSelectionTableView::setPlatformHasMultipleSelection(bool has) {
    platformHas = has;
}

void LZMultipleSelectionTableView::lzSetAllowsMultipleSelection(bool allows) {
    if (allows == lzAllowsMultipleSelection_) return;
    lzAllowsMultipleSelection_ = allows;
    // Both own setters write this one flag, so it takes the value of the last change made through
    // either of them.
    needsMultipleSelectionBackport_ = allows;
    selectedRows_.clear();
    // Multiple selection needs plain selection on, or the tap handling below refuses taps; turning
    // multiple selection off leaves plain selection as it was.
    if (allows) LZTableView::setAllowsSelection(true);
}

void LZMultipleSelectionTableView::lzSetAllowsMultipleSelectionDuringEditing(bool allows) {
    if (allows == lzAllowsMultipleSelectionDuringEditing_) return;
    lzAllowsMultipleSelectionDuringEditing_ = allows;
    needsMultipleSelectionBackport_ = allows;
    selectedRows_.clear();
    if (allows) LZTableView::setAllowsSelectionDuringEditing(true);
}

bool LZMultipleSelectionTableView::allowsMultipleSelection() const {
    return platformHas ? LZTableView::allowsMultipleSelection() : lzAllowsMultipleSelection_;
}

void LZMultipleSelectionTableView::setAllowsMultipleSelection(bool allows) {
    if (platformHas) {
        LZTableView::setAllowsMultipleSelection(allows);
    } else {
        lzSetAllowsMultipleSelection(allows);
    }
}

bool LZMultipleSelectionTableView::allowsMultipleSelectionDuringEditing() const {
    return platformHas ? LZTableView::allowsMultipleSelectionDuringEditing() : lzAllowsMultipleSelectionDuringEditing_;
}

void LZMultipleSelectionTableView::setAllowsMultipleSelectionDuringEditing(bool allows) {
    if (platformHas) {
        LZTableView::setAllowsMultipleSelectionDuringEditing(allows);
    } else {
        lzSetAllowsMultipleSelectionDuringEditing(allows);
    }
}

void LZMultipleSelectionTableView::setAllowsSelection(bool allows) {
    LZTableView::setAllowsSelection(allows);
    // Turning plain selection off also turns off the own multiple selection; if that was already
    // off, the own setter does nothing.
    if (!allows && needsMultipleSelectionBackport_) lzSetAllowsMultipleSelection(false);
}

void LZMultipleSelectionTableView::setAllowsSelectionDuringEditing(bool allows) {
    LZTableView::setAllowsSelectionDuringEditing(allows);
    if (!allows && needsMultipleSelectionBackport_) lzSetAllowsMultipleSelectionDuringEditing(false);
}

bool LZMultipleSelectionTableView::ownMultipleSelectionActive() const {
    if (!needsMultipleSelectionBackport_) return false;
    // Reads the own flag for the current mode; e.g. with only the editing flag set, normal mode
    // keeps the platform's selection.
    return isEditing() ? lzAllowsMultipleSelectionDuringEditing_ : lzAllowsMultipleSelection_;
}

std::vector<ui::IndexPathRef> LZMultipleSelectionTableView::indexPathsForSelectedRows() const {
    // While the own handling is on for either mode, the list comes from the own set, not from the
    // platform.
    if (!needsMultipleSelectionBackport_) return LZTableView::indexPathsForSelectedRows();
    std::vector<ui::IndexPathRef> rows;
    for (const auto& [section, row] : selectedRows_) rows.push_back(ns::IndexPath::indexPathForRow(row, section));
    return rows;
}

void LZMultipleSelectionTableView::selectRowAtIndexPath(const ui::IndexPathRef& indexPath, bool animated,
                                                        ui::TableViewScrollPosition position) {
    if (!ownMultipleSelectionActive() || !indexPath) {
        LZTableView::selectRowAtIndexPath(indexPath, animated, position);
        return;
    }
    selectedRows_.insert({indexPath->section(), indexPath->row()});
    // Off-screen rows have no cell; layoutSubviews marks them when they come into view.
    if (const ns::Ref<ui::TableViewCell> cell = cellForRowAtIndexPath(indexPath)) cell->setSelected(true, animated);
}

void LZMultipleSelectionTableView::deselectRowAtIndexPath(const ui::IndexPathRef& indexPath, bool animated) {
    if (!ownMultipleSelectionActive() || !indexPath) {
        LZTableView::deselectRowAtIndexPath(indexPath, animated);
        return;
    }
    selectedRows_.erase({indexPath->section(), indexPath->row()});
    if (const ns::Ref<ui::TableViewCell> cell = cellForRowAtIndexPath(indexPath)) cell->setSelected(false, animated);
}

// The platform would ask the delegate whether to select; the own handling answers in its place:
// it toggles the row, tells the delegate, and leaves the platform's selection alone.
void LZMultipleSelectionTableView::tapRowAtIndexPath(const ui::IndexPathRef& indexPath) {
    if (!ownMultipleSelectionActive() || !indexPath) {
        LZTableView::tapRowAtIndexPath(indexPath);
        return;
    }
    // Taps are ignored while selection is off for the current mode.
    if (isEditing() ? !allowsSelectionDuringEditing() : !allowsSelection()) return;
    // Paths outside the table's current counts are ignored, so they never enter the set.
    if (indexPath->section() >= numberOfSections() || indexPath->row() >= numberOfRowsInSection(indexPath->section())) {
        return;
    }
    // Keeps the table alive through the delegate calls.
    const ns::Ref<LZMultipleSelectionTableView> keep = ns::retained(this);
    ns::WeakProtocol<ui::TableViewDelegate> delegate;
    delegate.setObject(this->delegate());
    // Tapping a row that is already selected deselects it, so each tap toggles the row.
    if (selectedRows_.count({indexPath->section(), indexPath->row()})) {
        deselectRowAtIndexPath(indexPath, true);
        if (auto told = delegate.lock()) told->tableViewDidDeselectRowAtIndexPath(*this, indexPath);
    } else {
        selectRowAtIndexPath(indexPath, true, ui::TableViewScrollPosition::None);
        if (auto told = delegate.lock()) told->tableViewDidSelectRowAtIndexPath(*this, indexPath);
    }
}

void LZMultipleSelectionTableView::clearOwnSelection() {
    for (const auto& [section, row] : selectedRows_) {
        if (const auto cell = cellForRowAtIndexPath(ns::IndexPath::indexPathForRow(row, section))) {
            // Unmarks the visible cells before the set is cleared; rows with no cell need nothing.
            cell->setSelected(false, false);
        }
    }
    selectedRows_.clear();
}

void LZMultipleSelectionTableView::reloadData() {
    // The set is cleared first, so rows from the old data are never marked again.
    clearOwnSelection();
    LZTableView::reloadData();
}

void LZMultipleSelectionTableView::setEditing(bool editing, bool animated) {
    clearOwnSelection();
    LZTableView::setEditing(editing, animated);
}

// Cells coming into view show the own selection.
void LZMultipleSelectionTableView::layoutSubviews() {
    LZTableView::layoutSubviews();
    // This pass only marks cells as selected; cells of rows not in the set are left as they are.
    if (selectedRows_.empty()) return;
    for (const ui::IndexPathRef& indexPath : indexPathsForVisibleRows()) {
        if (!selectedRows_.count({indexPath->section(), indexPath->row()})) continue;
        if (const auto cell = cellForRowAtIndexPath(indexPath)) cell->setSelected(true, false);
    }
}
