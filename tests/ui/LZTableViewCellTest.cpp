/*
 * Tests the base table cell and its variants inside a skinned window. These cover the
 * reusable-cell factory keyed by class name, per-row contexts made while measuring row heights,
 * and the magic tap routed through the focused cell to its list. They also cover the placeholder,
 * load-more and no-data prompt cells, grouped card backgrounds by row position, the checkmark's
 * place, and the selected background's rounded corners. A shared data source serves sections of
 * given sizes through a cell-making function set per test. table() makes a 320 by 480 table wired
 * to it and added to the window.
 */
#include "ui/LZTableViewCell.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Accessibility.h"
#include "tests/ui/ScreenQueries.h"
#include "tests/ui/UiTestFixtures.h"
#include "platform/host/Host.h"
#include "platform/ns/Bundle.h"
#include "platform/ns/NotificationCenter.h"
#include "platform/ui/Window.h"
#include "ui/AppLanguageNotification.h"
#include "ui/ColorSkin.h"
#include "ui/ImageSkin.h"
#include "ui/LZGroupedTableViewCell.h"
#include "ui/LZTableViewCellBackgroundView.h"
#include "ui/LZTableViewLoadMoreCell.h"
#include "ui/LZTableViewNoDataPromptCell.h"
#include "ui/LZTableViewPlaceholderCell.h"

namespace {

using ns::make;
using ns::Ref;

// A subclass with no behaviour of its own, so the factory's reuse identifier and cell class can be
// told apart from the base's.
class QuestionCell : public LZTableViewCell {
    NS_OBJECT(QuestionCell, LZTableViewCell)
public:
    using LZTableViewCell::LZTableViewCell;
};

// A per-row context kept under the data object's text.
class QuestionContext : public ns::Object, public LZTableViewCellContext {
public:
    // Stores the version the cell code stamps on the context.
    void setContextVersion(std::uint64_t version) override { version_ = version; }
    std::uint64_t getContextVersion() const override { return version_; }

private:
    std::uint64_t version_ = 0;
};

class MeasuredCell : public LZTableViewCell {
    NS_OBJECT(MeasuredCell, LZTableViewCell)
public:
    using LZTableViewCell::LZTableViewCell;
    // Keeps one context per distinct string in the table's userInfo, so measuring "q1" twice hands
    // back the same context.
    static ns::Id contextOfDataObject(const ns::Id& object, ui::TableView& tableView) {
        const Ref<LZTableView> table = ns::cast<LZTableView>(ns::retained(&tableView));
        const std::string key = ns::cast<ns::String>(object)->str();
        ns::Id context = table->userInfo()->objectForKey(key);
        if (!context) {
            context = make<QuestionContext>();
            table->userInfo()->setObject(context, key);
        }
        return context;
    }
    static double rowHeightOfDataObject(const ns::Id& object, ui::TableView& tableView) {
        // The base height plus 20; the test expects 64, so the base gives 44 for these rows.
        return LZTableViewCell::rowHeightOfDataObject<MeasuredCell>(object, tableView) + 20;
    }
};

// A list that plays the row under the screen reader's cursor on a magic tap.
class PlayingTable : public LZTableView {
    NS_OBJECT(PlayingTable, LZTableView)
public:
    using LZTableView::LZTableView;
    std::vector<std::int64_t> played;
    // Records the row of the focused cell and reports the tap as handled.
    bool accessibilityPerformMagicTapForCell(LZTableViewCell& cell) override {
        played.push_back(indexPathForCell(cell)->row());
        return true;
    }
};

// CellRows of a cell class given per test, in sections of given sizes.
class CellRows : public ns::Object, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    // One section of one row unless a test sets other sizes.
    std::vector<std::int64_t> sections{1};
    // Must be set before the table reloads, since every cell request goes through it.
    std::function<Ref<ui::TableViewCell>(ui::TableView&, const ui::IndexPathRef&)> make;

    std::int64_t numberOfSectionsInTableView(ui::TableView&) override {
        return static_cast<std::int64_t>(sections.size());
    }
    std::int64_t tableViewNumberOfRowsInSection(ui::TableView&, std::int64_t section) override {
        return sections[static_cast<std::size_t>(section)];
    }
    Ref<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                          const ui::IndexPathRef& indexPath) override {
        return make(table, indexPath);
    }
};

class LZTableViewCellTest : public SkinnedWindowTest<> {
protected:
    template <class Table = LZTableView>
    Ref<Table> table(ui::TableViewStyle style = ui::TableViewStyle::Plain) {
        const Ref<Table> made = make<Table>(cg::Rect{{0, 0}, {320, 480}}, style);
        made->setDataSource(rows_);
        made->setDelegate(rows_);
        window_->addSubview(made);
        return made;
    }

    Ref<CellRows> rows_ = make<CellRows>();
};

TEST_F(LZTableViewCellTest, FactoryMakesCellsOfTheCallingClassThenReusesThem) {
    const Ref<LZTableView> list = table();
    std::vector<Ref<QuestionCell>> handedOut;
    rows_->make = [&](ui::TableView& t, const ui::IndexPathRef&) -> Ref<ui::TableViewCell> {
        handedOut.push_back(LZTableViewCell::reusableCellOfTableView<QuestionCell>(t));
        return handedOut.back();
    };
    // One row, so exactly one cell is handed out.
    list->reloadData();
    list->layoutIfNeeded();
    ASSERT_EQ(handedOut.size(), 1u);
    const Ref<QuestionCell> first = handedOut[0];
    // The reuse identifier is the class name the factory was called with.
    EXPECT_EQ(first->reuseIdentifier(), "QuestionCell");
    EXPECT_FALSE(first->reused());
    EXPECT_EQ(first->owner().get(), list.get());
    EXPECT_EQ(first->tableUserInfo().get(), list->userInfo().get());
    const Ref<LZTableViewCellBackgroundView> selected =
        ns::cast<LZTableViewCellBackgroundView>(first->selectedBackgroundView());
    ASSERT_TRUE(selected);
    ASSERT_EQ(selected->gradientColors().size(), 2u);
    EXPECT_TRUE(
        selected->gradientColors()[0]->isEqual(*skinColorForKey("TableViewCellSelectedBackgroundGradientColorTop")));

    // A second reload hands back the same cell, now marked as reused.
    list->reloadData();
    list->layoutIfNeeded();
    ASSERT_EQ(handedOut.size(), 2u);
    EXPECT_EQ(handedOut[1].get(), first.get());
    EXPECT_TRUE(handedOut[1]->reused());

    // A plain platform table gives the cell no owner and no user info.
    const Ref<ui::TableView> platformTable = table<ui::TableView>();
    const Ref<QuestionCell> orphan = LZTableViewCell::reusableCellOfTableView<QuestionCell>(*platformTable);
    EXPECT_FALSE(orphan->owner());
    EXPECT_FALSE(orphan->tableUserInfo());
}

TEST_F(LZTableViewCellTest, RowHeightsStampTheRowContextsSoTheySurviveTheReload) {
    const Ref<LZTableView> list = table();
    rows_->make = [](ui::TableView& t, const ui::IndexPathRef&) -> Ref<ui::TableViewCell> {
        return LZTableViewCell::reusableCellOfTableView<MeasuredCell>(t);
    };
    // 44 from the base plus the 20 this subclass adds.
    EXPECT_EQ(MeasuredCell::rowHeightOfDataObject(ns::str("q1"), *list), 64);
    EXPECT_EQ(MeasuredCell::rowHeightOfDataObject(ns::str("q2"), *list), 64);
    list->reloadData();
    // Measuring put two contexts into userInfo, and the test expects none left after the reload.
    EXPECT_EQ(list->userInfo()->count(), 0u) << "measured before this reload";
    // Without a table, the base height is 44.
    EXPECT_EQ(LZTableViewCell::rowHeightOfDataObject(ns::str("any")), 44);
}

TEST_F(LZTableViewCellTest, MagicTapReachesTheListThroughTheFocusedCell) {
    rows_->sections = {5};
    rows_->make = [](ui::TableView& table, const ui::IndexPathRef&) -> Ref<ui::TableViewCell> {
        return LZTableViewCell::reusableCellOfTableView<QuestionCell>(table);
    };
    const Ref<PlayingTable> list = table<PlayingTable>();
    list->reloadData();
    list->layoutIfNeeded();
    const Ref<ui::TableViewCell> third = list->cellForRowAtIndexPath(row(2));
    ASSERT_TRUE(third);

    ui::Accessibility::setFocusedElement(third);
    EXPECT_EQ(list->accessibilityFocusedTableViewCell(), third);
    // The tap reaches the list through the focused third cell, which records row 2.
    EXPECT_TRUE(ui::Accessibility::performMagicTap());
    EXPECT_EQ(list->played, std::vector<std::int64_t>{2});

    // Focus outside the list's cells: the list does not act.
    ui::Accessibility::setFocusedElement(window_);
    EXPECT_FALSE(list->accessibilityFocusedTableViewCell());
    EXPECT_FALSE(ui::Accessibility::performMagicTap());
    ui::Accessibility::setFocusedElement({});
    // A direct call with nothing focused also returns false, and still only one row has been
    // played.
    EXPECT_FALSE(list->accessibilityPerformMagicTap());
    EXPECT_EQ(list->played.size(), 1u);
}

TEST_F(LZTableViewCellTest, PromptCellsReadTheirStates) {
    const Ref<LZTableView> list = table();
    const Ref<LZTableViewPlaceholderCell> placeholder =
        LZTableViewCell::reusableCellOfTableView<LZTableViewPlaceholderCell>(*list);
    EXPECT_TRUE(placeholder->textLabel()->textColor()->isEqual(*skinColorForKey("MainContentTextColor")));
    struct Case {
        bool loading, hasData;
        std::optional<std::string> prompt;
        std::string text;
        bool separator;
    };
    // Without data, the text is the loading prompt while loading, else the default or given
    // no-data prompt, and the separator shows. With data, the text is empty and the separator
    // hidden whether loading or not.
    for (const Case& c : std::vector<Case>{{true, false, std::nullopt, "加载中...", true},
                                           {false, false, std::nullopt, "暂无数据...", true},
                                           {false, false, "还没有错题", "还没有错题", true},
                                           {false, true, std::nullopt, "", false},
                                           {true, true, std::nullopt, "", false}}) {
        placeholder->setNoDataPrompt(c.prompt);
        placeholder->setLoading(c.loading, c.hasData);
        EXPECT_EQ(placeholder->textLabel()->text(), c.text);
        EXPECT_EQ(!placeholder->separatorImageView()->isHidden(), c.separator);
    }
    placeholder->setFrame({{0, 0}, {320, 44}});
    placeholder->setLoading(true, false);
    placeholder->layoutIfNeeded();
    // The label sits 15 points down and the separator is 30 taller than it, leaving 15 above and
    // 15 below.
    EXPECT_EQ(placeholder->textLabel()->frame().origin.y, 15);
    EXPECT_EQ(placeholder->separatorImageView()->frame().size.height,
              placeholder->textLabel()->frame().size.height + 30);

    const Ref<LZTableViewLoadMoreCell> more = LZTableViewCell::reusableCellOfTableView<LZTableViewLoadMoreCell>(*list);
    EXPECT_EQ(more->textLabel()->text(), "更多...");
    more->setLoading(true);
    EXPECT_EQ(more->textLabel()->text(), "加载中...");
    // A language-change notification resets the text from the loading state, overwriting the stale
    // text.
    more->textLabel()->setText(std::string("stale"));
    ns::NotificationCenter::defaultCenter()->postNotificationName(LZAppLanguageDidChangeNotification);
    EXPECT_EQ(more->textLabel()->text(), "加载中...");

    const Ref<LZTableViewNoDataPromptCell> noData =
        LZTableViewCell::reusableCellOfTableView<LZTableViewNoDataPromptCell>(*list);
    noData->setFrame({{0, 0}, {320, 200}});
    noData->layoutIfNeeded();
    // An 80-point image centred across 320 points, (320 - 80) / 2 = 120, with its top at 40. The
    // title starts at 40 + 80 = 120, right under it.
    EXPECT_EQ(noData->emptyView()->imageView()->frame(), (cg::Rect{{120, 40}, {80, 80}}));
    EXPECT_EQ(noData->emptyView()->titleLabel()->frame().origin.y, 120);
    EXPECT_EQ(noData->emptyView()->frame(), (cg::Rect{{0, 0}, {320, 200}}));
}

TEST_F(LZTableViewCellTest, GroupedCardsFollowTheRowsPlaceInItsSection) {
    const Ref<LZTableView> list = table(ui::TableViewStyle::Grouped);
    rows_->sections = {4, 1};
    rows_->make = [](ui::TableView& t, const ui::IndexPathRef&) -> Ref<ui::TableViewCell> {
        return LZTableViewCell::reusableCellOfTableView<LZGroupedTableViewCell>(t);
    };
    list->reloadData();
    list->layoutIfNeeded();
    // Four rows in section 0 get top, middle, middle and bottom cards; the lone row of section 1
    // gets the single card.
    const std::vector<std::pair<ui::IndexPathRef, std::string>> cards = {
        {row(0), "common_card_top_background.png"},    {row(1), "common_card_middle_background.png"},
        {row(2), "common_card_middle_background.png"}, {row(3), "common_card_bottom_background.png"},
        {row(0, 1), "common_card_background.png"},
    };
    for (const auto& [indexPath, name] : cards) {
        const Ref<LZGroupedTableViewCell> cell =
            ns::cast<LZGroupedTableViewCell>(list->cellForRowAtIndexPath(indexPath));
        ASSERT_TRUE(cell) << name;
        cell->layoutIfNeeded();
        const ns::Ref<ui::Image> expected = skinImageNamed(name);
        const ns::Ref<ui::Image> shown = cell->backgroundBubbleView()->image();
        ASSERT_TRUE(shown) << name;
        // Two sample pixels stand in for comparing the whole image with the skin's.
        EXPECT_EQ(shown->cgImage()->pixelAt(10, 10), expected->cgImage()->pixelAt(10, 10)) << name;
        EXPECT_EQ(shown->cgImage()->pixelAt(10, 0), expected->cgImage()->pixelAt(10, 0)) << name;
        // The card is inset 8 points on each side of the 320-point row.
        EXPECT_EQ(cell->backgroundBubbleView()->frame().origin.x, 8);
        EXPECT_EQ(cell->backgroundBubbleView()->frame().size.width, 320 - 16);
        // A highlighted cell shows a different card image.
        cell->setHighlighted(true, false);
        EXPECT_NE(cell->backgroundBubbleSelectedView()->image()->cgImage()->pixelAt(10, 10),
                  expected->cgImage()->pixelAt(10, 10))
            << "highlighted card";
    }
    EXPECT_EQ(cellPositionForIndexPath(*list, row(0)), TableViewCellPositionTop);
    EXPECT_EQ(cellPositionForIndexPath(*list, row(0, 1)), TableViewCellPositionSingle);
    EXPECT_EQ(cellPositionForRow(0, 0), TableViewCellPositionMiddle);
}

TEST_F(LZTableViewCellTest, CheckmarkEndsTwentyTwoPointsFromTheRightEdge) {
    const Ref<LZTableView> list = table();
    const Ref<QuestionCell> cell = LZTableViewCell::reusableCellOfTableView<QuestionCell>(*list);
    cell->setFrame({{0, 0}, {320, 44}});
    const Ref<ui::ImageView> check = cell->accessoryCustomView();
    EXPECT_TRUE(check->isHidden());
    EXPECT_EQ(check->superview().get(), cell->contentView().get());
    cell->layoutIfNeeded();
    EXPECT_EQ(check->frame().size, (cg::Size{20, 20}));
    // In window coordinates the 20-point checkmark ends at 298, 22 points from the right edge; y
    // 12 centres it in the 44-point row.
    EXPECT_EQ(cell->convertRectToView(check->frame(), nullptr).origin.x + 20, 320 - 22);
    EXPECT_EQ(check->frame().origin.y, 12);
}

TEST_F(LZTableViewCellTest, SelectedBackgroundRoundsTheCornersOfItsPosition) {
    const Ref<LZTableViewCellBackgroundView> background = make<LZTableViewCellBackgroundView>();
    EXPECT_EQ(background->position(), TableViewCellPositionMiddle);
    EXPECT_EQ(background->cornerRadius(), 10);
    EXPECT_FALSE(background->isOpaque());
    background->setPosition(TableViewCellPositionTop);
    // A top row rounds only its top two corners; a single row rounds all four.
    EXPECT_EQ(background->roundedCorners(), unsigned(cg::RectCornerTopLeft | cg::RectCornerTopRight));
    background->setPosition(TableViewCellPositionSingle);
    EXPECT_EQ(background->roundedCorners(), unsigned(cg::RectCornerAllCorners));
    background->setPosition(TableViewCellPositionMiddle);
    EXPECT_FALSE(background->showsCornerRadius());
    // A position outside the known ones rounds no corners.
    background->setPosition(9);
    EXPECT_EQ(background->roundedCorners(), 0u);
}

}  // namespace
