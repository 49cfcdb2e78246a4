/*
 * Lays out a vertical list of sections of rows inside a scroll view, making cells only for the
 * rows in view. `computeGeometry` asks the weakly held data source and delegate for counts and
 * heights and stores each section as a top plus cumulative row offsets. Every point and rect
 * lookup is answered from those offsets. `layoutSubviews` places the table header and footer, then
 * `tileCells` recycles cells that left the bounds into a per-identifier reuse queue, asks for new
 * ones and tiles section header and footer views. Touches and taps feed `tapRowAtIndexPath`, which
 * sends the delegate's will/did messages and keeps the `(section, row)` keys of `selected_` in
 * step with the flags on visible cells.
 */
#include "platform/ui/TableView.h"

#include <algorithm>

#include "platform/ui/Touch.h"

namespace ui {

// The delegate's default heights come back from the table itself, so a delegate that overrides
// only some height questions still gets the table's settings for the rest.
double TableViewDelegate::tableViewHeightForRowAtIndexPath(TableView& tableView, const IndexPathRef&) {
    return tableView.rowHeight();
}

double TableViewDelegate::tableViewHeightForHeaderInSection(TableView& tableView, std::int64_t section) {
    return tableView.defaultHeaderHeight(section);
}

double TableViewDelegate::tableViewHeightForFooterInSection(TableView& tableView, std::int64_t section) {
    return tableView.defaultFooterHeight(section);
}

TableView::TableView() : TableView(cg::rectZero, TableViewStyle::Plain) {}

// Grouped tables drop the header and footer heights from 22 to 10 and get the grouped background;
// both styles bounce vertically even when the content is shorter than the bounds.
TableView::TableView(const cg::Rect& frame, TableViewStyle style) : ScrollView(frame), style_(style) {
    separatorColor_ = Color::colorWithRed(200 / 255.0, 199 / 255.0, 204 / 255.0, 1);
    if (style == TableViewStyle::Grouped) {
        sectionHeaderHeight_ = 10;
        sectionFooterHeight_ = 10;
        setBackgroundColor(Color::groupTableViewBackgroundColor());
    } else {
        setBackgroundColor(Color::whiteColor());
    }
    setAlwaysBounceVertical(true);
}

TableView::~TableView() = default;

// The same object serves as table delegate and scroll delegate, so one call keeps both roles in
// step.
void TableView::setTableDelegate(ns::Object* object, TableViewDelegate* role) {
    delegate_.set(object, role);
    setScrollDelegate(object, role);
}

// Only cells already on screen are updated here; cells made later get the style and color in
// `tileCells`.
void TableView::setSeparatorStyle(TableViewCellSeparatorStyle style) {
    separatorStyle_ = style;
    for (auto& [key, cell] : visible_) cell->setSeparator(style != TableViewCellSeparatorStyle::None, separatorColor_);
}

void TableView::setSeparatorColor(ns::Ref<Color> color) {
    // Goes through `setSeparatorStyle` so the new color reaches the visible cells as well.
    separatorColor_ = std::move(color);
    setSeparatorStyle(separatorStyle_);
}

void TableView::setTableHeaderView(ns::Ref<View> view) {
    // The old view is removed only while it is still this table's subview, so a view moved
    // elsewhere is left in place.
    if (tableHeaderView_ && tableHeaderView_->superview().get() == this) tableHeaderView_->removeFromSuperview();
    tableHeaderView_ = std::move(view);
    if (tableHeaderView_) addSubview(tableHeaderView_);
    // The header's frame height at this moment offsets every section top, so the geometry is
    // rebuilt now rather than at the next layout.
    geometryValid_ = false;
    computeGeometry();
    setNeedsLayout();
}

void TableView::setTableFooterView(ns::Ref<View> view) {
    if (tableFooterView_ && tableFooterView_->superview().get() == this) tableFooterView_->removeFromSuperview();
    tableFooterView_ = std::move(view);
    if (tableFooterView_) addSubview(tableFooterView_);
    computeGeometry();
    setNeedsLayout();
}

void TableView::setBackgroundView(ns::Ref<View> view) {
    if (backgroundView_ && backgroundView_->superview().get() == this) backgroundView_->removeFromSuperview();
    backgroundView_ = std::move(view);
    // Index 0 keeps the background behind the cells, which `tileCells` inserts just above it.
    if (backgroundView_) insertSubviewAtIndex(backgroundView_, 0);
    setNeedsLayout();
}

// Grouped tables always answer the section header height. Plain tables answer it only when the
// data source gives a title or the delegate gives a header view, and 0 otherwise.
double TableView::defaultHeaderHeight(std::int64_t section) {
    if (style_ == TableViewStyle::Grouped) return sectionHeaderHeight_;
    auto source = dataSource_.lock();
    if (source && source->tableViewTitleForHeaderInSection(*this, section)) return sectionHeaderHeight_;
    if (auto delegate = delegate_.lock(); delegate && delegate->tableViewViewForHeaderInSection(*this, section)) {
        return sectionHeaderHeight_;
    }
    return 0;
}

double TableView::defaultFooterHeight(std::int64_t section) {
    if (style_ == TableViewStyle::Grouped) return sectionFooterHeight_;
    auto source = dataSource_.lock();
    if (source && source->tableViewTitleForFooterInSection(*this, section)) return sectionFooterHeight_;
    if (auto delegate = delegate_.lock(); delegate && delegate->tableViewViewForFooterInSection(*this, section)) {
        return sectionFooterHeight_;
    }
    return 0;
}

// Geometry -------------------------------------------------------------------------------------

void TableView::computeGeometry() {
    // Data source and delegate callbacks run during this method; the extra reference keeps the
    // table alive until it returns even if a callback drops the last outside reference.
    ns::Ref<TableView> keep = ns::retained(this);
    auto source = dataSource_.lock();
    auto delegate = delegate_.lock();
    // A missing data source or a negative count both give zero sections.
    std::int64_t count = source ? std::max<std::int64_t>(0, source->numberOfSectionsInTableView(*this)) : 0;
    sections_.assign(static_cast<std::size_t>(count), Section{});
    // Sections start below the table header view, using that view's current frame height.
    double y = tableHeaderView_ ? tableHeaderView_->frame().size.height : 0;
    for (std::int64_t s = 0; s < count; ++s) {
        auto& section = sections_[static_cast<std::size_t>(s)];
        section.top = y;
        auto rows = std::max<std::int64_t>(0, source->tableViewNumberOfRowsInSection(*this, s));
        // Without a delegate, the same defaults that `TableViewDelegate` would answer are used
        // directly.
        section.headerHeight =
            delegate ? delegate->tableViewHeightForHeaderInSection(*this, s) : defaultHeaderHeight(s);
        section.rowOffsets.resize(static_cast<std::size_t>(rows) + 1);
        section.rowOffsets[0] = 0;
        for (std::int64_t r = 0; r < rows; ++r) {
            // Each row offset is the running sum of row heights, with negative heights clamped to
            // 0. For example, three rows of 44 give offsets {0, 44, 88, 132}, and with 22-point
            // header and footer the section is 176 tall.
            double h = delegate
                           ? delegate->tableViewHeightForRowAtIndexPath(*this, ns::IndexPath::indexPathForRow(r, s))
                           : rowHeight_;
            section.rowOffsets[static_cast<std::size_t>(r) + 1] =
                section.rowOffsets[static_cast<std::size_t>(r)] + std::max(0.0, h);
        }
        section.footerHeight =
            delegate ? delegate->tableViewHeightForFooterInSection(*this, s) : defaultFooterHeight(s);
        y += section.height();
    }
    if (tableFooterView_) y += tableFooterView_->frame().size.height;
    geometryValid_ = true;
    // The content height is the table header, plus every section, plus the table footer; the width
    // follows the bounds.
    setContentSize({bounds().size.width, y});
}

void TableView::reloadData() {
    ns::Ref<TableView> keep = ns::retained(this);
    // Visible cells go back to the reuse queue and the delegate hears that each one ended
    // displaying before the geometry changes.
    enqueueAllCells();
    for (auto& [s, view] : headerViews_) view->removeFromSuperview();
    for (auto& [s, view] : footerViews_) view->removeFromSuperview();
    headerViews_.clear();
    footerViews_.clear();
    selected_.clear();
    auto source = dataSource_.lock();
    // Index titles are fetched only here and in `layoutSubviews` while the geometry is invalid.
    indexTitles_ = source ? source->sectionIndexTitlesForTableView(*this) : std::vector<std::string>{};
    computeGeometry();
    setNeedsLayout();
}

void TableView::reloadSections(const std::vector<std::int64_t>&, TableViewRowAnimation) {
    reloadData();
}

// Only the named rows that are visible lose their cells; the next `tileCells` asks the data source
// for fresh ones. Rows out of view need nothing, since they have no cell.
void TableView::reloadRowsAtIndexPaths(const std::vector<IndexPathRef>& rows, TableViewRowAnimation) {
    for (auto& row : rows) {
        auto key = keyFor(row);
        if (auto it = visible_.find(key); it != visible_.end()) {
            auto cell = it->second;
            visible_.erase(it);
            enqueue(key, cell);
        }
    }
    computeGeometry();
    setNeedsLayout();
}

// Row indices may shift, so every visible cell and the whole selection are dropped, and the rows
// are rebuilt from the data source.
void TableView::insertRowsAtIndexPaths(const std::vector<IndexPathRef>&, TableViewRowAnimation) {
    enqueueAllCells();
    selected_.clear();
    computeGeometry();
    // The rows are on screen at once, as after the platform's update.
    setNeedsLayout();
    layoutIfNeeded();
}

void TableView::deleteRowsAtIndexPaths(const std::vector<IndexPathRef>& rows, TableViewRowAnimation animation) {
    insertRowsAtIndexPaths(rows, animation);
}

void TableView::insertSections(const std::vector<std::int64_t>&, TableViewRowAnimation) {
    reloadData();
}
void TableView::deleteSections(const std::vector<std::int64_t>&, TableViewRowAnimation) {
    reloadData();
}

void TableView::beginUpdates() {
    ++updateDepth_;
}

// Calls nest: only the outermost `endUpdates` recomputes geometry, and a call made while the depth
// is already 0 still recomputes.
void TableView::endUpdates() {
    if (updateDepth_ > 0) --updateDepth_;
    if (updateDepth_ == 0) {
        computeGeometry();
        setNeedsLayout();
    }
}

std::int64_t TableView::numberOfRowsInSection(std::int64_t section) const {
    if (section < 0 || section >= numberOfSections()) return 0;
    // `rowOffsets` holds one more entry than there are rows, so its size minus one is the row
    // count.
    return static_cast<std::int64_t>(sections_[static_cast<std::size_t>(section)].rowOffsets.size()) - 1;
}

cg::Rect TableView::rectForSection(std::int64_t section) const {
    if (section < 0 || section >= numberOfSections()) return cg::rectZero;
    const auto& s = sections_[static_cast<std::size_t>(section)];
    return {{0, s.top}, {bounds().size.width, s.height()}};
}

cg::Rect TableView::rectForHeaderInSection(std::int64_t section) const {
    if (section < 0 || section >= numberOfSections()) return cg::rectZero;
    const auto& s = sections_[static_cast<std::size_t>(section)];
    return {{0, s.top}, {bounds().size.width, s.headerHeight}};
}

cg::Rect TableView::rectForFooterInSection(std::int64_t section) const {
    if (section < 0 || section >= numberOfSections()) return cg::rectZero;
    const auto& s = sections_[static_cast<std::size_t>(section)];
    // The footer starts below the header and all rows; the last row offset is the total row
    // height.
    return {{0, s.top + s.headerHeight + s.rowOffsets.back()}, {bounds().size.width, s.footerHeight}};
}

TableView::Key TableView::keyFor(const IndexPathRef& indexPath) const {
    // A nil path or one with fewer than two indices maps to {-1, -1}, which `validKey` rejects.
    if (!indexPath || indexPath->length() < 2) return {-1, -1};
    return {indexPath->section(), indexPath->row()};
}

bool TableView::validKey(const Key& key) const {
    return key.first >= 0 && key.first < numberOfSections() && key.second >= 0 &&
           key.second < numberOfRowsInSection(key.first);
}

cg::Rect TableView::rectForRowAtIndexPath(const IndexPathRef& indexPath) const {
    auto key = keyFor(indexPath);
    if (!validKey(key)) return cg::rectZero;
    const auto& s = sections_[static_cast<std::size_t>(key.first)];
    auto r = static_cast<std::size_t>(key.second);
    return {{0, s.top + s.headerHeight + s.rowOffsets[r]},
            {bounds().size.width, s.rowOffsets[r + 1] - s.rowOffsets[r]}};
}

// Sections are checked in order. A point inside the header, the footer or the gap between sections
// matches no rows and gives nil.
IndexPathRef TableView::indexPathForRowAtPoint(const cg::Point& point) const {
    for (std::size_t i = 0; i < sections_.size(); ++i) {
        const auto& s = sections_[i];
        double rowsTop = s.top + s.headerHeight;
        double y = point.y - rowsTop;
        if (y < 0 || y >= s.rowOffsets.back()) continue;
        // `upper_bound` finds the first offset past y, so the row is the entry before it. With
        // offsets {0, 44, 88} and y = 50 it lands on index 2, which gives row 1. A zero-height row
        // is never returned, because its equal offset is skipped.
        auto it = std::upper_bound(s.rowOffsets.begin(), s.rowOffsets.end(), y);
        auto row = static_cast<std::int64_t>(it - s.rowOffsets.begin()) - 1;
        return ns::IndexPath::indexPathForRow(row, static_cast<std::int64_t>(i));
    }
    return {};
}

std::vector<IndexPathRef> TableView::indexPathsForRowsInRect(const cg::Rect& rect) const {
    std::vector<IndexPathRef> list;
    double top = cg::minY(rect), bottom = cg::maxY(rect);
    for (std::size_t i = 0; i < sections_.size(); ++i) {
        const auto& s = sections_[i];
        double rowsTop = s.top + s.headerHeight;
        // Sections whose rows end above the rect or start below it are skipped.
        if (rowsTop + s.rowOffsets.back() <= top || rowsTop >= bottom) continue;
        // The first row is the one containing the rect's top, or row 0 when the rect starts above
        // the section's rows.
        auto first = std::upper_bound(s.rowOffsets.begin(), s.rowOffsets.end(), top - rowsTop);
        std::size_t row =
            first == s.rowOffsets.begin() ? 0 : static_cast<std::size_t>(first - s.rowOffsets.begin()) - 1;
        for (; row + 1 < s.rowOffsets.size() && rowsTop + s.rowOffsets[row] < bottom; ++row) {
            // Zero-height rows are left out, so they never get a cell.
            if (s.rowOffsets[row + 1] > s.rowOffsets[row]) {
                list.push_back(
                    ns::IndexPath::indexPathForRow(static_cast<std::int64_t>(row), static_cast<std::int64_t>(i)));
            }
        }
    }
    return list;
}

// Cells ----------------------------------------------------------------------------------------

ns::Ref<TableViewCell> TableView::dequeueReusableCellWithIdentifier(const std::string& identifier) {
    // Cells are handed out last in, first out, and each is reset with `prepareForReuse` before it
    // is returned.
    auto it = reuseQueue_.find(identifier);
    if (it == reuseQueue_.end() || it->second.empty()) return {};
    auto cell = it->second.back();
    it->second.pop_back();
    cell->prepareForReuse();
    return cell;
}

std::size_t TableView::reuseQueueSize() const {
    std::size_t count = 0;
    for (auto& [id, cells] : reuseQueue_) count += cells.size();
    return count;
}

// The cell leaves the view tree and its selected and highlighted flags are cleared before it can
// be reused. A cell without a reuse identifier is not queued, but the delegate still hears that it
// ended displaying.
void TableView::enqueue(const Key& key, const ns::Ref<TableViewCell>& cell) {
    cell->removeFromSuperview();
    cell->setSelected(false);
    cell->setHighlighted(false);
    if (cell->reuseIdentifier()) reuseQueue_[*cell->reuseIdentifier()].push_back(cell);
    if (auto delegate = delegate_.lock()) {
        delegate->tableViewDidEndDisplayingCell(*this, *cell, ns::IndexPath::indexPathForRow(key.second, key.first));
    }
}

void TableView::enqueueAllCells() {
    // `visible_` is emptied before any delegate callback runs, so callbacks see no visible cells
    // and cannot disturb the loop.
    auto cells = std::move(visible_);
    visible_.clear();
    for (auto& [key, cell] : cells) enqueue(key, cell);
}

ns::Ref<TableViewCell> TableView::cellForRowAtIndexPath(const IndexPathRef& indexPath) const {
    auto it = visible_.find(keyFor(indexPath));
    return it == visible_.end() ? ns::Ref<TableViewCell>() : it->second;
}

// A linear search through the visible cells; a cell not on screen gives nil.
IndexPathRef TableView::indexPathForCell(const TableViewCell& cell) const {
    for (auto& [key, visibleCell] : visible_) {
        if (visibleCell.get() == &cell) {
            return ns::IndexPath::indexPathForRow(key.second, key.first);
        }
    }
    return {};
}

std::vector<ns::Ref<TableViewCell>> TableView::visibleCells() const {
    std::vector<ns::Ref<TableViewCell>> list;
    // `visible_` is ordered by (section, row), so the list comes out in row order.
    for (auto& [key, cell] : visible_) list.push_back(cell);
    return list;
}

std::vector<IndexPathRef> TableView::indexPathsForVisibleRows() const {
    std::vector<IndexPathRef> list;
    for (auto& [key, cell] : visible_) {
        list.push_back(ns::IndexPath::indexPathForRow(key.second, key.first));
    }
    return list;
}

ns::Ref<View> TableView::headerViewForSection(std::int64_t section) const {
    auto it = headerViews_.find(section);
    return it == headerViews_.end() ? ns::Ref<View>() : it->second;
}

ns::Ref<View> TableView::footerViewForSection(std::int64_t section) const {
    auto it = footerViews_.find(section);
    return it == footerViews_.end() ? ns::Ref<View>() : it->second;
}

// Layout ---------------------------------------------------------------------------------------

void TableView::layoutTableHeaderAndFooter() {
    double width = bounds().size.width;
    if (tableHeaderView_) {
        auto f = tableHeaderView_->frame();
        tableHeaderView_->setFrame({{0, 0}, {width, f.size.height}});
    }
    if (tableFooterView_) {
        auto f = tableFooterView_->frame();
        // The footer view is pinned to the bottom of the content, which `computeGeometry` extended
        // by the footer's height.
        tableFooterView_->setFrame({{0, contentSize().height - f.size.height}, {width, f.size.height}});
    }
    if (backgroundView_) backgroundView_->setFrame(bounds());
}

void TableView::layoutSubviews() {
    ScrollView::layoutSubviews();
    // The first layout, or one after a header change, builds the geometry and index titles that a
    // `reloadData` call would have built.
    if (!geometryValid_) {
        auto source = dataSource_.lock();
        indexTitles_ = source ? source->sectionIndexTitlesForTableView(*this) : std::vector<std::string>{};
        computeGeometry();
    }
    // The content width follows the bounds width when it changes, leaving the content height as
    // computed.
    if (contentSize().width != bounds().size.width) setContentSize({bounds().size.width, contentSize().height});
    layoutTableHeaderAndFooter();
    tileCells();
    layoutSectionIndex();
}

void TableView::layoutSectionIndex() {
    // With no titles, the strip is removed and released, so `sectionIndexView` answers nil.
    if (indexTitles_.empty()) {
        if (sectionIndex_) sectionIndex_->removeFromSuperview();
        sectionIndex_.reset();
        return;
    }
    if (!sectionIndex_) {
        sectionIndex_ = ns::make<TableSectionIndex>();
        ns::Weak<TableView> weak(this);
        // The callback holds the table weakly, so the strip, which the table owns, does not keep
        // the table alive.
        sectionIndex_->setPicked([weak](std::size_t index) {
            if (auto self = weak.lock()) self->selectSectionIndexTitle(index);
        });
    }
    sectionIndex_->setTitles(indexTitles_);
    sectionIndex_->setColors(sectionIndexColor_, sectionIndexBackgroundColor(), sectionIndexTrackingBackgroundColor_);
    placeSectionIndex();
    // The strip is brought to the front on each layout, so header and footer views added during
    // tiling do not cover it.
    if (sectionIndex_->superview().get() != this) {
        addSubview(sectionIndex_);
    } else {
        bringSubviewToFront(sectionIndex_.get());
    }
}

void TableView::placeSectionIndex() {
    if (!sectionIndex_) return;
    // It stays over the rows in view whatever the offset, below the bars that cover the table.
    const auto& b = bounds();
    const cg::EdgeInsets insets = contentInset();
    // The strip sits at the right edge of the bounds. Its height is the bounds height minus the
    // top and bottom insets, never less than 0.
    sectionIndex_->setFrame({{cg::maxX(b) - TableSectionIndex::kWidth, b.origin.y + insets.top},
                             {TableSectionIndex::kWidth, std::max(0.0, b.size.height - insets.top - insets.bottom)}});
}

void TableView::setContentOffset(const cg::Point& offset) {
    ScrollView::setContentOffset(offset);
    // The strip is repositioned on each offset change, not just at layout, so it stays fixed on
    // screen while scrolling.
    placeSectionIndex();
}

void TableView::tileCells() {
    ns::Ref<TableView> keep = ns::retained(this);
    // The bounds origin follows the content offset, so the bounds are the visible part of the
    // content.
    const auto& visibleRect = bounds();
    auto wanted = indexPathsForRowsInRect(visibleRect);
    std::set<Key> wantedKeys;
    for (auto& ip : wanted) wantedKeys.insert(keyFor(ip));
    // Cells whose rows left the visible rect are recycled before new cells are asked for, so the
    // data source can dequeue them for incoming rows.
    for (auto it = visible_.begin(); it != visible_.end();) {
        if (wantedKeys.count(it->first)) {
            ++it;
            continue;
        }
        auto key = it->first;
        auto cell = it->second;
        it = visible_.erase(it);
        enqueue(key, cell);
    }
    auto source = dataSource_.lock();
    bool separators = separatorStyle_ != TableViewCellSeparatorStyle::None;
    for (auto& ip : wanted) {
        auto key = keyFor(ip);
        auto frame = rectForRowAtIndexPath(ip);
        auto found = visible_.find(key);
        if (found != visible_.end()) {
            found->second->setFrame(frame);
            continue;
        }
        // Without a data source, visible rows get no new cells; rows that already have cells still
        // get their frames updated above.
        if (!source) break;
        auto cell = source->tableViewCellForRowAtIndexPath(*this, ip);
        // A nil cell leaves the row empty; it is asked for again at the next tiling.
        if (!cell) continue;
        cell->setFrame(frame);
        cell->setSeparatorInset(separatorInset_);
        cell->setSeparator(separators, separatorColor_);
        cell->setEditing(editing_, false);
        // A recycled cell's selection is restored from `selected_`, so a selection survives
        // scrolling out of view and back.
        cell->setSelected(selected_.count(key) > 0, false);
        visible_[key] = cell;
        if (auto delegate = delegate_.lock()) delegate->tableViewWillDisplayCell(*this, *cell, ip);
        // New cells go just above the background view, if it is this table's subview, so header,
        // footer and index views added later stay above the rows.
        std::size_t index = backgroundView_ && backgroundView_->superview().get() == this ? 1 : 0;
        insertSubviewAtIndex(cell, index);
        cell->layoutIfNeeded();
    }
    tileSupplementaryViews(visibleRect);
}

void TableView::tileSupplementaryViews(const cg::Rect& visible) {
    auto delegate = delegate_.lock();
    for (std::int64_t s = 0; s < numberOfSections(); ++s) {
        auto header = rectForHeaderInSection(s);
        // Only headers with a height that intersect the visible rect are shown. A section whose
        // delegate answers no view shows nothing, even with a height.
        bool show = header.size.height > 0 && cg::intersects(header, visible);
        auto it = headerViews_.find(s);
        if (!show) {
            if (it != headerViews_.end()) {
                it->second->removeFromSuperview();
                headerViews_.erase(it);
            }
        } else {
            // An existing header view is reused and only moved; the delegate is asked for a view
            // only when the section has none.
            ns::Ref<View> view = it != headerViews_.end() ? it->second : ns::Ref<View>();
            if (!view && delegate) view = delegate->tableViewViewForHeaderInSection(*this, s);
            if (view) {
                view->setFrame(header);
                headerViews_[s] = view;
                if (view->superview().get() != this) addSubview(view);
            }
        }
        auto footer = rectForFooterInSection(s);
        show = footer.size.height > 0 && cg::intersects(footer, visible);
        auto ft = footerViews_.find(s);
        if (!show) {
            if (ft != footerViews_.end()) {
                ft->second->removeFromSuperview();
                footerViews_.erase(ft);
            }
        } else {
            ns::Ref<View> view = ft != footerViews_.end() ? ft->second : ns::Ref<View>();
            if (!view && delegate) view = delegate->tableViewViewForFooterInSection(*this, s);
            if (view) {
                view->setFrame(footer);
                footerViews_[s] = view;
                if (view->superview().get() != this) addSubview(view);
            }
        }
    }
}

// Selection ------------------------------------------------------------------------------------

IndexPathRef TableView::indexPathForSelectedRow() const {
    if (selected_.empty()) return {};
    // `selected_` is ordered, so this gives the lowest selected (section, row).
    auto key = *selected_.begin();
    return ns::IndexPath::indexPathForRow(key.second, key.first);
}

std::vector<IndexPathRef> TableView::indexPathsForSelectedRows() const {
    std::vector<IndexPathRef> list;
    for (auto& key : selected_) {
        list.push_back(ns::IndexPath::indexPathForRow(key.second, key.first));
    }
    return list;
}

bool TableView::multipleSelectionActive() const {
    return editing_ ? allowsMultipleSelectionDuringEditing_ : allowsMultipleSelection_;
}

void TableView::selectRowAtIndexPath(const IndexPathRef& indexPath, bool animated, TableViewScrollPosition position) {
    auto key = keyFor(indexPath);
    // An invalid or nil path clears the whole selection instead of selecting.
    if (!validKey(key)) {
        for (auto& k : selected_) {
            if (auto it = visible_.find(k); it != visible_.end()) it->second->setSelected(false, animated);
        }
        selected_.clear();
        return;
    }
    // In single-selection mode the earlier selection is cleared first, so at most one key remains.
    if (!multipleSelectionActive()) {
        for (auto& k : selected_) {
            if (auto it = visible_.find(k); it != visible_.end()) it->second->setSelected(false, animated);
        }
        selected_.clear();
    }
    selected_.insert(key);
    if (auto it = visible_.find(key); it != visible_.end()) it->second->setSelected(true, animated);
    // Scrolling happens only for positions other than None; this call never sends delegate
    // messages.
    if (position != TableViewScrollPosition::None) scrollToRowAtIndexPath(indexPath, position, animated);
}

void TableView::deselectRowAtIndexPath(const IndexPathRef& indexPath, bool animated) {
    auto key = keyFor(indexPath);
    selected_.erase(key);
    if (auto it = visible_.find(key); it != visible_.end()) it->second->setSelected(false, animated);
}

void TableView::tapRowAtIndexPath(const IndexPathRef& indexPath) {
    ns::Ref<TableView> keep = ns::retained(this);
    auto key = keyFor(indexPath);
    if (!validKey(key)) return;
    // Taps are ignored while selection is switched off for the current mode.
    if (editing_ ? !allowsSelectionDuringEditing_ : !allowsSelection_) return;
    auto delegate = delegate_.lock();
    // In multiple-selection mode, tapping a selected row deselects it. The delegate may redirect
    // the deselection to another row or answer nil to cancel it.
    if (multipleSelectionActive() && selected_.count(key)) {
        auto target = delegate ? delegate->tableViewWillDeselectRowAtIndexPath(*this, indexPath) : indexPath;
        if (!target) return;
        deselectRowAtIndexPath(target, false);
        if (delegate) delegate->tableViewDidDeselectRowAtIndexPath(*this, target);
        return;
    }
    // The delegate may answer a different row to select, or nil to select nothing.
    auto target = delegate ? delegate->tableViewWillSelectRowAtIndexPath(*this, indexPath) : indexPath;
    if (!target) return;
    if (!multipleSelectionActive()) {
        // The qualified call reads this class's own `selected_` even when a subclass overrides the
        // list. Each old row except the target is offered to the delegate for deselection.
        // `selectRowAtIndexPath` then clears any row still selected in single mode, without
        // delegate messages.
        auto previous = TableView::indexPathsForSelectedRows();
        for (auto& old : previous) {
            if (keyFor(old) == keyFor(target)) continue;
            auto deselect = delegate ? delegate->tableViewWillDeselectRowAtIndexPath(*this, old) : old;
            if (!deselect) continue;
            deselectRowAtIndexPath(deselect, false);
            if (delegate) delegate->tableViewDidDeselectRowAtIndexPath(*this, deselect);
        }
    }
    selectRowAtIndexPath(target, false, TableViewScrollPosition::None);
    if (delegate) delegate->tableViewDidSelectRowAtIndexPath(*this, target);
}

void TableView::touchesBegan(const TouchSet& touches, Event*) {
    // Only the first touch is tracked; its start point is kept for the movement test in
    // `touchesMoved`.
    auto p = touches.front()->locationInView(this);
    touchStart_ = p;
    touchedRow_.reset();
    auto ip = indexPathForRowAtPoint(p);
    if (!ip || (editing_ ? !allowsSelectionDuringEditing_ : !allowsSelection_)) return;
    auto delegate = delegate_.lock();
    // A row the delegate will not highlight cannot be tapped either, since `touchedRow_` stays
    // empty.
    if (delegate && !delegate->tableViewShouldHighlightRowAtIndexPath(*this, ip)) return;
    touchedRow_ = keyFor(ip);
    if (auto cell = cellForRowAtIndexPath(ip)) cell->setHighlighted(true, false);
}

void TableView::touchesMoved(const TouchSet& touches, Event*) {
    if (!touchedRow_) return;
    auto p = touches.front()->locationInView(this);
    // Moving more than 10 points on either axis cancels the tap. A start at (100, 200) moved to
    // (100, 212) moves 12 points on y and cancels.
    if (std::abs(p.x - touchStart_.x) > 10 || std::abs(p.y - touchStart_.y) > 10) {
        if (auto it = visible_.find(*touchedRow_); it != visible_.end()) it->second->setHighlighted(false, false);
        touchedRow_.reset();
    }
}

void TableView::touchesEnded(const TouchSet&, Event*) {
    if (!touchedRow_) return;
    auto key = *touchedRow_;
    touchedRow_.reset();
    if (auto it = visible_.find(key); it != visible_.end()) it->second->setHighlighted(false, false);
    // The tap goes to the row under the touch at its start, not where it ended.
    tapRowAtIndexPath(ns::IndexPath::indexPathForRow(key.second, key.first));
}

void TableView::touchesCancelled(const TouchSet&, Event*) {
    if (!touchedRow_) return;
    if (auto it = visible_.find(*touchedRow_); it != visible_.end()) it->second->setHighlighted(false, false);
    touchedRow_.reset();
}

// Editing and scrolling ------------------------------------------------------------------------

void TableView::setEditing(bool editing, bool animated) {
    // The selection is cleared whenever editing mode flips, and visible cells follow the new mode.
    // Cells made later get the mode in `tileCells`.
    if (editing_ == editing) return;
    editing_ = editing;
    for (auto& key : selected_) {
        if (auto it = visible_.find(key); it != visible_.end()) it->second->setSelected(false, animated);
    }
    selected_.clear();
    for (auto& [key, cell] : visible_) cell->setEditing(editing, animated);
}

void TableView::commitEditingForRowAtIndexPath(const IndexPathRef& indexPath) {
    ns::Ref<TableView> keep = ns::retained(this);
    auto source = dataSource_.lock();
    // Nothing happens without a data source, for an invalid row, or for a row the data source says
    // cannot be edited.
    if (!source || !validKey(keyFor(indexPath)) || !source->tableViewCanEditRowAtIndexPath(*this, indexPath)) return;
    auto delegate = delegate_.lock();
    // Without a delegate the edit is a delete; a None style commits nothing.
    auto style = delegate ? delegate->tableViewEditingStyleForRowAtIndexPath(*this, indexPath)
                          : TableViewCellEditingStyle::Delete;
    if (style == TableViewCellEditingStyle::None) return;
    source->tableViewCommitEditingStyle(*this, style, indexPath);
}

void TableView::scrollToRowAtIndexPath(const IndexPathRef& indexPath, TableViewScrollPosition position, bool animated) {
    auto rect = rectForRowAtIndexPath(indexPath);
    if (!validKey(keyFor(indexPath))) return;
    const auto& b = bounds();
    double y = b.origin.y;
    switch (position) {
        // Top places the row just below the top inset. For a row at y = 440 with a top inset of
        // 64, the offset becomes 376 before clamping.
        case TableViewScrollPosition::Top: y = cg::minY(rect) - contentInset().top; break;
        case TableViewScrollPosition::Middle: y = cg::midY(rect) - b.size.height / 2; break;
        case TableViewScrollPosition::Bottom: y = cg::maxY(rect) - b.size.height + contentInset().bottom; break;
        case TableViewScrollPosition::None: scrollRectToVisible(rect, animated); return;
    }
    // Clamping keeps the offset within the scrollable range, so rows near either end scroll only
    // as far as the content allows.
    y = std::clamp(y, minimumContentOffset().y, maximumContentOffset().y);
    setContentOffset({b.origin.x, y}, animated);
}

void TableView::scrollToNearestSelectedRow(TableViewScrollPosition position, bool animated) {
    if (auto selected = indexPathForSelectedRow()) scrollToRowAtIndexPath(selected, position, animated);
}

// Indices beyond the stored titles and sections the data source maps out of range are ignored. By
// default the data source maps title i to section i.
void TableView::selectSectionIndexTitle(std::size_t index) {
    if (index >= indexTitles_.size()) return;
    auto source = dataSource_.lock();
    if (!source) return;
    auto section =
        source->tableViewSectionForSectionIndexTitle(*this, indexTitles_[index], static_cast<std::int64_t>(index));
    if (section < 0 || section >= numberOfSections()) return;
    auto rect = rectForSection(section);
    // The section's top goes just below the top inset, clamped to the scrollable range. The offset
    // changes without animation, so the strip follows at once.
    double y = std::clamp(cg::minY(rect) - contentInset().top, minimumContentOffset().y, maximumContentOffset().y);
    setContentOffset({contentOffset().x, y});
}

}  // namespace ui
