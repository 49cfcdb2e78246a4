/*
 * Extends the pull-to-refresh table with three mechanisms that work together. reloadData bumps a
 * version counter and pauses asynchronous drawing globally for kAsyncDrawingPause seconds. It then
 * re-evaluates the empty view and purges userInfo entries whose LZTableViewCellContext carries an
 * older version, so a context survives only if renderCellContext stamped it with the new version
 * before the purge. setNeedReloadData holds a reload back while the table is dragged or
 * decelerating, and didEndDecelerating performs it. While the empty view shows, it hides the
 * separators and remembers the previous style and colour so they can be restored.
 */
#include "ui/LZTableView.h"

#include "foundation/Localization.h"
#include "platform/dispatch/Queue.h"
#include "ui/ColorSkin.h"
#include "ui/DeviceHelpers.h"
#include "ui/LZAsyncDrawingView.h"
#include "ui/PRLMTableViewWrapper.h"

LZTableView::LZTableView(const cg::Rect& frame, ui::TableViewStyle style) : PRLMTableView(frame, style) {
    if (systemMainVersion() > 6) {
        setSeparatorInset({0, 0, 0, 0});
        // The index tint is the grey (106, 115, 125) at full opacity; its tracking background is
        // the same grey at 40%.
        setSectionIndexColor(ui::Color::colorWithRed(106 / 255.0, 115 / 255.0, 125 / 255.0, 1));
        setSectionIndexBackgroundColor(ui::Color::clearColor());
        setSectionIndexTrackingBackgroundColor(ui::Color::colorWithRed(106 / 255.0, 115 / 255.0, 125 / 255.0, 0.4));
    }
}

void LZTableView::setIsSearchResult(bool searchResult) {
    isSearchResult_ = searchResult;
    // Calling emptyView() also creates the view, which by itself lets shouldDisplayEmptyView
    // answer YES. Clearing the flag does not restore the earlier title.
    if (searchResult) emptyView()->titleLabel()->setText(localizedStringNoComment("无结果"));
}

ns::Ref<ns::MutableDictionary> LZTableView::userInfo() {
    if (!userInfo_) userInfo_ = ns::make<ns::MutableDictionary>();
    return userInfo_;
}

void LZTableView::setNeedReloadData() {
    if (isDragging() || isDecelerating()) {
        needReloadData_ = true;
        return;
    }
    needReloadData_ = false;
    // Clearing the flag first means a later didEndDecelerating does not reload a second time.
    reloadData();
}

void LZTableView::didEndDecelerating() {
    if (!needReloadData_) return;
    needReloadData_ = false;
    reloadData();
}

void LZTableView::renderCellContext(LZTableViewCellContext* context) const {
    // A null context, for example from a cell class whose contextOfDataObject answers nil, is
    // ignored.
    if (context) context->setContextVersion(contextVersion_);
}

ns::Ref<LZTableViewEmptyView> LZTableView::emptyView() {
    if (!emptyView_) {
        // The factory set by setEmptyViewClass, when present, builds the subclass. The view starts
        // hidden, so creating it shows nothing until displayEmptyView decides.
        emptyView_ = emptyViewFactory_ ? emptyViewFactory_(bounds()) : ns::make<LZTableViewEmptyView>(bounds());
        emptyView_->setHidden(true);
        addSubview(emptyView_);
    }
    return emptyView_;
}

void LZTableView::willBeginPullRefresh() {
    emptyView()->setShouldShowError(false);
}

void LZTableView::reloadData() {
    // The version is bumped before the base reload, so contexts stamped from here on carry the new
    // value and any older stamp marks a stale entry.
    ++contextVersion_;
    LZAsyncDrawingView::setDisablesAsyncDrawingGlobally(true);
    PRLMTableView::reloadData();
    // The re-enable runs 0.1 seconds later on the main queue.
    dispatch::after(kAsyncDrawingPause, dispatch::mainQueue(),
                    [] { LZAsyncDrawingView::setDisablesAsyncDrawingGlobally(false); });
    displayEmptyView();
    if (!userInfo_) return;
    // Keys are collected first and removed afterwards, so the dictionary is not changed while it
    // is being iterated. Entries that are not contexts are kept. Example: the version goes from 4
    // to 5; a context stamped 4 is dropped and one stamped 5 stays.
    std::vector<ns::Id> stale;
    for (const auto& [key, value] : userInfo_->entries()) {
        const auto* context = dynamic_cast<const LZTableViewCellContext*>(value.get());
        if (context && context->getContextVersion() != contextVersion_) stale.push_back(key);
    }
    for (const ns::Id& key : stale) userInfo_->removeObjectForKey(key);
}

void LZTableView::setTableDelegate(ns::Object* object, ui::TableViewDelegate* role) {
    PRLMTableView::setTableDelegate(object, role);
    // The same object is kept as listDelegate_ so that shouldDisplayEmptyView can ask it the
    // loading and data questions.
    listDelegate_.setObject(ns::retained(object));
}

void LZTableView::layoutSubviews() {
    PRLMTableView::layoutSubviews();
    displayEmptyView();
}

bool LZTableView::shouldDisplayEmptyView() {
    const ns::Ref<PRLMTableViewWrapper> wrapper = owner();
    bool loading = wrapper && wrapper->loading();
    const auto delegate = listDelegate_.lock();
    if (delegate) {
        // When the delegate answers, its answer replaces the wrapper's loading flag.
        if (const std::optional<bool> answer = delegate->tableViewIsLoading(*this)) loading = *answer;
    }
    std::optional<bool> noData;
    if (delegate) {
        if (const std::optional<bool> hasData = delegate->tableViewHasData(*this)) noData = !*hasData;
    }
    // The first source that answers decides whether there is no data: the delegate, then the
    // wrapper, then a count of rows.
    if (!noData && wrapper) noData = wrapper->delegateHasNoData();
    if (!noData) {
        bool empty = true;
        // The loop stops at the first non-empty section. Example: sections holding 0, 2 and 0 rows
        // stop at the second, giving noData false.
        for (std::int64_t section = 0; section < numberOfSections() && empty; ++section) {
            empty = numberOfRowsInSection(section) == 0;
        }
        noData = empty;
    }
    if (delegate && delegate->tableViewShouldBypassEmptyView(*this)) noData = false;
    // A configuring block is enough even before the view exists, because displayEmptyView then
    // creates it.
    return *noData && !loading && (emptyView_ || emptyViewBlock_);
}

void LZTableView::displayEmptyView() {
    if (!shouldDisplayEmptyView()) {
        if (emptyView_) emptyView_->setHidden(true);
        // Restores only what this table changed, as tracked by showingEmptyViewSeparatorStyle_.
        if (showingEmptyViewSeparatorStyle_) {
            setSeparatorStyle(originalSeparatorStyle_);
            setSeparatorColor(originalSeparatorColor_);
            showingEmptyViewSeparatorStyle_ = false;
        }
        return;
    }
    const ns::Ref<LZTableViewEmptyView> view = emptyView();
    if (emptyViewBlock_) {
        emptyViewBlock_(*view);
        view->setShouldShowError(view->shouldShowError());
    }
    // The originals are captured only on the change from hidden, and only if not already
    // overridden, so later layout passes don't record the empty view's clear colour as the
    // original.
    if (view->isHidden() && !showingEmptyViewSeparatorStyle_) {
        originalSeparatorStyle_ = separatorStyle();
        originalSeparatorColor_ = separatorColor();
    }
    if (const ns::Ref<PRLMTableViewWrapper> wrapper = owner()) wrapper->setEnableLoadMore(false);
    const double top = tableHeaderView() ? tableHeaderView()->frame().size.height : 0;
    // The view sits below the table header and takes the table's full bounds size.
    view->setFrame({{0, top}, bounds().size});
    view->setHidden(false);
    if (shouldShowSeparatorWhenShowingEmptyView_) return;
    setSeparatorColor(ui::Color::clearColor());
    if (separatorStyle() != ui::TableViewCellSeparatorStyle::None) {
        setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
        // This reload calls back into displayEmptyView, which now finds the style already None and
        // skips this branch, so the recursion stops after one level.
        if (systemMainVersion() > 6) reloadData();
    }
    showingEmptyViewSeparatorStyle_ = true;
}

void LZTableView::reloadUIElements() {
    const ns::Ref<ui::Color> color = skinColorForKey("MainContentSplitLineColor");
    if (showingEmptyViewSeparatorStyle_) {
        // While the empty view overrides the separators, the new skin colour is stored as the one
        // to restore rather than applied.
        originalSeparatorColor_ = color;
    } else {
        setSeparatorColor(color);
    }
    if (emptyView_) emptyView_->reloadUIElements();
}

bool LZTableView::blockGesture(const ui::GestureRecognizer&) const {
    if (systemMainVersion() <= 6) return false;
    // The recognizer passed in is not looked at; only the table's own pan state counts.
    const ui::GestureRecognizerState state = panGestureRecognizer()->state();
    return state == ui::GestureRecognizerState::Began || state == ui::GestureRecognizerState::Changed ||
           state == ui::GestureRecognizerState::Ended;
}

std::int64_t LZTableView::accessibilityElementIndexForIndexPath(const ui::IndexPathRef& indexPath) const {
    const std::int64_t row = indexPath->row();
    const std::int64_t section = indexPath->section();
    std::int64_t index = 0;
    // Each section up to the row's adds one element for a header of non-zero height, and each
    // earlier section adds its rows. Example: row 1 of section 2, with sections 0 and 1 holding 3
    // and 2 rows and all headers shown, gives 3 headers + 5 rows + 1 = 9.
    for (std::int64_t i = 0; i <= section && i < numberOfSections(); ++i) {
        const cg::Rect header = rectForHeaderInSection(i);
        if (!cg::isEmpty(header) && header.size.height != 0) ++index;
        if (i < section) index += numberOfRowsInSection(i);
    }
    return index + row;
}

std::int64_t LZTableView::indexOfAccessibilityElement(const ui::View& element) const {
    if (const auto* cell = dynamic_cast<const ui::TableViewCell*>(&element)) {
        if (const ui::IndexPathRef indexPath = indexPathForCell(*cell))
            return accessibilityElementIndexForIndexPath(indexPath);
    }
    if (element.bounds().size == bounds().size) {
        const std::vector<ui::IndexPathRef> visible = indexPathsForVisibleRows();
        if (!visible.empty()) return accessibilityElementIndexForIndexPath(visible.front());
    }
    return -1;
}

bool LZTableView::touchesShouldCancelInContentView(ui::View&) const {
    return true;
}

ns::Ref<ui::Color> LZTableView::sectionIndexBackgroundColor() const {
    return ui::Color::clearColor();
}

std::string LZTableView::description() const {
    std::string text = PRLMTableView::description();
    // A trailing '>' is removed, so the extra fields end up inside the angle brackets.
    if (!text.empty() && text.back() == '>') text.pop_back();
    return text + "; contentInset = " + cg::toString(contentInset()) +
           "; contentSize = " + cg::toString(contentSize()) + ">";
}
