#pragma once

// The pull header of profile pages, which draw their own pull effect: the header shows nothing.

#include "ui/LZPullRefreshHeaderView.h"

class LZProfilePagePullRefreshHeaderView final : public LZPullRefreshHeaderView {
    NS_OBJECT(LZProfilePagePullRefreshHeaderView, LZPullRefreshHeaderView)
public:
    explicit LZProfilePagePullRefreshHeaderView(const cg::Rect& frame = cg::rectZero);

    ns::Ref<ui::Image> arrowImage() const override { return nullptr; }
    void reloadUIElements() override;
};
