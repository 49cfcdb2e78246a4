/*
 * Tests TableView through Rows, a data source and delegate over a list of per-section row counts
 * that builds cells through the table's reuse queue and records creations, displays and selection
 * callbacks. TableFixture wires a 375×440 plain table into a 375×667 window. Tests change Rows'
 * fields or counts and then call reloadAndLayout so the table asks again. The expectations assume
 * the table's 44-point row height. The checks cover reuse while scrolling, geometry, selection by
 * tap and by call, drag scrolling, scroll-to-row clamping, and the A–Z section index strip built
 * by Lettered, used by tap and by drag.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/host/Host.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewRendering.h"
#include "platform/ui/Window.h"

namespace {

using ns::make;
using ns::Ref;
using ui::IndexPathRef;

// A data source and delegate over sections of row counts, counting the cells it had to make.
class Rows : public ns::Object, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    explicit Rows(std::vector<std::int64_t> sectionRows) : counts(std::move(sectionRows)) {}
    std::int64_t numberOfSectionsInTableView(ui::TableView&) override {
        return static_cast<std::int64_t>(counts.size());
    }
    std::int64_t tableViewNumberOfRowsInSection(ui::TableView&, std::int64_t section) override {
        // counts is indexed directly, so section must be below counts.size().
        return counts[static_cast<std::size_t>(section)];
    }
    // Takes a queued "row" cell and makes one only on a miss, counting it in made. The label names
    // the index, so row 7 of section 0 reads "0.7".
    Ref<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& table, const IndexPathRef& ip) override {
        auto cell = table.dequeueReusableCellWithIdentifier("row");
        if (!cell) {
            cell = make<ui::TableViewCell>(ui::TableViewCellStyle::Default, std::string("row"));
            ++made;
        }
        cell->textLabel()->setText(std::to_string(ip->section()) + "." + std::to_string(ip->row()));
        return cell;
    }
    double tableViewHeightForRowAtIndexPath(ui::TableView& table, const IndexPathRef& ip) override {
        // With tallRow set, row 1 of each section is 100 points; other rows keep the table's
        // rowHeight.
        return tallRow && ip->row() == 1 ? 100 : table.rowHeight();
    }
    std::optional<std::string> tableViewTitleForHeaderInSection(ui::TableView&, std::int64_t section) override {
        // With titled set, each section gets a title, and the geometry test expects a 22-point
        // header for it.
        if (!titled) return std::nullopt;
        return "Section " + std::to_string(section);
    }
    IndexPathRef tableViewWillSelectRowAtIndexPath(ui::TableView&, const IndexPathRef& ip) override {
        log.push_back("willSelect " + std::to_string(ip->row()));
        // Returning an empty path refuses row 3: its willSelect is logged, but no didSelect
        // follows and the earlier selection stays.
        return ip->row() == 3 ? IndexPathRef() : ip;
    }
    void tableViewDidSelectRowAtIndexPath(ui::TableView&, const IndexPathRef& ip) override {
        log.push_back("didSelect " + std::to_string(ip->row()));
    }
    void tableViewDidDeselectRowAtIndexPath(ui::TableView&, const IndexPathRef& ip) override {
        log.push_back("didDeselect " + std::to_string(ip->row()));
    }
    // Counts will-display calls; scrolling through a thousand rows must drive this past 900.
    void tableViewWillDisplayCell(ui::TableView&, ui::TableViewCell&, const IndexPathRef&) override { ++displayed; }

    std::vector<std::int64_t> counts;
    bool tallRow = false;
    bool titled = false;
    int made = 0;
    int displayed = 0;
    std::vector<std::string> log;
};

// Makes Rows both data source and delegate and puts the table at the window's top-left.
struct TableFixture {
    explicit TableFixture(std::vector<std::int64_t> counts) : rows(make<Rows>(std::move(counts))) {
        table->setDataSource(rows);
        table->setDelegate(rows);
        window->addSubview(table);
        window->makeKeyAndVisible();
    }
    void reloadAndLayout() {
        table->reloadData();
        table->layoutIfNeeded();
    }
    host::Host host;
    Ref<ui::Window> window = make<ui::Window>(cg::makeRect(0, 0, 375, 667));
    Ref<ui::TableView> table = make<ui::TableView>(cg::makeRect(0, 0, 375, 440), ui::TableViewStyle::Plain);
    Ref<Rows> rows;
};

// 10000 rows of 44 points give 440000 of content, and 440/44 gives ten visible cells, all newly
// made.
TEST(TableView, TenThousandRowsMakeOnlyTheVisibleCellsAndReuseThemWhileScrolling) {
    TableFixture f({10000});
    f.reloadAndLayout();
    EXPECT_EQ(f.table->contentSize().height, 440000);
    EXPECT_EQ(f.table->visibleCells().size(), 10u);  // 440 / 44
    EXPECT_EQ(f.rows->made, 10);
    // 37-point steps seldom fall on a row edge, so partial rows at both edges allow an eleventh
    // visible cell. The last offset is 43993, and 43993/44 puts row 999 first.
    for (double y = 0; y < 44000; y += 37) {
        f.table->setContentOffset({0, y});
        f.table->layoutIfNeeded();
    }
    // At most one row more is ever on screen (a partial row at each edge).
    EXPECT_LE(f.rows->made, 12);
    EXPECT_LE(f.table->visibleCells().size(), 11u);
    auto first = f.table->indexPathsForVisibleRows().front();
    EXPECT_EQ(first->row(), static_cast<std::uint64_t>(f.table->contentOffset().y / 44));
    auto cell = f.table->cellForRowAtIndexPath(first);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->textLabel()->text(), "0." + std::to_string(first->row()));
    EXPECT_TRUE(f.table->indexPathForCell(*cell)->isEqual(*first));
    EXPECT_GT(f.rows->displayed, 900);
}

TEST(TableView, GeometryCountsHeadersTitlesAndRowHeightsFromTheDelegate) {
    // Header 120 is followed by section 0, with its header at 120–142 and rows at 142, 186 (100
    // tall) and 286, ending at 330. Section 1 has its header at 330–352 and rows at 352 and 396,
    // ending at 496. Its rect is 22+44+100=166 tall.
    TableFixture f({3, 2});
    f.rows->tallRow = true;
    f.rows->titled = true;
    auto header = make<ui::View>(cg::makeRect(0, 0, 10, 120));
    f.table->setTableHeaderView(header);
    f.reloadAndLayout();
    // header 120, then per section a 22-point title header and rows of 44, 100, 44 / 44, 100.
    EXPECT_EQ(f.table->rectForHeaderInSection(0), cg::makeRect(0, 120, 375, 22));
    EXPECT_EQ(f.table->rectForRowAtIndexPath(ns::IndexPath::indexPathForRow(1, 0)), cg::makeRect(0, 186, 375, 100));
    EXPECT_EQ(f.table->rectForSection(1), cg::makeRect(0, 330, 375, 166));
    EXPECT_EQ(f.table->contentSize().height, 496);
    // The header view keeps its height but is stretched to the table's width.
    EXPECT_EQ(header->frame(), cg::makeRect(0, 0, 375, 120));
    // y=300 falls in row 2 (286–330); y=130 falls in section 0's header (120–142).
    EXPECT_TRUE(f.table->indexPathForRowAtPoint({5, 300})->isEqual(*ns::IndexPath::indexPathForRow(2, 0)));
    EXPECT_FALSE(f.table->indexPathForRowAtPoint({5, 130}));  // on a section header
}

// After shrinking to one row, the two cells no longer shown go to the queue and the remaining row
// reuses a cell, so made stays 3.
TEST(TableView, ReloadDropsVisibleCellsIntoTheQueueAndRowsOutsideTheContentMakeNoCell) {
    TableFixture f({3});
    f.reloadAndLayout();
    EXPECT_EQ(f.table->visibleCells().size(), 3u);
    f.rows->counts = {1};
    f.reloadAndLayout();
    EXPECT_EQ(f.table->visibleCells().size(), 1u);
    EXPECT_EQ(f.table->reuseQueueSize(), 2u);
    EXPECT_EQ(f.rows->made, 3);
}

// Tapping row 2 deselects row 1 before selecting row 2. Row 3's refusal leaves row 2 selected and
// unselects the first cell.
TEST(TableView, TapsSelectThroughTheDelegateWhichMayRefuse) {
    TableFixture f({5});
    f.reloadAndLayout();
    auto cell = f.table->cellForRowAtIndexPath(ns::IndexPath::indexPathForRow(1, 0));
    f.host.tap(*cell);
    EXPECT_TRUE(cell->isSelected());
    f.host.tap(*f.table->cellForRowAtIndexPath(ns::IndexPath::indexPathForRow(2, 0)));
    f.host.tap(*f.table->cellForRowAtIndexPath(ns::IndexPath::indexPathForRow(3, 0)));
    EXPECT_EQ(f.rows->log, (std::vector<std::string>{"willSelect 1", "didSelect 1", "willSelect 2", "didDeselect 1",
                                                     "didSelect 2", "willSelect 3"}));
    EXPECT_EQ(f.table->indexPathForSelectedRow()->row(), 2u);
    EXPECT_FALSE(cell->isSelected());
    // Programmatic selection tells the delegate nothing.
    f.rows->log.clear();
    // Selecting and then deselecting by call produces no delegate log and leaves nothing selected.
    f.table->selectRowAtIndexPath(ns::IndexPath::indexPathForRow(4, 0), false, ui::TableViewScrollPosition::None);
    f.table->deselectRowAtIndexPath(ns::IndexPath::indexPathForRow(4, 0), false);
    EXPECT_TRUE(f.rows->log.empty());
    EXPECT_FALSE(f.table->indexPathForSelectedRow());
}

// A drag of 200 window points upward moves the content by more than 100, selects nothing, and is
// no longer dragging once it ends.
TEST(TableView, ADragScrollsInsteadOfSelecting) {
    TableFixture f({50});
    f.reloadAndLayout();
    f.host.drag(f.window, {100, 300}, {100, 100}, 6);
    EXPECT_TRUE(f.rows->log.empty());
    EXPECT_GT(f.table->contentOffset().y, 100);
    EXPECT_FALSE(f.table->isDragging());
}

// With multiple selection, a second tap on row 0 removes it and leaves row 2 as the only
// selection.
TEST(TableView, MultipleSelectionTogglesRows) {
    TableFixture f({4});
    f.table->setAllowsMultipleSelection(true);
    f.reloadAndLayout();
    f.table->tapRowAtIndexPath(ns::IndexPath::indexPathForRow(0, 0));
    f.table->tapRowAtIndexPath(ns::IndexPath::indexPathForRow(2, 0));
    EXPECT_EQ(f.table->indexPathsForSelectedRows().size(), 2u);
    f.table->tapRowAtIndexPath(ns::IndexPath::indexPathForRow(0, 0));
    ASSERT_EQ(f.table->indexPathsForSelectedRows().size(), 1u);
    EXPECT_EQ(f.table->indexPathsForSelectedRows().front()->row(), 2u);
}

// Row 50 at the top gives 50×44=2200. At the bottom, its bottom edge at 2244 minus the 440 height
// gives 1804. Row 99 at the top would need 4356, beyond the maximum 4400−440=3960.
TEST(TableView, ScrollToRowPlacesItAtTheAskedPosition) {
    TableFixture f({100});
    f.reloadAndLayout();
    f.table->scrollToRowAtIndexPath(ns::IndexPath::indexPathForRow(50, 0), ui::TableViewScrollPosition::Top, false);
    EXPECT_EQ(f.table->contentOffset().y, 2200);
    f.table->scrollToRowAtIndexPath(ns::IndexPath::indexPathForRow(50, 0), ui::TableViewScrollPosition::Bottom, false);
    EXPECT_EQ(f.table->contentOffset().y, 2244 - 440);
    f.table->scrollToRowAtIndexPath(ns::IndexPath::indexPathForRow(99, 0), ui::TableViewScrollPosition::Top, false);
    EXPECT_EQ(f.table->contentOffset().y, 4400 - 440);  // clamped to the end
}

// Twenty-six sections of five rows, titled and indexed A to Z.
class Lettered : public Rows {
public:
    // Twenty-six sections of five rows with titles on. When indexed is cleared, the title list is
    // empty and the strip goes away.
    Lettered() : Rows(std::vector<std::int64_t>(26, 5)) { titled = true; }
    std::vector<std::string> sectionIndexTitlesForTableView(ui::TableView&) override {
        std::vector<std::string> titles;
        if (!indexed) return titles;
        // emplace_back(1, letter) builds a one-character string for each letter.
        for (char letter = 'A'; letter <= 'Z'; ++letter) titles.emplace_back(1, letter);
        return titles;
    }
    bool indexed = true;
};

struct IndexedTable : TableFixture {
    // The base is built with no sections, then both roles are moved to lettered, which is
    // constructed before this body runs, and the table is reloaded.
    IndexedTable() : TableFixture({}) {
        table->setDataSource(lettered);
        table->setDelegate(lettered);
        reloadAndLayout();
    }
    // The centre of a title of the strip, in the window.
    cg::Point titleCentre(std::size_t index) const {
        // Converts the centre of a title's slot from the strip's coordinates to the window's,
        // which is where host taps are given.
        const auto& strip = table->sectionIndexView();
        const cg::Rect slot = strip->rectForTitleAtIndex(index);
        return strip->convertPointToView({cg::midX(slot), cg::midY(slot)}, window.get());
    }
    double offsetOfSection(std::int64_t section) const {
        // A section's top is capped by the maximum content offset, so late sections such as Z
        // expect the clamped offset.
        return std::min(table->rectForSection(section).origin.y, table->maximumContentOffset().y);
    }
    Ref<Lettered> lettered = make<Lettered>();
};

TEST(TableViewSectionIndex, TheTitlesStandAlongTheRightEdgeOfWhatIsInViewAndATapShowsTheirSection) {
    IndexedTable f;
    const ns::Ref<ui::TableSectionIndex> strip = f.table->sectionIndexView();
    ASSERT_TRUE(strip);
    EXPECT_EQ(strip->titles().size(), 26u);
    EXPECT_EQ(strip->superview().get(), f.table.get());
    // The strip is kWidth wide at the table's right edge and spans its 440-point height.
    EXPECT_EQ(strip->frame(), cg::makeRect(375 - ui::TableSectionIndex::kWidth, 0, ui::TableSectionIndex::kWidth, 440));
    // The titles one under the other, centred in the strip's height.
    const cg::Rect first = strip->rectForTitleAtIndex(0), last = strip->rectForTitleAtIndex(25);
    // Centred titles leave equal margins above the first and below the last.
    EXPECT_NEAR(cg::minY(first), 440 - cg::maxY(last), 0.001);
    EXPECT_GT(cg::minY(first), 0);

    // The strip is drawn: ink in its column, over the rows' white.
    auto context = cg::Context::createImageContext({375, 440}, true, 1);
    context->setFillColor(cg::Color::white());
    context->fillRect({{0, 0}, {375, 440}});
    ui::renderViewTree(*f.table, *context);
    auto picture = context->makeImage();
    int inked = 0;
    for (int y = 0; y < 440; ++y) {
        for (int x = 375 - 15; x < 375; ++x) {
            const cg::Color color = picture->colorAt(x, y);
            inked += color.blue > 0.5 && color.red < 0.5;
        }
    }
    EXPECT_GT(inked, 26 * 4) << "every title leaves some of the tint's blue";

    // Tapping M, at index 12, scrolls to section 12 without selecting the row that lies under the
    // strip.
    ASSERT_TRUE(f.host.tapAt(f.window, f.titleCentre(12)));
    EXPECT_EQ(f.table->contentOffset().y, f.offsetOfSection(12)) << "M";
    EXPECT_TRUE(f.lettered->log.empty()) << "the row under the strip is not selected";
    // Scrolled, the strip goes along with what is in view.
    f.table->layoutIfNeeded();
    EXPECT_EQ(strip->frame().origin.y, f.table->contentOffset().y);
    ASSERT_TRUE(f.host.tapAt(f.window, f.titleCentre(0)));
    EXPECT_EQ(f.table->contentOffset().y, 0) << "A";

    // Reloading without titles removes the strip from the table, as the kept reference shows.
    f.lettered->indexed = false;
    f.reloadAndLayout();
    EXPECT_FALSE(f.table->sectionIndexView());
    EXPECT_EQ(strip->superview(), nullptr);
}

TEST(TableViewSectionIndex, AFingerDraggedAlongTheStripShowsEachSectionItCrossesAndTheTableDoesNotScroll) {
    IndexedTable f;
    // Landing on B scrolls at once and starts tracking. Each move onto D, G and J scrolls to that
    // section while the table itself is not dragging.
    f.host.touchDown(f.window, f.titleCentre(1));
    EXPECT_EQ(f.table->contentOffset().y, f.offsetOfSection(1)) << "B, as the finger lands";
    EXPECT_TRUE(f.table->sectionIndexView()->isTracking());
    for (std::size_t index : {3u, 6u, 9u}) {
        // The strip goes along with the table while the finger moves on it.
        f.host.touchMove(f.titleCentre(index));
        EXPECT_EQ(f.table->contentOffset().y, f.offsetOfSection(static_cast<std::int64_t>(index))) << index;
        EXPECT_FALSE(f.table->isDragging());
    }
    // Past the last title the finger stays on it.
    cg::Point below = f.titleCentre(25);
    below.y += 40;
    f.host.touchMove(below);
    f.host.touchUp(below);
    EXPECT_EQ(f.table->contentOffset().y, f.offsetOfSection(25));
    EXPECT_FALSE(f.table->sectionIndexView()->isTracking());
    EXPECT_FALSE(f.table->isDragging());
    EXPECT_TRUE(f.lettered->log.empty());
}

}  // namespace
