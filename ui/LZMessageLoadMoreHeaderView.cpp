/*
 * Gives the pull-refresh header its own prompt for each state, and removes its last-update time
 * label each time the UI elements are rebuilt.
 */
#include "ui/LZMessageLoadMoreHeaderView.h"

#include "foundation/Localization.h"

LZMessageLoadMoreHeaderView::LZMessageLoadMoreHeaderView(const cg::Rect& frame) : LZPullRefreshHeaderView(frame) {
    reloadUIElements();
}

std::optional<std::string> LZMessageLoadMoreHeaderView::localizedPromptText() const {
    switch (prlmState()) {
        case PRLMStateReleaseToRefresh: return localizedStringNoComment("松开即可载入...");
        case PRLMStateNormal: return localizedStringNoComment("下拉载入更早的消息...");
        case PRLMStateLoading: return localizedStringNoComment("加载中...");
        case PRLMStateNoMore: return localizedStringNoComment("没有更多消息了");
        // Any other state has no prompt text.
        default: return std::nullopt;
    }
}

void LZMessageLoadMoreHeaderView::reloadUIElements() {
    LZPullRefreshHeaderView::reloadUIElements();
    // This runs after the base rebuild, so a time label that the rebuild creates is removed and
    // its reference cleared each time.
    if (const ns::Ref<ui::Label> time = lastUpdateTimeLabel()) {
        time->removeFromSuperview();
        setLastUpdateTimeLabel(nullptr);
    }
}

void LZMessageLoadMoreHeaderView::setPrlmState(PRLMState state) {
    LZPullRefreshHeaderView::setPrlmState(state);
    // Comes after the base call, so the hiding is the last step for the no-more state.
    if (state == PRLMStateNoMore) arrowImageLayer()->setHidden(true);
}
