#pragma once

#include <functional>

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ViewController.h"

namespace ui {

enum class DrawerSide { None = 0, Left = 1, Right = 2 };

// Which gestures open and close a drawer (bit sets).
enum OpenDrawerGestureMode : unsigned {
    OpenDrawerGestureModeNone = 0,
    OpenDrawerGestureModePanningNavigationBar = 1 << 1,
    OpenDrawerGestureModePanningCenterView = 1 << 2,
    OpenDrawerGestureModeBezelPanningCenterView = 1 << 3,
    OpenDrawerGestureModeCustom = 1 << 4,
    OpenDrawerGestureModeAll = 30,
};
enum CloseDrawerGestureMode : unsigned {
    CloseDrawerGestureModeNone = 0,
    CloseDrawerGestureModePanningNavigationBar = 1 << 1,
    CloseDrawerGestureModePanningCenterView = 1 << 2,
    CloseDrawerGestureModeBezelPanningCenterView = 1 << 3,
    CloseDrawerGestureModeTapNavigationBar = 1 << 4,
    CloseDrawerGestureModeTapCenterView = 1 << 5,
    CloseDrawerGestureModePanningDrawerView = 1 << 6,
    CloseDrawerGestureModeCustom = 1 << 7,
    CloseDrawerGestureModeAll = 254,
};

class DrawerController;
// Called as a drawer opens or closes, with how much of it shows (0 to 1).
using DrawerVisualStateBlock = std::function<void(DrawerController& drawer, DrawerSide side, double percentVisible)>;

// The stock visual states.
class DrawerVisualState {
public:
    // The drawer slides in at 1/factor of the centre's speed.
    static DrawerVisualStateBlock parallaxVisualStateBlockWithParallaxFactor(double factor);
    static DrawerVisualStateBlock slideVisualStateBlock();
};

// A container with a centre controller and drawers on the left and right that slide out from
// under it. The centre always appears with the container; a drawer appears while open.
class DrawerController : public ViewController {
    NS_OBJECT_NAMED(DrawerController, "MMDrawerController", ViewController)
public:
    using Completion = std::function<void(bool finished)>;
    static constexpr double kDefaultDrawerWidth = 280;
    static constexpr double kAnimationDuration = 0.35;

    DrawerController(const ns::Ref<ViewController>& center, const ns::Ref<ViewController>& leftDrawer,
                     const ns::Ref<ViewController>& rightDrawer = {});

    // The drawer container above a controller, if any.
    static ns::Ref<DrawerController> containing(const ViewController& controller);

    const ns::Ref<ViewController>& centerViewController() const { return center_; }
    void setCenterViewController(const ns::Ref<ViewController>& center, bool closeDrawer = true);
    const ns::Ref<ViewController>& leftDrawerViewController() const { return left_; }
    const ns::Ref<ViewController>& rightDrawerViewController() const { return right_; }

    double maximumLeftDrawerWidth() const { return maximumLeftDrawerWidth_; }
    void setMaximumLeftDrawerWidth(double width);
    double maximumRightDrawerWidth() const { return maximumRightDrawerWidth_; }
    void setMaximumRightDrawerWidth(double width);
    bool showsShadow() const { return showsShadow_; }
    void setShowsShadow(bool shows) { showsShadow_ = shows; }
    bool showsStatusBarBackgroundView() const { return showsStatusBarBackgroundView_; }
    void setShowsStatusBarBackgroundView(bool shows) { showsStatusBarBackgroundView_ = shows; }
    unsigned openDrawerGestureModeMask() const { return openMask_; }
    void setOpenDrawerGestureModeMask(unsigned mask) {
        openMask_ = mask;
        updateGestureRecognizers();
    }
    unsigned closeDrawerGestureModeMask() const { return closeMask_; }
    void setCloseDrawerGestureModeMask(unsigned mask) {
        closeMask_ = mask;
        updateGestureRecognizers();
    }
    void setDrawerVisualStateBlock(DrawerVisualStateBlock block) { visualState_ = std::move(block); }
    const DrawerVisualStateBlock& drawerVisualStateBlock() const { return visualState_; }

    DrawerSide openSide() const { return openSide_; }
    void openDrawerSide(DrawerSide side, bool animated, Completion completion = {});
    void closeDrawerAnimated(bool animated, Completion completion = {});
    void toggleDrawerSide(DrawerSide side, bool animated, Completion completion = {});

    void loadView() override;
    int preferredStatusBarStyle() const override;
    // Places the drawers and the centre for the open side.
    void layoutContent();

protected:
    std::vector<ns::Ref<ViewController>> childrenFollowingAppearance() const override;

private:
    ns::Ref<ViewController> drawerFor(DrawerSide side) const;
    // The centre's recognizers take touches only where the masks ask for a gesture in the current
    // state, so that taps and drags on a closed centre reach its own views.
    void updateGestureRecognizers();
    void handleTap(GestureRecognizer& recognizer);
    void handlePan(GestureRecognizer& recognizer);
    void updateVisualState(DrawerSide side, double percent);
    // Ends the drawer's opening or closing now, or after the animation.
    void finishTransition(const ns::Ref<ViewController>& drawer, bool visible, bool animated, Completion completion);

    ns::Ref<ViewController> center_;
    ns::Ref<ViewController> left_;
    ns::Ref<ViewController> right_;
    double maximumLeftDrawerWidth_ = kDefaultDrawerWidth;
    double maximumRightDrawerWidth_ = kDefaultDrawerWidth;
    bool showsShadow_ = true;
    bool showsStatusBarBackgroundView_ = false;
    unsigned openMask_ = OpenDrawerGestureModeNone;
    unsigned closeMask_ = CloseDrawerGestureModeNone;
    DrawerVisualStateBlock visualState_;
    DrawerSide openSide_ = DrawerSide::None;
    bool animating_ = false;
    ns::Ref<View> centerContainer_;
    ns::Ref<TapGestureRecognizer> tap_;
    ns::Ref<PanGestureRecognizer> pan_;
    double panStartX_ = 0;
};

}  // namespace ui
