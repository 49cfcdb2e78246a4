/*
 * Runs pull-to-refresh and load-more for one PRLMTableView. The owning screen forwards scroll
 * events, and the wrapper moves the header and footer through their PRLMState values, grows the
 * combined top inset so the header stays visible while loading, and asks its delegate to load. One
 * loading_ flag is shared by both kinds of load, so only one load runs at a time. Triggers run on
 * a later turn of the caller's queue. Finish calls run on the main queue and either animate the
 * header away or reset the footer. Refresh times can be kept in user defaults under the wrapper's
 * identifier.
 */
#include "ui/PRLMTableViewWrapper.h"

#include <algorithm>

#include "foundation/BundleSound.h"
#include "platform/dispatch/Queue.h"
#include "platform/ns/Check.h"
#include "platform/ns/Dictionary.h"
#include "platform/ns/UserDefaults.h"
#include "platform/ui/ViewAnimation.h"

// The identifier is optional; without one, refresh times are kept in memory only and are never
// saved.
PRLMTableViewWrapper::PRLMTableViewWrapper(const ns::Ref<PRLMTableView>& tableView,
                                           std::optional<std::string> wrapperID)
    : tableView_(tableView), wrapperID_(std::move(wrapperID)) {
    NS_CHECK(tableView_);
}

PRLMTableViewWrapper::~PRLMTableViewWrapper() {
    destroy();
}

// Each call makes a fresh default header; subclasses can override it to supply their own.
// initialize calls it only when no header has been set.
ns::Ref<PRLMHeaderView> PRLMTableViewWrapper::headerView() {
    return ns::make<PRLMHeaderView>();
}

ns::Ref<PRLMFooterView> PRLMTableViewWrapper::footerView() {
    return ns::make<PRLMFooterView>();
}

// The delegate, the support and enable switches and any custom views must already be set, because
// this reads them once. Before initialized_ is set, the enable setters only store their flags.
void PRLMTableViewWrapper::initialize() {
    NS_CHECK(tableView_);
    tableView_->setOwner(this);
    // If the delegate is already gone, the table keeps whatever delegate and data source it had
    // before.
    if (const ns::Id delegate = delegate_.object()) {
        tableView_->setTableDelegate(delegate.get(), tableDelegateRole_);
        tableView_->setDataSource(delegate.get(), dataSourceRole_);
    }
    restoreLastPullRefreshTime();
    const cg::Size size = tableView_->frame().size;
    if (supportPullRefresh_) {
        if (!pullRefreshHeaderView_) pullRefreshHeaderView_ = headerView();
        tableView_->addSubview(pullRefreshHeaderView_);
        pullRefreshHeaderView_->setOwner(this);
        // The header is as tall as the table and sits just above the content origin, so pulling
        // the content down reveals it.
        pullRefreshHeaderView_->setFrame({{0, -size.height}, size});
        _setEnablePullRefresh(enablePullRefresh_);
    }
    if (supportLoadMore_) {
        if (!loadMoreFooterView_) loadMoreFooterView_ = footerView();
        const double footerHeight = loadMoreFooterView_->footerHeight();
        // If forced, or if the table already has its own footer, the load-more footer is added as
        // a plain subview below the content. Otherwise it becomes the table's footer view, and
        // usingTableFooterView_ records which path was taken for _setEnableLoadMore.
        if (forceNotUseTableFooterView_ || tableView_->tableFooterView()) {
            loadMoreFooterView_->setFrame({{0, tableView_->contentSize().height}, {size.width, footerHeight}});
            tableView_->addSubview(loadMoreFooterView_);
        } else {
            loadMoreFooterView_->setFrame({{0, 0}, {size.width, footerHeight}});
            tableView_->setTableFooterView(loadMoreFooterView_);
            usingTableFooterView_ = true;
        }
        loadMoreFooterView_->setOwner(this);
        loadMoreFooterView_->addTarget(ns::retained(this), &PRLMTableViewWrapper::loadMoreFooterViewPressed,
                                       ui::ControlEventTouchUpInside, "loadMoreFooterViewPressed:");
        _setEnableLoadMore(enableLoadMore_);
    }
    initialized_ = true;
}

void PRLMTableViewWrapper::setEnablePullRefresh(bool enable) {
    if (!supportPullRefresh_ || enable == enablePullRefresh_) return;
    if (!initialized_) {
        enablePullRefresh_ = enable;
        return;
    }
    _setEnablePullRefresh(enable);
}

void PRLMTableViewWrapper::setEnableLoadMore(bool enable) {
    if (!supportLoadMore_ || enable == enableLoadMore_) return;
    if (!initialized_) {
        enableLoadMore_ = enable;
        return;
    }
    _setEnableLoadMore(enable);
}

void PRLMTableViewWrapper::_setEnablePullRefresh(bool enable) {
    enablePullRefresh_ = enable;
    if (animatingToHideHeader_ || isPullRefreshing() || !pullRefreshHeaderView_) return;
    pullRefreshHeaderView_->setHidden(!enable);
}

void PRLMTableViewWrapper::_setEnableLoadMore(bool enable) {
    enableLoadMore_ = enable;
    if (!loadMoreFooterView_) return;
    // As the table's footer view, the footer is shown by attaching it and hidden by detaching it.
    // As a plain subview, it needs room kept in the bottom inset.
    if (usingTableFooterView_) {
        tableView_->setTableFooterView(enable ? ns::Ref<ui::View>(loadMoreFooterView_) : ns::Ref<ui::View>());
        return;
    }
    cg::EdgeInsets insets = tableView_->combinedContentInset();
    insets.bottom = enable ? loadMoreFooterView_->footerHeight() : 0;
    tableView_->setCombinedContentInset(insets);
    loadMoreFooterView_->setHidden(!enable);
}

// This is true only while a load is running and the header itself is in the Loading state. A
// load-more sets loading_ too, but leaves the header's state alone.
bool PRLMTableViewWrapper::isPullRefreshing() const {
    return supportPullRefresh_ && loading_ && pullRefreshHeaderView_ &&
           pullRefreshHeaderView_->prlmState() == PRLMStateLoading;
}

bool PRLMTableViewWrapper::isLoadingMore() const {
    return supportLoadMore_ && loading_ && loadMoreFooterView_ && loadMoreFooterView_->prlmState() == PRLMStateLoading;
}

// This is nullopt both when the delegate is gone and when the delegate has no answer.
std::optional<bool> PRLMTableViewWrapper::delegateHasNoData() {
    const auto delegate = delegate_.lock();
    return delegate ? delegate->hasNoDataInWrapper(*this) : std::nullopt;
}

// With no delegate, the answer defaults to showing the header.
bool PRLMTableViewWrapper::delegateShowsHeaderWhenRefresh() {
    const auto delegate = delegate_.lock();
    return !delegate || delegate->showHeaderWhenRefresh(*this);
}

// Left and right are set to 0, and the existing bottom inset is kept.
void PRLMTableViewWrapper::setCombinedTopInset(double top) {
    const cg::EdgeInsets current = tableView_->combinedContentInset();
    tableView_->setCombinedContentInset({top, 0, current.bottom, 0});
}

void PRLMTableViewWrapper::triggerPullRefresh(bool showHeader) {
    // A weak reference lets a wrapper destroyed before the block runs simply skip the refresh. All
    // checks are made again at run time, so two triggers queued back to back start only one load.
    ns::Weak<PRLMTableViewWrapper> weakSelf(this);
    dispatch::async(dispatch::currentQueue(), [weakSelf, showHeader] {
        const ns::Ref<PRLMTableViewWrapper> self = weakSelf.lock();
        if (!self || !self->tableView_ || !self->pullRefreshActive() || self->loading_) return;
        self->loading_ = true;
        if (self->pullRefreshHeaderView_) self->pullRefreshHeaderView_->setPrlmState(PRLMStateLoading);
        if (showHeader && self->pullRefreshHeaderView_) {
            const double height = self->pullRefreshHeaderView_->headerHeight();
            ui::ViewAnimation::animate(kRevealDuration, [&] {
                self->setCombinedTopInset(height);
                // An offset of -height scrolls the content down by exactly the header's height, so
                // the whole header is in view. For example, a 60-point header gives an offset of
                // -60.
                self->tableView_->setCombinedContentOffset({self->tableView_->combinedContentOffset().x, -height});
            });
        }
        // The refresh time is stamped (and saved if there is an ID) before the table and delegate
        // hear about the refresh.
        self->refreshLastPullRefreshTime();
        self->tableView_->willBeginPullRefresh();
        if (const auto delegate = self->delegate_.lock()) delegate->didTriggerPullRefreshInWrapper(*self);
    });
}

void PRLMTableViewWrapper::triggerLoadMore() {
    ns::Weak<PRLMTableViewWrapper> weakSelf(this);
    dispatch::async(dispatch::currentQueue(), [weakSelf] {
        const ns::Ref<PRLMTableViewWrapper> self = weakSelf.lock();
        // Load-more also needs loadMoreActive and must not be loading. It does not touch the
        // insets.
        if (!self || !self->tableView_ || !self->loadMoreActive() || self->loading_) return;
        self->loading_ = true;
        if (self->loadMoreFooterView_) self->loadMoreFooterView_->setPrlmState(PRLMStateLoading);
        self->lastLoadMoreTime_ = ns::Date::now();
        if (const auto delegate = self->delegate_.lock()) delegate->didTriggerLoadMoreInWrapper(*self);
    });
}

void PRLMTableViewWrapper::loadMoreFooterViewPressed(const ns::Id&) {
    // loading_ is checked here and again inside the queued block.
    if (!loading_) triggerLoadMore();
}

void PRLMTableViewWrapper::scrollViewDidScroll(ui::ScrollView& scrollView) {
    if (&scrollView != tableView_.get()) return;
    if (!pullRefreshActive() && !loadMoreActive()) return;
    const double y = tableView_->combinedContentOffset().y;
    // While the header is in the Loading state, the inset follows the pull and is capped at the
    // header's height. With a 60-point header, y -30 gives a top inset of 30, and y -80 gives 60.
    // Nothing else runs during a refresh.
    if (pullRefreshActive() && pullRefreshHeaderView_ && pullRefreshHeaderView_->prlmState() == PRLMStateLoading) {
        if (y <= 0 && delegateShowsHeaderWhenRefresh())
            setCombinedTopInset(std::min(pullRefreshHeaderView_->headerHeight(), -y));
        return;
    }
    if (!tableView_->isDragging()) return;
    if (pullRefreshActive() && pullRefreshHeaderView_ && y < 0 && !loading_) {
        const PRLMState state = pullRefreshHeaderView_->prlmState();
        // The two tests make a small band around the threshold, so state changes happen only when
        // the threshold is crossed. With kPullThreshold 65, y -70 moves Normal to ReleaseToRefresh
        // (sound 0), and going back to -60 moves it to Normal again (sound 1).
        if (state == PRLMStateReleaseToRefresh && y > -kPullThreshold) {
            pullRefreshHeaderView_->setPrlmState(PRLMStateNormal);
            playSoundForAction(1);
        } else if (state == PRLMStateNormal && y < -kPullThreshold) {
            pullRefreshHeaderView_->setPrlmState(PRLMStateReleaseToRefresh);
            playSoundForAction(0);
        }
    }
    // When not refreshing, any leftover top inset is cleared as soon as the user drags.
    if (tableView_->combinedContentInset().top != 0) setCombinedTopInset(0);
}

void PRLMTableViewWrapper::scrollViewDidEndDragging(ui::ScrollView& scrollView) {
    if (&scrollView != tableView_.get()) return;
    if (!pullRefreshActive() && !loadMoreActive()) return;
    const double y = tableView_->combinedContentOffset().y;
    // Letting go at a combined offset of -65 or further starts a refresh, even if the header never
    // reached ReleaseToRefresh.
    if (pullRefreshActive() && y <= -kPullThreshold && !loading_) {
        triggerPullRefresh(delegateShowsHeaderWhenRefresh());
        playSoundForAction(2);
        return;
    }
    if (loadMoreActive() && !loading_) {
        // The load-more threshold is scrollable overflow plus bottom inset plus 10 plus the bar's
        // inset. For example, content 1000, frame 600, bottom 44 and base 64 give rest 400, so y
        // must be at least 518.
        const double rest = std::max(0.0, tableView_->contentSize().height - tableView_->frame().size.height);
        if (y >= rest + tableView_->combinedContentInset().bottom + 10 + tableView_->baseContentInsetTop())
            triggerLoadMore();
    }
}

// Work is chosen at run time: an active refresh is ended with the header back in Normal. Anything
// else, including no load at all, goes through loadingMoreDidFinished, which clears loading_.
void PRLMTableViewWrapper::didFinishPullRefreshingOrLoadingMore() {
    ns::Weak<PRLMTableViewWrapper> weakSelf(this);
    dispatch::async(dispatch::mainQueue(), [weakSelf] {
        const ns::Ref<PRLMTableViewWrapper> self = weakSelf.lock();
        if (!self) return;
        if (self->isPullRefreshing()) {
            self->pullRefreshingDidFinishedWithPrlmState(PRLMStateNormal);
        } else {
            self->loadingMoreDidFinished();
        }
    });
}

// This is the same routing, but the finished header is left in PRLMStateFinishedWithoutHeader.
void PRLMTableViewWrapper::didFinishPullRefreshingNoneHeaderView() {
    ns::Weak<PRLMTableViewWrapper> weakSelf(this);
    dispatch::async(dispatch::mainQueue(), [weakSelf] {
        const ns::Ref<PRLMTableViewWrapper> self = weakSelf.lock();
        if (!self) return;
        if (self->isPullRefreshing()) {
            self->pullRefreshingDidFinishedWithPrlmState(PRLMStateFinishedWithoutHeader);
        } else {
            self->loadingMoreDidFinished();
        }
    });
}

void PRLMTableViewWrapper::pullRefreshingDidFinishedWithPrlmState(PRLMState state) {
    if (!tableView_) return;
    // The offset and inset are read before the jump to the top. The hide animates for 0.3 s only
    // if y was below the header's inset, and is instant otherwise. With top 60 and y -60 it
    // animates; with y 200 it does not.
    const double y = tableView_->combinedContentOffset().y;
    const double top = tableView_->combinedContentInset().top;
    tableView_->setScrollEnabled(false);
    tableView_->scrollRectToVisible({{0, 0}, {1, 1}}, false);
    tableView_->setScrollEnabled(true);
    ui::ViewAnimation::beginAnimations(std::string(kHideAnimationName));
    ui::ViewAnimation::setAnimationDelegate(ns::retained(this));
    ns::Weak<PRLMTableViewWrapper> weakSelf(this);
    ui::ViewAnimation::setAnimationDidStopSelector([weakSelf](const std::optional<std::string>&, bool, const ns::Id&) {
        if (const ns::Ref<PRLMTableViewWrapper> self = weakSelf.lock()) self->hideHeaderAnimationDidStop();
    });
    ui::ViewAnimation::setAnimationDuration(y < top ? kHideDuration : 0);
    setCombinedTopInset(0);
    ui::ViewAnimation::commitAnimations();
    // loading_ is cleared as soon as the hide is committed, so a new trigger can start before the
    // animation ends.
    loading_ = false;
    if (pullRefreshHeaderView_) pullRefreshHeaderView_->setPrlmState(state);
    // This flag keeps _setEnablePullRefresh from changing the header's visibility until
    // hideHeaderAnimationDidStop clears it.
    animatingToHideHeader_ = true;
}

void PRLMTableViewWrapper::hideHeaderAnimationDidStop() {
    // The enable state stored while hiding is applied, and the header is told its finish animation
    // is done.
    animatingToHideHeader_ = false;
    _setEnablePullRefresh(enablePullRefresh_);
    if (tableView_) tableView_->setNeedsLayout();
    if (pullRefreshHeaderView_) pullRefreshHeaderView_->didFinishPullRefreshAnimation();
}

void PRLMTableViewWrapper::loadingMoreDidFinished() {
    loading_ = false;
    if (loadMoreFooterView_) loadMoreFooterView_->setPrlmState(PRLMStateNormal);
}

void PRLMTableViewWrapper::refreshLastPullRefreshTime() {
    lastPullRefreshTime_ = ns::Date::now();
    if (!wrapperID_) return;
    const ns::Ref<ns::UserDefaults> defaults = ns::UserDefaults::standardUserDefaults();
    const ns::Ref<ns::Dictionary> stored = defaults->dictionaryForKey(kLastPullRefreshTimeKey);
    // The stored dictionary is copied to a mutable one, or a new one is made if none exists. Only
    // this wrapper's entry is replaced, so other wrappers' times are kept.
    const ns::Ref<ns::MutableDictionary> times = stored ? stored->mutableCopy() : ns::make<ns::MutableDictionary>();
    times->setObject(lastPullRefreshTime_, *wrapperID_);
    defaults->setObject(times, kLastPullRefreshTimeKey);
}

void PRLMTableViewWrapper::restoreLastPullRefreshTime() {
    // The time is cleared first, so a wrapper without an ID, or with no stored entry, starts with
    // no last refresh time.
    lastPullRefreshTime_ = {};
    if (!wrapperID_) return;
    const ns::Ref<ns::Dictionary> stored =
        ns::UserDefaults::standardUserDefaults()->dictionaryForKey(kLastPullRefreshTimeKey);
    if (stored) lastPullRefreshTime_ = ns::cast<ns::Date>(stored->objectForKey(*wrapperID_));
}

// Any other action number gives nullopt, and playSoundForAction then plays nothing.
std::optional<std::string> PRLMTableViewWrapper::soundFileOfAction(int action) {
    switch (action) {
        case 0: return "prlm_sound_pull";
        case 1: return "prlm_sound_release";
        case 2: return "prlm_sound_triggering";
        default: return std::nullopt;
    }
}

void PRLMTableViewWrapper::playSoundForAction(int action) {
    if (const std::optional<std::string> name = soundFileOfAction(action)) playBundleSound(*name);
}

void PRLMTableViewWrapper::destroy() {
    // The delegate and roles are dropped first, so no callback reaches the screen after this
    // point.
    delegate_.reset();
    tableDelegateRole_ = nullptr;
    dataSourceRole_ = nullptr;
    wrapperID_.reset();
    if (tableView_) {
        // The table's owner is cleared only if it still points to this wrapper, so a table since
        // taken over by another wrapper keeps that owner.
        if (tableView_->owner().get() == this || !tableView_->owner()) tableView_->setOwner(nullptr);
        tableView_->setTableDelegate(nullptr, nullptr);
        tableView_->setDataSource(nullptr, nullptr);
        tableView_ = {};
    }
    if (pullRefreshHeaderView_) pullRefreshHeaderView_->setOwner(nullptr);
    pullRefreshHeaderView_ = {};
    if (loadMoreFooterView_) loadMoreFooterView_->setOwner(nullptr);
    loadMoreFooterView_ = {};
    lastPullRefreshTime_ = {};
    lastLoadMoreTime_ = {};
}
