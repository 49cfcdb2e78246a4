/*
 * Sets up a plain table with the skinned pull-to-refresh wrapper when the view loads. The
 * wrapper's refresh and load-more triggers become page changes on the result set, each followed by
 * reloadData, which a subclass fills in. The row count comes straight from the result set, and
 * scroll events go to the wrapper while it exists.
 */
#include "ui/LZPRLMTableViewController.h"

LZPRLMTableViewController::LZPRLMTableViewController() : LZTableViewController(ui::TableViewStyle::Plain) {}

LZPRLMTableViewController::~LZPRLMTableViewController() {
    releaseWrapper();
}

void LZPRLMTableViewController::viewDidLoad() {
    LZTableViewController::viewDidLoad();
    addDefaultBackBarButtonItem();
    prlmWrapper_ = ns::make<LZPRLMTableViewWrapper>(tableView());
    prlmWrapper_->setDelegate(ns::Ref<LZPRLMTableViewController>(ns::retained(this)));
    prlmWrapper_->setEnablePullRefresh(true);
    prlmWrapper_->initialize();
    skinPlainTableView(*tableView());
    prlmWrapper_->triggerPullRefresh();
}

void LZPRLMTableViewController::viewDidUnload() {
    LZTableViewController::viewDidUnload();
    releaseWrapper();
}

void LZPRLMTableViewController::releaseWrapper() {
    // This is reached from both viewDidUnload and the destructor, so the nil check makes the
    // second call do nothing.
    if (!prlmWrapper_) return;
    prlmWrapper_->destroy();
    prlmWrapper_ = {};
}

void LZPRLMTableViewController::didTriggerPullRefreshInWrapper(PRLMTableViewWrapper&) {
    // A refresh always restarts at the first page, whatever page was loaded before.
    resultSet_->setCurrentPage(1);
    reloadData();
}

void LZPRLMTableViewController::didTriggerLoadMoreInWrapper(PRLMTableViewWrapper&) {
    // Load-more advances one page: from page 3, the next reloadData loads page 4.
    resultSet_->setCurrentPage(resultSet_->currentPage() + 1);
    reloadData();
}

std::int64_t LZPRLMTableViewController::tableViewNumberOfRowsInSection(ui::TableView&, std::int64_t) {
    return static_cast<std::int64_t>(resultSet_->countOfItems());
}

void LZPRLMTableViewController::scrollViewDidScroll(ui::ScrollView& scrollView) {
    if (prlmWrapper_) prlmWrapper_->scrollViewDidScroll(scrollView);
}

void LZPRLMTableViewController::scrollViewDidEndDragging(ui::ScrollView& scrollView, bool) {
    if (prlmWrapper_) prlmWrapper_->scrollViewDidEndDragging(scrollView);
}
