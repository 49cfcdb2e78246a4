/*
 * Checks the master screen of the template on a headless host. SetUp builds a window whose root is
 * a navigation stack over the master. Each test then drives inserts, deletes, the bar items or
 * taps on cells, and lets the host run for a short time. After that it compares the master's
 * objects with the table's rows and with the detail screen pushed on the stack.
 */
#include <gtest/gtest.h>

#include "platform/host/Host.h"
#include "platform/ns/Date.h"
#include "platform/ns/IndexPath.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "shell/legacy/QadixMasterViewController.h"

namespace {

class QadixTemplateScreensTest : public testing::Test {
protected:
    void SetUp() override {
        window_ = ns::make<ui::Window>(cg::makeRect(0, 0, 375, 667));
        master_ = ns::make<QadixMasterViewController>();
        navigation_ = ns::make<ui::NavigationController>(master_);
        window_->setRootViewController(navigation_);
        window_->makeKeyAndVisible();
        // One turn of the host lets the window show the stack before any test reads the master's
        // table.
        host_.runOnce();
    }

    std::string rowText(std::int64_t row) {
        auto cell = master_->tableView()->cellForRowAtIndexPath(ns::IndexPath::indexPathForRow(row, 0));
        // "<no cell>" tells a row without a cell apart from a cell whose label has no text, which
        // reads as "".
        return cell ? cell->textLabel()->text().value_or("") : "<no cell>";
    }

    host::Host host_;
    ns::Ref<ui::Window> window_;
    ns::Ref<QadixMasterViewController> master_;
    ns::Ref<ui::NavigationController> navigation_;
};

TEST_F(QadixTemplateScreensTest, AddPutsTheCurrentDateOnTopAndDeleteRemovesItsRow) {
    // No objects collection exists before the first insert, and the table starts with no rows.
    EXPECT_FALSE(master_->objects());
    EXPECT_EQ(master_->tableView()->numberOfRowsInSection(0), 0);
    master_->insertNewObject({});
    // Moving the manual clock 5 seconds between the inserts makes the dates differ by more than 4
    // seconds. The later date must then be at index 0, which shows that each insert goes on top.
    host_.manualClock()->advanceSeconds(5);
    master_->insertNewObject({});
    host_.runFor(0.5);
    ASSERT_EQ(master_->objects()->count(), 2u);
    auto newest = ns::cast<ns::Date>(master_->objects()->objectAtIndex(0));
    auto oldest = ns::cast<ns::Date>(master_->objects()->objectAtIndex(1));
    ASSERT_TRUE(newest && oldest);
    EXPECT_GT(newest->timeIntervalSinceDate(*oldest), 4.0);
    EXPECT_EQ(rowText(0), newest->description());
    EXPECT_EQ(rowText(1), oldest->description());

    master_->tableView()->setEditing(true);
    // Committing the edit on row 0 removes the newest date, so the older one must move up to row 0
    // in both the objects and the table.
    master_->tableView()->commitEditingForRowAtIndexPath(ns::IndexPath::indexPathForRow(0, 0));
    host_.runFor(0.5);
    ASSERT_EQ(master_->objects()->count(), 1u);
    EXPECT_EQ(master_->objects()->objectAtIndex(0).get(), oldest.get());
    EXPECT_EQ(master_->tableView()->numberOfRowsInSection(0), 1);
    EXPECT_EQ(rowText(0), oldest->description());
}

TEST_F(QadixTemplateScreensTest, TheEditItemSwitchesEditingAndTheAddItemAdds) {
    auto edit = master_->navigationItem()->leftBarButtonItem();
    ASSERT_TRUE(edit);
    edit->sendAction();
    EXPECT_TRUE(master_->tableView()->isEditing());
    master_->navigationItem()->leftBarButtonItem()->sendAction();
    EXPECT_FALSE(master_->tableView()->isEditing());
    // The right item is the add item: one action adds exactly one row.
    master_->navigationItem()->rightBarButtonItem()->sendAction();
    EXPECT_EQ(master_->tableView()->numberOfRowsInSection(0), 1);
}

TEST_F(QadixTemplateScreensTest, ASelectionPushesTheDetailShowingTheItem) {
    master_->insertNewObject({});
    master_->insertNewObject({});
    host_.runFor(0.5);
    // Row 1 is tapped before row 0, so each pass must show the item of its own row rather than the
    // one from the pass before.
    for (std::int64_t row : {1, 0}) {
        SCOPED_TRACE(row);
        auto cell = master_->tableView()->cellForRowAtIndexPath(ns::IndexPath::indexPathForRow(row, 0));
        ASSERT_TRUE(cell);
        ASSERT_TRUE(host_.tap(*cell));
        host_.runFor(0.6);
        auto detail = ns::cast<QadixDetailViewController>(navigation_->topViewController());
        ASSERT_TRUE(detail);
        EXPECT_EQ(detail.get(), master_->detailViewController().get());
        const auto item = master_->objects()->objectAtIndex(static_cast<std::size_t>(row));
        EXPECT_EQ(detail->detailItem().get(), item.get());
        EXPECT_EQ(detail->detailDescriptionLabel()->text(), item->description());
        // Popping without animation and taking one host turn puts the master back on top before
        // the next tap.
        navigation_->popViewControllerAnimated(false);
        host_.runOnce();
    }
}

}  // namespace
