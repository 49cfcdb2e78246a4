#pragma once

// A complete paged list screen: the skinned pull-to-refresh wrapper over the table and a result
// set whose page a refresh resets to 1 and a load-more advances. A subclass loads the current page
// in reloadData and, like every wrapper delegate, ends each load by reloading the table, setting
// load-more on the wrapper and calling its didFinishPullRefreshingOrLoadingMore.

#include "foundation/LZResultSet.h"
#include "ui/LZPRLMTableViewWrapper.h"
#include "ui/LZTableViewController.h"

class LZPRLMTableViewController : public LZTableViewController, public PRLMTableViewWrapperDelegate {
    NS_OBJECT(LZPRLMTableViewController, LZTableViewController)
public:
    LZPRLMTableViewController();
    ~LZPRLMTableViewController() override;

    const ns::Ref<LZResultSet>& resultSet() const { return resultSet_; }
    const ns::Ref<LZPRLMTableViewWrapper>& prlmWrapper() const { return prlmWrapper_; }

    // Loads the result set's current page.
    virtual void reloadData() {}

    void viewDidLoad() override;
    void viewDidUnload() override;
    void didTriggerPullRefreshInWrapper(PRLMTableViewWrapper& wrapper) override;
    void didTriggerLoadMoreInWrapper(PRLMTableViewWrapper& wrapper) override;
    std::int64_t tableViewNumberOfRowsInSection(ui::TableView& tableView, std::int64_t section) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;

private:
    void releaseWrapper();

    ns::Ref<LZResultSet> resultSet_ = ns::make<LZResultSet>();
    ns::Ref<LZPRLMTableViewWrapper> prlmWrapper_;
};
