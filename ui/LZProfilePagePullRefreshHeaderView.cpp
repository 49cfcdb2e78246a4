/*
 * Rebuilds the base header's elements, then takes its two labels and its activity indicator out of
 * the view hierarchy, checking each for nil first.
 */
#include "ui/LZProfilePagePullRefreshHeaderView.h"

LZProfilePagePullRefreshHeaderView::LZProfilePagePullRefreshHeaderView(const cg::Rect& frame)
    : LZPullRefreshHeaderView(frame) {
    reloadUIElements();
}

void LZProfilePagePullRefreshHeaderView::reloadUIElements() {
    LZPullRefreshHeaderView::reloadUIElements();
    if (promptLabel()) promptLabel()->removeFromSuperview();
    if (lastUpdateTimeLabel()) lastUpdateTimeLabel()->removeFromSuperview();
    if (activityIndicatorView()) activityIndicatorView()->removeFromSuperview();
}
