#pragma once

// The controller of pull-to-refresh and load-more for one table. The owning screen forwards its
// table's scrolling; the wrapper moves the header and the footer through their states, widens
// the top inset so that the header stays in view while refreshing, plays the pull sounds,
// remembers the last refresh and tells its delegate when to load. The delegate reports the end
// of each load with didFinishPullRefreshingOrLoadingMore.
//
// All positions are in the table's combined coordinates (the bar's share of the inset removed).

#include <optional>
#include <string>

#include "platform/ns/Date.h"
#include "platform/ns/WeakProtocol.h"
#include "ui/PRLMFooterView.h"
#include "ui/PRLMHeaderView.h"
#include "ui/PRLMTableView.h"

class PRLMTableViewWrapper;

// What a list screen answers to its wrapper. The screen also plays the table's delegate and data
// source, which the wrapper makes it in initialize.
class PRLMTableViewWrapperDelegate {
public:
    virtual ~PRLMTableViewWrapperDelegate() = default;
    virtual void didTriggerPullRefreshInWrapper(PRLMTableViewWrapper&) {}
    virtual void didTriggerLoadMoreInWrapper(PRLMTableViewWrapper&) {}
    // Asked by the table's empty view; nil when the screen does not say.
    virtual std::optional<bool> hasNoDataInWrapper(PRLMTableViewWrapper&) { return std::nullopt; }
    // Whether a refresh keeps the header in view.
    virtual bool showHeaderWhenRefresh(PRLMTableViewWrapper&) { return true; }
};

class PRLMTableViewWrapper : public ns::Object {
    NS_OBJECT(PRLMTableViewWrapper, ns::Object)
public:
    // The user-defaults dictionary of refresh times by wrapper identifier.
    static constexpr const char* kLastPullRefreshTimeKey = "PRLM_LastPullRefreshTime";
    // The combined offset beyond which letting go refreshes.
    static constexpr double kPullThreshold = 65;
    static constexpr double kRevealDuration = 0.2;
    static constexpr double kHideDuration = 0.3;
    static constexpr const char* kHideAnimationName = "PRLMM_pullRefreshingDidFinished";

    explicit PRLMTableViewWrapper(const ns::Ref<PRLMTableView>& tableView,
                                  std::optional<std::string> wrapperID = std::nullopt);
    ~PRLMTableViewWrapper() override;

    const ns::Ref<PRLMTableView>& tableView() const { return tableView_; }
    // The delegate plays the wrapper's role and the table's delegate and data source.
    template <class T>
    void setDelegate(const ns::Ref<T>& delegate) {
        delegate_.set(delegate);
        tableDelegateRole_ = delegate.get();
        dataSourceRole_ = delegate.get();
    }
    ns::Id delegate() const { return delegate_.object(); }
    const std::optional<std::string>& wrapperID() const { return wrapperID_; }
    void setWrapperID(std::optional<std::string> identifier) { wrapperID_ = std::move(identifier); }

    const ns::Ref<PRLMHeaderView>& pullRefreshHeaderView() const { return pullRefreshHeaderView_; }
    void setPullRefreshHeaderView(ns::Ref<PRLMHeaderView> view) { pullRefreshHeaderView_ = std::move(view); }
    const ns::Ref<PRLMFooterView>& loadMoreFooterView() const { return loadMoreFooterView_; }
    void setLoadMoreFooterView(ns::Ref<PRLMFooterView> view) { loadMoreFooterView_ = std::move(view); }

    bool supportPullRefresh() const { return supportPullRefresh_; }
    void setSupportPullRefresh(bool support) { supportPullRefresh_ = support; }
    bool supportLoadMore() const { return supportLoadMore_; }
    void setSupportLoadMore(bool support) { supportLoadMore_ = support; }
    bool enablePullRefresh() const { return enablePullRefresh_; }
    void setEnablePullRefresh(bool enable);
    bool enableLoadMore() const { return enableLoadMore_; }
    void setEnableLoadMore(bool enable);
    bool forceNotUseTableFooterView() const { return forceNotUseTableFooterView_; }
    void setForceNotUseTableFooterView(bool force) { forceNotUseTableFooterView_ = force; }

    bool loading() const { return loading_; }
    bool initialized() const { return initialized_; }
    bool animatingToHideHeader() const { return animatingToHideHeader_; }
    bool usingTableFooterView() const { return usingTableFooterView_; }
    const ns::Ref<ns::Date>& lastPullRefreshTime() const { return lastPullRefreshTime_; }
    const ns::Ref<ns::Date>& lastLoadMoreTime() const { return lastLoadMoreTime_; }

    // Factories used by initialize when no view was set.
    virtual ns::Ref<PRLMHeaderView> headerView();
    virtual ns::Ref<PRLMFooterView> footerView();
    // Attaches the wrapper; once, after the delegate and the switches are set.
    void initialize();

    // The delegate's answer to hasNoDataInWrapper.
    std::optional<bool> delegateHasNoData();
    bool isPullRefreshing() const;
    bool isLoadingMore() const;
    void triggerPullRefresh() { triggerPullRefresh(true); }
    // Queued on the caller's current queue.
    void triggerPullRefresh(bool showHeader);
    void triggerLoadMore();
    void loadMoreFooterViewPressed(const ns::Id& sender);

    // The screen forwards its table's scrolling; other scroll views are ignored.
    virtual void scrollViewDidScroll(ui::ScrollView& scrollView);
    void scrollViewDidEndDragging(ui::ScrollView& scrollView);

    // The load asked for has ended; takes effect on a later turn of the main queue.
    void didFinishPullRefreshingOrLoadingMore();
    void didFinishPullRefreshingNoneHeaderView();
    void pullRefreshingDidFinishedWithPrlmState(PRLMState state);
    void loadingMoreDidFinished();

    void refreshLastPullRefreshTime();
    void restoreLastPullRefreshTime();

    // 0 pull, 1 release, 2 triggering.
    static std::optional<std::string> soundFileOfAction(int action);
    virtual void playSoundForAction(int action);

    // Detaches from the table and the views; run by the destructor too.
    void destroy();

protected:
    virtual void _setEnablePullRefresh(bool enable);
    void _setEnableLoadMore(bool enable);

private:
    bool pullRefreshActive() const { return supportPullRefresh_ && enablePullRefresh_; }
    bool loadMoreActive() const { return supportLoadMore_ && enableLoadMore_; }
    bool delegateShowsHeaderWhenRefresh();
    void setCombinedTopInset(double top);
    void hideHeaderAnimationDidStop();

    ns::Ref<PRLMTableView> tableView_;
    ns::WeakProtocol<PRLMTableViewWrapperDelegate> delegate_;
    ui::TableViewDelegate* tableDelegateRole_ = nullptr;
    ui::TableViewDataSource* dataSourceRole_ = nullptr;
    std::optional<std::string> wrapperID_;
    ns::Ref<PRLMHeaderView> pullRefreshHeaderView_;
    ns::Ref<PRLMFooterView> loadMoreFooterView_;
    bool supportPullRefresh_ = true;
    bool supportLoadMore_ = true;
    bool enablePullRefresh_ = false;
    bool enableLoadMore_ = false;
    bool loading_ = false;
    bool initialized_ = false;
    bool animatingToHideHeader_ = false;
    bool usingTableFooterView_ = false;
    bool forceNotUseTableFooterView_ = false;
    ns::Ref<ns::Date> lastPullRefreshTime_;
    ns::Ref<ns::Date> lastLoadMoreTime_;
};
