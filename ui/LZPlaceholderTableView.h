#pragma once

// A table that measures the space its rows leave free after each reload, so that its data source
// can fill it with one placeholder row of that height (the table then reloads once more).

#include "ui/LZTableView.h"

class LZPlaceholderTableView : public LZTableView {
    NS_OBJECT(LZPlaceholderTableView, LZTableView)
public:
    using LZTableView::LZTableView;

    double plachholderHeight() const { return plachholderHeight_; }
    void reloadData() override;
    void layoutPlaceholder();

private:
    double plachholderHeight_ = 0;
    cg::Point previousContentOffset_;
};
