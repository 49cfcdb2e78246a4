/*
 * Exercises two containers through a host::Host. One is a drawer controller wrapping a navigation
 * stack with a side panel, and the other is an expandable table whose rows unfold into sub-rows.
 * The drawer tests track appearance callbacks, the centre's slide, the panel's parallax transform,
 * and the gestures that open and close the drawer. The table tests check that flat row counts,
 * index-path mapping and row positions follow expansion, and that at most one row unfolds at a
 * time. They also check that a refresh asks the delegate which rows start expanded.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/host/Host.h"
#include "platform/ui/Button.h"
#include "platform/ui/DrawerController.h"
#include "platform/ui/ExpandableTableView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"

namespace {

using ns::make;
using ns::Ref;
using Log = std::vector<std::string>;

// Logs each appearance callback as "name.event" through log_, which must outlive the screen.
class AppearanceScreen : public ui::ViewController {
public:
    AppearanceScreen(Log* log, std::string name) : log_(log), name_(std::move(name)) {}
    void viewWillAppear(bool) override { log_->push_back(name_ + ".willAppear"); }
    void viewDidAppear(bool) override { log_->push_back(name_ + ".didAppear"); }
    void viewWillDisappear(bool) override { log_->push_back(name_ + ".willDisappear"); }
    void viewDidDisappear(bool) override { log_->push_back(name_ + ".didDisappear"); }

private:
    Log* log_;
    std::string name_;
};

// Members are built in declaration order. log comes before the screens that keep its address, and
// home comes before the navigation controller that wraps it.
struct DrawerStage {
    host::Host host;
    Log log;
    Ref<ui::Window> window = make<ui::Window>(cg::makeRect(0, 0, 375, 667));
    Ref<AppearanceScreen> home = make<AppearanceScreen>(&log, "home");
    Ref<AppearanceScreen> panel = make<AppearanceScreen>(&log, "panel");
    Ref<ui::NavigationController> navigation = make<ui::NavigationController>(home);
    Ref<ui::DrawerController> drawer = make<ui::DrawerController>(navigation, panel);
    DrawerStage() {
        drawer->setMaximumLeftDrawerWidth(276);
        drawer->setOpenDrawerGestureModeMask(ui::OpenDrawerGestureModeAll);
        drawer->setCloseDrawerGestureModeMask(ui::CloseDrawerGestureModeAll);
        // With factor 2, a closed drawer sits at -276 / 2 = -138, which the first test checks
        // after the drawer closes.
        drawer->setDrawerVisualStateBlock(ui::DrawerVisualState::parallaxVisualStateBlockWithParallaxFactor(2));
        window->setRootViewController(drawer);
        window->makeKeyAndVisible();
    }
};

TEST(DrawerController, TheCentreAppearsWithTheContainerAndTheDrawerWhileOpen) {
    DrawerStage s;
    EXPECT_EQ(s.log, (Log{"home.willAppear", "home.didAppear"}));
    EXPECT_EQ(ui::DrawerController::containing(*s.home), s.drawer);
    s.log.clear();
    bool done = false;
    s.drawer->toggleDrawerSide(ui::DrawerSide::Left, true, [&](bool finished) { done = finished; });
    EXPECT_EQ(s.drawer->openSide(), ui::DrawerSide::Left);
    // Even when animated, the centre's position already reads 276 right after the call. The panel
    // gets willAppear now and didAppear only once the host runs.
    EXPECT_EQ(s.navigation->view()->convertPointToView({0, 0}, nullptr).x, 276);
    EXPECT_EQ(s.panel->view()->frame().size.width, 276);
    EXPECT_EQ(s.panel->view()->transform(), cg::affineIdentity);  // fully shown: no parallax offset
    EXPECT_EQ(s.log, (Log{"panel.willAppear"}));
    s.host.runFor(1);
    EXPECT_TRUE(done);
    EXPECT_EQ(s.log, (Log{"panel.willAppear", "panel.didAppear"}));

    // A tap on the uncovered part of the centre closes the drawer.
    s.log.clear();
    // x = 330 is past the 276-point drawer, on the part of the centre still showing.
    s.host.tapAt(s.window, {330, 300});
    s.host.runFor(1);
    EXPECT_EQ(s.drawer->openSide(), ui::DrawerSide::None);
    EXPECT_EQ(s.navigation->view()->convertPointToView({0, 0}, nullptr).x, 0);
    EXPECT_EQ(s.log, (Log{"panel.willDisappear", "panel.didDisappear"}));
    EXPECT_FALSE(s.panel->view()->superview());
    EXPECT_EQ(s.panel->view()->transform(), cg::makeTranslation(-138, 0));
}

TEST(DrawerController, APanOnTheCentreOpensTheDrawerPastHalfItsWidth) {
    DrawerStage s;
    // An 80-point drag is under half of 276 (138), so the drawer settles closed; the 200-point
    // drag below passes half and opens it.
    s.host.drag(s.window, {20, 300}, {100, 300});
    s.host.runFor(1);
    EXPECT_EQ(s.drawer->openSide(), ui::DrawerSide::None);
    s.host.drag(s.window, {20, 300}, {220, 300});
    s.host.runFor(1);
    EXPECT_EQ(s.drawer->openSide(), ui::DrawerSide::Left);
}

TEST(DrawerController, TapsOnAClosedCentreReachItsViewsAndATapOnAnOpenOneClosesTheDrawer) {
    DrawerStage s;
    int taps = 0;
    auto button = make<ui::Button>(cg::makeRect(100, 300, 120, 44));
    button->addTarget(
        {}, "tap", [&](const ns::Id&, ui::Event*) { ++taps; }, ui::ControlEventTouchUpInside);
    s.home->view()->addSubview(button);
    s.host.runOnce();
    // The button spans x 100...220 and y 300...344 on the closed centre, so the tap reaches it.
    ASSERT_TRUE(s.host.tap(*button));
    EXPECT_EQ(taps, 1);

    s.drawer->openDrawerSide(ui::DrawerSide::Left, false);
    // With the drawer open, this tap only closes it; the button does not hear it, so taps stays 1.
    ASSERT_TRUE(s.host.tapAt(s.window, {320, 320}));
    s.host.runFor(1);
    EXPECT_EQ(s.drawer->openSide(), ui::DrawerSide::None);
    EXPECT_EQ(taps, 1);

    s.drawer->setCloseDrawerGestureModeMask(ui::CloseDrawerGestureModeNone);
    s.drawer->openDrawerSide(ui::DrawerSide::Left, false);
    s.host.tapAt(s.window, {320, 320});
    s.host.runFor(1);
    EXPECT_EQ(s.drawer->openSide(), ui::DrawerSide::Left) << "no closing tap without its mode";
}

// Sections of rows with sub-rows, as the catalogue screens use them.
class Catalogue : public ns::Object, public ui::ExpandableTableViewDelegate {
public:
    // Each section has three rows. Rows 0 and 1 have six sub-rows each and row 2 has none; rows
    // are 81 high and sub-rows 60.
    std::int64_t tableViewNumberOfRowsInSection(ui::TableView&, std::int64_t) override { return 3; }
    std::int64_t tableViewNumberOfSubRowsAtIndexPath(ui::ExpandableTableView&, const ui::IndexPathRef& ip) override {
        return ip->row() == 2 ? 0 : 6;
    }
    Ref<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& table, const ui::IndexPathRef& ip) override {
        auto cell = ns::cast<ui::ExpandableTableViewCell>(table.dequeueReusableCellWithIdentifier("row"));
        if (!cell) cell = make<ui::ExpandableTableViewCell>(ui::TableViewCellStyle::Default, std::string("row"));
        cell->setExpandable(true);
        cell->textLabel()->setText("row " + std::to_string(ip->row()));
        return cell;
    }
    Ref<ui::TableViewCell> tableViewCellForSubRowAtIndexPath(ui::ExpandableTableView& table,
                                                             const ui::IndexPathRef& ip) override {
        auto cell = table.dequeueReusableCellWithIdentifier("sub");
        if (!cell) cell = make<ui::ExpandableTableViewCell>(ui::TableViewCellStyle::Default, std::string("sub"));
        // row() is the parent row; the index at position 2 is the sub-row's number.
        cell->textLabel()->setText("sub " + std::to_string(ip->row()) + "." + std::to_string(ip->indexAtPosition(2)));
        return cell;
    }
    double tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPathRef&) override { return 81; }
    double tableViewHeightForSubRowAtIndexPath(ui::ExpandableTableView&, const ui::IndexPathRef&) override {
        return 60;
    }
    void tableViewWillDisplayCell(ui::TableView&, ui::TableViewCell&, const ui::IndexPathRef&) override { ++displayed; }
    void tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPathRef& ip) override {
        log.push_back("row " + std::to_string(ip->row()));
    }
    void tableViewDidSelectSubRowAtIndexPath(ui::ExpandableTableView&, const ui::IndexPathRef& ip) override {
        log.push_back("sub " + std::to_string(ip->row()) + "." + std::to_string(ip->indexAtPosition(2)));
    }
    bool tableViewShouldExpandSubRowsOfCellAtIndexPath(ui::ExpandableTableView&, const ui::IndexPathRef& ip) override {
        // Only row 1 starts expanded, and only once startExpanded is set.
        return startExpanded && ip->row() == 1;
    }
    int displayed = 0;
    bool startExpanded = false;
    Log log;
};

struct ExpandableStage {
    host::Host host;
    Ref<ui::Window> window = make<ui::Window>(cg::makeRect(0, 0, 375, 667));
    Ref<ui::ExpandableTableView> table =
        make<ui::ExpandableTableView>(cg::makeRect(0, 0, 375, 667), ui::TableViewStyle::Plain);
    Ref<Catalogue> catalogue = make<Catalogue>();
    ExpandableStage() {
        // With this set, unfolding one row folds any other.
        table->setShouldExpandOnlyOneCell(true);
        table->setExpandableDelegate(catalogue);
        window->addSubview(table);
        window->makeKeyAndVisible();
        window->layoutIfNeeded();
    }
    // Maps (row, section 0) to the table's flat index path and returns the cell found there, cast
    // to the expandable cell type.
    Ref<ui::ExpandableTableViewCell> rowCell(std::int64_t row) {
        return ns::cast<ui::ExpandableTableViewCell>(
            table->cellForRowAtIndexPath(table->tableIndexPathFor(ns::IndexPath::indexPathForRow(row, 0))));
    }
};

TEST(ExpandableTableView, TappingARowUnfoldsItsSubRowsOneRowAtATime) {
    ExpandableStage s;
    EXPECT_EQ(s.table->numberOfRowsInSection(0), 3);
    EXPECT_GT(s.catalogue->displayed, 0);
    s.host.tap(*s.rowCell(0));
    // Row 0 unfolds its six sub-rows: 3 + 6 = 9.
    EXPECT_EQ(s.table->numberOfRowsInSection(0), 9);
    EXPECT_TRUE(s.rowCell(0)->isExpanded());
    EXPECT_EQ(s.rowCell(0)->expandableView()->transform(), cg::makeRotation(M_PI));
    s.window->layoutIfNeeded();
    s.host.tap(*s.rowCell(1));
    EXPECT_EQ(s.table->numberOfRowsInSection(0), 9);  // row 0 folded, row 1 unfolded
    EXPECT_FALSE(s.table->isExpandedAtIndexPath(ns::IndexPath::indexPathForRow(0, 0)));
    EXPECT_TRUE(s.table->isExpandedAtIndexPath(ns::IndexPath::indexPathForRow(1, 0)));
    s.window->layoutIfNeeded();
    // With row 1 unfolded and row 0 folded, rows 0 and 1 take flat rows 0 and 1, and sub-rows 1
    // and 2 fill 2 and 3. Sub-row 3 therefore lands on flat row 4, with its top at 81 * 2 + 60 * 2
    // = 282.
    auto flat = s.table->tableIndexPathFor(ns::IndexPath::indexPathWithIndexes({0, 1, 3}));
    ASSERT_TRUE(flat);
    EXPECT_EQ(flat->row(), 4);
    EXPECT_EQ(s.table->rectForRowAtIndexPath(flat).origin.y, 81 * 2 + 60 * 2);
    s.host.tap(*s.table->cellForRowAtIndexPath(flat));
    EXPECT_EQ(s.catalogue->log, (Log{"row 0", "row 1", "sub 1.3"}));
    // A row without sub-rows still turns its indicator but adds nothing.
    s.window->layoutIfNeeded();
    // Tapping row 2 folds row 1 because only one row may expand. Row 2 has no sub-rows, so the
    // count falls back to 3.
    s.host.tap(*s.rowCell(2));
    EXPECT_EQ(s.table->numberOfRowsInSection(0), 3);
}

TEST(ExpandableTableView, RefreshAsksWhichRowsStartExpandedAndScrollsToTheRow) {
    ExpandableStage s;
    s.catalogue->startExpanded = true;
    // The refresh asks the delegate per row, so row 1 unfolds to give 9 rows; scrolling to row 0
    // leaves the offset at 0.
    s.table->refreshDataWithScrollingToIndexPath(ns::IndexPath::indexPathForRow(0, 0));
    EXPECT_EQ(s.table->numberOfRowsInSection(0), 9);
    EXPECT_EQ(s.table->contentOffset().y, 0);
    s.window->layoutIfNeeded();
    EXPECT_TRUE(s.rowCell(1)->isExpanded());
}

}  // namespace
