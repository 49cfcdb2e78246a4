/*
 * A table view that cooperates with its weakly held wrapper. The combined inset and offset hide
 * the base top inset from callers. Layout places the pull header and the background view one table
 * height above the content, and the load-more footer right after the last row when it is not the
 * table's footer view.
 */
#include "ui/PRLMTableView.h"

#include "ui/PRLMTableViewWrapper.h"

ns::Ref<PRLMTableViewWrapper> PRLMTableView::owner() const {
    return ns::cast<PRLMTableViewWrapper>(owner_.lock());
}

void PRLMTableView::setOwner(PRLMTableViewWrapper* owner) {
    owner_ = ns::Weak<ns::Object>(owner);
}

cg::EdgeInsets PRLMTableView::combinedContentInset() const {
    cg::EdgeInsets insets = contentInset();
    // Example: a content inset top of 100 with a base of 64 reads as a combined top of 36;
    // setCombinedContentInset adds the 64 back.
    insets.top -= baseContentInsetTop_;
    return insets;
}

void PRLMTableView::setCombinedContentInset(cg::EdgeInsets insets) {
    insets.top += baseContentInsetTop_;
    setContentInset(insets);
}

cg::Point PRLMTableView::combinedContentOffset() const {
    const cg::Point offset = contentOffset();
    // Example: an offset y of -100 with a base of 64 reads as -36; setCombinedContentOffset
    // subtracts the 64 again.
    return {offset.x, offset.y + baseContentInsetTop_};
}

void PRLMTableView::setCombinedContentOffset(const cg::Point& offset, bool animated) {
    setContentOffset({offset.x, offset.y - baseContentInsetTop_}, animated);
}

void PRLMTableView::setPullRefreshBackgroundView(const ns::Ref<ui::View>& view) {
    // Setting the same view again does nothing, so it is not removed and added back.
    if (view == pullRefreshBackgroundView_) return;
    if (pullRefreshBackgroundView_) pullRefreshBackgroundView_->removeFromSuperview();
    pullRefreshBackgroundView_ = view;
    if (!view) return;
    addSubview(view);
    // Sent to the back, so the view stays behind the cells.
    sendSubviewToBack(view.get());
}

void PRLMTableView::placeHeader() {
    const ns::Ref<PRLMTableViewWrapper> wrapper = owner();
    // Nothing happens without a wrapper, without pull refresh, or without a header view.
    if (!wrapper || !wrapper->supportPullRefresh() || !wrapper->pullRefreshHeaderView()) return;
    const cg::Size size = frame().size;
    // Example: a 320 x 480 table puts the header at y -480, so its bottom edge meets the top of
    // the content.
    wrapper->pullRefreshHeaderView()->setFrame({{0, -size.height}, size});
}

void PRLMTableView::reloadData() {
    ui::TableView::reloadData();
    // The header is placed again after every reload as well as after every layout.
    placeHeader();
}

void PRLMTableView::layoutSubviews() {
    ui::TableView::layoutSubviews();
    placeHeader();
    const cg::Size size = frame().size;
    if (pullRefreshBackgroundView_) pullRefreshBackgroundView_->setFrame({{0, -size.height}, size});
    const ns::Ref<PRLMTableViewWrapper> wrapper = owner();
    // When the wrapper uses the footer as the table's footer view, the table places it itself.
    if (wrapper && wrapper->supportLoadMore() && !wrapper->usingTableFooterView() && wrapper->loadMoreFooterView()) {
        cg::Rect footer = wrapper->loadMoreFooterView()->frame();
        // Only y changes, to the content height, so the footer follows the last row; its x, width
        // and height are kept.
        footer.origin.y = contentSize().height;
        wrapper->loadMoreFooterView()->setFrame(footer);
    }
}
