#pragma once

// The route of one waybill of any express company ("订单详情"): a header with the company and the
// number, then the route steps, newest first. It asks the courier service at once and on every
// pull-down, takes the service's record (its newest route steps up to a bound) in place of the one
// it was opened with, and keeps a record with route steps in the account's query history. The call
// button, and a step whose message holds a telephone link, offer a call.

#include <cstdint>

#include "courier/KQCommonOrderDetailHeaderView.h"
#include "courier/KQRouteDetailTableViewController.h"
#include "platform/ns/Dictionary.h"
#include "platform/ui/NavigationController.h"

class KQCommonOrderInfoTableViewController final : public KQRouteDetailTableViewController {
    NS_OBJECT(KQCommonOrderInfoTableViewController, KQRouteDetailTableViewController)
public:
    // The result of the record pushed on the navigation stack, as every waybill search screen
    // opens it.
    static void pushOnto(ui::NavigationController& navigation, ns::Ref<ns::MutableDictionary> record);

    // The waybill query record: set by the opener before the view loads with at least "com_code"
    // and "mail_num"; replaced by the service's record when it answers.
    const ns::Ref<ns::MutableDictionary>& orderInfo() const { return orderInfo_; }
    void setOrderInfo(ns::Ref<ns::MutableDictionary> orderInfo) { orderInfo_ = std::move(orderInfo); }
    const ns::Ref<KQCommonOrderDetailHeaderView>& headerView() const { return headerView_; }

    void viewDidLoad() override;

    void loadOrderInfo() override;
    void finishLoadingData() override;
    // With a dialable company number, the call sheet; otherwise nothing.
    void callAction(const ns::Id& sender) override;

    std::int64_t tableViewNumberOfRowsInSection(ui::TableView& tableView, std::int64_t section) override;
    ns::Ref<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                              const ui::IndexPathRef& indexPath) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPathRef& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPathRef& indexPath) override;

private:
    ns::Ref<ns::Array> routeNodes() const;

    ns::Ref<ns::MutableDictionary> orderInfo_;
    ns::Ref<KQCommonOrderDetailHeaderView> headerView_;
};
