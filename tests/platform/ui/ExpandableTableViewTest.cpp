/*
 * Tests an expandable table whose rows can open sub-rows beneath them. Catalogue answers counts,
 * cells and heights, and logs every selection; TableStage puts a 320x480 table in a visible
 * window, lets only one row be expanded at a time, and records every cell passed to the
 * will-display hook. Tests read the visible row texts top to bottom, map between plain table index
 * paths and three-part (section, row, sub-row) paths, and follow each CountingCell's indicator
 * turns.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numbers>
#include <string>
#include <vector>

#include "platform/host/Host.h"
#include "platform/ui/ExpandableTableView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"

namespace {

using ns::make;
using ns::Ref;
using ui::IndexPathRef;

// Joins the indexes with dots: the row path for section 0, row 1 gives "0.1", the path {0, 1, 3}
// gives "0.1.3".
std::string pathText(const IndexPathRef& path) {
    std::string text;
    for (std::size_t i = 0; i < path->length(); ++i) text += (i ? "." : "") + std::to_string(path->indexAtPosition(i));
    return text;
}

// indexPathForRow takes the row first, so this swaps the arguments into section-then-row order.
IndexPathRef row(std::int64_t section, std::int64_t r) { return ns::IndexPath::indexPathForRow(r, section); }
IndexPathRef subRow(std::size_t section, std::size_t r, std::size_t sub) { return ns::IndexPath::indexPathWithIndexes({section, r, sub}); }

// Remembers every cell the table asks to turn its indicator.
class CountingCell : public ui::ExpandableTableViewCell {
public:
    using ui::ExpandableTableViewCell::ExpandableTableViewCell;
    // Records isExpanded after the base class turns the indicator, so true means the row has just
    // opened.
    void accessoryViewAnimation() override {
        ui::ExpandableTableViewCell::accessoryViewAnimation();
        turns.push_back(isExpanded());
    }
    std::vector<bool> turns;
};

// A catalogue: section 0 holds rows with 2, 3 and 0 sub-rows, section 1 one row with 1 sub-row.
class Catalogue : public ns::Object, public ui::ExpandableTableViewDelegate {
public:
    std::int64_t numberOfSectionsInExpandableTableView(ui::ExpandableTableView&) override { return 2; }
    std::int64_t expandableTableViewNumberOfRowsInSection(ui::ExpandableTableView&, std::int64_t section) override {
        return section == 0 ? 3 : 1;
    }
    std::int64_t expandableTableViewNumberOfSubRowsAtIndexPath(ui::ExpandableTableView&, const IndexPathRef& path) override {
        if (path->section() == 1) return 1;
        // Indexes the list by row number; section 0 only has rows 0 to 2.
        return std::vector<std::int64_t>{2, 3, 0}[static_cast<std::size_t>(path->row())];
    }
    Ref<ui::TableViewCell> expandableTableViewCellForRowAtIndexPath(ui::ExpandableTableView& table, const IndexPathRef& path) override {
        // Reuses a queued "row" cell when there is one; the cast gives null when there is none,
        // and a new cell is made.
        auto cell = ns::cast<CountingCell>(table.dequeueReusableCellWithIdentifier("row"));
        if (!cell) cell = make<CountingCell>(ui::TableViewCellStyle::Default, std::string("row"));
        // Every top-level row is marked expandable, even one with no sub-rows, which is why
        // tapping row 0.2 still expands it.
        cell->setExpandable(true);
        cell->textLabel()->setText("row " + pathText(path));
        return cell;
    }
    Ref<ui::TableViewCell> expandableTableViewCellForSubRowAtIndexPath(ui::ExpandableTableView& table, const IndexPathRef& path) override {
        auto cell = ns::cast<CountingCell>(table.dequeueReusableCellWithIdentifier("sub"));
        if (!cell) cell = make<CountingCell>(ui::TableViewCellStyle::Default, std::string("sub"));
        cell->textLabel()->setText("sub " + pathText(path));
        cell->setExpandable(false);
        return cell;
    }
    bool expandableTableViewShouldExpandSubRowsOfCellAtIndexPath(ui::ExpandableTableView&, const IndexPathRef& path) override {
        // Only row 0.1 starts expanded, and only when the stage asks for it.
        return startExpanded && path->section() == 0 && path->row() == 1;
    }
    // Rows are 81 points high and sub-rows 60, so with row 0.1 open the content is 4 × 81 + 3 × 60
    // = 504 points high.
    double expandableTableViewHeightForRowAtIndexPath(ui::ExpandableTableView&, const IndexPathRef&) override { return 81; }
    double expandableTableViewHeightForSubRowAtIndexPath(ui::ExpandableTableView&, const IndexPathRef&) override { return 60; }
    void expandableTableViewDidSelectRowAtIndexPath(ui::ExpandableTableView&, const IndexPathRef& path) override {
        log.push_back("row " + pathText(path));
    }
    void expandableTableViewDidSelectSubRowAtIndexPath(ui::ExpandableTableView&, const IndexPathRef& path) override {
        log.push_back("sub " + pathText(path));
    }

    bool startExpanded = false;
    std::vector<std::string> log;
};

struct TableStage {
    host::Host host;
    Ref<ui::Window> window = make<ui::Window>(cg::makeRect(0, 0, 320, 480));
    Ref<ui::ExpandableTableView> table = make<ui::ExpandableTableView>(cg::makeRect(0, 0, 320, 480));
    Ref<Catalogue> catalogue = make<Catalogue>();
    std::vector<std::string> shown;

    explicit TableStage(bool startExpanded = false) {
        catalogue->startExpanded = startExpanded;
        // Opening one row collapses any other open row.
        table->setShouldExpandOnlyOneCell(true);
        table->setDelegate(catalogue);
        // The hook records "path text"; since each text ends with its own path, the two halves of
        // an entry match when the path passed is right.
        table->setWillDisplayCellHook([this](ui::ExpandableTableView& tableView, ui::TableViewCell& cell, const IndexPathRef& path) {
            EXPECT_EQ(&tableView, table.get());
            shown.push_back(pathText(path) + " " + cell.textLabel()->text().value_or(""));
        });
        window->addSubview(table);
        window->makeKeyAndVisible();
        // Reload then lay out, so cells exist before the first check.
        table->reloadData();
        table->layoutIfNeeded();
    }
    // The texts of the table's rows, top to bottom.
    std::vector<std::string> rows() {
        table->layoutIfNeeded();
        std::vector<std::string> texts;
        for (std::int64_t s = 0; s < table->numberOfSections(); ++s) {
            for (std::int64_t r = 0; r < table->numberOfRowsInSection(s); ++r) {
                // Plain table paths include open sub-rows in order, so sub-row texts appear
                // inline; "?" marks a row with no cell.
                auto cell = table->cellForRowAtIndexPath(row(s, r));
                texts.push_back(cell ? cell->textLabel()->text().value_or("") : "?");
            }
        }
        return texts;
    }
    // Takes an expandable path, not a table path.
    Ref<CountingCell> cellAt(const IndexPathRef& path) { return ns::cast<CountingCell>(table->cellForExpandableIndexPath(path)); }
    void tapTableRow(std::int64_t section, std::int64_t r) {
        // Takes a plain table path; the layout afterwards lets rows() see the new arrangement.
        table->tapRowAtIndexPath(row(section, r));
        table->layoutIfNeeded();
    }
};

TEST(ExpandableTableViewTest, TappingARowShowsItsSubRowsAndCollapsesTheOtherExpandedRow) {
    TableStage stage;
    EXPECT_EQ(stage.rows(), (std::vector<std::string>{"row 0.0", "row 0.1", "row 0.2", "row 1.0"}));

    stage.tapTableRow(0, 0);
    // Row 0.0's two sub-rows appear right below it, numbered from 1.
    EXPECT_EQ(stage.rows(), (std::vector<std::string>{"row 0.0", "sub 0.0.1", "sub 0.0.2", "row 0.1", "row 0.2", "row 1.0"}));
    EXPECT_TRUE(stage.table->isExpandedAtIndexPath(row(0, 0)));
    EXPECT_EQ(stage.cellAt(row(0, 0))->turns, (std::vector<bool>{true}));

    // Row 1 of section 1 lies below the open sub-rows; tapping it collapses row 0.0 first.
    stage.tapTableRow(1, 0);
    EXPECT_EQ(stage.rows(), (std::vector<std::string>{"row 0.0", "row 0.1", "row 0.2", "row 1.0", "sub 1.0.1"}));
    EXPECT_FALSE(stage.table->isExpandedAtIndexPath(row(0, 0)));
    EXPECT_TRUE(stage.table->isExpandedAtIndexPath(row(1, 0)));

    // Sub-rows report (section, row, sub-row) counted from 1; a second tap closes its row.
    stage.tapTableRow(1, 1);
    stage.tapTableRow(1, 0);
    EXPECT_EQ(stage.rows(), (std::vector<std::string>{"row 0.0", "row 0.1", "row 0.2", "row 1.0"}));
    // A row without sub-rows still turns its indicator.
    stage.tapTableRow(0, 2);
    EXPECT_TRUE(stage.table->isExpandedAtIndexPath(row(0, 2)));
    EXPECT_EQ(stage.rows().size(), 4u);
    // Row taps are logged with two-part paths and sub-row taps with three-part paths.
    EXPECT_EQ(stage.catalogue->log, (std::vector<std::string>{"row 0.0", "row 1.0", "sub 1.0.1", "row 1.0", "row 0.2"}));
}

TEST(ExpandableTableViewTest, IndexPathsMapBothWaysAroundExpandedRows) {
    TableStage stage(true);
    // Row 0.1 starts expanded with its three sub-rows.
    EXPECT_EQ(stage.rows(), (std::vector<std::string>{"row 0.0", "row 0.1", "sub 0.1.1", "sub 0.1.2", "sub 0.1.3", "row 0.2", "row 1.0"}));
    struct Case {
        IndexPathRef table;
        std::string expandable;
    } cases[] = {
        {row(0, 0), "0.0"}, {row(0, 1), "0.1"}, {row(0, 2), "0.1.1"}, {row(0, 4), "0.1.3"}, {row(0, 5), "0.2"}, {row(1, 0), "1.0"},
    };
    for (const auto& c : cases) {
        auto mapped = stage.table->expandableIndexPathForTableIndexPath(c.table);
        ASSERT_TRUE(mapped) << pathText(c.table);
        EXPECT_EQ(pathText(mapped), c.expandable);
        // Each mapping must also map back to the same table path.
        EXPECT_TRUE(stage.table->tableIndexPathForExpandableIndexPath(mapped)->isEqual(*c.table)) << c.expandable;
    }
    // Section 0 shows 6 rows, 3 rows plus 3 sub-rows, so table row 6 has no mapping.
    EXPECT_FALSE(stage.table->expandableIndexPathForTableIndexPath(row(0, 6)));
    // Row 0.1 has only 3 sub-rows.
    EXPECT_FALSE(stage.table->tableIndexPathForExpandableIndexPath(subRow(0, 1, 4)));
    EXPECT_FALSE(stage.table->tableIndexPathForExpandableIndexPath(subRow(0, 0, 1)));  // row 0.0 is closed
    EXPECT_FALSE(stage.table->tableIndexPathForExpandableIndexPath(subRow(0, 1, 0)));  // sub-rows count from 1
    // Heights come from the row and sub-row questions.
    EXPECT_EQ(stage.table->contentSize().height, 4 * 81 + 3 * 60);
}

TEST(ExpandableTableViewTest, WillDisplayHookSeesEveryCellWithItsOwnIndexPathAndRefreshStartsOver) {
    TableStage stage;
    stage.tapTableRow(0, 0);
    EXPECT_NE(std::find(stage.shown.begin(), stage.shown.end(), "0.0.2 sub 0.0.2"), stage.shown.end());
    EXPECT_NE(std::find(stage.shown.begin(), stage.shown.end(), "1.0 row 1.0"), stage.shown.end());
    // Each entry's leading path must equal the path at the end of its text, so no cell was
    // reported with another row's path.
    for (const auto& entry : stage.shown) EXPECT_EQ(entry.substr(0, entry.find(' ')), entry.substr(entry.rfind(' ') + 1)) << entry;

    auto cell = stage.cellAt(row(0, 0));
    ASSERT_TRUE(cell);
    ASSERT_TRUE(cell->expansionIndicatorView());
    // An expanded row's indicator is turned by pi.
    EXPECT_EQ(cell->expansionIndicatorView()->transform(), cg::makeRotation(std::numbers::pi));
    cell->removeIndicatorView();
    // Removing the indicator leaves the cell with no accessory view.
    EXPECT_FALSE(cell->accessoryView());

    // Refreshing closes every row and scrolls to row 0.0, so the content offset is back at 0.
    stage.table->refreshDataWithScrollingToIndexPath(row(0, 0));
    EXPECT_EQ(stage.rows(), (std::vector<std::string>{"row 0.0", "row 0.1", "row 0.2", "row 1.0"}));
    EXPECT_EQ(stage.table->contentOffset().y, 0);
    // A reused row cell gets its indicator back, turned to the row's state.
    auto again = stage.cellAt(row(0, 0));
    ASSERT_TRUE(again && again->expansionIndicatorView());
    // A collapsed row's indicator carries the identity transform.
    EXPECT_EQ(again->expansionIndicatorView()->transform(), cg::AffineTransform{});
}

}  // namespace
