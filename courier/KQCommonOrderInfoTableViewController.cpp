/*
 * Runs one waybill's route screen on top of KQRouteDetailTableViewController. loadOrderInfo
 * queries the service with the record's company and number and swaps in the first record the
 * service answers. finishLoadingData redraws the header and the rows from that record and saves it
 * to history. orderInfo_ is the only state the header, rows, taps and call button share. Every row
 * method reads its "result" array afresh, so a replaced record shows on the next reload.
 */
#include "courier/KQCommonOrderInfoTableViewController.h"

#include "courier/KQCallSheet.h"
#include "courier/KQRouteInfoTableViewCell.h"
#include "courier/KQRouteMessage.h"
#include "courier/KQWaybillQuery.h"
#include "foundation/ArrayTypeCast.h"
#include "foundation/DictionaryTypeCast.h"
#include "shell/KQAccountManager.h"

namespace {

// The record's company and number as they stand, a missing one left out.
ns::Ref<ns::MutableDictionary> queryParameters(const ns::Ref<ns::Dictionary>& record) {
    auto parameters = ns::make<ns::MutableDictionary>();
    for (const char* key : {"com_code", "mail_num"}) {
        if (auto value = lz_objectForKey(record, key)) parameters->setObject(value, key);
    }
    return parameters;
}

}  // namespace

void KQCommonOrderInfoTableViewController::pushOnto(ui::NavigationController& navigation,
                                                    ns::Ref<ns::MutableDictionary> record) {
    auto result = ns::make<KQCommonOrderInfoTableViewController>();
    // The record is set before the push, so viewDidLoad fills the header from it.
    result->setOrderInfo(std::move(record));
    navigation.pushViewController(result, true);
}

void KQCommonOrderInfoTableViewController::viewDidLoad() {
    KQRouteDetailTableViewController::viewDidLoad();
    headerView_ = makeHeaderView<KQCommonOrderDetailHeaderView>();
    // At first the header shows the opener's record, until the service answers.
    headerView_->setOrderInfo(orderInfo_);
    tableView()->setTableHeaderView(headerView_);
}

void KQCommonOrderInfoTableViewController::loadOrderInfo() {
    // The answer comes only while the screen lives: `this` is the screen then.
    sendRefresh(KQCourierPath::SearchExpress, queryParameters(orderInfo_), [this](const KQCourierReply& reply) {
        // With no "list", or an empty one, the record stays as it was and the screen keeps showing
        // it.
        if (auto first = lz_dictAtIndex(lz_arrayForKey(reply.result, "list"), 0))
            orderInfo_ = waybillRecordFromAnswer(first);
    });
}

void KQCommonOrderInfoTableViewController::finishLoadingData() {
    headerView_->setOrderInfo(orderInfo_);
    // The header is assigned again after being refilled, so the table takes it in with its new
    // content.
    tableView()->setTableHeaderView(headerView_);
    tableView()->reloadData();
    // Only a record with at least one route step is saved to the query history.
    if (auto nodes = routeNodes(); nodes && nodes->count() > 0)
        KQAccountManager::sharedManager()->saveQueryHistory(waybillRecordForHistory(orderInfo_));
}

void KQCommonOrderInfoTableViewController::callAction(const ns::Id&) {
    const auto phone = lz_stringForKey(orderInfo_, "com_phone");
    // A missing or undialable number leaves the button without effect.
    if (phone && isDialablePhoneNumber(*phone)) offerCourierCall(*phone);
}

ns::Ref<ns::Array> KQCommonOrderInfoTableViewController::routeNodes() const {
    return lz_arrayForKey(orderInfo_, "result");
}

std::int64_t KQCommonOrderInfoTableViewController::tableViewNumberOfRowsInSection(ui::TableView&, std::int64_t) {
    auto nodes = routeNodes();
    // A record without "result" shows no rows.
    return nodes ? static_cast<std::int64_t>(nodes->count()) : 0;
}

ns::Ref<ui::TableViewCell> KQCommonOrderInfoTableViewController::tableViewCellForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPathRef& indexPath) {
    auto cell = LZTableViewCell::reusableCellOfTableView<KQRouteInfoTableViewCell>(tableView);
    auto nodes = routeNodes();
    const auto row = static_cast<std::size_t>(indexPath->row());
    const bool first = row == 0;
    // Worked example with three steps: row 0 is the current node, with no top line and a bottom
    // line. Row 1 has both lines. Row 2 has a top line, no bottom line and a left separator. With
    // a single step, row 0 gets no top line, a bottom line and no left separator.
    const bool last = row + 1 == nodes->count();
    cell->setRouteInfo(lz_dictAtIndex(nodes, row));
    cell->setIsSend(false);
    cell->setIsCurrentNode(first);
    cell->setIsNeedTopLine(!first);
    cell->setIsNeedBottomLine(first || !last);
    cell->setIsSeperatorLineLeft(!first && last);
    return cell;
}

double KQCommonOrderInfoTableViewController::tableViewHeightForRowAtIndexPath(ui::TableView&,
                                                                              const ui::IndexPathRef& indexPath) {
    return KQRouteInfoTableViewCell::heightForRouteInfo(
        lz_dictAtIndex(routeNodes(), static_cast<std::size_t>(indexPath->row())));
}

void KQCommonOrderInfoTableViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& tableView,
                                                                            const ui::IndexPathRef& indexPath) {
    // The row is deselected without animation, before any call sheet appears.
    tableView.deselectRowAtIndexPath(indexPath, false);
    const auto message =
        lz_stringForKey(lz_dictAtIndex(routeNodes(), static_cast<std::size_t>(indexPath->row())), "message");
    // A step with no "message" is checked as an empty text, so only a number routeCallNumber finds
    // opens the sheet.
    if (const auto number = routeCallNumber(message.value_or(""))) offerCourierCall(*number);
}
