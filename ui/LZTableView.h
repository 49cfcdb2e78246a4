#pragma once

// The table of every list screen. Besides pull-to-refresh it shows an empty view by itself when
// the list has no rows and nothing loads, can hold a reload back until scrolling stops, and
// counts its reloads so that cells can stamp per-row contexts kept in userInfo: after each reload
// the contexts that reload did not measure are dropped.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/ns/Dictionary.h"
#include "platform/ns/WeakProtocol.h"
#include "ui/LZTableViewCellContext.h"
#include "ui/LZTableViewEmptyView.h"
#include "ui/PRLMTableView.h"
#include "ui/PRLMTableViewDelegate.h"

class LZTableView : public PRLMTableView {
    NS_OBJECT(LZTableView, PRLMTableView)
public:
    using EmptyViewBlock = std::function<void(LZTableViewEmptyView&)>;
    using EmptyViewFactory = std::function<ns::Ref<LZTableViewEmptyView>(const cg::Rect&)>;
    static constexpr double kAsyncDrawingPause = 0.1;

    LZTableView() : LZTableView(cg::rectZero, ui::TableViewStyle::Plain) {}
    LZTableView(const cg::Rect& frame, ui::TableViewStyle style);

    bool isSearchResult() const { return isSearchResult_; }
    // YES also makes the empty view read "无结果".
    void setIsSearchResult(bool searchResult);
    // Per-reload cache of the cells' contexts, keyed by the cell classes.
    ns::Ref<ns::MutableDictionary> userInfo();
    std::uint64_t contextVersion() const { return contextVersion_; }
    bool needReloadData() const { return needReloadData_; }
    // Reloads now unless the table moves; then when its deceleration ends.
    void setNeedReloadData();
    void didEndDecelerating();
    // Stamps the context with the current reload version.
    void renderCellContext(LZTableViewCellContext* context) const;

    // Made on first use: hidden, over the table's bounds.
    ns::Ref<LZTableViewEmptyView> emptyView();
    bool hasEmptyView() const { return static_cast<bool>(emptyView_); }
    // Configures the empty view each time it is about to show.
    void setEmptyViewBlock(EmptyViewBlock block) { emptyViewBlock_ = std::move(block); }
    // The empty view's class, for a subclass of LZTableViewEmptyView.
    template <class T>
    void setEmptyViewClass() {
        emptyViewFactory_ = [](const cg::Rect& frame) -> ns::Ref<LZTableViewEmptyView> { return ns::make<T>(frame); };
    }
    bool shouldShowSeparatorWhenShowingEmptyView() const { return shouldShowSeparatorWhenShowingEmptyView_; }
    void setShouldShowSeparatorWhenShowingEmptyView(bool show) { shouldShowSeparatorWhenShowingEmptyView_ = show; }
    bool showingEmptyViewSeparatorStyle() const { return showingEmptyViewSeparatorStyle_; }
    ui::TableViewCellSeparatorStyle originalSeparatorStyle() const { return originalSeparatorStyle_; }
    const ns::Ref<ui::Color>& originalSeparatorColor() const { return originalSeparatorColor_; }

    bool shouldDisplayEmptyView();
    void displayEmptyView();
    // The skin again: the separator colour, then the empty view's.
    void reloadUIElements();
    // YES while the table is being dragged (from system 7).
    bool blockGesture(const ui::GestureRecognizer& recognizer) const;

    // The row's index among the table's accessibility elements, counting visible section headers.
    std::int64_t accessibilityElementIndexForIndexPath(const ui::IndexPathRef& indexPath) const;
    // A cell maps through its row; a view of the table's size stands for the first visible row;
    // anything else is not found (-1).
    std::int64_t indexOfAccessibilityElement(const ui::View& element) const;

    void setTableDelegate(ns::Object* object, ui::TableViewDelegate* role) override;
    void willBeginPullRefresh() override;
    void reloadData() override;
    void layoutSubviews() override;
    bool touchesShouldCancelInContentView(ui::View& view) const override;
    ns::Ref<ui::Color> sectionIndexBackgroundColor() const override;
    std::string description() const override;

private:
    // The table's delegate again, when it also answers the list's loading and data questions.
    ns::WeakProtocol<PRLMTableViewDelegate> listDelegate_;
    ns::Ref<ns::MutableDictionary> userInfo_;
    std::uint64_t contextVersion_ = 1;
    bool isSearchResult_ = false;
    bool needReloadData_ = false;
    ns::Ref<LZTableViewEmptyView> emptyView_;
    EmptyViewBlock emptyViewBlock_;
    EmptyViewFactory emptyViewFactory_;
    ui::TableViewCellSeparatorStyle originalSeparatorStyle_ = ui::TableViewCellSeparatorStyle::None;
    ns::Ref<ui::Color> originalSeparatorColor_;
    bool shouldShowSeparatorWhenShowingEmptyView_ = false;
    bool showingEmptyViewSeparatorStyle_ = false;
};
