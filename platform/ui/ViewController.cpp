/*
 * Runs a view controller's life: lazy loading of its view, an appearance state machine passed on
 * to children whose views sit inside its view, containment, and modal presentation. Presentation
 * links live on the presentation root, the topmost parent, so every controller in a parent chain
 * reads the same presented and presenting controllers. Presenting and dismissing pair begin and
 * end appearance calls, ending at once or after kTransitionDuration through runAfter; the
 * finishing closures hold the controllers involved until they run.
 */
#include "platform/ui/ViewController.h"

#include <algorithm>

#include "platform/ns/Check.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Scheduler.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TabBarItem.h"
#include "platform/ui/Window.h"

namespace ui {

ViewController::ViewController() = default;

ViewController::~ViewController() {
    // Unlinks the view, so it no longer routes its next responder through this controller.
    if (view_) view_->setViewController(nullptr);
}

// View -----------------------------------------------------------------------------------------

ns::Ref<View> ViewController::view() {
    NS_ASSERT_MAIN_THREAD();
    // loadingView_ stops re-entry: view() called from within loadView returns the current,
    // possibly nil, view instead of loading again.
    if (!view_ && !loadingView_) {
        // Holds this controller through loadView and viewDidLoad, which may drop the last other
        // reference.
        ns::Ref<ViewController> keep = ns::retained(this);
        loadingView_ = true;
        loadView();
        // A loadView that sets no view gets a plain view with an empty frame.
        if (!view_) setView(ns::make<View>());
        loadingView_ = false;
        viewDidLoad();
    }
    return view_;
}

void ViewController::setView(const ns::Ref<View>& view) {
    // The same view again does nothing; otherwise the old view is unlinked before the new one is
    // linked.
    if (view_ == view) return;
    if (view_) view_->setViewController(nullptr);
    view_ = view;
    if (view_) view_->setViewController(this);
}

void ViewController::loadView() {
    auto size = Application::sharedApplication()->screenSize();
    auto view = ns::make<View>(cg::Rect{{0, 0}, size});
    // Screen-sized, growing and shrinking with its superview in both directions.
    view->setAutoresizingMask(ViewAutoresizingFlexibleWidth | ViewAutoresizingFlexibleHeight);
    setView(view);
}

// Appearance -----------------------------------------------------------------------------------

std::vector<ns::Ref<ViewController>> ViewController::childrenFollowingAppearance() const {
    std::vector<ns::Ref<ViewController>> list;
    if (!view_) return list;
    for (auto& child : children_) {
        // Only loaded children whose views lie inside this view, or are this view, follow; a child
        // whose view is not placed yet is skipped.
        if (child->isViewLoaded() && child->view_->isDescendantOfView(view_.get())) list.push_back(child);
    }
    return list;
}

void ViewController::beginAppearanceTransition(bool appearing, bool animated) {
    NS_ASSERT_MAIN_THREAD();
    ns::Ref<ViewController> keep = ns::retained(this);
    if (appearing) {
        // A second begin of the same direction is ignored, so each will-call fires once per
        // transition; the view is loaded first.
        if (appearance_ == Appearance::Appeared || appearance_ == Appearance::Appearing) return;
        view();
        appearance_ = Appearance::Appearing;
        // Kept for the did-call in endAppearanceTransition.
        appearanceAnimated_ = animated;
        viewWillAppear(animated);
    } else {
        if (appearance_ == Appearance::Disappeared || appearance_ == Appearance::Disappearing) return;
        appearance_ = Appearance::Disappearing;
        appearanceAnimated_ = animated;
        viewWillDisappear(animated);
    }
    // The children are gathered after this controller's own call, so views added in viewWillAppear
    // are included.
    for (auto& child : childrenFollowingAppearance()) child->beginAppearanceTransition(appearing, animated);
}

void ViewController::endAppearanceTransition() {
    NS_ASSERT_MAIN_THREAD();
    ns::Ref<ViewController> keep = ns::retained(this);
    if (appearance_ == Appearance::Appearing) {
        appearance_ = Appearance::Appeared;
        viewDidAppear(appearanceAnimated_);
    } else if (appearance_ == Appearance::Disappearing) {
        appearance_ = Appearance::Disappeared;
        viewDidDisappear(appearanceAnimated_);
    } else {
        // An end with no begin does nothing, for children too.
        return;
    }
    for (auto& child : childrenFollowingAppearance()) child->endAppearanceTransition();
}

// Items ----------------------------------------------------------------------------------------

void ViewController::setTitle(const std::optional<std::string>& title) {
    title_ = title;
    // The navigation item is made on demand here, so setting a title always creates one.
    navigationItem()->setTitle(title);
}

ns::Ref<NavigationItem> ViewController::navigationItem() {
    if (!navigationItem_) navigationItem_ = ns::make<NavigationItem>(title_);
    return navigationItem_;
}

ns::Ref<TabBarItem> ViewController::tabBarItem() {
    if (!tabBarItem_) {
        tabBarItem_ = ns::make<TabBarItem>();
        // Takes the title as it stands when the item is made.
        tabBarItem_->setTitle(title_);
    }
    return tabBarItem_;
}

void ViewController::setTabBarItem(ns::Ref<TabBarItem> item) {
    tabBarItem_ = std::move(item);
}

void ViewController::setToolbarItems(std::vector<ns::Ref<BarButtonItem>> items, bool animated) {
    toolbarItems_ = std::move(items);
    // The toolbar follows only while this controller is on top of its navigation controller.
    if (auto navigation = navigationController(); navigation && navigation->topViewController().get() == this) {
        navigation->toolbar()->setItems(toolbarItems_, animated);
    }
}

void ViewController::setNeedsStatusBarAppearanceUpdate() {
    auto app = Application::sharedApplication();
    // A preferred style of 1 gives light content; any other value the default style.
    app->setStatusBarStyle(preferredStatusBarStyle() == 1 ? StatusBarStyle::LightContent : StatusBarStyle::Default);
}

// Containment ----------------------------------------------------------------------------------

void ViewController::addChildViewController(const ns::Ref<ViewController>& child) {
    NS_ASSERT_MAIN_THREAD();
    // Nil, this controller itself and a current child are ignored; a child of another parent
    // leaves it first.
    if (!child || child.get() == this) return;
    if (child->parentViewController().get() == this) return;
    if (child->parentViewController()) child->removeFromParentViewController();
    // Only the will-call is made here; didMoveToParentViewController is left to the caller.
    child->willMoveToParentViewController(this);
    children_.push_back(child);
    child->parent_ = ns::Weak<ViewController>(this);
}

void ViewController::removeFromParentViewController() {
    NS_ASSERT_MAIN_THREAD();
    auto parent = parentViewController();
    if (!parent) return;
    ns::Ref<ViewController> keep = ns::retained(this);
    auto& siblings = parent->children_;
    // The local reference keeps this controller alive while erasing what may be the parent's last
    // reference to it.
    siblings.erase(std::remove(siblings.begin(), siblings.end(), keep), siblings.end());
    parent_.reset();
    // Only the did-call is made here; the will-call with nil is left to the caller.
    didMoveToParentViewController(nullptr);
}

ns::Ref<NavigationController> ViewController::navigationController() const {
    for (auto parent = parentViewController(); parent; parent = parent->parentViewController()) {
        // The nearest navigation controller among the ancestors wins.
        if (auto navigation = ns::cast<NavigationController>(parent)) return navigation;
    }
    return {};
}

ns::Ref<TabBarController> ViewController::tabBarController() const {
    for (auto parent = parentViewController(); parent; parent = parent->parentViewController()) {
        if (auto tabs = ns::cast<TabBarController>(parent)) return tabs;
    }
    return {};
}

ns::Ref<Responder> ViewController::nextResponder() const {
    if (view_) {
        // The view's superview when there is one, otherwise the parent controller.
        if (auto super = view_->superview()) return super;
    }
    return parentViewController();
}

// Presentation ---------------------------------------------------------------------------------

ViewController* ViewController::presentationRoot() {
    ViewController* root = this;
    while (auto parent = root->parentViewController()) root = parent.get();
    return root;
}

const ViewController* ViewController::presentationRoot() const {
    return const_cast<ViewController*>(this)->presentationRoot();
}

ns::Ref<ViewController> ViewController::presentedViewController() const {
    return presentationRoot()->presented_;
}

ns::Ref<ViewController> ViewController::presentingViewController() const {
    return presentationRoot()->presenting_.lock();
}

void ViewController::presentViewController(const ns::Ref<ViewController>& controller, bool animated,
                                           Completion completion) {
    NS_ASSERT_MAIN_THREAD();
    ns::Ref<ViewController> presenter = ns::retained(presentationRoot());
    // Refused when the root already presents, when the controller is presented elsewhere, or when
    // it is another controller's child.
    if (!controller || presenter->presented_ || controller->presenting_.lock() || controller->parentViewController())
        return;
    presenter->presented_ = controller;
    controller->presenting_ = ns::Weak<ViewController>(presenter.get());
    controller->beingPresented_ = true;
    auto window = presenter->isViewLoaded() ? presenter->view_->window() : ns::Ref<Window>();
    auto view = controller->view();
    // Appearance calls are made only in a window and while the presenter is appearing or has
    // appeared.
    bool visible = window && presenter->isAppearedOrAppearing();
    if (window) {
        view->setFrame(window->bounds());
        view->setAutoresizingMask(ViewAutoresizingFlexibleWidth | ViewAutoresizingFlexibleHeight);
    }
    if (visible) {
        presenter->beginAppearanceTransition(false, animated);
        controller->beginAppearanceTransition(true, animated);
    }
    // Added after the begin calls, so viewWillAppear runs before the view enters the window.
    if (window) window->addSubview(view);
    auto finish = [presenter, controller, visible, completion = std::move(completion)] {
        // A dismissal begun before this point has put the presenter back and owns the transitions.
        const bool stillPresented = presenter->presented_ == controller && !controller->beingDismissed_;
        // A full-screen presentation takes the presenter's view off the screen until dismissal.
        if (stillPresented && visible && presenter->view_ && presenter->view_->window()) {
            presenter->view_->removeFromSuperview();
        }
        if (stillPresented && visible) {
            presenter->endAppearanceTransition();
            controller->endAppearanceTransition();
        }
        // Cleared even when a dismissal has taken over.
        controller->beingPresented_ = false;
        if (completion) completion();
    };
    if (animated) {
        // Deferred by kTransitionDuration; the closure holds presenter and controller until it
        // runs.
        runAfter(kTransitionDuration, finish);
    } else {
        finish();
    }
}

void ViewController::dismissViewControllerAnimated(bool animated, Completion completion) {
    NS_ASSERT_MAIN_THREAD();
    // Works from either end: a root that presents dismisses what it presents, and a presented root
    // asks its presenter to dismiss it and whatever sits above it.
    ns::Ref<ViewController> root = ns::retained(presentationRoot());
    if (root->presented_) {
        root->dismissPresented(animated, std::move(completion));
    } else if (auto presenter = root->presenting_.lock()) {
        presenter->dismissPresented(animated, std::move(completion));
    }
}

void ViewController::dismissPresented(bool animated, Completion completion) {
    ns::Ref<ViewController> presenter = ns::retained(this);
    std::vector<ns::Ref<ViewController>> chain;
    // Everything presented above, nearest first: A presenting B presenting C gives B then C, with
    // C on top.
    for (auto c = presented_; c; c = c->presented_) chain.push_back(c);
    // A dismissal already under way makes a second one do nothing.
    if (chain.empty() || chain.front()->beingDismissed_) return;
    auto top = chain.back();
    auto bottom = chain.front();
    auto window = bottom->isViewLoaded() ? bottom->view_->window() : ns::Ref<Window>();
    bool visible = static_cast<bool>(window) && top->isAppearedOrAppearing();
    for (auto& c : chain) c->beingDismissed_ = true;
    if (visible) top->beginAppearanceTransition(false, animated);
    // The presenter's view was taken off during presentation; it goes back below the lowest
    // presented view.
    if (window && presenter->view_ && !presenter->view_->superview()) {
        presenter->view_->setFrame(window->bounds());
        window->insertSubviewBelowSubview(presenter->view_, bottom->view_.get());
    }
    if (visible) presenter->beginAppearanceTransition(true, animated);
    auto finish = [presenter, chain, top, visible, completion = std::move(completion)] {
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            // Views leave top first.
            if ((*it)->view_) (*it)->view_->removeFromSuperview();
        }
        if (visible) {
            top->endAppearanceTransition();
            presenter->endAppearanceTransition();
        }
        // Clears the links along the chain, then the presenter's own.
        for (auto& c : chain) {
            c->presented_.reset();
            c->presenting_.reset();
            c->beingDismissed_ = false;
        }
        presenter->presented_.reset();
        if (completion) completion();
    };
    if (animated) {
        runAfter(kTransitionDuration, finish);
    } else {
        finish();
    }
}

InterfaceOrientation ViewController::interfaceOrientation() const {
    // Read from the application's status bar orientation.
    return Application::sharedApplication()->statusBarOrientation();
}

void ViewController::forwardDidRotateFromInterfaceOrientation(InterfaceOrientation fromOrientation) {
    didRotateFromInterfaceOrientation(fromOrientation);
    // Passed to children whose views lie inside this view, then to the presented controller.
    for (auto& child : childrenFollowingAppearance()) child->forwardDidRotateFromInterfaceOrientation(fromOrientation);
    if (presented_) presented_->forwardDidRotateFromInterfaceOrientation(fromOrientation);
}

}  // namespace ui
