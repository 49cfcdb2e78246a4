#include "platform/ui/ExpandableTableView.h"

#include <algorithm>
#include <utility>

namespace ui {

double ExpandableTableViewDelegate::expandableTableViewHeightForRowAtIndexPath(ExpandableTableView& tableView, const IndexPathRef&) {
    return tableView.rowHeight();
}

double ExpandableTableViewDelegate::expandableTableViewHeightForSubRowAtIndexPath(ExpandableTableView& tableView, const IndexPathRef&) {
    return tableView.rowHeight();
}

namespace {

IndexPathRef subRowPath(std::int64_t section, std::int64_t row, std::int64_t subRow) {
    return ns::IndexPath::indexPathWithIndexes(
        {static_cast<std::size_t>(section), static_cast<std::size_t>(row), static_cast<std::size_t>(subRow)});
}

bool isSubRow(const IndexPathRef& path) { return path && path->length() == 3; }

std::int64_t subRowOf(const IndexPathRef& path) { return static_cast<std::int64_t>(path->indexAtPosition(2)); }

}  // namespace

// Plays the plain table's data source and delegate, translating its flat rows into rows and
// sub-rows for the expandable table's own delegate.
class ExpandableTableViewAdapter : public ns::Object, public TableViewDataSource, public TableViewDelegate {
public:
    explicit ExpandableTableViewAdapter(ExpandableTableView* owner) : owner_(owner) {}

    std::int64_t numberOfSectionsInTableView(TableView&) override { return static_cast<std::int64_t>(owner().sections_.size()); }

    std::int64_t tableViewNumberOfRowsInSection(TableView&, std::int64_t section) override {
        const auto& rows = owner().sections_[static_cast<std::size_t>(section)];
        std::int64_t count = static_cast<std::int64_t>(rows.size());
        for (const auto& row : rows)
            if (row.expanded) count += row.subRows;
        return count;
    }

    ns::Ref<TableViewCell> tableViewCellForRowAtIndexPath(TableView&, const IndexPathRef& indexPath) override {
        auto& table = owner();
        auto delegate = table.delegate_.lock();
        if (!delegate) return ns::make<TableViewCell>();
        auto path = table.expandableIndexPathForTableIndexPath(indexPath);
        if (isSubRow(path)) return delegate->expandableTableViewCellForSubRowAtIndexPath(table, path);
        auto cell = delegate->expandableTableViewCellForRowAtIndexPath(table, path);
        if (auto expandable = ns::cast<ExpandableTableViewCell>(cell)) {
            expandable->setExpanded(table.isExpandedAtIndexPath(path));
            if (expandable->isExpandable()) expandable->setExpandable(true);
        }
        return cell;
    }

    double tableViewHeightForRowAtIndexPath(TableView&, const IndexPathRef& indexPath) override {
        auto& table = owner();
        auto delegate = table.delegate_.lock();
        if (!delegate) return table.rowHeight();
        auto path = table.expandableIndexPathForTableIndexPath(indexPath);
        return isSubRow(path) ? delegate->expandableTableViewHeightForSubRowAtIndexPath(table, path)
                              : delegate->expandableTableViewHeightForRowAtIndexPath(table, path);
    }

    void tableViewWillDisplayCell(TableView&, TableViewCell& cell, const IndexPathRef& indexPath) override {
        auto& table = owner();
        auto path = table.expandableIndexPathForTableIndexPath(indexPath);
        if (table.willDisplay_) table.willDisplay_(table, cell, path);
        if (auto delegate = table.delegate_.lock()) delegate->tableViewWillDisplayCell(table, cell, path);
    }

    void tableViewDidSelectRowAtIndexPath(TableView&, const IndexPathRef& indexPath) override {
        auto& table = owner();
        auto keep = ns::retained(&table);
        auto path = table.expandableIndexPathForTableIndexPath(indexPath);
        if (isSubRow(path)) {
            if (auto delegate = table.delegate_.lock()) delegate->expandableTableViewDidSelectSubRowAtIndexPath(table, path);
            return;
        }
        auto cell = ns::cast<ExpandableTableViewCell>(table.cellForRowAtIndexPath(indexPath));
        if (cell && cell->isExpandable()) {
            if (table.isExpandedAtIndexPath(path)) {
                table.collapseRowAtIndexPath(path);
            } else {
                table.expandRowAtIndexPath(path);
            }
        }
        if (auto delegate = table.delegate_.lock()) delegate->expandableTableViewDidSelectRowAtIndexPath(table, path);
    }

private:
    ExpandableTableView& owner() const { return *owner_; }

    // The table owns the adapter, so the table outlives every call into it.
    ExpandableTableView* owner_;
};

ExpandableTableView::ExpandableTableView() { setUp(); }

ExpandableTableView::ExpandableTableView(const cg::Rect& frame, TableViewStyle style) : TableView(frame, style) { setUp(); }

ExpandableTableView::~ExpandableTableView() = default;

void ExpandableTableView::setUp() {
    adapter_ = ns::make<ExpandableTableViewAdapter>(this);
    setDataSource(adapter_.get(), static_cast<TableViewDataSource*>(adapter_.get()));
    setTableDelegate(adapter_.get(), static_cast<TableViewDelegate*>(adapter_.get()));
}

void ExpandableTableView::setExpandableDelegate(ns::Object* object, ExpandableTableViewDelegate* role) {
    delegate_.set(object, role);
}

void ExpandableTableView::rebuild() {
    sections_.clear();
    auto delegate = delegate_.lock();
    if (!delegate) return;
    std::int64_t sectionCount = delegate->numberOfSectionsInExpandableTableView(*this);
    bool oneExpanded = false;
    for (std::int64_t s = 0; s < sectionCount; ++s) {
        std::vector<Row> rows(static_cast<std::size_t>(std::max<std::int64_t>(0, delegate->expandableTableViewNumberOfRowsInSection(*this, s))));
        for (std::size_t r = 0; r < rows.size(); ++r) {
            auto path = ns::IndexPath::indexPathForRow(static_cast<std::int64_t>(r), s);
            rows[r].subRows = std::max<std::int64_t>(0, delegate->expandableTableViewNumberOfSubRowsAtIndexPath(*this, path));
            bool expand = delegate->expandableTableViewShouldExpandSubRowsOfCellAtIndexPath(*this, path);
            if (expand && onlyOne_ && oneExpanded) expand = false;
            rows[r].expanded = expand;
            oneExpanded = oneExpanded || expand;
        }
        sections_.push_back(std::move(rows));
    }
}

void ExpandableTableView::reloadData() {
    rebuild();
    TableView::reloadData();
}

void ExpandableTableView::refreshDataWithScrollingToIndexPath(const IndexPathRef& indexPath) {
    reloadData();
    layoutIfNeeded();
    if (auto target = tableIndexPathForExpandableIndexPath(indexPath)) scrollToRowAtIndexPath(target, TableViewScrollPosition::Top, false);
}

bool ExpandableTableView::isExpandedAtIndexPath(const IndexPathRef& rowIndexPath) const {
    if (!rowIndexPath || rowIndexPath->length() < 2) return false;
    auto s = static_cast<std::size_t>(rowIndexPath->section());
    auto r = static_cast<std::size_t>(rowIndexPath->row());
    return s < sections_.size() && r < sections_[s].size() && sections_[s][r].expanded;
}

void ExpandableTableView::expandRowAtIndexPath(const IndexPathRef& rowIndexPath) {
    if (!tableIndexPathForExpandableIndexPath(rowIndexPath) || isExpandedAtIndexPath(rowIndexPath)) return;
    if (onlyOne_) collapseCurrentlyExpandedIndexPaths();
    setExpanded(rowIndexPath->section(), rowIndexPath->row(), true);
}

void ExpandableTableView::collapseRowAtIndexPath(const IndexPathRef& rowIndexPath) {
    if (!isExpandedAtIndexPath(rowIndexPath)) return;
    setExpanded(rowIndexPath->section(), rowIndexPath->row(), false);
}

void ExpandableTableView::collapseCurrentlyExpandedIndexPaths() {
    for (std::size_t s = 0; s < sections_.size(); ++s) {
        for (std::size_t r = 0; r < sections_[s].size(); ++r) {
            if (sections_[s][r].expanded) setExpanded(static_cast<std::int64_t>(s), static_cast<std::int64_t>(r), false);
        }
    }
}

void ExpandableTableView::setExpanded(std::int64_t section, std::int64_t row, bool expanded) {
    auto& entry = sections_[static_cast<std::size_t>(section)][static_cast<std::size_t>(row)];
    entry.expanded = expanded;
    std::vector<IndexPathRef> changed;
    std::int64_t first = flatRow(section, row) + 1;
    for (std::int64_t i = 0; i < entry.subRows; ++i) changed.push_back(ns::IndexPath::indexPathForRow(first + i, section));
    if (expanded) {
        insertRowsAtIndexPaths(changed, TableViewRowAnimation::Top);
    } else {
        deleteRowsAtIndexPaths(changed, TableViewRowAnimation::Top);
    }
    tellCell(section, row);
}

// The row's cell hears of the change at once when it is on screen; one made later is set up
// with the state when it is asked for.
void ExpandableTableView::tellCell(std::int64_t section, std::int64_t row) {
    layoutIfNeeded();
    auto cell = ns::cast<ExpandableTableViewCell>(cellForRowAtIndexPath(ns::IndexPath::indexPathForRow(flatRow(section, row), section)));
    if (!cell) return;
    cell->setExpanded(sections_[static_cast<std::size_t>(section)][static_cast<std::size_t>(row)].expanded);
    cell->accessoryViewAnimation();
}

std::int64_t ExpandableTableView::flatRow(std::int64_t section, std::int64_t row) const {
    const auto& rows = sections_[static_cast<std::size_t>(section)];
    std::int64_t flat = row;
    for (std::int64_t r = 0; r < row; ++r)
        if (rows[static_cast<std::size_t>(r)].expanded) flat += rows[static_cast<std::size_t>(r)].subRows;
    return flat;
}

IndexPathRef ExpandableTableView::expandableIndexPathForTableIndexPath(const IndexPathRef& tableIndexPath) const {
    if (!tableIndexPath || tableIndexPath->length() < 2) return {};
    auto s = static_cast<std::size_t>(tableIndexPath->section());
    if (s >= sections_.size()) return {};
    std::int64_t remaining = tableIndexPath->row();
    const auto& rows = sections_[s];
    for (std::size_t r = 0; r < rows.size(); ++r) {
        if (remaining == 0) return ns::IndexPath::indexPathForRow(static_cast<std::int64_t>(r), tableIndexPath->section());
        --remaining;
        if (rows[r].expanded) {
            if (remaining < rows[r].subRows) return subRowPath(tableIndexPath->section(), static_cast<std::int64_t>(r), remaining + 1);
            remaining -= rows[r].subRows;
        }
    }
    return {};
}

IndexPathRef ExpandableTableView::tableIndexPathForExpandableIndexPath(const IndexPathRef& indexPath) const {
    if (!indexPath || indexPath->length() < 2) return {};
    auto s = static_cast<std::size_t>(indexPath->section());
    auto r = static_cast<std::size_t>(indexPath->row());
    if (s >= sections_.size() || r >= sections_[s].size()) return {};
    std::int64_t flat = flatRow(indexPath->section(), indexPath->row());
    if (isSubRow(indexPath)) {
        std::int64_t subRow = subRowOf(indexPath);
        if (!sections_[s][r].expanded || subRow < 1 || subRow > sections_[s][r].subRows) return {};
        flat += subRow;
    }
    return ns::IndexPath::indexPathForRow(flat, indexPath->section());
}

ns::Ref<TableViewCell> ExpandableTableView::cellForExpandableIndexPath(const IndexPathRef& indexPath) const {
    auto target = tableIndexPathForExpandableIndexPath(indexPath);
    return target ? cellForRowAtIndexPath(target) : ns::Ref<TableViewCell>();
}

}  // namespace ui
