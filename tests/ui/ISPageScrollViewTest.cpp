/*
 * Tests a paging scroll view that keeps only a window of page views around the page shown.
 * Exercise acts as both data source and delegate: it builds one tagged view per page and logs
 * every removal and every shown page. kept() checks that each kept view sits inside the scroll
 * view at its slot and returns their indexes. The tests display pages directly and by swiping.
 * They check which pages are kept, the content offset and size, which views are reused rather than
 * remade, and the order of notifications.
 */
#include "ui/ISPageScrollView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/host/Host.h"
#include "platform/ui/Window.h"

namespace {

using ns::make;
using ns::Ref;

// An exercise screen: one view per question, everything the scroll view says noted.
class Exercise : public ns::Object, public ISPageScrollViewDataSource, public ISPageScrollViewDelegate {
public:
    // Returned as the page count, yet the cases show the scroll view treats it as the highest page
    // index. With 9, page 9 can be kept; 0 keeps page 0 alone; −1 keeps none.
    std::int64_t lastPage = 9;
    std::vector<std::int64_t> made;
    std::vector<std::string> notes;

    Ref<ui::View> viewForScrollView(ISPageScrollView&, std::int64_t page) override {
        made.push_back(page);
        const Ref<ui::View> view = make<ui::View>(cg::Rect{{0, 0}, {320, 400}});
        // The tag lets pageScrollViewWillRemoveView check it was handed the view made for that
        // page.
        view->setTag(page);
        return view;
    }
    std::int64_t numberOfPagesForPageScrollView(ISPageScrollView&) override { return lastPage; }
    void pageScrollViewWillRemoveView(ISPageScrollView&, ui::View& view, std::int64_t page) override {
        notes.push_back("will remove " + std::to_string(page) + (view.tag() == page ? "" : " (wrong view)"));
    }
    void pageScrollViewDidRemoveViewAtPage(ISPageScrollView&, std::int64_t page) override {
        notes.push_back("did remove " + std::to_string(page));
    }
    void pageScrollViewDidShowPage(ISPageScrollView&, std::int64_t page) override {
        notes.push_back("show " + std::to_string(page));
    }
};

std::vector<std::int64_t> kept(const ISPageScrollView& pages) {
    std::vector<std::int64_t> indexes;
    // Indexes are collected in the order the scroll view lists them, and the expected vectors
    // compare against that order.
    for (const auto& [index, view] : pages.scrollViewAvailablePages()) {
        EXPECT_EQ(view->superview().get(), &pages);
        // Kept views sit side by side, 320 points apart, starting from the first kept page. With
        // pages 4, 5 and 6 kept, page 5 is at x 320.
        EXPECT_EQ(view->frame().origin.x, static_cast<double>(index - pages.firstKeptPage()) * 320);
        indexes.push_back(index);
    }
    return indexes;
}

class ISPageScrollViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        window_->makeKeyAndVisible();
        window_->addSubview(pages_);
        pages_->setDataSource(exercise_);
        pages_->setPageDelegate(exercise_);
        // Three views: the page shown and one on either side.
        pages_->setNumberOfReusableViews(3);
    }

    host::Host host_;
    Ref<ui::Window> window_ = make<ui::Window>(cg::Rect{{0, 0}, {320, 480}});
    Ref<ISPageScrollView> pages_ = make<ISPageScrollView>(cg::Rect{{0, 0}, {320, 400}});
    Ref<Exercise> exercise_ = make<Exercise>();
};

TEST_F(ISPageScrollViewTest, TheWindowFollowsThePageShown) {
    EXPECT_TRUE(pages_->isPagingEnabled());
    EXPECT_FALSE(pages_->bounces());
    struct Case {
        std::int64_t reusable, last, page;
        std::vector<std::int64_t> kept;
        double offsetPages;
    };
    // With 3 views, last page 9 and page 5, the window is 4 to 6 and page 5 is one page in. At
    // either end it shrinks to two pages. With 4 views the extra page goes before, giving 3 to 6
    // with page 5 two pages in.
    const std::vector<Case> cases = {
        {3, 9, 0, {0, 1}, 0},    {3, 9, 5, {4, 5, 6}, 1}, {3, 9, 9, {8, 9}, 1}, {4, 9, 5, {3, 4, 5, 6}, 2},
        {3, 1, 0, {0, 1}, 0},    {3, 1, 1, {0, 1}, 1},    {3, 0, 0, {0}, 0},    {1, 9, 4, {4}, 0},
        {3, 9, 4, {3, 4, 5}, 1}, {3, -1, 0, {}, 0},
    };
    for (const Case& c : cases) {
        pages_->setNumberOfReusableViews(c.reusable);
        exercise_->lastPage = c.last;
        pages_->displayPage(c.page);
        EXPECT_EQ(kept(*pages_), c.kept) << c.reusable << "/" << c.last << "/" << c.page;
        EXPECT_EQ(pages_->contentOffset().x, c.offsetPages * 320) << c.page;
        // The content is exactly as wide as the kept pages, so it can scroll only across the pages
        // held.
        EXPECT_EQ(pages_->contentSize().width, static_cast<double>(c.kept.size()) * 320) << c.page;
        EXPECT_EQ(pages_->currentPageIndex(), c.page);
        // The stored count stays as set even when fewer pages are kept, as with 3 views over pages
        // 0 and 1.
        EXPECT_EQ(pages_->numberOfReusableViews(), c.reusable) << "the count is never lowered";
    }
}

TEST_F(ISPageScrollViewTest, KeptViewsAreReusedAndLeavingOnesAnnounced) {
    pages_->displayPage(5);
    EXPECT_EQ(exercise_->made, (std::vector<std::int64_t>{4, 5, 6}));
    EXPECT_EQ(exercise_->notes, (std::vector<std::string>{"show 5"}));
    exercise_->notes.clear();
    // Moving from 5 to 6 keeps 5 and 6 and makes only 7. It removes 4 with will-remove before
    // did-remove, both before the new page is announced.
    pages_->displayPage(6);
    EXPECT_EQ(exercise_->made, (std::vector<std::int64_t>{4, 5, 6, 7})) << "5 and 6 are kept";
    EXPECT_EQ(exercise_->notes, (std::vector<std::string>{"will remove 4", "did remove 4", "show 6"}));
}

TEST_F(ISPageScrollViewTest, ASwipeMovesOnePageAndRecentresTheWindow) {
    exercise_->lastPage = 1;
    pages_->displayPage(0);
    // A drag from x 300 to x 20 in six steps pulls the content left, onto the next page.
    host_.drag(window_, {300, 200}, {20, 200}, 6);
    host_.runFor(0.5);
    EXPECT_EQ(pages_->currentPageIndex(), 1) << "two pages and three reusable views: both kept, swipe between them";
    EXPECT_EQ(kept(*pages_), (std::vector<std::int64_t>{0, 1}));

    exercise_->lastPage = 9;
    pages_->displayPage(1);
    EXPECT_EQ(kept(*pages_), (std::vector<std::int64_t>{0, 1, 2})) << "a later longer list gets the full window";
    host_.drag(window_, {300, 200}, {20, 200}, 6);
    host_.runFor(0.5);
    EXPECT_EQ(pages_->currentPageIndex(), 2);
    EXPECT_EQ(kept(*pages_), (std::vector<std::int64_t>{1, 2, 3}));
    // After the swipe the window recentres on page 2, so the offset is one page, 320 points.
    EXPECT_EQ(pages_->contentOffset().x, 320);
}

}  // namespace
