#pragma once

// The wrapper of message lists: pulling loads earlier messages for as long as there are more. The
// header stays in view either way, and says so once there are none.

#include "ui/LZPRLMTableViewWrapper.h"

class LZMessagePRLMTableViewWrapper final : public LZPRLMTableViewWrapper {
    NS_OBJECT(LZMessagePRLMTableViewWrapper, LZPRLMTableViewWrapper)
public:
    using LZPRLMTableViewWrapper::LZPRLMTableViewWrapper;

    bool hasMore() const { return hasMore_; }
    // Takes effect on a later turn of the main queue: pulling on or off, the header in state
    // normal or no-more.
    void setHasMore(bool hasMore);

    ns::Ref<PRLMHeaderView> headerView() override;
    // Follows the table only while there are more messages.
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;

protected:
    void _setEnablePullRefresh(bool enable) override;

private:
    bool hasMore_ = false;
};
