#pragma once

#include <map>
#include <set>
#include <vector>

#include "platform/ui/TableView.h"

namespace ui {

class ExpandableTableView;

// A cell of an expandable table. An expandable cell shows an indicator; when its row expands or
// collapses the table calls `accessoryViewAnimation`, which subclasses override.
class ExpandableTableViewCell : public TableViewCell {
    NS_OBJECT_NAMED(ExpandableTableViewCell, "SKSTableViewCell", TableViewCell)
public:
    using TableViewCell::TableViewCell;

    bool isExpandable() const { return expandable_; }
    void setExpandable(bool expandable);
    bool isExpanded() const { return expanded_; }
    void setExpanded(bool expanded) { expanded_ = expanded; }
    // The table's own expansion indicator, present while the cell is expandable.
    const ns::Ref<View>& expandableView() const { return indicator_; }
    void removeIndicatorView();
    bool containsIndicatorView() const;
    virtual void accessoryViewAnimation();

    void layoutSubviews() override;

private:
    bool expandable_ = false;
    bool expanded_ = false;
    ns::Ref<View> indicator_;
};

// The delegate of an expandable table answers the table's own questions for the rows (rows,
// cells, heights, selection; index paths of two indexes) and these for the sub-rows (index
// paths of three: section, row, sub-row counted from 1).
class ExpandableTableViewDelegate : public TableViewDataSource, public TableViewDelegate {
public:
    virtual std::int64_t tableViewNumberOfSubRowsAtIndexPath(ExpandableTableView& tableView,
                                                             const IndexPathRef& indexPath) = 0;
    virtual ns::Ref<TableViewCell> tableViewCellForSubRowAtIndexPath(ExpandableTableView& tableView,
                                                                     const IndexPathRef& indexPath) = 0;
    virtual double tableViewHeightForSubRowAtIndexPath(ExpandableTableView& tableView, const IndexPathRef& indexPath);
    virtual void tableViewDidSelectSubRowAtIndexPath(ExpandableTableView&, const IndexPathRef&) {}
    virtual bool tableViewShouldExpandSubRowsOfCellAtIndexPath(ExpandableTableView&, const IndexPathRef&) {
        return false;
    }
};

// A table whose rows unfold into sub-rows when tapped. It keeps the expanded rows, maps its
// flat rows to rows and sub-rows, and asks its delegate for both.
class ExpandableTableView : public TableView, public TableViewDataSource, public TableViewDelegate {
    NS_OBJECT_NAMED(ExpandableTableView, "SKSTableView", TableView)
public:
    ExpandableTableView();
    ExpandableTableView(const cg::Rect& frame, TableViewStyle style);

    template <class T>
    void setExpandableDelegate(const ns::Ref<T>& delegate) {
        delegate_.set(delegate);
        refreshData();
    }
    ns::Id expandableDelegate() const { return delegate_.object(); }
    bool shouldExpandOnlyOneCell() const { return onlyOne_; }
    void setShouldExpandOnlyOneCell(bool value) { onlyOne_ = value; }

    bool isExpandedAtIndexPath(const IndexPathRef& rowIndexPath) const;
    // Unfolds or folds a row as a tap on it does (without the selection message).
    void toggleRowAtIndexPath(const IndexPathRef& rowIndexPath);
    void collapseCurrentlyExpandedIndexPaths();
    // Asks the delegate afresh which rows start expanded, reloads, and scrolls to the row.
    void refreshData();
    void refreshDataWithScrollingToIndexPath(const IndexPathRef& rowIndexPath);
    // The row (two indexes) or sub-row (three) a flat table row stands for.
    IndexPathRef correspondingIndexPathForRowAtIndexPath(const IndexPathRef& flatIndexPath) const;
    // The flat table row of a row or sub-row.
    IndexPathRef tableIndexPathFor(const IndexPathRef& indexPath) const;

    // The table's own data source and delegate, answered through the expandable delegate.
    std::int64_t numberOfSectionsInTableView(TableView&) override;
    std::int64_t tableViewNumberOfRowsInSection(TableView&, std::int64_t section) override;
    ns::Ref<TableViewCell> tableViewCellForRowAtIndexPath(TableView&, const IndexPathRef& indexPath) override;
    std::optional<std::string> tableViewTitleForHeaderInSection(TableView&, std::int64_t section) override;
    double tableViewHeightForRowAtIndexPath(TableView&, const IndexPathRef& indexPath) override;
    double tableViewHeightForHeaderInSection(TableView&, std::int64_t section) override;
    double tableViewHeightForFooterInSection(TableView&, std::int64_t section) override;
    ns::Ref<View> tableViewViewForHeaderInSection(TableView&, std::int64_t section) override;
    void tableViewWillDisplayCell(TableView&, TableViewCell& cell, const IndexPathRef& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(TableView&, const IndexPathRef& indexPath) override;
    void scrollViewDidScroll(ScrollView&) override;

private:
    using RowKey = std::pair<std::int64_t, std::int64_t>;
    void rebuildMap();

    ns::WeakProtocol<ExpandableTableViewDelegate> delegate_;
    bool onlyOne_ = false;
    std::set<RowKey> expanded_;
    // Per section, per flat row: the row and the sub-row (0 for the row itself).
    std::vector<std::vector<std::pair<std::int64_t, std::int64_t>>> map_;
};

}  // namespace ui
