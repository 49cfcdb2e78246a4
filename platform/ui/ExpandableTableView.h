#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/ui/ExpandableTableViewCell.h"
#include "platform/ui/TableView.h"
#include "platform/ui/WeakProtocol.h"

namespace ui {

class ExpandableTableView;
class ExpandableTableViewAdapter;

// Data source and delegate of an expandable table. Rows have index paths (section, row); the
// sub-rows shown under an expanded row have (section, row, sub-row), sub-rows counting from 1.
class ExpandableTableViewDelegate : public TableViewDelegate {
public:
    virtual std::int64_t numberOfSectionsInExpandableTableView(ExpandableTableView&) { return 1; }
    virtual std::int64_t expandableTableViewNumberOfRowsInSection(ExpandableTableView& tableView, std::int64_t section) = 0;
    virtual std::int64_t expandableTableViewNumberOfSubRowsAtIndexPath(ExpandableTableView& tableView, const IndexPathRef& indexPath) = 0;
    virtual ns::Ref<TableViewCell> expandableTableViewCellForRowAtIndexPath(ExpandableTableView& tableView, const IndexPathRef& indexPath) = 0;
    virtual ns::Ref<TableViewCell> expandableTableViewCellForSubRowAtIndexPath(ExpandableTableView& tableView,
                                                                                const IndexPathRef& indexPath) = 0;
    // Whether the row shows its sub-rows when the table (re)loads.
    virtual bool expandableTableViewShouldExpandSubRowsOfCellAtIndexPath(ExpandableTableView&, const IndexPathRef&) { return false; }
    virtual double expandableTableViewHeightForRowAtIndexPath(ExpandableTableView& tableView, const IndexPathRef& indexPath);
    virtual double expandableTableViewHeightForSubRowAtIndexPath(ExpandableTableView& tableView, const IndexPathRef& indexPath);
    virtual void expandableTableViewDidSelectRowAtIndexPath(ExpandableTableView&, const IndexPathRef&) {}
    virtual void expandableTableViewDidSelectSubRowAtIndexPath(ExpandableTableView&, const IndexPathRef&) {}
};

// A table whose rows open to show sub-rows. A tap on a row whose cell is expandable expands or
// collapses it; with `shouldExpandOnlyOneCell`, expanding a row first collapses the others.
// Underneath it is a plain table of the rows and shown sub-rows, which it feeds itself.
class ExpandableTableView : public TableView {
    NS_OBJECT(ExpandableTableView, TableView)
public:
    using CellHook = std::function<void(ExpandableTableView& tableView, TableViewCell& cell, const IndexPathRef& indexPath)>;

    ExpandableTableView();
    explicit ExpandableTableView(const cg::Rect& frame, TableViewStyle style = TableViewStyle::Plain);
    ~ExpandableTableView() override;

    // The one delegate and data source.
    template <class T>
    void setDelegate(const ns::Ref<T>& delegate) {
        setExpandableDelegate(delegate.get(), static_cast<ExpandableTableViewDelegate*>(delegate.get()));
    }
    void setExpandableDelegate(ns::Object* object, ExpandableTableViewDelegate* role);
    ns::Id delegate() const { return delegate_.object(); }

    bool shouldExpandOnlyOneCell() const { return onlyOne_; }
    void setShouldExpandOnlyOneCell(bool value) { onlyOne_ = value; }

    // Runs before every row or sub-row cell is shown, with that cell's index path.
    void setWillDisplayCellHook(CellHook hook) { willDisplay_ = std::move(hook); }

    // Asks for the counts again; rows start expanded as the delegate answers.
    void reloadData() override;
    // Reloads, then scrolls the row (or sub-row) to the top.
    void refreshDataWithScrollingToIndexPath(const IndexPathRef& indexPath);

    bool isExpandedAtIndexPath(const IndexPathRef& rowIndexPath) const;
    // Shows or hides the row's sub-rows as a tap on an expandable row would.
    void expandRowAtIndexPath(const IndexPathRef& rowIndexPath);
    void collapseRowAtIndexPath(const IndexPathRef& rowIndexPath);
    void collapseCurrentlyExpandedIndexPaths();

    // Between the table's own index paths (flat rows) and rows and sub-rows.
    IndexPathRef expandableIndexPathForTableIndexPath(const IndexPathRef& tableIndexPath) const;
    IndexPathRef tableIndexPathForExpandableIndexPath(const IndexPathRef& indexPath) const;
    // The cell shown for a row or sub-row, nil while it is not on screen.
    ns::Ref<TableViewCell> cellForExpandableIndexPath(const IndexPathRef& indexPath) const;

private:
    friend class ExpandableTableViewAdapter;
    struct Row {
        std::int64_t subRows = 0;
        bool expanded = false;
    };

    void setUp();
    void rebuild();
    void setExpanded(std::int64_t section, std::int64_t row, bool expanded);
    void tellCell(std::int64_t section, std::int64_t row);
    std::int64_t flatRow(std::int64_t section, std::int64_t row) const;

    WeakProtocol<ExpandableTableViewDelegate> delegate_;
    ns::Ref<ExpandableTableViewAdapter> adapter_;
    std::vector<std::vector<Row>> sections_;
    CellHook willDisplay_;
    bool onlyOne_ = false;
};

}  // namespace ui
