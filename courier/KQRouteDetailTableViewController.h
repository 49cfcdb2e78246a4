#pragma once

// What the two route screens share, the order detail and the waybill result ("订单详情"): the
// navigation bar and the title, the table pulled down to ask the courier service again, and a
// header whose call button offers a call. A refresh still under way when the account changes is
// dropped by the request frame, which never calls back: the screen ends it itself, so that the
// pull-to-refresh header goes and a later pull asks again.

#include <functional>

#include "platform/ns/Dictionary.h"
#include "platform/ns/Notification.h"
#include "platform/ui/Button.h"
#include "shell/KQCourierPath.h"
#include "shell/KQCourierReply.h"
#include "ui/LZPRLMTableViewWrapper.h"
#include "ui/LZTableViewController.h"
#include "ui/ViewSizes.h"

class KQRouteDetailTableViewController : public LZTableViewController, public PRLMTableViewWrapperDelegate {
    NS_OBJECT(KQRouteDetailTableViewController, LZTableViewController)
public:
    ~KQRouteDetailTableViewController() override;

    const ns::Ref<LZPRLMTableViewWrapper>& prlmWrapper() const { return prlmWrapper_; }

    void viewDidLoad() override;

    // Asks the service for the record on show.
    virtual void loadOrderInfo() = 0;
    // Shows the record as it stands after a refresh.
    virtual void finishLoadingData() = 0;
    // The header's call button.
    virtual void callAction(const ns::Id& sender) = 0;

    void didTriggerPullRefreshInWrapper(PRLMTableViewWrapper& wrapper) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;

protected:
    KQRouteDetailTableViewController();

    // A header of the screen's width and of the header's own height, its call button wired.
    template <class Header>
    ns::Ref<Header> makeHeaderView() {
        auto header = ns::make<Header>(cg::makeRect(0, 0, width(*view()), Header::kHeight));
        header->callButton()->addTarget(ns::retained(this), &KQRouteDetailTableViewController::callAction,
                                        ui::ControlEventTouchUpInside);
        return header;
    }
    // Asks the service for the record: a failure shows its message in a HUD over the view, an
    // answer goes to `apply` (which runs only while the screen lives); either way the refresh
    // ends and finishLoadingData runs.
    void sendRefresh(KQCourierPath path, const ns::Ref<ns::Dictionary>& parameters,
                     std::function<void(const KQCourierReply& reply)> apply);
    // Tells the wrapper that the refresh under way has ended.
    void endRefresh();
    // Runs after the previous account's requests were dropped and their refresh ended.
    virtual void accountDidChange() {}

private:
    void accountChangeDidArrive(const ns::Ref<ns::Notification>& notification);

    ns::Ref<LZPRLMTableViewWrapper> prlmWrapper_;
};
