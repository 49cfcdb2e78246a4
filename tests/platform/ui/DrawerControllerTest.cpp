/*
 * Tests a drawer controller whose centre is a navigation controller and whose left drawer is a
 * Panel. DrawerStage puts it in a 320x480 window with a 240-point left drawer, enables all open
 * and close gestures, and installs a visual-state block that records each (side, percent) before
 * applying parallax with factor 2; it runs one turn so layout is settled before a test starts.
 * Tests check where the centre sits straight after a call, when openSide changes on the host's
 * clock, whether each completion reports finished or cut, and which appearance callbacks the panel
 * hears.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/host/Host.h"
#include "platform/ui/DrawerController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"

namespace {

using ns::make;
using ns::Ref;

// Logs its appearance callbacks into a log it does not own; the stage keeps that log alive for as
// long as the panel.
class Panel : public ui::ViewController {
public:
    explicit Panel(std::vector<std::string>* log) : log_(log) {}
    void viewWillAppear(bool) override { log_->push_back("panel will appear"); }
    void viewDidAppear(bool) override { log_->push_back("panel did appear"); }
    void viewWillDisappear(bool) override { log_->push_back("panel will disappear"); }
    void viewDidDisappear(bool) override { log_->push_back("panel did disappear"); }

private:
    std::vector<std::string>* log_;
};

struct VisualUpdate {
    ui::DrawerSide side;
    double percent;
    // Defaulted equality lets whole vectors of updates be compared with EXPECT_EQ.
    bool operator==(const VisualUpdate&) const = default;
};

struct DrawerStage {
    host::Host host;
    std::vector<std::string> log;
    Ref<ui::ViewController> home = make<ui::ViewController>();
    Ref<ui::NavigationController> navigation = make<ui::NavigationController>(home);
    Ref<Panel> panel = make<Panel>(&log);
    Ref<ui::DrawerController> drawer = make<ui::DrawerController>(navigation, panel);
    Ref<ui::Window> window = make<ui::Window>(cg::makeRect(0, 0, 320, 480));
    std::vector<VisualUpdate> updates;

    DrawerStage() {
        drawer->setMaximumLeftDrawerWidth(240);
        drawer->setOpenDrawerGestureModeMask(ui::OpenDrawerGestureModeAll);
        drawer->setCloseDrawerGestureModeMask(ui::CloseDrawerGestureModeAll);
        // The block captures the stage's this, so the stage must stay where it was built for the
        // drawer's lifetime.
        drawer->setDrawerVisualStateBlock([this](ui::DrawerController& container, ui::DrawerSide side, double percent) {
            updates.push_back({side, percent});
            ui::DrawerVisualState::parallaxVisualStateBlock(2.0)(container, side, percent);
        });
        window->setRootViewController(drawer);
        window->makeKeyAndVisible();
        host.runOnce();
    }
    // Centre container's x origin: 240 when the left drawer is fully open, 0 when closed.
    double centerX() const { return drawer->centerContainerView()->frame().origin.x; }
};

TEST(DrawerControllerTest, OpenCloseAndToggleMoveTheCentreAndCompleteOnTheClock) {
    DrawerStage stage;
    auto& drawer = *stage.drawer;
    std::vector<std::string> completions;
    // note(name) builds a completion that logs "name done" when it finished and "name cut" when it
    // did not.
    auto note = [&](const char* name) { return [&completions, name](bool finished) { completions.push_back(std::string(name) + (finished ? " done" : " cut")); }; };

    EXPECT_EQ(drawer.openSide(), ui::DrawerSide::None);
    // drawerController finds the drawer from a controller nested inside the navigation controller.
    ASSERT_EQ(ui::drawerController(*stage.home), stage.drawer);

    ui::drawerController(*stage.home)->toggleDrawerSide(ui::DrawerSide::Left, true, note("open"));
    // The views are in place at once; the drawer counts as open once the move has had its time
    // (240 points at the drawer's speed).
    EXPECT_EQ(stage.centerX(), 240);
    EXPECT_EQ(drawer.openSide(), ui::DrawerSide::None);
    EXPECT_TRUE(drawer.isAnimating());
    // After 0.2 s the move has not finished, while after 0.3 s in total it has, so the 240-point
    // move takes between 0.2 s and 0.3 s.
    stage.host.runFor(0.2);
    EXPECT_EQ(drawer.openSide(), ui::DrawerSide::None);
    stage.host.runFor(0.1);
    EXPECT_EQ(drawer.openSide(), ui::DrawerSide::Left);
    EXPECT_EQ(completions, (std::vector<std::string>{"open done"}));
    // The panel's view is as wide as the maximum left drawer width and as tall as the window.
    EXPECT_EQ(stage.panel->view()->frame(), cg::makeRect(0, 0, 240, 480));
    EXPECT_EQ(stage.log, (std::vector<std::string>{"panel will appear", "panel did appear"}));

    drawer.toggleDrawerSide(ui::DrawerSide::Left, true, note("close"));
    EXPECT_EQ(stage.centerX(), 0);
    stage.host.runFor(0.3);
    EXPECT_EQ(drawer.openSide(), ui::DrawerSide::None);
    // Once closed, the panel's view is taken out of the view tree.
    EXPECT_FALSE(stage.panel->view()->superview());

    // A close that overtakes an opening: the opening's completion hears it did not finish.
    drawer.openDrawerSide(ui::DrawerSide::Left, true, note("reopen"));
    // The close overtakes the opening: the opening's completion reports "reopen cut" and the close
    // reports "close early done".
    drawer.closeDrawerAnimated(true, note("close early"));
    stage.host.runFor(0.3);
    EXPECT_EQ(drawer.openSide(), ui::DrawerSide::None);
    EXPECT_EQ(stage.centerX(), 0);

    // Without animation the move still completes on the next turn, and there is no right drawer.
    drawer.openDrawerSide(ui::DrawerSide::Left, false, note("instant"));
    stage.host.runOnce();
    EXPECT_EQ(drawer.openSide(), ui::DrawerSide::Left);
    // There is no right drawer, so this completes at once with false ("right cut") and the left
    // drawer stays open.
    drawer.openDrawerSide(ui::DrawerSide::Right, false, note("right"));
    EXPECT_EQ(completions, (std::vector<std::string>{"open done", "close done", "reopen cut", "close early done", "instant done", "right cut"}));
    EXPECT_EQ(drawer.openSide(), ui::DrawerSide::Left);
}

// The block hears one update per move, percent 1 on opening and 0 on closing, not intermediate
// steps.
TEST(DrawerControllerTest, VisualStateBlockHearsEachMoveAndParallaxOffsetsTheDrawer) {
    DrawerStage stage;
    stage.drawer->openDrawerSide(ui::DrawerSide::Left, true);
    // Fully open, the panel has no parallax offset.
    EXPECT_EQ(stage.panel->view()->transform(), cg::makeTranslation(0, 0));
    stage.host.runFor(0.3);
    stage.drawer->closeDrawerAnimated(true);
    // Hidden, the drawer sits half its width (factor 2) outside its place.
    EXPECT_EQ(stage.panel->view()->transform(), cg::makeTranslation(-120, 0));
    stage.host.runFor(0.3);
    EXPECT_EQ(stage.updates, (std::vector<VisualUpdate>{{ui::DrawerSide::Left, 1}, {ui::DrawerSide::Left, 0}}));
}

TEST(DrawerControllerTest, TapOnTheCentreClosesAnOpenDrawerOnlyWhenTheMaskAllowsIt) {
    DrawerStage stage;
    // Everything but closing by tapping the centre.
    stage.drawer->setCloseDrawerGestureModeMask(ui::CloseDrawerGestureModeAll & ~ui::CloseDrawerGestureModeTapCenterView);
    stage.drawer->openDrawerSide(ui::DrawerSide::Left, false);
    stage.host.runOnce();
    // x = 300 lies right of the 240-point drawer, on the visible part of the centre.
    stage.host.tapAt(stage.window, cg::makePoint(300, 240));
    stage.host.runFor(0.5);
    EXPECT_EQ(stage.drawer->openSide(), ui::DrawerSide::Left);

    stage.drawer->setCloseDrawerGestureModeMask(ui::CloseDrawerGestureModeAll);
    stage.host.tapAt(stage.window, cg::makePoint(300, 240));
    stage.host.runFor(0.5);
    EXPECT_EQ(stage.drawer->openSide(), ui::DrawerSide::None);
    // After closing, the centre's view accepts touches again.
    EXPECT_TRUE(stage.home->view()->isUserInteractionEnabled());
}

}  // namespace
