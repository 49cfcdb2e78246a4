#pragma once

#include <functional>

#include "platform/ui/Scheduler.h"
#include "platform/ui/ViewController.h"

namespace ui {

class DrawerController;
class TapGestureRecognizer;
class GestureRecognizer;

enum class DrawerSide { None = 0, Left = 1, Right = 2 };

// Gestures that may open a drawer, as bits.
enum OpenDrawerGestureMode : unsigned {
    OpenDrawerGestureModeNone = 0,
    OpenDrawerGestureModePanningNavigationBar = 1 << 1,
    OpenDrawerGestureModePanningCenterView = 1 << 2,
    OpenDrawerGestureModeBezelPanningCenterView = 1 << 3,
    OpenDrawerGestureModeCustom = 1 << 4,
    OpenDrawerGestureModeAll = (1 << 1) | (1 << 2) | (1 << 3) | (1 << 4),
};

// Gestures that may close an open drawer, as bits.
enum CloseDrawerGestureMode : unsigned {
    CloseDrawerGestureModeNone = 0,
    CloseDrawerGestureModePanningNavigationBar = 1 << 1,
    CloseDrawerGestureModePanningCenterView = 1 << 2,
    CloseDrawerGestureModeBezelPanningCenterView = 1 << 3,
    CloseDrawerGestureModeTapNavigationBar = 1 << 4,
    CloseDrawerGestureModeTapCenterView = 1 << 5,
    CloseDrawerGestureModePanningDrawerView = 1 << 6,
    CloseDrawerGestureModeCustom = 1 << 7,
    CloseDrawerGestureModeAll = 0xFE,
};

// Told how much of a drawer shows (0 to 1) each time that changes, to dress the drawer's view.
using DrawerVisualStateBlock = std::function<void(DrawerController& drawer, DrawerSide side, double percentVisible)>;

// Ready-made visual states.
struct DrawerVisualState {
    // The drawer slides in at 1/factor of the centre's speed: hidden it sits width/factor
    // outside its place, fully shown it is in place.
    static DrawerVisualStateBlock parallaxVisualStateBlock(double factor);
};

// A container that shows a centre controller over one or two side drawers; opening a drawer
// slides the centre aside by the drawer's width. Moves are animated on the process clock: the
// views take their final place at once and the open side changes when the move completes.
class DrawerController : public ViewController {
    NS_OBJECT(DrawerController, ViewController)
public:
    using Completion = std::function<void(bool finished)>;
    // Points per second a drawer moves at.
    static constexpr double kAnimationVelocity = 840;
    static constexpr double kDefaultMaximumDrawerWidth = 280;

    DrawerController(ns::Ref<ViewController> center, ns::Ref<ViewController> leftDrawer, ns::Ref<ViewController> rightDrawer = {});

    const ns::Ref<ViewController>& centerViewController() const { return center_; }
    const ns::Ref<ViewController>& leftDrawerViewController() const { return left_; }
    const ns::Ref<ViewController>& rightDrawerViewController() const { return right_; }

    double maximumLeftDrawerWidth() const { return leftWidth_; }
    void setMaximumLeftDrawerWidth(double width);
    double maximumRightDrawerWidth() const { return rightWidth_; }
    void setMaximumRightDrawerWidth(double width);
    bool showsShadow() const { return showsShadow_; }
    void setShowsShadow(bool shows) { showsShadow_ = shows; }
    unsigned openDrawerGestureModeMask() const { return openMask_; }
    void setOpenDrawerGestureModeMask(unsigned mask) { openMask_ = mask; }
    unsigned closeDrawerGestureModeMask() const { return closeMask_; }
    void setCloseDrawerGestureModeMask(unsigned mask);
    void setDrawerVisualStateBlock(DrawerVisualStateBlock block) { visualState_ = std::move(block); }

    // The side whose drawer is open (None while closed); changes when a move completes.
    DrawerSide openSide() const { return openSide_; }
    bool isAnimating() const { return pending_.isPending(); }

    void openDrawerSide(DrawerSide side, bool animated, Completion completion = {});
    void closeDrawerAnimated(bool animated, Completion completion = {});
    // Opens the side's drawer when every drawer is closed, else closes the open one.
    void toggleDrawerSide(DrawerSide side, bool animated, Completion completion = {});

    // The drawer's view of a side (its controller's view), nil without one.
    ns::Ref<View> drawerViewForSide(DrawerSide side);
    // The view that holds the centre's view and slides; a drawer's view sits behind it while
    // the drawer shows.
    const ns::Ref<View>& centerContainerView() const { return centerContainer_; }

    void loadView() override;
    void viewDidLoad() override;

private:
    double widthForSide(DrawerSide side) const;
    void place(DrawerSide side);
    void move(DrawerSide target, bool animated, Completion completion);
    void showDrawer(DrawerSide side, bool animated);
    void hideDrawer(DrawerSide side);
    void updateVisualState(DrawerSide side, double percentVisible);
    void centerTapped(GestureRecognizer& recognizer);
    void updateTapToClose();

    ns::Ref<ViewController> center_;
    ns::Ref<ViewController> left_;
    ns::Ref<ViewController> right_;
    ns::Ref<View> centerContainer_;
    ns::Ref<TapGestureRecognizer> tapToClose_;
    double leftWidth_ = kDefaultMaximumDrawerWidth;
    double rightWidth_ = kDefaultMaximumDrawerWidth;
    bool showsShadow_ = true;
    unsigned openMask_ = OpenDrawerGestureModeNone;
    unsigned closeMask_ = CloseDrawerGestureModeNone;
    DrawerVisualStateBlock visualState_;
    DrawerSide openSide_ = DrawerSide::None;
    DrawerSide shownSide_ = DrawerSide::None;
    ScheduledTask pending_;
    Completion pendingCompletion_;
};

// The drawer container that holds a controller, walking up its parents; nil outside one.
ns::Ref<DrawerController> drawerController(const ViewController& controller);

}  // namespace ui
