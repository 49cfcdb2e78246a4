/*
 * Presents rows and their sub-rows as the plain flat rows of the underlying table. `expanded_`
 * holds the (section, row) keys of unfolded rows, and `rebuildMap` turns it into `map_` by asking
 * the delegate for row and sub-row counts. The table is its own data source and delegate, and each
 * callback translates a flat index path through `map_` before forwarding to the expandable
 * delegate. Any change to `expanded_` must be followed by `rebuildMap` and a reload or row update,
 * or the counts the table holds and the paths it asks for go stale.
 */
#include "platform/ui/ExpandableTableView.h"

#include <algorithm>

#include "platform/cg/GraphicsContext.h"

namespace ui {

namespace {
// The default indicator: a small chevron that points down.
class ExpansionIndicator final : public View {
public:
    // A 14 by 8 view that draws a chevron; it takes no touches, so taps on it reach the cell.
    ExpansionIndicator() : View(cg::makeRect(0, 0, 14, 8)) {
        setOpaque(false);
        setUserInteractionEnabled(false);
    }
    void drawRect(const cg::Rect&) override {
        auto context = cg::currentContext();
        if (!context) return;
        context->setStrokeColor(cg::Color::white(0.6));
        context->setLineWidth(1.5);
        context->beginPath();
        context->moveTo({1, 1});
        context->lineTo({7, 7});
        context->lineTo({13, 1});
        context->strokePath();
    }
};
}  // namespace

// Cell -----------------------------------------------------------------------------------------

void ExpandableTableViewCell::setExpandable(bool expandable) {
    // Repeated calls create the indicator only once, and it is added only when it is not already
    // this cell's subview.
    expandable_ = expandable;
    if (expandable && !indicator_) indicator_ = ns::make<ExpansionIndicator>();
    if (expandable && indicator_->superview().get() != this) addSubview(indicator_);
    if (!expandable) removeIndicatorView();
    setNeedsLayout();
}

void ExpandableTableViewCell::removeIndicatorView() {
    if (indicator_ && indicator_->superview()) indicator_->removeFromSuperview();
}

bool ExpandableTableViewCell::containsIndicatorView() const {
    return indicator_ && indicator_->superview().get() == this;
}

void ExpandableTableViewCell::accessoryViewAnimation() {
    if (!indicator_) return;
    // A half turn flips the downward chevron to point up while the row is expanded.
    indicator_->setTransform(expanded_ ? cg::makeRotation(M_PI) : cg::affineIdentity);
}

void ExpandableTableViewCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    if (containsIndicatorView()) {
        const auto& b = bounds();
        // Keeps the indicator 20 points from the right edge and vertically centred, then brings it
        // to the front so views placed by the base layout cannot cover it.
        indicator_->setCenter({b.size.width - 20, b.size.height / 2});
        bringSubviewToFront(indicator_.get());
    }
}

double ExpandableTableViewDelegate::tableViewHeightForSubRowAtIndexPath(ExpandableTableView& tableView,
                                                                        const IndexPathRef&) {
    // Sub-rows default to the table's own row height.
    return tableView.rowHeight();
}

// Table ----------------------------------------------------------------------------------------

ExpandableTableView::ExpandableTableView() : ExpandableTableView(cg::rectZero, TableViewStyle::Plain) {}

ExpandableTableView::ExpandableTableView(const cg::Rect& frame, TableViewStyle style) : TableView(frame, style) {
    // Both roles must stay on the table itself, since every row question has to pass through
    // `map_`.
    setDataSource(static_cast<ns::Object*>(this), static_cast<TableViewDataSource*>(this));
    setTableDelegate(static_cast<ns::Object*>(this), static_cast<TableViewDelegate*>(this));
}

void ExpandableTableView::rebuildMap() {
    // Without a delegate the map stays empty, so the table shows zero sections.
    map_.clear();
    auto delegate = delegate_.lock();
    if (!delegate) return;
    // Negative counts from the delegate are clamped to zero.
    auto sections = std::max<std::int64_t>(0, delegate->numberOfSectionsInTableView(*this));
    map_.resize(static_cast<std::size_t>(sections));
    for (std::int64_t s = 0; s < sections; ++s) {
        auto rows = std::max<std::int64_t>(0, delegate->tableViewNumberOfRowsInSection(*this, s));
        auto& flat = map_[static_cast<std::size_t>(s)];
        for (std::int64_t r = 0; r < rows; ++r) {
            flat.emplace_back(r, 0);
            // Sub-rows are counted only for expanded rows, numbered from 1 so that 0 stands for
            // the row itself. For example, with three rows and row 1 expanded with two sub-rows,
            // the section becomes (0,0) (1,0) (1,1) (1,2) (2,0).
            if (!expanded_.count({s, r})) continue;
            auto subRows = delegate->tableViewNumberOfSubRowsAtIndexPath(*this, ns::IndexPath::indexPathForRow(r, s));
            for (std::int64_t sub = 1; sub <= subRows; ++sub) flat.emplace_back(r, sub);
        }
    }
}

IndexPathRef ExpandableTableView::correspondingIndexPathForRowAtIndexPath(const IndexPathRef& flat) const {
    // Out-of-range or null flat paths give null. In the example above, flat row 3 maps to
    // (section, 1, 2) and flat row 4 to row 2.
    if (!flat || flat->section() < 0 || flat->section() >= static_cast<std::int64_t>(map_.size())) return {};
    const auto& rows = map_[static_cast<std::size_t>(flat->section())];
    if (flat->row() < 0 || flat->row() >= static_cast<std::int64_t>(rows.size())) return {};
    auto [row, sub] = rows[static_cast<std::size_t>(flat->row())];
    if (sub == 0) return ns::IndexPath::indexPathForRow(row, flat->section());
    return ns::IndexPath::indexPathWithIndexes(
        {static_cast<std::size_t>(flat->section()), static_cast<std::size_t>(row), static_cast<std::size_t>(sub)});
}

IndexPathRef ExpandableTableView::tableIndexPathFor(const IndexPathRef& indexPath) const {
    if (!indexPath || indexPath->length() < 2 || indexPath->section() >= static_cast<std::int64_t>(map_.size()))
        return {};
    // A two-index path looks for sub-row 0, the row itself. The search is linear, and a sub-row of
    // a collapsed row is not in the map, so it gives null; in the example, (section, 1, 2) gives
    // flat row 3.
    std::int64_t sub = indexPath->length() > 2 ? static_cast<std::int64_t>(indexPath->indexAtPosition(2)) : 0;
    const auto& rows = map_[static_cast<std::size_t>(indexPath->section())];
    auto it = std::find(rows.begin(), rows.end(), std::make_pair(indexPath->row(), sub));
    if (it == rows.end()) return {};
    return ns::IndexPath::indexPathForRow(static_cast<std::int64_t>(it - rows.begin()), indexPath->section());
}

bool ExpandableTableView::isExpandedAtIndexPath(const IndexPathRef& rowIndexPath) const {
    return rowIndexPath && expanded_.count({rowIndexPath->section(), rowIndexPath->row()}) > 0;
}

void ExpandableTableView::toggleRowAtIndexPath(const IndexPathRef& rowIndexPath) {
    if (!rowIndexPath) return;
    RowKey key{rowIndexPath->section(), rowIndexPath->row()};
    bool expanding = !expanded_.count(key);
    std::vector<RowKey> changed{key};
    // With single expansion, unfolding a row folds every other one, and those rows join `changed`
    // so their cells are updated too. Folding a row leaves the others alone.
    if (expanding && onlyOne_) {
        for (auto& other : expanded_) changed.push_back(other);
        expanded_.clear();
    }
    if (expanding) {
        expanded_.insert(key);
    } else {
        expanded_.erase(key);
    }
    // Tell the visible cells of the rows whose state changed.
    for (auto& k : changed) {
        // This runs before `rebuildMap`, so the lookup uses the old map, which matches where the
        // visible cells sit now.
        auto flat = tableIndexPathFor(ns::IndexPath::indexPathForRow(k.second, k.first));
        if (!flat) continue;
        if (auto cell = ns::cast<ExpandableTableViewCell>(cellForRowAtIndexPath(flat))) {
            cell->setExpanded(expanded_.count(k) > 0);
            if (cell->isExpandable()) cell->accessoryViewAnimation();
        }
    }
    rebuildMap();
    insertRowsAtIndexPaths({}, TableViewRowAnimation::Top);
}

void ExpandableTableView::collapseCurrentlyExpandedIndexPaths() {
    // Collapses everything at once and reloads without animation.
    expanded_.clear();
    rebuildMap();
    reloadData();
}

void ExpandableTableView::refreshData() {
    // Resets expansion to the delegate's initial answer for every row, discarding whatever the
    // user unfolded.
    expanded_.clear();
    auto delegate = delegate_.lock();
    if (delegate) {
        auto sections = std::max<std::int64_t>(0, delegate->numberOfSectionsInTableView(*this));
        for (std::int64_t s = 0; s < sections; ++s) {
            auto rows = std::max<std::int64_t>(0, delegate->tableViewNumberOfRowsInSection(*this, s));
            for (std::int64_t r = 0; r < rows; ++r) {
                if (delegate->tableViewShouldExpandSubRowsOfCellAtIndexPath(*this,
                                                                            ns::IndexPath::indexPathForRow(r, s))) {
                    expanded_.insert({s, r});
                }
            }
        }
    }
    rebuildMap();
    reloadData();
}

void ExpandableTableView::refreshDataWithScrollingToIndexPath(const IndexPathRef& rowIndexPath) {
    refreshData();
    // Scrolls, without animation, only if the row or sub-row still has a flat row after the
    // refresh.
    if (auto flat = tableIndexPathFor(rowIndexPath)) scrollToRowAtIndexPath(flat, TableViewScrollPosition::Top, false);
}

std::int64_t ExpandableTableView::numberOfSectionsInTableView(TableView&) {
    // Counts come from `map_`, not from the delegate, so they agree with the paths translated
    // later; the delegate's own counts are read only in `rebuildMap`.
    return static_cast<std::int64_t>(map_.size());
}

std::int64_t ExpandableTableView::tableViewNumberOfRowsInSection(TableView&, std::int64_t section) {
    if (section < 0 || section >= static_cast<std::int64_t>(map_.size())) return 0;
    return static_cast<std::int64_t>(map_[static_cast<std::size_t>(section)].size());
}

ns::Ref<TableViewCell> ExpandableTableView::tableViewCellForRowAtIndexPath(TableView&, const IndexPathRef& indexPath) {
    auto delegate = delegate_.lock();
    auto path = correspondingIndexPathForRowAtIndexPath(indexPath);
    if (!delegate || !path) return {};
    // Sub-row cells are returned as the delegate built them.
    if (path->length() > 2) return delegate->tableViewCellForSubRowAtIndexPath(*this, path);
    auto cell = delegate->tableViewCellForRowAtIndexPath(*this, path);
    if (auto expandable = ns::cast<ExpandableTableViewCell>(cell)) {
        bool expanded = isExpandedAtIndexPath(path);
        // A reused cell may carry another row's state, so the flag is set from `expanded_`, and
        // the indicator is animated only when the state actually changes.
        if (expandable->isExpanded() != expanded) {
            expandable->setExpanded(expanded);
            if (expandable->isExpandable()) expandable->accessoryViewAnimation();
        }
    }
    return cell;
}

std::optional<std::string> ExpandableTableView::tableViewTitleForHeaderInSection(TableView&, std::int64_t section) {
    auto delegate = delegate_.lock();
    return delegate ? delegate->tableViewTitleForHeaderInSection(*this, section) : std::nullopt;
}

double ExpandableTableView::tableViewHeightForRowAtIndexPath(TableView&, const IndexPathRef& indexPath) {
    auto delegate = delegate_.lock();
    auto path = correspondingIndexPathForRowAtIndexPath(indexPath);
    // Unmapped paths, or no delegate, fall back to the table's row height.
    if (!delegate || !path) return rowHeight();
    if (path->length() > 2) return delegate->tableViewHeightForSubRowAtIndexPath(*this, path);
    return delegate->tableViewHeightForRowAtIndexPath(*this, path);
}

double ExpandableTableView::tableViewHeightForHeaderInSection(TableView&, std::int64_t section) {
    auto delegate = delegate_.lock();
    return delegate ? delegate->tableViewHeightForHeaderInSection(*this, section) : defaultHeaderHeight(section);
}

double ExpandableTableView::tableViewHeightForFooterInSection(TableView&, std::int64_t section) {
    auto delegate = delegate_.lock();
    return delegate ? delegate->tableViewHeightForFooterInSection(*this, section) : defaultFooterHeight(section);
}

ns::Ref<View> ExpandableTableView::tableViewViewForHeaderInSection(TableView&, std::int64_t section) {
    auto delegate = delegate_.lock();
    return delegate ? delegate->tableViewViewForHeaderInSection(*this, section) : ns::Ref<View>();
}

void ExpandableTableView::tableViewWillDisplayCell(TableView&, TableViewCell& cell, const IndexPathRef& indexPath) {
    auto delegate = delegate_.lock();
    if (!delegate) return;
    auto path = correspondingIndexPathForRowAtIndexPath(indexPath);
    // The flat path is passed on when it maps to nothing, so the delegate is always called.
    delegate->tableViewWillDisplayCell(*this, cell, path ? path : indexPath);
}

void ExpandableTableView::tableViewDidSelectRowAtIndexPath(TableView&, const IndexPathRef& indexPath) {
    // Holds the table alive while delegate callbacks run, as they may release it.
    ns::Ref<ExpandableTableView> keep = ns::retained(this);
    auto path = correspondingIndexPathForRowAtIndexPath(indexPath);
    if (!path) return;
    // Deselects by the flat path, the one the table knows.
    deselectRowAtIndexPath(indexPath, false);
    if (path->length() > 2) {
        if (auto delegate = delegate_.lock()) delegate->tableViewDidSelectSubRowAtIndexPath(*this, path);
        return;
    }
    // The cell is looked up by the flat path before toggling changes the layout; a row toggles
    // only if its cell is visible and expandable.
    auto cell = ns::cast<ExpandableTableViewCell>(cellForRowAtIndexPath(indexPath));
    if (cell && cell->isExpandable()) toggleRowAtIndexPath(path);
    if (auto delegate = delegate_.lock()) delegate->tableViewDidSelectRowAtIndexPath(*this, path);
}

void ExpandableTableView::scrollViewDidScroll(ScrollView&) {
    if (auto delegate = delegate_.lock()) delegate->scrollViewDidScroll(*this);
}

}  // namespace ui
