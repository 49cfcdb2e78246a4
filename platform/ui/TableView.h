#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/ns/IndexPath.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableSectionIndex.h"
#include "platform/ui/TableViewCell.h"

namespace ui {

class TableView;

enum class TableViewStyle { Plain = 0, Grouped = 1 };
enum class TableViewCellSeparatorStyle { None = 0, SingleLine = 1, SingleLineEtched = 2 };
enum class TableViewScrollPosition { None = 0, Top = 1, Middle = 2, Bottom = 3 };
enum class TableViewRowAnimation {
    Fade = 0,
    Right = 1,
    Left = 2,
    Top = 3,
    Bottom = 4,
    None = 5,
    Middle = 6,
    Automatic = 100
};

using IndexPathRef = ns::Ref<ns::IndexPath>;

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual std::int64_t numberOfSectionsInTableView(TableView&) { return 1; }
    virtual std::int64_t tableViewNumberOfRowsInSection(TableView& tableView, std::int64_t section) = 0;
    // Nil for a row the data source cannot make.
    virtual ns::Ref<TableViewCell> tableViewCellForRowAtIndexPath(TableView& tableView,
                                                                  const IndexPathRef& indexPath) = 0;
    virtual std::optional<std::string> tableViewTitleForHeaderInSection(TableView&, std::int64_t) {
        return std::nullopt;
    }
    virtual std::optional<std::string> tableViewTitleForFooterInSection(TableView&, std::int64_t) {
        return std::nullopt;
    }
    virtual bool tableViewCanEditRowAtIndexPath(TableView&, const IndexPathRef&) { return true; }
    virtual bool tableViewCanMoveRowAtIndexPath(TableView&, const IndexPathRef&) { return false; }
    virtual std::vector<std::string> sectionIndexTitlesForTableView(TableView&) { return {}; }
    virtual std::int64_t tableViewSectionForSectionIndexTitle(TableView&, const std::string&, std::int64_t index) {
        return index;
    }
    virtual void tableViewCommitEditingStyle(TableView&, TableViewCellEditingStyle, const IndexPathRef&) {}
    virtual void tableViewMoveRow(TableView&, const IndexPathRef& from, const IndexPathRef& to) {
        (void)from, (void)to;
    }
};

// The table's delegate; it is also the table's scroll-view delegate.
class TableViewDelegate : public ScrollViewDelegate {
public:
    // The table's row height unless a class says otherwise.
    virtual double tableViewHeightForRowAtIndexPath(TableView& tableView, const IndexPathRef& indexPath);
    // The table's section header height when the section has a title or a header view (always
    // for grouped tables), else 0.
    virtual double tableViewHeightForHeaderInSection(TableView& tableView, std::int64_t section);
    virtual double tableViewHeightForFooterInSection(TableView& tableView, std::int64_t section);
    virtual ns::Ref<View> tableViewViewForHeaderInSection(TableView&, std::int64_t) { return {}; }
    virtual ns::Ref<View> tableViewViewForFooterInSection(TableView&, std::int64_t) { return {}; }
    virtual void tableViewWillDisplayCell(TableView&, TableViewCell&, const IndexPathRef&) {}
    virtual void tableViewDidEndDisplayingCell(TableView&, TableViewCell&, const IndexPathRef&) {}
    virtual bool tableViewShouldHighlightRowAtIndexPath(TableView&, const IndexPathRef&) { return true; }
    // Answers the row to select instead, or nil to select nothing.
    virtual IndexPathRef tableViewWillSelectRowAtIndexPath(TableView&, const IndexPathRef& indexPath) {
        return indexPath;
    }
    virtual void tableViewDidSelectRowAtIndexPath(TableView&, const IndexPathRef&) {}
    virtual IndexPathRef tableViewWillDeselectRowAtIndexPath(TableView&, const IndexPathRef& indexPath) {
        return indexPath;
    }
    virtual void tableViewDidDeselectRowAtIndexPath(TableView&, const IndexPathRef&) {}
    virtual TableViewCellEditingStyle tableViewEditingStyleForRowAtIndexPath(TableView&, const IndexPathRef&) {
        return TableViewCellEditingStyle::Delete;
    }
    virtual std::optional<std::string> tableViewTitleForDeleteConfirmationButton(TableView&, const IndexPathRef&) {
        return std::string("Delete");
    }
    virtual void tableViewAccessoryButtonTappedForRowWithIndexPath(TableView&, const IndexPathRef&) {}
};

// A vertical list of sections of rows. It asks its data source for counts and cells and its
// delegate for heights; `reloadData` computes the whole geometry at once, while cells are made
// only for the rows in view and go to a reuse queue when they leave it.
class TableView : public ScrollView {
    NS_OBJECT_NAMED(TableView, "UITableView", ScrollView)
public:
    TableView();
    TableView(const cg::Rect& frame, TableViewStyle style);
    ~TableView() override;

    TableViewStyle style() const { return style_; }
    template <class T>
    void setDataSource(const ns::Ref<T>& dataSource) {
        dataSource_.set(dataSource);
    }
    void setDataSource(ns::Object* object, TableViewDataSource* role) { dataSource_.set(object, role); }
    ns::Id dataSource() const { return dataSource_.object(); }
    template <class T>
    void setDelegate(const ns::Ref<T>& delegate) {
        setTableDelegate(delegate.get(), static_cast<TableViewDelegate*>(delegate.get()));
    }
    // Subclasses that also talk to their delegate in a role of their own take it here.
    virtual void setTableDelegate(ns::Object* object, TableViewDelegate* role);
    ns::Id delegate() const { return delegate_.object(); }

    double rowHeight() const { return rowHeight_; }
    void setRowHeight(double height) { rowHeight_ = height; }
    double sectionHeaderHeight() const { return sectionHeaderHeight_; }
    void setSectionHeaderHeight(double height) { sectionHeaderHeight_ = height; }
    double sectionFooterHeight() const { return sectionFooterHeight_; }
    void setSectionFooterHeight(double height) { sectionFooterHeight_ = height; }
    TableViewCellSeparatorStyle separatorStyle() const { return separatorStyle_; }
    void setSeparatorStyle(TableViewCellSeparatorStyle style);
    const ns::Ref<Color>& separatorColor() const { return separatorColor_; }
    void setSeparatorColor(ns::Ref<Color> color);
    cg::EdgeInsets separatorInset() const { return separatorInset_; }
    void setSeparatorInset(cg::EdgeInsets insets) { separatorInset_ = insets; }
    const ns::Ref<Color>& sectionIndexColor() const { return sectionIndexColor_; }
    void setSectionIndexColor(ns::Ref<Color> color) { sectionIndexColor_ = std::move(color); }
    virtual ns::Ref<Color> sectionIndexBackgroundColor() const { return sectionIndexBackgroundColor_; }
    void setSectionIndexBackgroundColor(ns::Ref<Color> color) { sectionIndexBackgroundColor_ = std::move(color); }
    const ns::Ref<Color>& sectionIndexTrackingBackgroundColor() const { return sectionIndexTrackingBackgroundColor_; }
    void setSectionIndexTrackingBackgroundColor(ns::Ref<Color> color) {
        sectionIndexTrackingBackgroundColor_ = std::move(color);
    }
    // The index titles the data source gave at the last reload.
    const std::vector<std::string>& sectionIndexTitles() const { return indexTitles_; }
    // What tapping an index title does: scrolls to the section the data source names.
    void selectSectionIndexTitle(std::size_t index);
    // The strip of index titles along the right edge of what is in view; nil while the data source
    // gives no titles.
    const ns::Ref<TableSectionIndex>& sectionIndexView() const { return sectionIndex_; }

    const ns::Ref<View>& tableHeaderView() const { return tableHeaderView_; }
    virtual void setTableHeaderView(ns::Ref<View> view);
    const ns::Ref<View>& tableFooterView() const { return tableFooterView_; }
    virtual void setTableFooterView(ns::Ref<View> view);
    const ns::Ref<View>& backgroundView() const { return backgroundView_; }
    void setBackgroundView(ns::Ref<View> view);

    // Rebuilds the geometry from the data source and delegate, drops the visible cells into
    // the reuse queue and the selection; the cells of the visible rows are made at the next
    // layout.
    virtual void reloadData();
    void reloadSections(const std::vector<std::int64_t>& sections, TableViewRowAnimation animation);
    void reloadRowsAtIndexPaths(const std::vector<IndexPathRef>& rows, TableViewRowAnimation animation);
    void insertRowsAtIndexPaths(const std::vector<IndexPathRef>& rows, TableViewRowAnimation animation);
    void deleteRowsAtIndexPaths(const std::vector<IndexPathRef>& rows, TableViewRowAnimation animation);
    void insertSections(const std::vector<std::int64_t>& sections, TableViewRowAnimation animation);
    void deleteSections(const std::vector<std::int64_t>& sections, TableViewRowAnimation animation);
    void beginUpdates();
    void endUpdates();

    std::int64_t numberOfSections() const { return static_cast<std::int64_t>(sections_.size()); }
    std::int64_t numberOfRowsInSection(std::int64_t section) const;
    cg::Rect rectForSection(std::int64_t section) const;
    cg::Rect rectForHeaderInSection(std::int64_t section) const;
    cg::Rect rectForFooterInSection(std::int64_t section) const;
    cg::Rect rectForRowAtIndexPath(const IndexPathRef& indexPath) const;
    IndexPathRef indexPathForRowAtPoint(const cg::Point& point) const;
    std::vector<IndexPathRef> indexPathsForRowsInRect(const cg::Rect& rect) const;

    // A cell waiting in the reuse queue under that identifier, prepared for reuse, or nil.
    ns::Ref<TableViewCell> dequeueReusableCellWithIdentifier(const std::string& identifier);
    ns::Ref<TableViewCell> cellForRowAtIndexPath(const IndexPathRef& indexPath) const;
    IndexPathRef indexPathForCell(const TableViewCell& cell) const;
    // Visible cells in row order.
    std::vector<ns::Ref<TableViewCell>> visibleCells() const;
    std::vector<IndexPathRef> indexPathsForVisibleRows() const;
    ns::Ref<View> headerViewForSection(std::int64_t section) const;
    ns::Ref<View> footerViewForSection(std::int64_t section) const;
    // Cells waiting for reuse, all identifiers together.
    std::size_t reuseQueueSize() const;

    // The selection switches and answers are virtual for tables that keep a selection of their own.
    bool allowsSelection() const { return allowsSelection_; }
    virtual void setAllowsSelection(bool value) { allowsSelection_ = value; }
    virtual bool allowsMultipleSelection() const { return allowsMultipleSelection_; }
    virtual void setAllowsMultipleSelection(bool value) { allowsMultipleSelection_ = value; }
    bool allowsSelectionDuringEditing() const { return allowsSelectionDuringEditing_; }
    virtual void setAllowsSelectionDuringEditing(bool value) { allowsSelectionDuringEditing_ = value; }
    virtual bool allowsMultipleSelectionDuringEditing() const { return allowsMultipleSelectionDuringEditing_; }
    virtual void setAllowsMultipleSelectionDuringEditing(bool value) { allowsMultipleSelectionDuringEditing_ = value; }
    IndexPathRef indexPathForSelectedRow() const;
    virtual std::vector<IndexPathRef> indexPathsForSelectedRows() const;
    // Programmatic selection tells the delegate nothing.
    virtual void selectRowAtIndexPath(const IndexPathRef& indexPath, bool animated, TableViewScrollPosition position);
    virtual void deselectRowAtIndexPath(const IndexPathRef& indexPath, bool animated);
    // What a tap on the row does: the delegate's will/did select (and deselect) messages.
    virtual void tapRowAtIndexPath(const IndexPathRef& indexPath);

    bool isEditing() const { return editing_; }
    void setEditing(bool editing) { setEditing(editing, false); }
    virtual void setEditing(bool editing, bool animated);
    // What confirming an edit on the row does (the delete button): asks the data source to
    // commit it when the row can be edited.
    void commitEditingForRowAtIndexPath(const IndexPathRef& indexPath);

    void scrollToRowAtIndexPath(const IndexPathRef& indexPath, TableViewScrollPosition position, bool animated);
    void scrollToNearestSelectedRow(TableViewScrollPosition position, bool animated);

    using ScrollView::setContentOffset;
    // The index strip moves with the offset at once: a finger on it is followed in its place.
    void setContentOffset(const cg::Point& offset) override;
    void layoutSubviews() override;
    void touchesBegan(const TouchSet& touches, Event* event) override;
    void touchesMoved(const TouchSet& touches, Event* event) override;
    void touchesEnded(const TouchSet& touches, Event* event) override;
    void touchesCancelled(const TouchSet& touches, Event* event) override;

    // The defaults of the delegate's height questions.
    double defaultHeaderHeight(std::int64_t section);
    double defaultFooterHeight(std::int64_t section);

private:
    struct Section {
        double top = 0;
        double headerHeight = 0;
        double footerHeight = 0;
        // Row tops relative to the section's first row; one more entry than rows.
        std::vector<double> rowOffsets{0};
        double height() const { return headerHeight + rowOffsets.back() + footerHeight; }
    };
    using Key = std::pair<std::int64_t, std::int64_t>;

    void computeGeometry();
    void enqueueAllCells();
    void enqueue(const Key& key, const ns::Ref<TableViewCell>& cell);
    bool validKey(const Key& key) const;
    Key keyFor(const IndexPathRef& indexPath) const;
    void tileCells();
    void tileSupplementaryViews(const cg::Rect& visible);
    void layoutTableHeaderAndFooter();
    void layoutSectionIndex();
    void placeSectionIndex();
    bool multipleSelectionActive() const;

    TableViewStyle style_ = TableViewStyle::Plain;
    ns::WeakProtocol<TableViewDataSource> dataSource_;
    ns::WeakProtocol<TableViewDelegate> delegate_;
    double rowHeight_ = 44;
    double sectionHeaderHeight_ = 22;
    double sectionFooterHeight_ = 22;
    TableViewCellSeparatorStyle separatorStyle_ = TableViewCellSeparatorStyle::SingleLine;
    ns::Ref<Color> separatorColor_;
    cg::EdgeInsets separatorInset_{0, 15, 0, 0};
    ns::Ref<Color> sectionIndexColor_;
    ns::Ref<Color> sectionIndexBackgroundColor_;
    ns::Ref<Color> sectionIndexTrackingBackgroundColor_;
    std::vector<std::string> indexTitles_;
    ns::Ref<TableSectionIndex> sectionIndex_;
    ns::Ref<View> tableHeaderView_;
    ns::Ref<View> tableFooterView_;
    ns::Ref<View> backgroundView_;

    std::vector<Section> sections_;
    bool geometryValid_ = false;
    std::map<Key, ns::Ref<TableViewCell>> visible_;
    std::unordered_map<std::string, std::vector<ns::Ref<TableViewCell>>> reuseQueue_;
    std::map<std::int64_t, ns::Ref<View>> headerViews_;
    std::map<std::int64_t, ns::Ref<View>> footerViews_;
    std::set<Key> selected_;
    bool allowsSelection_ = true;
    bool allowsMultipleSelection_ = false;
    bool allowsSelectionDuringEditing_ = false;
    bool allowsMultipleSelectionDuringEditing_ = false;
    bool editing_ = false;
    int updateDepth_ = 0;
    std::optional<Key> touchedRow_;
    cg::Point touchStart_;
};

}  // namespace ui
