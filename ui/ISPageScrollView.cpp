/*
 * Pages are laid out relative to the first kept page, not page 0. setupScrollViewForDisplayingPage
 * drops views outside the window, asks the data source for the missing ones, then rebuilds frames,
 * offset and content size from firstKeptPage_. scrollViewDidEndDecelerating turns the resting
 * offset back into a page index by adding firstKeptPage_ again.
 */
#include "ui/ISPageScrollView.h"

#include <algorithm>
#include <vector>

ISPageScrollView::ISPageScrollView(const cg::Rect& frame) : ui::ScrollView(frame) {
    // The view is its own scroll delegate, which is how the end of a swipe reaches
    // scrollViewDidEndDecelerating.
    setScrollDelegate(this, this);
    setPagingEnabled(true);
    setBounces(false);
    setShowsHorizontalScrollIndicator(false);
}

void ISPageScrollView::setupScrollViewForDisplayingPage(std::int64_t page, bool) {
    // Holds a reference for the whole rebuild, since delegate and data source callbacks run in the
    // middle of it.
    const ns::Ref<ISPageScrollView> keep = ns::retained(this);
    const auto dataSource = dataSource_.lock();
    if (!dataSource) return;
    const std::int64_t last = dataSource->numberOfPagesForPageScrollView(*this);
    // The window is cut to the pages that exist here, never by lowering the count itself, so a
    // later, longer list gets the full window again.
    const double half = static_cast<double>(numberOfReusableViews_ - 1) * 0.5;
    const double from = static_cast<double>(page) - half;
    const double to = static_cast<double>(page) + half;
    // With 5 reusable views, page 7 and highest page 20: half is 2 and the window is 5 to 9. With
    // 4 views, half is 1.5 and the window is 5.5 to 8.5, truncated to 5 to 8. Page 0 clamps first
    // to 0. A count of 0 gives an end below first, which means no pages and a zero content width.
    const std::int64_t first = from > 0 ? static_cast<std::int64_t>(from) : 0;
    const std::int64_t end = static_cast<double>(last) < to ? last : static_cast<std::int64_t>(to);

    // Indices are collected first so the map is not erased from while it is being iterated.
    std::vector<std::int64_t> leaving;
    for (const auto& [index, view] : availablePages_) {
        if (index < first || index > end) leaving.push_back(index);
    }
    for (const std::int64_t index : leaving) {
        const ns::Ref<ui::View> view = availablePages_[index];
        if (const auto delegate = pageDelegate_.lock()) delegate->pageScrollViewWillRemoveView(*this, *view, index);
        view->removeFromSuperview();
        availablePages_.erase(index);
        if (const auto delegate = pageDelegate_.lock()) delegate->pageScrollViewDidRemoveViewAtPage(*this, index);
    }

    const cg::Size size = frame().size;
    for (std::int64_t index = first; index <= end; ++index) {
        // operator[] inserts an empty slot. It is erased again when the data source answers nil,
        // so the map never keeps a nil view.
        ns::Ref<ui::View>& view = availablePages_[index];
        if (!view) {
            view = dataSource->viewForScrollView(*this, index);
            if (!view) {
                availablePages_.erase(index);
                continue;
            }
            addSubview(view);
        }
        cg::Rect pageFrame = view->frame();
        pageFrame.origin = {static_cast<double>(index - first) * size.width, 0};
        view->setFrame(pageFrame);
    }
    // With window 5 to 9 showing page 7 at width 100, the offset is 200 and the content width is
    // 500.
    setContentOffset({static_cast<double>(page - first) * size.width, 0});
    setContentSize({static_cast<double>(std::max<std::int64_t>(end - first + 1, 0)) * size.width, size.height});
    firstKeptPage_ = first;
    if (const auto delegate = pageDelegate_.lock()) delegate->pageScrollViewDidShowPage(*this, page);
    // The delegate is told before currentPageIndex_ changes, so inside pageScrollViewDidShowPage
    // currentPageIndex() still answers the previous page.
    currentPageIndex_ = page;
}

void ISPageScrollView::scrollViewDidEndDecelerating(ui::ScrollView&) {
    const double width = frame().size.width;
    // A zero or negative width would make the division meaningless, so the rebuild is skipped.
    if (width <= 0) return;
    // An offset of 300 at width 100 with first kept page 5 shows page 8.
    setupScrollViewForDisplayingPage(static_cast<std::int64_t>(contentOffset().x / width) + firstKeptPage_, false);
}
