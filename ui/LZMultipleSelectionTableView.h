#pragma once

// A table with multiple selection, also while editing, where the platform's table has none. While
// its own handling is on (`needsMultipleSelectionBackport`) it keeps a selection of its own: a tap
// toggles the row and tells the delegate it was selected or deselected, the platform selecting
// nothing itself, and reloading or switching editing clears it. Where the platform's table has
// multiple selection it behaves as that table does.

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "ui/LZTableView.h"

class LZMultipleSelectionTableView : public LZTableView {
    NS_OBJECT(LZMultipleSelectionTableView, LZTableView)
public:
    // Whether the platform's table offers multiple selection itself: process-wide, YES unless a
    // test takes the table's own handling.
    static bool platformHasMultipleSelection();
    static void setPlatformHasMultipleSelection(bool has);

    LZMultipleSelectionTableView() : LZMultipleSelectionTableView(cg::rectZero, ui::TableViewStyle::Plain) {}
    LZMultipleSelectionTableView(const cg::Rect& frame, ui::TableViewStyle style) : LZTableView(frame, style) {}

    bool needsMultipleSelectionBackport() const { return needsMultipleSelectionBackport_; }

    // The table's own form of the platform's two switches.
    bool lzAllowsMultipleSelection() const { return lzAllowsMultipleSelection_; }
    void lzSetAllowsMultipleSelection(bool allows);
    bool lzAllowsMultipleSelectionDuringEditing() const { return lzAllowsMultipleSelectionDuringEditing_; }
    void lzSetAllowsMultipleSelectionDuringEditing(bool allows);

    bool allowsMultipleSelection() const override;
    void setAllowsMultipleSelection(bool allows) override;
    bool allowsMultipleSelectionDuringEditing() const override;
    void setAllowsMultipleSelectionDuringEditing(bool allows) override;
    void setAllowsSelection(bool allows) override;
    void setAllowsSelectionDuringEditing(bool allows) override;

    std::vector<ui::IndexPathRef> indexPathsForSelectedRows() const override;
    void selectRowAtIndexPath(const ui::IndexPathRef& indexPath, bool animated,
                              ui::TableViewScrollPosition position) override;
    void deselectRowAtIndexPath(const ui::IndexPathRef& indexPath, bool animated) override;
    void tapRowAtIndexPath(const ui::IndexPathRef& indexPath) override;
    void reloadData() override;
    void setEditing(bool editing, bool animated) override;
    using LZTableView::setEditing;
    void layoutSubviews() override;

private:
    using Row = std::pair<std::int64_t, std::int64_t>;  // section, row

    // A multiple-selection mode of the own handling applies now.
    bool ownMultipleSelectionActive() const;
    void clearOwnSelection();

    bool lzAllowsMultipleSelection_ = false;
    bool lzAllowsMultipleSelectionDuringEditing_ = false;
    bool needsMultipleSelectionBackport_ = false;
    std::set<Row> selectedRows_;
};
