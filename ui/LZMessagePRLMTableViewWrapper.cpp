/*
 * Stores the has-more flag at once and applies it to pulling and to the header later on the main
 * queue; the wrapper builds its pull header as a message load-more header.
 */
#include "ui/LZMessagePRLMTableViewWrapper.h"

#include "platform/dispatch/Queue.h"
#include "ui/LZMessageLoadMoreHeaderView.h"

void LZMessagePRLMTableViewWrapper::setHasMore(bool hasMore) {
    // Stored at once, so scroll handling stops before the queued update runs.
    hasMore_ = hasMore;
    // A weak reference: if the wrapper is gone by the time the update runs, the update does
    // nothing.
    ns::Weak<LZMessagePRLMTableViewWrapper> weak(ns::retained(this));
    dispatch::async(dispatch::mainQueue(), [weak, hasMore] {
        const ns::Ref<LZMessagePRLMTableViewWrapper> self = weak.lock();
        if (!self) return;
        self->setEnablePullRefresh(hasMore);
        if (const ns::Ref<PRLMHeaderView>& header = self->pullRefreshHeaderView()) {
            header->setPrlmState(hasMore ? PRLMStateNormal : PRLMStateNoMore);
        }
    });
}

ns::Ref<PRLMHeaderView> LZMessagePRLMTableViewWrapper::headerView() {
    return ns::make<LZMessageLoadMoreHeaderView>();
}

void LZMessagePRLMTableViewWrapper::scrollViewDidScroll(ui::ScrollView& scrollView) {
    if (hasMore_) LZPRLMTableViewWrapper::scrollViewDidScroll(scrollView);
}

void LZMessagePRLMTableViewWrapper::_setEnablePullRefresh(bool enable) {
    LZPRLMTableViewWrapper::_setEnablePullRefresh(enable);
    // Comes after the base call, so the header stays visible even when pulling is turned off.
    if (const ns::Ref<PRLMHeaderView>& header = pullRefreshHeaderView()) header->setHidden(false);
}
