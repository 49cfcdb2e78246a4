#pragma once

#include <vector>

#include "platform/ui/NavigationBar.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/ViewController.h"
#include "platform/ns/WeakProtocol.h"

namespace ui {

class NavigationController;

class NavigationControllerDelegate {
public:
    virtual ~NavigationControllerDelegate() = default;
    virtual void navigationControllerWillShowViewController(NavigationController&, ViewController&, bool animated) {
        (void)animated;
    }
    virtual void navigationControllerDidShowViewController(NavigationController&, ViewController&, bool animated) {
        (void)animated;
    }
};

// A stack of controllers with a navigation bar; the top one is shown. The stack is changed
// before the incoming controller loads its view or hears viewWillAppear.
class NavigationController : public ViewController {
    NS_OBJECT_NAMED(NavigationController, "UINavigationController", ViewController)
public:
    NavigationController();
    explicit NavigationController(const ns::Ref<ViewController>& root);

    const std::vector<ns::Ref<ViewController>>& viewControllers() const { return stack_; }
    virtual void setViewControllers(const std::vector<ns::Ref<ViewController>>& controllers, bool animated = false);
    ns::Ref<ViewController> topViewController() const {
        return stack_.empty() ? ns::Ref<ViewController>() : stack_.back();
    }
    // The controller presented from the top one, or the top one.
    ns::Ref<ViewController> visibleViewController() const;

    virtual void pushViewController(const ns::Ref<ViewController>& controller, bool animated);
    virtual ns::Ref<ViewController> popViewControllerAnimated(bool animated);
    virtual std::vector<ns::Ref<ViewController>> popToRootViewControllerAnimated(bool animated);
    virtual std::vector<ns::Ref<ViewController>> popToViewController(const ns::Ref<ViewController>& controller,
                                                                     bool animated);

    const ns::Ref<NavigationBar>& navigationBar() const { return navigationBar_; }
    bool isNavigationBarHidden() const { return navigationBarHidden_; }
    void setNavigationBarHidden(bool hidden, bool animated = false);
    const ns::Ref<Toolbar>& toolbar() const { return toolbar_; }
    bool isToolbarHidden() const { return toolbarHidden_; }
    void setToolbarHidden(bool hidden, bool animated = false);
    template <class T>
    void setDelegate(const ns::Ref<T>& delegate) {
        delegate_.set(delegate);
    }
    ns::Id delegate() const { return delegate_.object(); }
    // YES while a push or pop animates.
    bool isTransitioning() const { return transitioning_; }

    void loadView() override;
    bool shouldAutorotateToInterfaceOrientation(InterfaceOrientation orientation) const override;
    // Places the bars and the top controller's view. From system 7 a scroll view that is the
    // view or its first subview gets the height of the bars over it as its automatic top inset
    // (status bar and navigation bar under a translucent bar: 64 points).
    void layoutContent();

protected:
    std::vector<ns::Ref<ViewController>> childrenFollowingAppearance() const override;

private:
    void adjustScrollViewInsets(ViewController& controller, double covered);
    void transition(const ns::Ref<ViewController>& from, const ns::Ref<ViewController>& to, bool animated,
                    std::function<void()> done);
    void syncBar();

    std::vector<ns::Ref<ViewController>> stack_;
    ns::Ref<NavigationBar> navigationBar_;
    ns::Ref<Toolbar> toolbar_;
    bool navigationBarHidden_ = false;
    bool toolbarHidden_ = true;
    bool transitioning_ = false;
    ns::WeakProtocol<NavigationControllerDelegate> delegate_;
};

}  // namespace ui
