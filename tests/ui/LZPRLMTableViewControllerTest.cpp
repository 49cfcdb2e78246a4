/*
 * Runs a paging question list end to end against a local test server. The list's reloadData asks
 * the service for the result set's current page. Its reply handler fills the result set, reloads
 * the table and tells the pull-refresh and load-more wrapper that it has finished. The fixture
 * points the service root at the server and routes question requests to a page builder that reads
 * a shared total. It then pumps the host main loop until a condition holds or ten seconds pass.
 * The tests cover the first load, loading more on a drag past the end, empty and failed refreshes,
 * the header shown mid-refresh, and the placeholder table's leftover height.
 */
#include "ui/LZPRLMTableViewController.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <memory>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "network/LZNetworkClient.h"
#include "network/LZServiceRoots.h"
#include "platform/host/Host.h"
#include "platform/ns/Array.h"
#include "platform/ns/Bundle.h"
#include "platform/ns/Number.h"
#include "platform/ns/String.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/Window.h"
#include "tests/support/ReferenceImage.h"
#include "tests/support/TestServer.h"
#include "tests/ui/UiTestFixtures.h"
#include "ui/DrawerNavigationController.h"
#include "ui/LZPlaceholderTableView.h"
#include "ui/LZTableViewCell.h"

namespace {

using ns::make;
using ns::Ref;
using testsupport::RecordedRequest;
using testsupport::Reply;
using testsupport::TestServer;

// A question list as the exam screens write theirs: each page from the service, then the table
// reloaded, load-more set and the wrapper told.
class QuestionList : public LZPRLMTableViewController {
public:
    // Set by show() before the window loads the list, and reloadData dereferences it, so show()
    // must come before any reload.
    Ref<LZNetworkClient> client;
    // Each reloadData appends the page it asked for, in call order, so tests can check exactly
    // which pages were requested.
    std::vector<std::uint64_t> pagesAsked;

    void reloadData() override {
        // The page is read from the result set when the call is made, so the wrapper must move
        // currentPage before calling reloadData. It is captured by value so the reply is handled
        // as the page it answers, even if the current page has moved on since.
        const std::uint64_t page = resultSet()->currentPage();
        pagesAsked.push_back(page);
        // A weak reference, so a reply that arrives after the list is released is dropped instead
        // of reaching a destroyed controller.
        ns::Weak<QuestionList> weakSelf(this);
        // The query becomes "page=N", which page() below parses by taking what follows the first
        // '='.
        client->getPath("questions", ns::Dictionary::of({{"page", ns::str(std::to_string(page))}}),
                        [weakSelf, page](const Ref<RVHTTPRequestOperationWrapper>&, const ns::Id& reply,
                                         const Ref<ns::Error>& error) {
                            const Ref<QuestionList> self = weakSelf.lock();
                            if (self) self->pageArrived(page, reply, error);
                        });
    }
    Ref<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                          const ui::IndexPathRef& indexPath) override {
        // A cell of the table's own cell class, reused where one is free, whose text is the
        // description of the item at that row.
        const Ref<LZTableViewCell> cell = LZTableViewCell::reusableCellOfTableView<LZTableViewCell>(tableView);
        cell->textLabel()->setText(
            resultSet()->objectInItemsAtIndex(static_cast<std::size_t>(indexPath->row()))->description());
        return cell;
    }

private:
    void pageArrived(std::uint64_t page, const ns::Id& reply, const Ref<ns::Error>& error) {
        // A first page replaces the list, so the items are cleared before the error check. A
        // failed refresh therefore leaves the list empty, which is why the failure test sees the
        // empty view.
        if (page == 1) resultSet()->removeAllItems();
        if (error) {
            // The screens word failures themselves; the empty view's own text serves here.
            tableView()->emptyView()->showErrorWithDescription(std::nullopt);
        } else if (const Ref<ns::Dictionary> body = ns::cast<ns::Dictionary>(reply)) {
            // A reply that is not a dictionary adds nothing, but the table is still reloaded and
            // the wrapper still told.
            resultSet()->addItems(body->objectForKey("items"));
            // A numeric total sets the expected count that hasMore works from. With total 45, two
            // pages give 40 items and more is still offered.
            if (const Ref<ns::Number> total = ns::cast<ns::Number>(body->objectForKey("total"))) {
                resultSet()->setExpectedItemCount(static_cast<std::uint64_t>(total->integerValue()));
            }
        }
        // The table is reloaded before the wrapper is told, so the rows already match the result
        // set when loading ends, which is the moment idle() waits for.
        tableView()->reloadData();
        // Load-more follows hasMore; with a total of 0 the test expects it switched off.
        prlmWrapper()->setEnableLoadMore(resultSet()->hasMore());
        prlmWrapper()->didFinishPullRefreshingOrLoadingMore();
    }
};

// Pages of 20 of a list of `total` questions.
Reply page(const RecordedRequest& request, int total) {
    // For "page=2" this takes "2" and yields 2.
    const int number = std::atoi(request.query.substr(request.query.find('=') + 1).c_str());
    std::string items;
    // Page n covers indices (n-1)*20 up to min(total, n*20). With total 45, page 3 gives indices
    // 40 to 44, five items, and a page past the end gives none.
    for (int i = (number - 1) * 20; i < std::min(total, number * 20); ++i) {
        // Items are numbered from 1 and joined by commas as quoted JSON strings.
        items += (items.empty() ? "" : ",") + std::string("\"第") + std::to_string(i + 1) + "题\"";
    }
    // The body carries the two keys pageArrived reads, items and total.
    return Reply::json("{\"items\":[" + items + "],\"total\":" + std::to_string(total) + "}");
}

class LZPRLMTableViewControllerTest : public ApplicationChromeTest {
protected:
    void SetUp() override {
        // The header's time is drawn in the references: the manual clock's start, read in UTC.
        setenv("TZ", "UTC", 1);
        // tzset makes the TZ just set take effect for the C time functions in this process.
        tzset();
        // Points the service root at the local server's /api/ path, so the client's relative
        // "questions" path reaches the route below.
        setenv("LZ_SERVICE_ROOT_KVNService", server_.url("/api/").c_str(), 1);
        ApplicationChromeTest::SetUp();
        // The route reads total_ on every request, so a test changes the next reply just by
        // storing a new total.
        server_.route("GET", "/api/questions",
                      [this](const RecordedRequest& request) { return page(request, total_.load()); });
    }
    void TearDown() override {
        ApplicationChromeTest::TearDown();
        // Unset so no later test inherits the local server's address.
        unsetenv("LZ_SERVICE_ROOT_KVNService");
    }
    // Shows the list in a navigation stack; its first page is asked for as it loads.
    void show() {
        list_->client = HTTPClient::create<LZNetworkClient>(ns::URL::withString(kKVNServiceBaseURL()));
        list_->setTitle(std::string("题库"));
        window_->setRootViewController(make<DrawerNavigationController>(list_));
        window_->makeKeyAndVisible();
        // A single pass only, so callers still settle afterwards to wait for the asynchronous
        // reply.
        host_.runOnce();
    }
    // Runs the main loop until the replies asked for have been handled and, unless told not to,
    // lets animations end and lays the window out as the next frame would.
    bool settle(const std::function<bool()>& done, bool thenAFrame = true) {
        // With a deadline, settle returns false instead of hanging, and the caller's ASSERT_TRUE
        // fails the test.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            host_.runOnce();
            // A short sleep gives the server thread time to answer without the loop spinning flat
            // out.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        if (!thenAFrame) return true;
        // Half a second of host time lets header and scroll animations run out before layout is
        // forced.
        host_.runFor(0.5);
        window_->layoutIfNeeded();
        return true;
    }
    // Checking that the wrapper exists first keeps this false until the list has loaded and made
    // one.
    bool idle() const { return list_->prlmWrapper() && !list_->prlmWrapper()->loading(); }

    TestServer server_;
    // 45 questions make pages of 20, 20 and 5.
    std::atomic<int> total_{45};
    host::Host host_;
    // The window size is the one the reference images were taken at.
    Ref<ui::Window> window_ = make<ui::Window>(cg::Rect{{0, 0}, {320, 568}});
    Ref<QuestionList> list_ = make<QuestionList>();
};

TEST_F(LZPRLMTableViewControllerTest, RefreshesOnLoadPagesOnADragPastTheEndAndShowsEmptyAndFailedLists) {
    show();
    ASSERT_TRUE(settle([&] { return server_.requestCount() == 1 && idle(); }));
    EXPECT_EQ(list_->pagesAsked, (std::vector<std::uint64_t>{1}));
    EXPECT_EQ(server_.requests()[0].query, "page=1");
    const Ref<LZTableView> table = list_->tableView();
    // 20 rows: page 1 of a 45-question list.
    EXPECT_EQ(table->numberOfRowsInSection(0), 20);
    // 20 of 45 loaded, so more is offered.
    EXPECT_TRUE(list_->prlmWrapper()->enableLoadMore());
    EXPECT_EQ(table->combinedContentOffset().y, 0) << "the header went away again";
    EXPECT_TRUE(table->emptyView()->isHidden());

    // Scrolled to the end, a drag further up loads page 2.
    table->setContentOffset(table->maximumContentOffset());
    // An upward drag from y 400 to y 250 in 6 steps, starting at the maximum offset.
    host_.drag(window_, {160, 400}, {160, 250}, 6);
    ASSERT_TRUE(settle([&] { return server_.requestCount() == 2 && idle(); }));
    EXPECT_EQ(server_.requests()[1].query, "page=2");
    EXPECT_EQ(list_->resultSet()->currentPage(), 2u);
    // Two pages of 20.
    EXPECT_EQ(table->numberOfRowsInSection(0), 40);

    // An empty list shows the empty view and stops offering more.
    total_ = 0;
    // The refresh asks for page 1 again, which clears the list and adds nothing, so the expected
    // count is 0.
    list_->prlmWrapper()->triggerPullRefresh();
    ASSERT_TRUE(settle([&] { return server_.requestCount() == 3 && idle(); }));
    EXPECT_EQ(table->numberOfRowsInSection(0), 0);
    EXPECT_FALSE(table->emptyView()->isHidden());
    EXPECT_FALSE(table->emptyView()->shouldShowError());
    EXPECT_FALSE(list_->prlmWrapper()->enableLoadMore());
    // An empty list shows no separators under the empty view.
    EXPECT_EQ(table->separatorStyle(), ui::TableViewCellSeparatorStyle::None);

    // A failed refresh puts the empty view in error mode; the next refresh leaves it.
    server_.route("GET", "/api/questions", Reply::text("down", 500));
    list_->prlmWrapper()->triggerPullRefresh();
    ASSERT_TRUE(settle([&] { return server_.requestCount() == 4 && idle(); }));
    EXPECT_FALSE(table->emptyView()->isHidden());
    EXPECT_TRUE(table->emptyView()->shouldShowError());
    EXPECT_EQ(table->emptyView()->titleLabel()->text(), "哎呀，网络不给力，稍后再试试吧");
    EXPECT_TRUE(testsupport::windowMatchesReference(host_, *window_, "ui/empty_list_error.png"));
    // The reply is held back so that the refresh is seen under way, then let through before the end.
    Reply heldFailure = Reply::text("down", 500);
    // The hold keeps the reply from being sent until release() is called.
    heldFailure.hold = std::make_shared<sampleservice::ReplyHold>();
    server_.route("GET", "/api/questions", heldFailure);
    list_->prlmWrapper()->triggerPullRefresh();
    // Without the extra frame, settle returns as soon as loading starts, so the state below is
    // read mid-refresh.
    ASSERT_TRUE(settle([&] { return list_->prlmWrapper()->loading(); }, false));
    // Error mode is left as soon as the refresh starts, before any reply.
    EXPECT_FALSE(table->emptyView()->shouldShowError());
    heldFailure.hold->release();
    ASSERT_TRUE(settle([&] { return server_.requestCount() == 5 && idle(); }));
}

TEST_F(LZPRLMTableViewControllerTest, AListMidRefreshShowsTheLoadingHeader) {
    show();
    ASSERT_TRUE(settle([&] { return server_.requestCount() == 1 && idle(); }));
    Reply held = Reply::json(R"({"items":[],"total":0})");
    held.hold = std::make_shared<sampleservice::ReplyHold>();
    server_.route("GET", "/api/questions", held);
    list_->prlmWrapper()->triggerPullRefresh();
    // A plain run rather than settle, since settle would wait for a reply that is held.
    host_.runFor(0.3);
    ASSERT_TRUE(list_->prlmWrapper()->isPullRefreshing());
    EXPECT_EQ(list_->prlmWrapper()->pullRefreshHeaderView()->promptLabel()->text(), "加载中...");
    EXPECT_TRUE(list_->prlmWrapper()->pullRefreshHeaderView()->activityIndicatorView()->isAnimating());
    EXPECT_TRUE(testsupport::windowMatchesReference(host_, *window_, "ui/list_mid_refresh.png"));
    // The held reply is let through before the list and the server go away.
    held.hold->release();
    EXPECT_TRUE(settle([&] { return !list_->prlmWrapper()->isPullRefreshing() && idle(); }));
}

// Rows of a fixed height, and the placeholder row filling what they leave.
class FixedHeightRows : public ns::Object, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    std::int64_t rows = 0;
    int reloads = 0;
    std::int64_t tableViewNumberOfRowsInSection(ui::TableView&, std::int64_t) override {
        // Counts how often the table asks for the row count, which the test uses to count reloads.
        ++reloads;
        return rows;
    }
    Ref<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& table, const ui::IndexPathRef&) override {
        return LZTableViewCell::reusableCellOfTableView<LZTableViewCell>(table);
    }
    // Every row is 50 points high.
    double tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPathRef&) override { return 50; }
};

TEST(LZPlaceholderTableViewTest, MeasuresTheSpaceTheRowsLeaveAndReloadsOnceMoreOnlyWhenThereIsSome) {
    host::Host host;
    const Ref<LZPlaceholderTableView> table =
        make<LZPlaceholderTableView>(cg::Rect{{0, 0}, {320, 500}}, ui::TableViewStyle::Plain);
    const Ref<FixedHeightRows> rows = make<FixedHeightRows>();
    table->setDataSource(rows);
    table->setDelegate(rows);
    rows->rows = 6;
    table->reloadData();
    // 500 points of table less 6 rows of 50 leaves 200 for the placeholder row.
    EXPECT_EQ(table->plachholderHeight(), 200);
    EXPECT_EQ(rows->reloads, 2) << "reloaded once more for the placeholder row";

    rows->rows = 12;
    rows->reloads = 0;
    table->reloadData();
    // 12 rows of 50 fill 600 points, more than the 500 available, so no space is left and no extra
    // reload happens.
    EXPECT_EQ(table->plachholderHeight(), 0);
    EXPECT_EQ(rows->reloads, 1);
}

}  // namespace
