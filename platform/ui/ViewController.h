#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Responder.h"
#include "platform/ui/View.h"

namespace ui {

class NavigationController;
class TabBarController;
class TabBarItem;

enum class InterfaceOrientation { Portrait = 1, PortraitUpsideDown = 2, LandscapeRight = 3, LandscapeLeft = 4 };
enum InterfaceOrientationMask : unsigned {
    InterfaceOrientationMaskPortrait = 2,
    InterfaceOrientationMaskLandscapeLeft = 16,
    InterfaceOrientationMaskLandscapeRight = 8,
    InterfaceOrientationMaskPortraitUpsideDown = 4,
    InterfaceOrientationMaskAll = 30,
    InterfaceOrientationMaskAllButUpsideDown = 26,
};

// The edges of the screen along which a controller's view reaches under translucent bars.
enum RectEdge : unsigned {
    RectEdgeNone = 0,
    RectEdgeTop = 1,
    RectEdgeLeft = 2,
    RectEdgeBottom = 4,
    RectEdgeRight = 8,
    RectEdgeAll = 15,
};

// Manages one screen's view: loads it lazily, receives the appearance calls as the view comes
// and goes, and takes part in containment (navigation stacks, tabs) and presentation.
//
// Appearance calls come in the platform's order: for a transition from A to B, A's
// viewWillDisappear, B's viewWillAppear, then, when the transition has ended, A's
// viewDidDisappear and B's viewDidAppear. A container forwards its own appearance calls to the
// children it shows.
class ViewController : public Responder {
    NS_OBJECT_NAMED(ViewController, "UIViewController", Responder)
public:
    using Completion = std::function<void()>;
    // Transitions that animate take this long on the process clock.
    static constexpr double kTransitionDuration = 0.35;

    ViewController();
    ~ViewController() override;

    // The view, loaded on first use (loadView, then viewDidLoad).
    ns::Ref<View> view();
    bool isViewLoaded() const { return static_cast<bool>(view_); }
    void setView(const ns::Ref<View>& view);
    // Makes the controller's view: a plain view the size of the application frame.
    virtual void loadView();
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool animated) { (void)animated; }
    virtual void viewDidAppear(bool animated) { (void)animated; }
    virtual void viewWillDisappear(bool animated) { (void)animated; }
    virtual void viewDidDisappear(bool animated) { (void)animated; }
    virtual void viewWillUnload() {}
    virtual void viewDidUnload() {}
    virtual void viewWillLayoutSubviews() {}
    virtual void viewDidLayoutSubviews() {}
    virtual void didReceiveMemoryWarning() {}

    // Drives the appearance calls (containers and windows call these).
    void beginAppearanceTransition(bool appearing, bool animated);
    void endAppearanceTransition();
    enum class Appearance { Disappeared, Appearing, Appeared, Disappearing };
    Appearance appearance() const { return appearance_; }
    bool isAppearedOrAppearing() const {
        return appearance_ == Appearance::Appeared || appearance_ == Appearance::Appearing;
    }

    const std::optional<std::string>& title() const { return title_; }
    // Also sets the navigation item's title.
    virtual void setTitle(const std::optional<std::string>& title);
    ns::Ref<NavigationItem> navigationItem();
    ns::Ref<TabBarItem> tabBarItem();
    void setTabBarItem(ns::Ref<TabBarItem> item);
    const std::vector<ns::Ref<BarButtonItem>>& toolbarItems() const { return toolbarItems_; }
    void setToolbarItems(std::vector<ns::Ref<BarButtonItem>> items, bool animated = false);
    bool hidesBottomBarWhenPushed() const { return hidesBottomBarWhenPushed_; }
    void setHidesBottomBarWhenPushed(bool hides) { hidesBottomBarWhenPushed_ = hides; }
    bool wantsFullScreenLayout() const { return wantsFullScreenLayout_; }
    void setWantsFullScreenLayout(bool value) { wantsFullScreenLayout_ = value; }
    bool automaticallyAdjustsScrollViewInsets() const { return automaticallyAdjustsScrollViewInsets_; }
    void setAutomaticallyAdjustsScrollViewInsets(bool value) { automaticallyAdjustsScrollViewInsets_ = value; }
    // A navigation stack lays a view out under its translucent bars only along these edges; below
    // and above them otherwise.
    unsigned edgesForExtendedLayout() const { return edgesForExtendedLayout_; }
    void setEdgesForExtendedLayout(unsigned edges) { edgesForExtendedLayout_ = edges; }
    bool extendedLayoutIncludesOpaqueBars() const { return extendedLayoutIncludesOpaqueBars_; }
    void setExtendedLayoutIncludesOpaqueBars(bool value) { extendedLayoutIncludesOpaqueBars_ = value; }

    // Containment.
    ns::Ref<ViewController> parentViewController() const { return parent_.lock(); }
    const std::vector<ns::Ref<ViewController>>& childViewControllers() const { return children_; }
    void addChildViewController(const ns::Ref<ViewController>& child);
    void removeFromParentViewController();
    virtual void willMoveToParentViewController(ViewController* parent) { (void)parent; }
    virtual void didMoveToParentViewController(ViewController* parent) { (void)parent; }
    // The nearest navigation or tab-bar controller above.
    ns::Ref<NavigationController> navigationController() const;
    ns::Ref<TabBarController> tabBarController() const;

    // Presentation. A controller inside a container presents from the container at the top of
    // its chain; only one controller is presented from a controller at a time.
    void presentViewController(const ns::Ref<ViewController>& controller, bool animated, Completion completion = {});
    // Dismisses what this controller presented or, when it presented nothing, the stack in
    // which it is itself presented.
    void dismissViewControllerAnimated(bool animated, Completion completion = {});
    void presentModalViewController(const ns::Ref<ViewController>& controller, bool animated) {
        presentViewController(controller, animated);
    }
    void dismissModalViewControllerAnimated(bool animated) { dismissViewControllerAnimated(animated); }
    ns::Ref<ViewController> presentedViewController() const;
    ns::Ref<ViewController> presentingViewController() const;
    ns::Ref<ViewController> modalViewController() const { return presentedViewController(); }
    bool isBeingPresented() const { return beingPresented_; }
    bool isBeingDismissed() const { return beingDismissed_; }

    // Rotation and status bar: portrait only unless a class says otherwise.
    virtual bool shouldAutorotateToInterfaceOrientation(InterfaceOrientation orientation) const {
        return orientation == InterfaceOrientation::Portrait;
    }
    virtual bool shouldAutorotate() const { return true; }
    virtual unsigned supportedInterfaceOrientations() const { return InterfaceOrientationMaskPortrait; }
    InterfaceOrientation interfaceOrientation() const;
    virtual void didRotateFromInterfaceOrientation(InterfaceOrientation fromOrientation) { (void)fromOrientation; }
    // Tells this controller, the children it shows and the controller it presents that the
    // interface turned (the application calls it on the key window's root).
    void forwardDidRotateFromInterfaceOrientation(InterfaceOrientation fromOrientation);
    virtual int preferredStatusBarStyle() const { return 0; }
    virtual bool prefersStatusBarHidden() const { return false; }
    void setNeedsStatusBarAppearanceUpdate();

    ns::Ref<Responder> nextResponder() const override;

protected:
    // The children whose appearance follows this controller's: by default those whose views
    // are inside this controller's view.
    virtual std::vector<ns::Ref<ViewController>> childrenFollowingAppearance() const;
    // The top of the containment chain (the controller that presents for this one).
    ViewController* presentationRoot();
    const ViewController* presentationRoot() const;

private:
    void finishPresentation(const ns::Ref<ViewController>& presented, const ns::Ref<ViewController>& presenter,
                            bool animated, Completion completion);
    void dismissPresented(bool animated, Completion completion);

    ns::Ref<View> view_;
    bool loadingView_ = false;
    Appearance appearance_ = Appearance::Disappeared;
    bool appearanceAnimated_ = false;
    std::optional<std::string> title_;
    ns::Ref<NavigationItem> navigationItem_;
    ns::Ref<TabBarItem> tabBarItem_;
    std::vector<ns::Ref<BarButtonItem>> toolbarItems_;
    bool hidesBottomBarWhenPushed_ = false;
    bool wantsFullScreenLayout_ = false;
    bool automaticallyAdjustsScrollViewInsets_ = true;
    bool extendedLayoutIncludesOpaqueBars_ = false;
    unsigned edgesForExtendedLayout_ = RectEdgeAll;
    ns::Weak<ViewController> parent_;
    std::vector<ns::Ref<ViewController>> children_;
    ns::Ref<ViewController> presented_;
    ns::Weak<ViewController> presenting_;
    bool beingPresented_ = false;
    bool beingDismissed_ = false;
};

}  // namespace ui
