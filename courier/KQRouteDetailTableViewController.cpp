/*
 * Holds the two route screens' shared controller work. The constructor listens for account
 * changes; viewDidLoad sets the title, attaches the pull-to-refresh wrapper and triggers it, which
 * calls loadOrderInfo. Subclasses send their request through sendRefresh, whose reply handler ends
 * the refresh and calls finishLoadingData. On an account change the screen drops its own requests,
 * ends the refresh and lets the subclass react. Scrolling is forwarded to the wrapper so the pull
 * can be seen.
 */
#include "courier/KQRouteDetailTableViewController.h"

#include "courier/KQCourierPullRefresh.h"
#include "platform/ns/NotificationCenter.h"
#include "platform/ui/NavigationController.h"
#include "shell/KQAccountManager.h"
#include "shell/KQCourierHUD.h"
#include "shell/KQCourierRequest.h"
#include "ui/ColorSkin.h"

KQRouteDetailTableViewController::KQRouteDetailTableViewController() {
    setHidesBottomBarWhenPushed(true);
    // The observer is removed in the destructor, so the captured this is never called after the
    // screen is gone.
    ns::NotificationCenter::defaultCenter()->addObserver(
        this, KQAccountDidChangeNotification, nullptr,
        [this](const ns::Ref<ns::Notification>& notification) { accountChangeDidArrive(notification); });
}

KQRouteDetailTableViewController::~KQRouteDetailTableViewController() {
    ns::NotificationCenter::defaultCenter()->removeObserver(this);
    // The wrapper is destroyed explicitly when the screen goes away.
    if (prlmWrapper_) prlmWrapper_->destroy();
}

void KQRouteDetailTableViewController::viewDidLoad() {
    LZTableViewController::viewDidLoad();
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(false, false);
    view()->setBackgroundColor(skinColorForKey("CommonViewBackgroundColor"));
    setTitle(std::string("订单详情"));
    addDefaultBackBarButtonItem();
    prlmWrapper_ = attachCourierPullRefresh(*this);
    // Refreshes at once, so the record is asked for every time the view loads.
    prlmWrapper_->triggerPullRefresh();
}

void KQRouteDetailTableViewController::sendRefresh(KQCourierPath path, const ns::Ref<ns::Dictionary>& parameters,
                                                   std::function<void(const KQCourierReply& reply)> apply) {
    auto hud = ns::make<LZProgressHUD>(view());
    // The reply holds the screen weakly: a screen already closed is skipped and not kept alive by
    // a slow request.
    const ns::Weak<KQRouteDetailTableViewController> weak(ns::retained(this));
    KQCourierRequest::send(
        *this, path, parameters,
        [weak, hud, apply = std::move(apply)](const KQCourierReply& reply) {
            auto self = weak.lock();
            if (!self) return;
            if (reply.failed()) {
                showCourierFailure(*hud, reply);
            } else {
                apply(reply);
            }
            // Runs after success and failure alike, so the pull header always goes away.
            self->endRefresh();
            self->finishLoadingData();
        },
        hud);
}

void KQRouteDetailTableViewController::endRefresh() {
    if (prlmWrapper_) prlmWrapper_->didFinishPullRefreshingOrLoadingMore();
}

void KQRouteDetailTableViewController::accountChangeDidArrive(const ns::Ref<ns::Notification>&) {
    // Before the view loads there is no refresh or request to undo.
    if (!isViewLoaded()) return;
    // Dropped requests never call back, so the refresh is ended here instead.
    KQCourierRequest::dropRequestsOfOwner(*this);
    endRefresh();
    accountDidChange();
}

void KQRouteDetailTableViewController::didTriggerPullRefreshInWrapper(PRLMTableViewWrapper&) {
    loadOrderInfo();
}

void KQRouteDetailTableViewController::scrollViewDidScroll(ui::ScrollView& scrollView) {
    if (prlmWrapper_) prlmWrapper_->scrollViewDidScroll(scrollView);
}

void KQRouteDetailTableViewController::scrollViewDidEndDragging(ui::ScrollView& scrollView, bool) {
    if (prlmWrapper_) prlmWrapper_->scrollViewDidEndDragging(scrollView);
}
