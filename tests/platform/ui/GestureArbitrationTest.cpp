// Which recognizer gets a drag when a scroll view sits inside a drawer's centre, as on the phone.

#include <gtest/gtest.h>

#include <string>

#include "platform/host/Host.h"
#include "platform/ui/DrawerController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"

namespace {

// A drawer opened by pans anywhere on its centre, whose screen holds one scroll view over its
// whole content area.
struct ArbitrationStage {
    host::Host host;
    ns::Ref<ui::Window> window = ns::make<ui::Window>(cg::makeRect(0, 0, 375, 667));
    ns::Ref<ui::ViewController> home = ns::make<ui::ViewController>();
    ns::Ref<ui::NavigationController> navigation = ns::make<ui::NavigationController>(home);
    ns::Ref<ui::DrawerController> drawer = ns::make<ui::DrawerController>(navigation, ns::make<ui::ViewController>());
    // Fills the home view below a 64-point top band: 64 + 603 = 667, the window's height.
    ns::Ref<ui::ScrollView> scrollView = ns::make<ui::ScrollView>(cg::makeRect(0, 64, 375, 603));

    ArbitrationStage() {
        drawer->setMaximumLeftDrawerWidth(276);
        drawer->setOpenDrawerGestureModeMask(ui::OpenDrawerGestureModeAll);
        drawer->setCloseDrawerGestureModeMask(ui::CloseDrawerGestureModeAll);
        window->setRootViewController(drawer);
        window->makeKeyAndVisible();
        home->view()->addSubview(scrollView);
        // Half a second lets setup layout and any transitions settle before the drag.
        host.runFor(0.5);
    }
};

struct SwipeCase {
    const char* name;
    // Three pages side by side with paging, or a tall list.
    bool pages;
    // Horizontal start offset, used only for paged cases; pages are 375 points wide, so 0 is page
    // 1 and 375 page 2.
    double startOffset;
    cg::Point from, to;
    // -1 means check for a vertical scroll instead of a horizontal offset.
    double expectedOffset;
    ui::DrawerSide expectedSide;
};

TEST(GestureArbitration, TheInnerScrollViewTakesTheDragsItCanFollowAndTheDrawerTheRest) {
    // On page 1 the scroll view is at its left edge and cannot follow a right swipe, so that drag
    // goes to the drawer; on page 2 it can, so the page turns and the drawer stays shut.
    const SwipeCase cases[] = {
        {"right swipe on page 2 turns back to page 1", true, 375, {60, 400}, {300, 404}, 0, ui::DrawerSide::None},
        {"left swipe on page 1 turns to page 2", true, 0, {300, 400}, {60, 404}, 375, ui::DrawerSide::None},
        {"right swipe on page 1 opens the drawer", true, 0, {60, 400}, {300, 404}, 0, ui::DrawerSide::Left},
        {"right swipe on a list opens the drawer", false, 0, {60, 400}, {300, 404}, 0, ui::DrawerSide::Left},
        {"upward drag on a list scrolls it", false, 0, {200, 500}, {196, 300}, -1, ui::DrawerSide::None},
    };
    for (const SwipeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh stage per case, so no offset or drawer state carries over from the case before.
        ArbitrationStage s;
        if (c.pages) {
            s.scrollView->setPagingEnabled(true);
            s.scrollView->setContentSize({375 * 3, 603});
        } else {
            s.scrollView->setContentSize({375, 2000});
        }
        s.scrollView->setContentOffset({c.pages ? c.startOffset : 0, 0});
        ASSERT_TRUE(s.host.dragOnScreen(c.from, c.to, 8));
        // One second lets paging settle and the drawer's move finish before checking.
        s.host.runFor(1);
        EXPECT_EQ(s.drawer->openSide(), c.expectedSide);
        if (c.expectedOffset >= 0) {
            EXPECT_EQ(s.scrollView->contentOffset().x, c.expectedOffset);
        } else {
            // The upward drag covers 200 points, so a scroll of more than 100 shows the list
            // followed it.
            EXPECT_GT(s.scrollView->contentOffset().y, 100);
        }
    }
}

}  // namespace
