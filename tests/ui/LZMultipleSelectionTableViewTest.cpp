/*
 * Tests LZMultipleSelectionTableView. When the process-wide platform flag is cleared, the table
 * handles multiple selection itself, toggling rows and telling the delegate once per tap, while
 * the base table's own flag stays off. The tests also cover selection surviving scrolling, being
 * cleared by reload, and the editing-only form, which applies only while editing. Where the
 * platform has the feature, the table passes it through. NotingRows supplies 30 reusable rows and
 * logs select and deselect calls. TearDown restores the static flag for the next test.
 */
#include "ui/LZMultipleSelectionTableView.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/TableViewCell.h"
#include "tests/ui/ScreenQueries.h"
#include "tests/ui/UiTestFixtures.h"

namespace {

using ns::make;
using ns::Ref;

// Thirty rows of 44 points that note what the table tells them.
struct NotingRows : ns::Object, ui::TableViewDataSource, ui::TableViewDelegate {
    NS_OBJECT(NotingRows, ns::Object)
public:
    std::vector<std::string> told;
    // Thirty rows of 44 points overflow the 480-point table, so scrolling matters.
    std::int64_t tableViewNumberOfRowsInSection(ui::TableView&, std::int64_t) override { return 30; }
    Ref<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& table, const ui::IndexPathRef&) override {
        if (auto cell = table.dequeueReusableCellWithIdentifier("row")) return cell;
        return make<ui::TableViewCell>(ui::TableViewCellStyle::Default, "row");
    }
    void tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPathRef& indexPath) override {
        told.push_back("select " + std::to_string(indexPath->row()));
    }
    void tableViewDidDeselectRowAtIndexPath(ui::TableView&, const ui::IndexPathRef& indexPath) override {
        told.push_back("deselect " + std::to_string(indexPath->row()));
    }
};

class LZMultipleSelectionTableViewTest : public SkinnedWindowTest<> {
protected:
    void SetUp() override {
        SkinnedWindowTest::SetUp();
        table_->setDataSource(rows_);
        table_->setDelegate(rows_);
        window_->addSubview(table_);
        table_->reloadData();
        // One loop turn lays out the first visible cells before any tap.
        host_.runOnce();
    }
    void TearDown() override {
        // The flag is static, so it is reset for later tests.
        LZMultipleSelectionTableView::setPlatformHasMultipleSelection(true);
        SkinnedWindowTest::TearDown();
    }
    void tapRow(std::int64_t r) {
        // Converts the row rect to window coordinates and taps at x 160, the middle of the row.
        const cg::Rect rect = table_->convertRectToView(table_->rectForRowAtIndexPath(row(r)), nullptr);
        ASSERT_TRUE(host_.tapAt(window_, {160, rect.origin.y + rect.size.height / 2}));
        host_.runOnce();
    }
    std::set<std::int64_t> selected() const {
        std::set<std::int64_t> rows;
        for (const auto& indexPath : table_->indexPathsForSelectedRows()) rows.insert(indexPath->row());
        return rows;
    }
    // Checks the visible cells' own state, apart from the table's list of selected index paths.
    std::set<std::int64_t> selectedCells() const {
        std::set<std::int64_t> rows;
        for (const auto& cell : table_->visibleCells()) {
            if (cell->isSelected()) rows.insert(table_->indexPathForCell(*cell)->row());
        }
        return rows;
    }

    Ref<NotingRows> rows_ = make<NotingRows>();
    Ref<LZMultipleSelectionTableView> table_ =
        make<LZMultipleSelectionTableView>(cg::Rect{{0, 0}, {320, 480}}, ui::TableViewStyle::Plain);
};

TEST_F(LZMultipleSelectionTableViewTest, OwnHandlingTogglesTappedRowsAndTellsTheDelegateOncePerTap) {
    LZMultipleSelectionTableView::setPlatformHasMultipleSelection(false);
    table_->setAllowsMultipleSelection(true);
    ASSERT_TRUE(table_->needsMultipleSelectionBackport());
    EXPECT_TRUE(table_->allowsMultipleSelection());
    // The qualified call reads the base table's flag, which stays off while the backport runs.
    EXPECT_FALSE(table_->ui::TableView::allowsMultipleSelection());

    for (std::int64_t r : {0, 2, 4}) tapRow(r);
    tapRow(2);
    EXPECT_EQ(selected(), (std::set<std::int64_t>{0, 4}));
    EXPECT_EQ(selectedCells(), (std::set<std::int64_t>{0, 4}));
    EXPECT_EQ(rows_->told, (std::vector<std::string>{"select 0", "select 2", "select 4", "deselect 2"}));
    // The platform selected nothing itself.
    EXPECT_FALSE(table_->indexPathForSelectedRow());

    // A row selected out of view shows selected when it scrolls in.
    table_->selectRowAtIndexPath(row(25), false, ui::TableViewScrollPosition::None);
    // Row 25 spans y 1100 to 1144; an offset of 900 places it 200 points down in view.
    table_->setContentOffset({0, 25 * 44 - 200});
    table_->layoutIfNeeded();
    const Ref<ui::TableViewCell> scrolledIn = table_->cellForRowAtIndexPath(row(25));
    ASSERT_TRUE(scrolledIn) << table_->contentOffset().y;
    EXPECT_TRUE(scrolledIn->isSelected());

    // Reloading drops every selection, both in the list and on the cells.
    table_->reloadData();
    host_.runOnce();
    EXPECT_TRUE(selected().empty());
    EXPECT_TRUE(selectedCells().empty());

    tapRow(27);
    // Turning off selection also turns off the backport and multiple selection.
    table_->setAllowsSelection(false);
    EXPECT_FALSE(table_->needsMultipleSelectionBackport());
    EXPECT_FALSE(table_->allowsMultipleSelection());
}

TEST_F(LZMultipleSelectionTableViewTest, EditingFormAppliesOnlyWhileEditing) {
    LZMultipleSelectionTableView::setPlatformHasMultipleSelection(false);
    table_->setAllowsMultipleSelectionDuringEditing(true);
    // Asking for the editing form also allows selection during editing.
    ASSERT_TRUE(table_->allowsSelectionDuringEditing());

    // Not editing: the platform's single selection.
    tapRow(1);
    tapRow(3);
    ASSERT_TRUE(table_->indexPathForSelectedRow());
    // Outside editing a second tap replaces the first, as in single selection.
    EXPECT_EQ(table_->indexPathForSelectedRow()->row(), 3);

    table_->setEditing(true, false);
    tapRow(5);
    tapRow(6);
    EXPECT_EQ(selected(), (std::set<std::int64_t>{5, 6}));
    // Leaving editing clears the rows chosen while editing.
    table_->setEditing(false, false);
    EXPECT_TRUE(selected().empty());
    EXPECT_TRUE(selectedCells().count(5) == 0 && selectedCells().count(6) == 0);
}

TEST_F(LZMultipleSelectionTableViewTest, WhereThePlatformHasItTheTableIsThePlatformsOwn) {
    table_->setAllowsMultipleSelection(true);
    // With the platform flag left true, no backport runs and the base table holds the setting.
    EXPECT_FALSE(table_->needsMultipleSelectionBackport());
    EXPECT_TRUE(table_->ui::TableView::allowsMultipleSelection());

    for (std::int64_t r : {0, 2, 4}) tapRow(r);
    tapRow(2);
    EXPECT_EQ(selected(), (std::set<std::int64_t>{0, 4}));
    EXPECT_EQ(selectedCells(), (std::set<std::int64_t>{0, 4}));
    EXPECT_EQ(rows_->told, (std::vector<std::string>{"select 0", "select 2", "select 4", "deselect 2"}));
}

}  // namespace
