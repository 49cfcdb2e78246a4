#pragma once

// A horizontally paged scroll view that keeps only a window of page views around the page shown.
// It asks its data source for the views it lacks, tells its page delegate which page it shows and
// which views it lets go, and rebuilds the window whenever a page is shown or a swipe comes to
// rest, so a long exercise keeps a constant number of question views alive.

#include <cstdint>
#include <map>

#include "platform/ns/WeakProtocol.h"
#include "platform/ui/ScrollView.h"

class ISPageScrollView;

class ISPageScrollViewDataSource {
public:
    virtual ~ISPageScrollViewDataSource() = default;
    virtual ns::Ref<ui::View> viewForScrollView(ISPageScrollView& scrollView, std::int64_t page) = 0;
    // The highest page index: pages 0 to it exist.
    virtual std::int64_t numberOfPagesForPageScrollView(ISPageScrollView& scrollView) = 0;
};

class ISPageScrollViewDelegate {
public:
    virtual ~ISPageScrollViewDelegate() = default;
    virtual void pageScrollViewWillRemoveView(ISPageScrollView&, ui::View&, std::int64_t /*page*/) {}
    virtual void pageScrollViewDidRemoveViewAtPage(ISPageScrollView&, std::int64_t /*page*/) {}
    virtual void pageScrollViewDidShowPage(ISPageScrollView&, std::int64_t /*page*/) {}
};

class ISPageScrollView final : public ui::ScrollView, public ui::ScrollViewDelegate {
    NS_OBJECT(ISPageScrollView, ui::ScrollView)
public:
    explicit ISPageScrollView(const cg::Rect& frame = cg::rectZero);

    template <class T>
    void setDataSource(const ns::Ref<T>& dataSource) {
        dataSource_.set(dataSource);
    }
    template <class T>
    void setPageDelegate(const ns::Ref<T>& delegate) {
        pageDelegate_.set(delegate);
    }
    // Pages kept around the one shown.
    std::int64_t numberOfReusableViews() const { return numberOfReusableViews_; }
    void setNumberOfReusableViews(std::int64_t count) { numberOfReusableViews_ = count; }
    std::int64_t currentPageIndex() const { return currentPageIndex_; }
    // Page index to view, each a subview.
    const std::map<std::int64_t, ns::Ref<ui::View>>& scrollViewAvailablePages() const { return availablePages_; }
    std::int64_t firstKeptPage() const { return firstKeptPage_; }

    void displayPage(std::int64_t page) { setupScrollViewForDisplayingPage(page, true); }
    // The offset is always set without animation.
    void setupScrollViewForDisplayingPage(std::int64_t page, bool animated);

    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;

private:
    ns::WeakProtocol<ISPageScrollViewDataSource> dataSource_;
    ns::WeakProtocol<ISPageScrollViewDelegate> pageDelegate_;
    std::int64_t numberOfReusableViews_ = 0;
    std::int64_t currentPageIndex_ = 0;
    std::int64_t firstKeptPage_ = 0;
    std::map<std::int64_t, ns::Ref<ui::View>> availablePages_;
};
