#pragma once

// The pull header of paged views: a light arrow and shadowed prompt colours for a dark page.

#include "ui/LZPullRefreshHeaderView.h"

class LZPagePullRefreshHeaderView final : public LZPullRefreshHeaderView {
    NS_OBJECT(LZPagePullRefreshHeaderView, LZPullRefreshHeaderView)
public:
    explicit LZPagePullRefreshHeaderView(const cg::Rect& frame = cg::rectZero);

    ns::Ref<ui::Image> arrowImage() const override;
    void reloadUIElements() override;
};
