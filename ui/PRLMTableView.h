#pragma once

// The table base class of every list with pull-to-refresh. It knows the wrapper that drives it
// and keeps the navigation bar's share of the top inset out of the wrapper's arithmetic: the
// "combined" inset and offset are the real ones with `baseContentInsetTop` taken out, so a table
// resting at its top under a bar reads a combined offset and top inset of 0.

#include "platform/ui/TableView.h"

class PRLMTableViewWrapper;

class PRLMTableView : public ui::TableView {
    NS_OBJECT(PRLMTableView, ui::TableView)
public:
    PRLMTableView() = default;
    PRLMTableView(const cg::Rect& frame, ui::TableViewStyle style) : ui::TableView(frame, style) {}

    ns::Ref<PRLMTableViewWrapper> owner() const;
    void setOwner(PRLMTableViewWrapper* owner);

    // Storing it changes no inset by itself.
    double baseContentInsetTop() const { return baseContentInsetTop_; }
    void setBaseContentInsetTop(double top) { baseContentInsetTop_ = top; }
    cg::EdgeInsets combinedContentInset() const;
    void setCombinedContentInset(cg::EdgeInsets insets);
    cg::Point combinedContentOffset() const;
    void setCombinedContentOffset(const cg::Point& offset, bool animated = false);

    // Laid out where the header is, behind the rows.
    const ns::Ref<ui::View>& pullRefreshBackgroundView() const { return pullRefreshBackgroundView_; }
    void setPullRefreshBackgroundView(const ns::Ref<ui::View>& view);

    // A refresh is starting.
    virtual void willBeginPullRefresh() {}

    void reloadData() override;
    void layoutSubviews() override;

private:
    void placeHeader();

    ns::Weak<ns::Object> owner_;
    double baseContentInsetTop_ = 0;
    ns::Ref<ui::View> pullRefreshBackgroundView_;
};
