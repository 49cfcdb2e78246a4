#pragma once

// The application's pull header: the skin's arrow and colours, and the last refresh time relative
// to today.

#include "ui/PRLMHeaderView.h"

class LZPullRefreshHeaderView : public PRLMHeaderView {
    NS_OBJECT(LZPullRefreshHeaderView, PRLMHeaderView)
public:
    explicit LZPullRefreshHeaderView(const cg::Rect& frame = cg::rectZero);

    ns::Ref<ui::Image> arrowImage() const override;
    std::string localizedLastUpdateTimeText(const ns::Date& date) const override;
    virtual void reloadUIElements();
    void appLanguageDidChange();
};
