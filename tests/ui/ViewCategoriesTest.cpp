/*
 * Exercises free helper functions on views: frame edge setters and getters, screen positions
 * through a scrolled ancestor, expanded frames, depth-first finders and the stoppable subview
 * walk, finding a controller, rendering a view to an image, locating parts of search bars, table
 * views and web views, and scrolling to the top or bottom. Each test builds small view trees
 * directly and checks exact numbers. The search-bar test sets a device profile, which its fixture
 * resets after the test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/ns/DeviceProfile.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/TableView.h"
#include "platform/ui/WebView.h"
#include "ui/ScrollViewUtilities.h"
#include "ui/SearchBarElements.h"
#include "ui/TableViewElements.h"
#include "ui/ViewSizes.h"
#include "ui/ViewWalkSubview.h"
#include "ui/WebViewHelper.h"

namespace {

// Makes a plain view with the given frame.
ns::Ref<ui::View> viewAt(double x, double y, double w, double h) {
    return ns::make<ui::View>(cg::Rect{{x, y}, {w, h}});
}

TEST(ViewSizesTest, EdgeSettersMoveOrResizeOnlyWhatTheyName) {
    using Setter = void (*)(ui::View&, double);
    struct Case {
        const char* name;
        Setter set;
        double value;
        cg::Rect frame;
    };
    // All cases start from 10,20 with size 30 by 40. Setting the right edge to 100 puts x at 100 -
    // 30 = 70. Setting centerX to 50 puts x at 50 - 15 = 35. Width and height keep the origin.
    const Case cases[] = {
        {"left", setLeft, 7, {{7, 20}, {30, 40}}},         {"top", setTop, 7, {{10, 7}, {30, 40}}},
        {"right", setRight, 100, {{70, 20}, {30, 40}}},    {"bottom", setBottom, 100, {{10, 60}, {30, 40}}},
        {"centerX", setCenterX, 50, {{35, 20}, {30, 40}}}, {"centerY", setCenterY, 50, {{10, 30}, {30, 40}}},
        {"width", setWidth, 5, {{10, 20}, {5, 40}}},       {"height", setHeight, 5, {{10, 20}, {30, 5}}},
    };
    for (const Case& c : cases) {
        // SCOPED_TRACE labels any failure with the setter's name.
        SCOPED_TRACE(c.name);
        const ns::Ref<ui::View> view = viewAt(10, 20, 30, 40);
        c.set(*view, c.value);
        EXPECT_EQ(view->frame(), c.frame);
    }
    const ns::Ref<ui::View> view = viewAt(10, 20, 30, 40);
    // The getters read the same frame: right 10 + 30 = 40, bottom 20 + 40 = 60, centerX 10 + 15 =
    // 25, centerY 20 + 20 = 40.
    EXPECT_EQ(right(*view), 40);
    EXPECT_EQ(bottom(*view), 60);
    EXPECT_EQ(centerX(*view), 25);
    EXPECT_EQ(centerY(*view), 40);
    setOrigin(*view, {1, 2});
    setSize(*view, {3, 4});
    EXPECT_EQ(view->frame(), (cg::Rect{{1, 2}, {3, 4}}));
    EXPECT_EQ(origin(*view), (cg::Point{1, 2}));
    EXPECT_EQ(size(*view), (cg::Size{3, 4}));
}

TEST(ViewSizesTest, ScreenPositionsAndOffsets) {
    const ns::Ref<ui::View> root = viewAt(5, 6, 300, 300);
    const ns::Ref<ui::ScrollView> scroller = ns::make<ui::ScrollView>(cg::Rect{{10, 20}, {200, 200}});
    scroller->setContentSize({200, 1000});
    scroller->setContentOffset({0, 50});
    const ns::Ref<ui::View> leaf = viewAt(1, 100, 10, 10);
    root->addSubview(scroller);
    scroller->addSubview(leaf);

    // The tt positions add up the origins of the view and its ancestors, 5 + 10 + 1 = 16 and 6 +
    // 20 + 100 = 126, ignoring the scroll offset.
    EXPECT_EQ(ttScreenX(leaf.get()), 16);
    EXPECT_EQ(ttScreenY(leaf.get()), 126);
    // screenViewY subtracts the scroll view's 50-point offset, 126 - 50 = 76.
    EXPECT_EQ(screenViewY(leaf.get()), 76);
    EXPECT_EQ(screenFrame(*leaf), (cg::Rect{{16, 76}, {10, 10}}));
    EXPECT_EQ(ttScreenX(nullptr), 0);
    EXPECT_EQ(offsetFromView(leaf.get(), leaf.get()), (cg::Point{0, 0}));
    // The sum stops below the given ancestor, so the root's own 5,6 is left out: 10 + 1 = 11 and
    // 20 + 100 = 120.
    EXPECT_EQ(offsetFromView(leaf.get(), root.get()), (cg::Point{11, 120}));
    const ns::Ref<ui::View> stranger = viewAt(0, 0, 1, 1);
    // A view that is not an ancestor stops nothing, so the full sum comes back.
    EXPECT_EQ(offsetFromView(leaf.get(), stranger.get()), (cg::Point{16, 126}));
    // A null view gives zero.
    EXPECT_EQ(offsetFromView(nullptr, root.get()), (cg::Point{0, 0}));
    // Converted through the scroll view's offset and up to the root's coordinates.
    EXPECT_EQ(convertFrameToWindow(*leaf, root.get()), (cg::Rect{{11, 70}, {10, 10}}));
}

TEST(ViewSizesTest, ExpandedFrames) {
    const cg::Rect frame{{10, 10}, {20, 20}};
    // Each side moves out by the offset: 10 - 5 = 5 and 20 + 2 × 5 = 30.
    EXPECT_EQ(expandedFrameWithOffset(frame, 5), (cg::Rect{{5, 5}, {30, 30}}));
    EXPECT_EQ(expandedFrameWithVerticalOffset(frame, 5), (cg::Rect{{10, 5}, {20, 30}}));
    EXPECT_EQ(expandedFrameWithHorizontalOffset(frame, 5), (cg::Rect{{5, 10}, {30, 20}}));
    // A rect with zero width or zero height expands to the zero rect rather than growing.
    for (const cg::Rect& empty : {cg::Rect{{10, 10}, {0, 20}}, cg::Rect{{3, 4}, {20, 0}}}) {
        EXPECT_EQ(expandedFrameWithOffset(empty, 5), cg::Rect{});
        EXPECT_EQ(expandedFrameWithHorizontalOffset(empty, 5), cg::Rect{});
    }
}

// root: a (a1 (a1x: Label)), b: Label
TEST(ViewHierarchyTest, FindersAreDepthFirstAndTheWalkStops) {
    const ns::Ref<ui::View> root = viewAt(0, 0, 100, 100), a = viewAt(0, 0, 10, 10), a1 = viewAt(0, 0, 5, 5);
    const ns::Ref<ui::Label> deep = ns::make<ui::Label>(), later = ns::make<ui::Label>();
    root->addSubview(a);
    a->addSubview(a1);
    a1->addSubview(deep);
    root->addSubview(later);

    // The search is depth first, so the label three levels down is found before the root's later
    // label.
    EXPECT_EQ(descendantOrSelfWithClass(*root, ui::Label::staticClass()).get(), deep.get());
    EXPECT_EQ(descendantOrSelfWithClass(*later, ui::Label::staticClass()).get(), later.get());
    EXPECT_EQ(descendantOrSelfWithClass(*root, ui::Label::staticClass()).get(), deep.get());
    EXPECT_FALSE(descendantOrSelfWithClass(*a1, ui::ImageView::staticClass()));
    EXPECT_EQ(ancestorOrSelfWithClass(*deep, ui::View::staticClass()).get(), deep.get());
    // ancestorOrSelf includes the view itself, and a class missing from the chain gives null.
    EXPECT_EQ(ancestorOrSelfWithClass(*deep, ui::ScrollView::staticClass()).get(), nullptr);

    std::vector<const ui::View*> visited;
    // The walk visits every descendant in pre-order, not the root. It returns false when it ran to
    // the end.
    EXPECT_FALSE(walkSubviewShoulStop(*root, [&](ui::View& view, bool&) { visited.push_back(&view); }));
    EXPECT_EQ(visited, (std::vector<const ui::View*>{a.get(), a1.get(), deep.get(), later.get()}));

    visited.clear();
    // Setting stop on the third view ends the walk at once, so later is never visited, and the
    // walk returns true.
    EXPECT_TRUE(walkSubviewShoulStop(*root, [&](ui::View& view, bool& stop) {
        visited.push_back(&view);
        stop = visited.size() == 3;
    }));
    EXPECT_EQ(visited, (std::vector<const ui::View*>{a.get(), a1.get(), deep.get()}));

    // Each removed view is also detached from its superview.
    removeAllSubviews(*root);
    EXPECT_TRUE(root->subviews().empty());
    EXPECT_FALSE(a->superview());
}

TEST(ViewHierarchyTest, ViewControllerIsFoundFromTheSuperviewUp) {
    const ns::Ref<ui::ViewController> controller = ns::make<ui::ViewController>();
    const ns::Ref<ui::View> child = viewAt(0, 0, 10, 10);
    controller->view()->addSubview(child);
    EXPECT_EQ(viewController(*child).get(), controller.get());
    // Starting from the superview means a controller's own view does not find that controller.
    EXPECT_FALSE(viewController(*controller->view()));  // its own next responder is not looked at
}

TEST(ViewHierarchyTest, ImageFromViewHasTheViewsSizeAtTheScreenScale) {
    const ns::Ref<ui::View> view = viewAt(40, 50, 12, 8);
    view->setBackgroundColor(ui::Color::redColor());
    const ns::Ref<ui::Image> image = imageFromView(*view);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), (cg::Size{12, 8}));
    // The image keeps the view's size in points, while its bitmap has twice the pixel width at
    // this host's screen scale.
    EXPECT_EQ(image->cgImage()->width(), 24);
}

class SearchBarElementsTest : public testing::Test {
protected:
    // DeviceProfile is global, so the current profile is reset after each test.
    void TearDown() override { ns::DeviceProfile::reset(); }
};

TEST_F(SearchBarElementsTest, InnerPartsAndTheCancelButtonPastItsIgnoredTag) {
    const ns::Ref<ui::SearchBar> bar = ns::make<ui::SearchBar>(cg::Rect{{0, 0}, {320, 44}});
    bar->setShowsCancelButton(true);
    bar->layoutIfNeeded();
    EXPECT_EQ(searchTextField(*bar).get(), bar->searchField().get());
    EXPECT_TRUE(searchTextFieldPlaceholderLabel(*bar));
    EXPECT_EQ(searchIconImageView(*bar).get(), bar->searchField()->leftView().get());
    EXPECT_FALSE(scopeBarSegmentedControl(*bar));
    EXPECT_EQ(cancelButton(*bar).get(), bar->cancelButton().get());

    // A button inside the text field is never the cancel button; one tagged 12345 is passed over.
    bar->searchField()->addSubview(ns::make<ui::Button>());
    bar->cancelButton()->setTag(kSearchBarIgnoredButtonTag);
    // With the system button tagged to be ignored and only a button inside the text field left, no
    // cancel button is found.
    EXPECT_FALSE(cancelButton(*bar));
    const ns::Ref<ui::Button> own = ns::make<ui::Button>(cg::Rect{{250, 0}, {60, 44}});
    bar->addSubview(own);
    EXPECT_EQ(cancelButton(*bar).get(), own.get());
    EXPECT_EQ(own->frame(), (cg::Rect{{250, 0}, {60, 44}}));  // from system 7 it keeps its frame

    ns::DeviceProfile profile;
    profile.systemVersion = "6.1";
    ns::DeviceProfile::setCurrent(profile);
    EXPECT_EQ(cancelButton(*bar).get(), own.get());
    // Under system 6.1 the found button is resized to 53 by 31 and centred vertically in the
    // 44-point bar, (44 - 31) / 2 = 6.5.
    EXPECT_EQ(own->frame(), (cg::Rect{{250, 6.5}, {53, 31}}));
}

class NamedIndexView : public ui::View {
    // Registers the view under the name the lookup matches, so a plain view can stand in as the
    // index.
    NS_OBJECT_NAMED(NamedIndexView, "UITableViewIndex", ui::View)
};

TEST(TableViewElementsTest, SectionIndexIsFoundByClassName) {
    const ns::Ref<ui::TableView> table = ns::make<ui::TableView>();
    // A table view without that subview gives null.
    EXPECT_FALSE(sectionTitleIndexView(*table));
    const ns::Ref<NamedIndexView> index = ns::make<NamedIndexView>();
    table->addSubview(index);
    EXPECT_EQ(sectionTitleIndexView(*table).get(), index.get());
}

TEST(WebViewHelperTest, ShadowsAndIndicatorOfTheScrollView) {
    const ns::Ref<ui::WebView> web = ns::make<ui::WebView>(cg::Rect{{0, 0}, {320, 400}});
    const ns::Ref<ui::ScrollView> scroll = webScrollView(*web);
    ASSERT_TRUE(scroll);
    const ns::Ref<ui::ImageView> shadow = ns::make<ui::ImageView>();
    const ns::Ref<ui::View> page = ns::make<ui::View>();
    scroll->addSubview(shadow);
    scroll->addSubview(page);
    // Only image views inside the web view's scroll view are hidden, and plain views are left as
    // they were.
    setShowsShadows(*web, false);
    EXPECT_TRUE(shadow->isHidden());
    EXPECT_FALSE(page->isHidden());
    setShowsShadows(*web, true);
    EXPECT_FALSE(shadow->isHidden());
    // The setter applies to the web view's scroll view, and the getter reads it back from there.
    setShowsVerticalScrollIndicator(*web, false);
    EXPECT_FALSE(showsVerticalScrollIndicator(*web));
    EXPECT_FALSE(scroll->showsVerticalScrollIndicator());
}

TEST(ScrollViewUtilitiesTest, TopAndBottom) {
    const ns::Ref<ui::ScrollView> scroll = ns::make<ui::ScrollView>(cg::Rect{{0, 0}, {100, 200}});
    scroll->setContentSize({100, 1000});
    scroll->setContentInset({64, 0, 0, 0});
    scrollToTopAnimated(*scroll, false);
    // The top is the negative of the top inset, -64.
    EXPECT_EQ(scroll->contentOffset(), (cg::Point{0, -64}));
    EXPECT_TRUE(isScrolledToTop(*scroll));
    EXPECT_FALSE(isScrolledToBottom(*scroll));
    scrollToBottomAnimated(*scroll, false);
    EXPECT_TRUE(isScrolledToBottom(*scroll));
    // The bottom offset is the content height less the view height, 1000 - 200 = 800, since the
    // bottom inset is 0.
    EXPECT_EQ(scroll->contentOffset().y, 800);
}

}  // namespace
