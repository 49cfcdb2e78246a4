/*
 * Tests for the home screen's catalogue row cells. They check how the rating icons and the
 * progress bar follow a row's counts, where each part of a cell is laid out, which exercise path
 * each catalogue or question-list row yields, and how the edit-button handler is attached. The
 * `counts` and `row` helpers build the row data these cells take through `setData`. The fixture
 * fixes the resource path, the text measurement and a 320×568 device before each test, and undoes
 * all three afterwards.
 */
#include <gtest/gtest.h>

#include <memory>

#include "exam/KVNCatalog.h"
#include "exam/KVNHomeDetailTableViewCell.h"
#include "exam/KVNHomeTableViewCell.h"
#include "exam/KVNRowHandlers.h"
#include "exam/KVNScreenOpener.h"
#include "foundation/ArrayTypeCast.h"
#include "platform/cg/TextEngine.h"
#include "platform/ns/Bundle.h"
#include "platform/ns/DeviceProfile.h"
#include "platform/ns/Number.h"
#include "platform/ns/String.h"
#include "platform/ui/NavigationController.h"
#include "ui/ImageSkin.h"
#include "ui/ViewSizes.h"
#include "tests/support/TreePaths.h"

namespace {

// Builds the data of one row with a fixed title. Only the three numbers vary between calls.
ns::Ref<ns::Dictionary> counts(std::int64_t correct, std::int64_t answered, std::int64_t total) {
    return ns::Dictionary::of({{KVNCatalogRowTitleKey, ns::str("阅读")},
                               {KVNCorrectNumberKey, ns::Number::withInt(correct)},
                               {KVNAnsweredNumberKey, ns::Number::withInt(answered)},
                               {KVNTotalNumberKey, ns::Number::withInt(total)}});
}

// Picks entry `entry` of item `index` in the first section of the exam type's catalogue, so the
// tests use real catalogue rows rather than hand-made ones.
ns::Ref<ns::Dictionary> row(std::uint64_t type, std::size_t index, std::size_t entry) {
    return lz_dictAtIndex(lz_arrayAtIndex(lz_arrayAtIndex(catalogForExamType(type), 0), index), entry);
}

// Compares the encoded PNG bytes with those of the coloured icon, so a separately loaded copy of
// the same picture still counts as lit. Icons with no image never count.
int litIcons(const KVNHomeTableViewCell& cell) {
    const auto lit = ui::pngRepresentation(*skinImageNamed("ico_tebri_list_color.png"));
    int count = 0;
    for (const auto& icon : cell.iconImages()) {
        if (icon->image() && ui::pngRepresentation(*icon->image())->isEqual(*lit)) ++count;
    }
    return count;
}

class KVNHomeCells : public testing::Test {
protected:
    // The order matters to the layout checks. Resources must be set for `skinImageNamed` to find
    // icons, the fixed text engine makes label widths predictable, and the 320-point screen sets
    // the cell width asserted below.
    void SetUp() override {
        ns::Bundle::setMainResourcePath(testsupport::sourcePath("resources"));
        cg::TextEngine::install(std::make_shared<cg::FixedTextEngine>());
        ns::DeviceProfile profile;
        profile.screenWidth = 320;
        profile.screenHeight = 568;
        ns::DeviceProfile::setCurrent(profile);
    }
    // Clearing the screen maker matters because the edit-button test registers a lambda that holds
    // a local vector by reference, which would dangle once that test ends.
    void TearDown() override {
        registerScreenMaker(KVNExamViewControllerClass, {});
        ns::DeviceProfile::reset();
        cg::TextEngine::install(nullptr);
        ns::Bundle::setMainResourcePath(std::nullopt);
    }
};

TEST_F(KVNHomeCells, RatingLightsIconsByTheShareOfRightAnswers) {
    struct Case {
        std::int64_t correct, total;
        int lit;
    };
    // Each case is correct, total, icons lit. Read from the table: 10% lights one, 20% two, 50%
    // three, 75% four, and 80% or more all five, while a zero total lights none instead of
    // dividing.
    const Case cases[] = {{0, 10, 0}, {1, 10, 1}, {1, 5, 2}, {1, 2, 3}, {3, 4, 4}, {4, 5, 5}, {10, 10, 5}, {3, 0, 0}};
    auto cell = ns::make<KVNHomeTableViewCell>(ui::TableViewCellStyle::Default, std::string("row"));
    // Starting from all five lit makes each case also prove that `setData` turns off icons left
    // over from the previous data.
    cell->setData(counts(5, 5, 5));
    ASSERT_EQ(litIcons(*cell), 5);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.correct) + " of " + std::to_string(c.total));
        EXPECT_EQ(KVNHomeTableViewCell::litRatingIcons(c.correct, c.total), c.lit);
        // Answered is set equal to total here, so only correct against total can account for the
        // rating.
        cell->setData(counts(c.correct, c.total, c.total));
        EXPECT_EQ(litIcons(*cell), c.lit) << "the reused cell shows exactly the new number";
    }
}

TEST_F(KVNHomeCells, TheBarGrowsWithTheAnsweredShareOfTheTrackBesideTheCount) {
    auto cell = ns::make<KVNHomeTableViewCell>(ui::TableViewCellStyle::Default, std::string("row"));
    ASSERT_EQ(width(*cell), 320);
    // 10 right out of 30 answered out of 300 in total. The count label shows answered/total.
    cell->setData(counts(10, 30, 300));
    EXPECT_EQ(cell->numberLabel()->text(), "30/300");
    const double labelWidth = width(*cell->numberLabel());
    EXPECT_EQ(labelWidth, 30) << "six characters of half the 10-point font";
    // The track is 320 − 40 − 30 − 10 = 240 points, and the bar takes 30/300 of it, which is 24
    // points.
    EXPECT_DOUBLE_EQ(width(*cell->progressImageView()), 30 * (320 - 40 - labelWidth - 10) / 300);

    // With only a title, every count reads as zero. The label shows "0/0", and the zero total
    // gives an empty bar and no lit icons rather than a division by zero.
    cell->setData(ns::Dictionary::of({{KVNCatalogRowTitleKey, ns::str("作文")}}));
    EXPECT_EQ(cell->numberLabel()->text(), "0/0");
    EXPECT_EQ(width(*cell->progressImageView()), 0);
    EXPECT_EQ(litIcons(*cell), 0);
}

TEST_F(KVNHomeCells, LayoutPlacesTitleEditSignBarAndRating) {
    auto cell = ns::make<KVNHomeTableViewCell>(ui::TableViewCellStyle::Default, std::string("row"));
    cell->setFrame(cg::makeRect(0, 0, 320, 81));
    cell->setData(counts(1, 2, 4));
    cell->layoutIfNeeded();
    // The chain runs arrow at x 2, name 2 points after it, then the 150×40 edit button 4 points
    // after the name.
    EXPECT_EQ(left(*cell->arrowImageView()), 2);
    EXPECT_EQ(left(*cell->nameLabel()), right(*cell->arrowImageView()) + 2);
    EXPECT_EQ(left(*cell->editButton()), right(*cell->nameLabel()) + 4);
    EXPECT_EQ(width(*cell->editButton()), 150);
    EXPECT_EQ(height(*cell->editButton()), 40);
    // The bar starts at x 20 and ends 16 points above the cell bottom. The count label sits 10
    // points after the bar, which is the 10 taken off the track width above.
    EXPECT_EQ(left(*cell->progressImageView()), 20);
    EXPECT_EQ(bottom(*cell->progressImageView()), 81 - 16);
    EXPECT_EQ(left(*cell->numberLabel()), right(*cell->progressImageView()) + 10);
    const auto& icons = cell->iconImages();
    // Five icons end at x 310 with 1-point gaps, and the row of icons is centred vertically on the
    // edit button.
    EXPECT_EQ(right(*icons[4]), 310);
    for (std::size_t i = 0; i + 1 < icons.size(); ++i) EXPECT_EQ(right(*icons[i]), left(*icons[i + 1]) - 1);
    EXPECT_EQ(centerY(*icons[0]), centerY(*cell->editButton()));

    // The detail cell hides the arrow, so its name starts at x 20, and its edit view follows the
    // name by 4 points.
    auto detail = ns::make<KVNHomeDetailTableViewCell>(ui::TableViewCellStyle::Default, std::string("sub"));
    detail->setFrame(cg::makeRect(0, 0, 320, 81));
    detail->setData(counts(1, 2, 4));
    detail->layoutIfNeeded();
    EXPECT_TRUE(detail->arrowImageView()->isHidden());
    EXPECT_EQ(left(*detail->nameLabel()), 20);
    EXPECT_EQ(left(*detail->editView()), right(*detail->nameLabel()) + 4);
}

TEST_F(KVNHomeCells, EditPathsOfCatalogueAndQuestionListRows) {
    struct Case {
        const char* name;
        ns::Ref<ns::Dictionary> data;
        const char* path;
    };
    // Each case is a label, a catalogue row and its expected path. Entry 0 of a row and a level
    // entry of the same row differ only in the level query, as the two TCF reading cases show.
    const Case catalogue[] = {
        {"TCF 阅读 B2", row(0, 2, 4), "q/C/R/32/exercise?q_tcf_level=b2"},
        {"TCF 阅读", row(0, 2, 0), "q/C/R/32/exercise"},
        {"TEF 听力", row(1, 0, 0), "q/E/L/exercise"},
        {"TEF 图表题", row(1, 2, 2), "q/E/R/16/exercise"},
        {"专四 作文", row(2, 4, 0), "q/S/C/60/exercise"},
    };
    for (const Case& c : catalogue) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(catalogExercisePath(c.data), c.path);
    }
    // Question-list rows take their path from "type" with a slash appended. A "sub_type" becomes
    // the level query, and here only the fav list sets `isFav`.
    const auto fav = questionListExercise(ns::Dictionary::of({{"type", ns::str("q/fav_list/16")}}));
    EXPECT_EQ(fav.path, "q/fav_list/16/");
    EXPECT_TRUE(fav.isFav);
    const auto wrong =
        questionListExercise(ns::Dictionary::of({{"type", ns::str("q/wrong_list/31")}, {"sub_type", ns::str("b2")}}));
    EXPECT_EQ(wrong.path, "q/wrong_list/31/?q_tcf_level=b2");
    EXPECT_FALSE(wrong.isFav);
}

// A screen that owns a table, as the catalogue screens do.
class TableOwner : public ui::ViewController, public ui::ExpandableTableViewDelegate {
    NS_OBJECT(TableOwner, ui::ViewController)
public:
    // The owner gives no rows. It only needs to be a view controller that is both the table's
    // expandable delegate and the root of a navigation stack.
    std::int64_t tableViewNumberOfRowsInSection(ui::TableView&, std::int64_t) override { return 0; }
    ns::Ref<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView&, const ui::IndexPathRef&) override {
        return {};
    }
    std::int64_t tableViewNumberOfSubRowsAtIndexPath(ui::ExpandableTableView&, const ui::IndexPathRef&) override {
        return 0;
    }
    ns::Ref<ui::TableViewCell> tableViewCellForSubRowAtIndexPath(ui::ExpandableTableView&,
                                                                 const ui::IndexPathRef&) override {
        return {};
    }
};

// The maker records the inputs and returns a bare controller, so the test sees both what would
// open and that it was pushed.
TEST_F(KVNHomeCells, TheEditButtonPushesTheExerciseOnTheDelegatesStackAndHoldsTheTableWeakly) {
    std::vector<KVNScreenInputs> made;
    registerScreenMaker(KVNExamViewControllerClass, [&made](const KVNScreenInputs& inputs) {
        made.push_back(inputs);
        return ns::make<ui::ViewController>();
    });
    auto owner = ns::make<TableOwner>();
    auto navigation = ns::make<ui::NavigationController>(owner);
    auto table = ns::make<ui::ExpandableTableView>(cg::makeRect(0, 0, 320, 480), ui::TableViewStyle::Plain);
    table->setExpandableDelegate(owner);
    auto cell = ns::make<KVNHomeDetailTableViewCell>(ui::TableViewCellStyle::Default, std::string("sub"));
    // The handler is attached before `setData`, so it must read the row's data at tap time.
    attachExerciseOpenHandler(*table, *cell);
    cell->setData(row(0, 1, 3));
    cell->editButton()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);

    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].path, "q/C/G/31/exercise?q_tcf_level=b1");
    EXPECT_EQ(made[0].navTitle, "B1");
    EXPECT_FALSE(made[0].isFav);
    // The stack grows from the owner alone to the owner plus the new screen.
    EXPECT_EQ(navigation->viewControllers().size(), 2u);

    const ns::Weak<ui::ExpandableTableView> weakTable(table);
    // `table` is the only strong reference the test holds, so the table goes away unless the
    // cell's handler keeps it.
    table.reset();
    EXPECT_FALSE(weakTable.lock()) << "the cell's handler does not keep the table";
    // With the table gone, a second tap must make no screen at all.
    cell->editButton()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    EXPECT_EQ(made.size(), 1u);
}

// Attaching to a plain table cell must be ignored. A home cell starts with no block, and `doTest`
// must cope with that before the handler is attached.
TEST_F(KVNHomeCells, OtherCellsKeepTheirHandler) {
    auto table = ns::make<ui::ExpandableTableView>(cg::makeRect(0, 0, 320, 480), ui::TableViewStyle::Plain);
    auto plain = ns::make<ui::TableViewCell>(ui::TableViewCellStyle::Default, std::string("plain"));
    attachExerciseOpenHandler(*table, *plain);
    auto cell = ns::make<KVNHomeTableViewCell>(ui::TableViewCellStyle::Default, std::string("row"));
    EXPECT_FALSE(cell->clickEditBlock());
    cell->doTest(nullptr);
    attachExerciseOpenHandler(*table, *cell);
    EXPECT_TRUE(cell->clickEditBlock());
}

}  // namespace
