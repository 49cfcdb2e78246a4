/*
 * Measures the height left free after each reload and, when some remains, reloads once more with
 * it set, restoring the scroll offset taken before the first reload.
 */
#include "ui/LZPlaceholderTableView.h"

#include <algorithm>

void LZPlaceholderTableView::reloadData() {
    previousContentOffset_ = contentOffset();
    plachholderHeight_ = 0;
    LZTableView::reloadData();
    layoutPlaceholder();
}

void LZPlaceholderTableView::layoutPlaceholder() {
    const double header = tableHeaderView() ? tableHeaderView()->frame().size.height : 0;
    const double footer = tableFooterView() ? tableFooterView()->frame().size.height : 0;
    // For example, a frame 500 high with content 380 high, including a 40 header and a 20 footer,
    // leaves rows of 320 and a placeholder of 180.
    plachholderHeight_ = std::max(0.0, frame().size.height - (contentSize().height - header - footer));
    if (plachholderHeight_ <= 0) return;
    LZTableView::reloadData();
    setContentOffset(previousContentOffset_);
}
