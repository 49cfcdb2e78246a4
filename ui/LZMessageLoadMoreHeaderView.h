#pragma once

// The header of message lists, where pulling loads earlier messages: its own prompts, no time,
// the arrow hidden once there is nothing more, and the spinner and arrow at their old places.

#include "ui/LZPullRefreshHeaderView.h"

class LZMessageLoadMoreHeaderView final : public LZPullRefreshHeaderView {
    NS_OBJECT(LZMessageLoadMoreHeaderView, LZPullRefreshHeaderView)
public:
    explicit LZMessageLoadMoreHeaderView(const cg::Rect& frame = cg::rectZero);

    std::optional<std::string> localizedPromptText() const override;
    void reloadUIElements() override;
    void setPrlmState(PRLMState state) override;

protected:
    double spinnerX() const override { return 25; }
    double arrowX() const override { return 20; }
};
