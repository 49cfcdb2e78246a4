/*
 * Tests the table view and its controller in a real window. Each test builds a TableScreen, edits
 * its row counts and loading answer between reloads, shows it through the fixture's window and
 * host, and reads heights, insets, the empty view, cached contexts and accessibility indexes back
 * from the table. The table owns the empty view: it sizes it, configures it through a block, and
 * swaps the separator style and load-more state as rows come and go. Each reload also advances a
 * context version that decides which cached contexts survive.
 */
#include "ui/LZTableView.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/ui/ScreenQueries.h"
#include "tests/ui/UiTestFixtures.h"
#include "platform/host/Host.h"
#include "platform/ns/Bundle.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "ui/ColorSkin.h"
#include "ui/ImageSkin.h"
#include "ui/LZAsyncDrawingView.h"
#include "ui/LZTableViewController.h"
#include "ui/PRLMTableViewWrapper.h"

namespace {

using ns::make;
using ns::Ref;

// A list screen with a row count per section.
class TableScreen : public LZTableViewController, public PRLMTableViewWrapperDelegate {
public:
    // Defaults to a plain list; the grouped tests pass their style explicitly because heights,
    // separators and header sizes differ by style.
    explicit TableScreen(ui::TableViewStyle style = ui::TableViewStyle::Plain) : LZTableViewController(style) {}
    // One entry per section, each its row count. The default is a single empty section, so a
    // screen shown unchanged has no rows.
    std::vector<std::int64_t> sections{0};
    // Unset means the screen gives no loading answer; true makes the table hide its empty view.
    std::optional<bool> loading;

    std::int64_t numberOfSectionsInTableView(ui::TableView&) override {
        return static_cast<std::int64_t>(sections.size());
    }
    std::int64_t tableViewNumberOfRowsInSection(ui::TableView&, std::int64_t section) override {
        // Reads the count straight from the vector, so every section the table asks about needs an
        // entry.
        return sections[static_cast<std::size_t>(section)];
    }
    Ref<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView&, const ui::IndexPathRef&) override {
        // Every row gets a fresh default cell, since the tests read only geometry and indexes.
        return make<ui::TableViewCell>(ui::TableViewCellStyle::Default, "row");
    }
    std::optional<bool> tableViewIsLoading(ui::TableView&) override { return loading; }
};

// A per-row context as cell classes keep them.
class Context : public ns::Object, public LZTableViewCellContext {
public:
    // Holds the version the table stamps when it renders this context; the reload test compares it
    // with the table's current version.
    void setContextVersion(std::uint64_t version) override { version_ = version; }
    std::uint64_t getContextVersion() const override { return version_; }

private:
    std::uint64_t version_ = 0;
};

class LZTableViewTest : public SkinnedWindowTest<568> {
protected:
    // The screen's view loaded in the window.
    Ref<LZTableView> show(const Ref<TableScreen>& screen) {
        // One host turn after setting the root lets the view load and lay out before the table is
        // read.
        window_->setRootViewController(screen);
        host_.runOnce();
        return screen->tableView();
    }
};

TEST_F(LZTableViewTest, HeightsFollowTheHouseDefaultsOfPlainAndGroupedLists) {
    const Ref<TableScreen> grouped = make<TableScreen>(ui::TableViewStyle::Grouped);
    grouped->sections = {3, 1, 4};
    const Ref<LZTableView> table = show(grouped);
    table->reloadData();
    struct Case {
        std::int64_t section, row;
        double height;
    };
    // In a multi-row section the first and last rows read 45 and middle rows read 43, while a lone
    // row reads 47. For example, section 2 with four rows gives 45, 43, 43, 45.
    for (const Case& c : std::vector<Case>{
             {0, 0, 45}, {0, 1, 43}, {0, 2, 45}, {1, 0, 47}, {2, 0, 45}, {2, 1, 43}, {2, 2, 43}, {2, 3, 45}}) {
        EXPECT_EQ(table->rectForRowAtIndexPath(row(c.row, c.section)).size.height, c.height)
            << c.section << "/" << c.row;
    }
    // The first section's header is 4 and a later one is 2; the footer is 0 for a middle section
    // and 6 for the last.
    EXPECT_EQ(grouped->tableViewHeightForHeaderInSection(*table, 0), 4);
    EXPECT_EQ(grouped->tableViewHeightForHeaderInSection(*table, 2), 2);
    EXPECT_EQ(grouped->tableViewHeightForFooterInSection(*table, 1), 0);
    EXPECT_EQ(grouped->tableViewHeightForFooterInSection(*table, 2), 6);
    // A grouped list turns separators off and keeps a section header height of 15.
    EXPECT_EQ(table->separatorStyle(), ui::TableViewCellSeparatorStyle::None);
    EXPECT_EQ(table->sectionHeaderHeight(), 15);

    const Ref<TableScreen> plain = make<TableScreen>();
    plain->sections = {2};
    const Ref<LZTableView> plainTable = show(plain);
    // A row height of 0 falls back to 44, while a positive row height such as 60 passes through.
    plainTable->setRowHeight(0);
    EXPECT_EQ(plain->tableViewHeightForRowAtIndexPath(*plainTable, row(0)), 44);
    plainTable->setRowHeight(60);
    EXPECT_EQ(plain->tableViewHeightForRowAtIndexPath(*plainTable, row(1)), 60);
    EXPECT_EQ(plain->tableViewHeightForHeaderInSection(*plainTable, 0), 0);
    EXPECT_EQ(plainTable->separatorStyle(), ui::TableViewCellSeparatorStyle::SingleLine);
    // The plain list's base top inset is 64 even without a navigation bar.
    EXPECT_EQ(plainTable->baseContentInsetTop(), 64);
}

TEST_F(LZTableViewTest, UnderATranslucentBarTheListRestsBelowTheBar) {
    const Ref<TableScreen> screen = make<TableScreen>();
    screen->sections = {30};
    const Ref<ui::NavigationController> navigation = make<ui::NavigationController>(screen);
    window_->setRootViewController(navigation);
    host_.runOnce();
    const Ref<LZTableView> table = screen->tableView();
    // The list gets a 64 top inset and starts scrolled to -64. The combined values read 0, so the
    // base inset is netted out of them, while the scroll indicators keep 64.
    EXPECT_EQ(table->contentInset().top, 64);
    EXPECT_EQ(table->contentOffset().y, -64);
    EXPECT_EQ(table->combinedContentInset().top, 0);
    EXPECT_EQ(table->combinedContentOffset().y, 0);
    EXPECT_EQ(table->scrollIndicatorInsets().top, 64);
    // A second layout must not add the inset again; the check still reads 64, not 128.
    navigation->view()->setNeedsLayout();
    navigation->layoutContent();
    EXPECT_EQ(table->contentInset().top, 64) << "given once, not again at every layout";

    navigation->navigationBar()->setTranslucent(false);
    navigation->layoutContent();
    EXPECT_EQ(table->contentInset().top, 0) << "an opaque bar sits above the view instead";
}

TEST_F(LZTableViewTest, EmptyViewShowsWithoutRowsHidingSeparatorsAndLoadMoreUntilRowsArrive) {
    const Ref<TableScreen> screen = make<TableScreen>();
    screen->sections = {0, 0};
    const Ref<LZTableView> table = show(screen);
    // Load more is switched on here only so the checks below can see an empty list turn it off.
    const Ref<PRLMTableViewWrapper> wrapper = make<PRLMTableViewWrapper>(table);
    wrapper->setDelegate(screen);
    wrapper->setEnableLoadMore(true);
    wrapper->initialize();
    const Ref<ui::Color> lineColor = ui::Color::redColor();
    table->setSeparatorColor(lineColor);

    table->reloadData();
    // A reload with no rows does not create an empty view; one appears only after emptyView() is
    // asked for or a block is set.
    EXPECT_FALSE(table->hasEmptyView()) << "never asked for and no block: no empty view";

    const Ref<LZTableViewEmptyView> empty = table->emptyView();
    table->reloadData();
    EXPECT_FALSE(empty->isHidden());
    EXPECT_EQ(empty->frame(), (cg::Rect{{0, 0}, table->bounds().size}));
    // While the empty view shows, separators are off and clear, and the flag records this so the
    // earlier style and colour can come back.
    EXPECT_EQ(table->separatorStyle(), ui::TableViewCellSeparatorStyle::None);
    EXPECT_TRUE(table->separatorColor()->isEqual(*ui::Color::clearColor()));
    EXPECT_TRUE(table->showingEmptyViewSeparatorStyle());
    EXPECT_FALSE(wrapper->enableLoadMore());
    EXPECT_FALSE(empty->isUserInteractionEnabled());

    // A true loading answer hides the empty view even with no rows; reset() returns to no answer.
    screen->loading = true;
    table->reloadData();
    EXPECT_TRUE(empty->isHidden()) << "hidden while loading";
    screen->loading.reset();

    // Three rows in the first section hide the empty view and restore SingleLine separators and
    // the same colour object set before.
    screen->sections = {3, 0};
    table->reloadData();
    EXPECT_TRUE(empty->isHidden());
    EXPECT_EQ(table->separatorStyle(), ui::TableViewCellSeparatorStyle::SingleLine);
    EXPECT_EQ(table->separatorColor().get(), lineColor.get());
    EXPECT_FALSE(table->showingEmptyViewSeparatorStyle());

    // With a 120-point header, the empty view starts at y 120 instead of 0.
    screen->sections = {0};
    const Ref<ui::View> header = make<ui::View>(cg::Rect{{0, 0}, {320, 120}});
    table->setTableHeaderView(header);
    int configured = 0;
    // The block runs during the reload with the empty view; the counter only proves it ran at
    // least once.
    table->setEmptyViewBlock([&](LZTableViewEmptyView& view) {
        ++configured;
        view.titleLabel()->setText(std::string("暂无试卷"));
    });
    table->reloadData();
    EXPECT_EQ(empty->frame().origin.y, 120) << "under the table header";
    EXPECT_GE(configured, 1);
    EXPECT_EQ(empty->titleLabel()->text(), "暂无试卷");
}

TEST_F(LZTableViewTest, ReloadKeepsOnlyTheContextsItStampedAndPausesAsyncDrawing) {
    const Ref<TableScreen> screen = make<TableScreen>();
    screen->sections = {1};
    const Ref<LZTableView> table = show(screen);
    const Ref<Context> stale = make<Context>();
    const Ref<Context> fresh = make<Context>();
    const Ref<ns::Object> plain = ns::str("not a context");
    // userInfo holds a context stamped before the reload, one stamped during it, and an object
    // that is no context.
    table->userInfo()->setObject(stale, "stale");
    table->userInfo()->setObject(fresh, "fresh");
    table->userInfo()->setObject(plain, "plain");
    table->renderCellContext(stale.get());
    table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);

    const std::uint64_t before = table->contextVersion();
    screen->sections = {0};
    // The block runs inside the reload after the version has moved on, so fresh gets the new
    // version.
    table->setEmptyViewBlock([&](LZTableViewEmptyView&) { table->renderCellContext(fresh.get()); });
    table->reloadData();
    // Each reload advances the version by one. Contexts holding another version are removed from
    // userInfo, and objects that are no context stay.
    EXPECT_EQ(table->contextVersion(), before + 1);
    EXPECT_EQ(fresh->getContextVersion(), table->contextVersion());
    EXPECT_FALSE(table->userInfo()->objectForKey("stale"));
    EXPECT_TRUE(table->userInfo()->objectForKey("fresh"));
    EXPECT_TRUE(table->userInfo()->objectForKey("plain"));

    // A reload turns async drawing off everywhere; running the host for 0.12 seconds lets it come
    // back on.
    EXPECT_TRUE(LZAsyncDrawingView::asyncDrawingDisabledGlobally());
    host_.runFor(0.12);
    EXPECT_FALSE(LZAsyncDrawingView::asyncDrawingDisabledGlobally());
}

TEST_F(LZTableViewTest, ErrorModeShowsTheDefaultFailureAndGivesBackWhatItCovered) {
    // In the 320-wide view, the 100-point image is centred at x 110 and the 240-wide title at x
    // 40. The title starts at y 221, 11 below the image's bottom at 210.
    const Ref<LZTableViewEmptyView> empty = make<LZTableViewEmptyView>(cg::Rect{{0, 0}, {320, 500}});
    EXPECT_EQ(empty->imageView()->frame(), (cg::Rect{{110, 110}, {100, 100}}));
    EXPECT_EQ(empty->titleLabel()->frame(), (cg::Rect{{40, 221}, {240, 60}}));
    // The spinner's centre is 64 above the height's midpoint: 250 - 64 = 186.
    EXPECT_EQ(empty->indicatorView()->center(), (cg::Point{160, 250 - 64}));
    const Ref<ui::Image> picture = skinImageNamed("common_loading.png");
    empty->imageView()->setImage(picture);
    empty->titleLabel()->setText(std::string("还没有收藏"));

    // With no description, the default failure text and a 100x100 default image replace what was
    // shown, and the shown text and picture are kept as originals.
    empty->showErrorWithDescription(std::nullopt);
    EXPECT_EQ(empty->titleLabel()->text(), "哎呀，网络不给力，稍后再试试吧");
    ASSERT_TRUE(empty->imageView()->image());
    EXPECT_NE(empty->imageView()->image().get(), picture.get());
    EXPECT_EQ(empty->imageView()->image()->size(), (cg::Size{100, 100}));
    // Switching error mode on again must not overwrite the originals with the error content.
    empty->setShouldShowError(true);
    EXPECT_EQ(empty->originalText(), "还没有收藏") << "a repeated switch keeps the real originals";
    EXPECT_EQ(empty->originalImage().get(), picture.get());

    // Leaving error mode puts the originals back and clears the stored text.
    empty->setShouldShowError(false);
    EXPECT_EQ(empty->titleLabel()->text(), "还没有收藏");
    EXPECT_EQ(empty->imageView()->image().get(), picture.get());
    EXPECT_FALSE(empty->originalText());

    empty->showError(*ns::Error::withDescription("net", -1, "服务器开小差了"));
    EXPECT_EQ(empty->titleLabel()->text(), "服务器开小差了");

    // The spinner style hides the image and title and animates the indicator; switching back stops
    // the animation.
    empty->setStyle(LZTableViewEmptyView::StyleSpinner);
    EXPECT_TRUE(empty->imageView()->isHidden());
    EXPECT_TRUE(empty->titleLabel()->isHidden());
    EXPECT_FALSE(empty->indicatorView()->isHidden());
    EXPECT_TRUE(empty->indicatorView()->animating());
    empty->setStyle(LZTableViewEmptyView::StyleImageAndText);
    EXPECT_FALSE(empty->indicatorView()->animating());

    // The offset's y moves the image and the title: 110 - 80 = 30 and 221 - 80 = 141.
    empty->setContentOffset({0, -80});
    EXPECT_EQ(empty->imageView()->frame().origin.y, 30);
    EXPECT_EQ(empty->titleLabel()->frame().origin.y, 141);
}

TEST_F(LZTableViewTest, APullRefreshLeavesErrorModeAndSearchResultsReadNoResults) {
    const Ref<TableScreen> screen = make<TableScreen>();
    const Ref<LZTableView> table = show(screen);
    // The start of a pull refresh takes the empty view out of error mode, and marking the table as
    // a search result sets a title of its own.
    table->emptyView()->setShouldShowError(true);
    table->willBeginPullRefresh();
    EXPECT_FALSE(table->emptyView()->shouldShowError());
    table->setIsSearchResult(true);
    EXPECT_EQ(table->emptyView()->titleLabel()->text(), "无结果");
}

TEST_F(LZTableViewTest, AccessibilityIndexesCountVisibleSectionHeaders) {
    const Ref<TableScreen> screen = make<TableScreen>(ui::TableViewStyle::Grouped);
    screen->sections = {2, 3};
    const Ref<LZTableView> table = show(screen);
    table->reloadData();
    // Each visible section header takes an index before its rows, so row 1 of section 1 follows
    // header 0, two rows, header 1 and row 0, giving 5.
    EXPECT_EQ(table->accessibilityElementIndexForIndexPath(row(0, 0)), 1);
    EXPECT_EQ(table->accessibilityElementIndexForIndexPath(row(1, 1)), 1 + 2 + 1 + 1);
    // Layout first so the cell for row 1 of section 0 exists; its index is 2, after header 0 and
    // row 0.
    table->layoutIfNeeded();
    const Ref<ui::TableViewCell> cell = table->cellForRowAtIndexPath(row(1, 0));
    ASSERT_TRUE(cell);
    EXPECT_EQ(table->indexOfAccessibilityElement(*cell), 2);
    // For views that are not cells, one covering the table's bounds reads 1 and a 10-point one at
    // the corner reads -1.
    EXPECT_EQ(table->indexOfAccessibilityElement(ui::View(table->bounds())), 1) << "the first visible row";
    EXPECT_EQ(table->indexOfAccessibilityElement(ui::View(cg::Rect{{0, 0}, {10, 10}})), -1);
    EXPECT_NE(table->description().find("; contentInset = "), std::string::npos);
}

}  // namespace
