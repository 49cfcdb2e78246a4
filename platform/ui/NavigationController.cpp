/*
 * Keeps a stack of view controllers and shows the top one's view in a container, under a
 * navigation bar and above an optional toolbar. Push, the pops and setViewControllers all change
 * stack_ and the child-controller parenting first, then call transition. transition syncs the bar
 * items, inserts the incoming view, lays out, slides the two views when animated and visible, and
 * finishes either at once or after kTransitionDuration. The container calls layoutContent on each
 * layout pass; it sizes the bars and the top view and hands the bars' covering height to
 * adjustScrollViewInsets.
 */
#include "platform/ui/NavigationController.h"

#include <algorithm>

#include "platform/ns/DeviceProfile.h"
#include "platform/ui/Application.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Scheduler.h"
#include "platform/ui/ViewAnimation.h"

namespace ui {

namespace {
// The container view lays out the bars and the top view whenever its size changes.
class NavigationView final : public View {
public:
    explicit NavigationView(const cg::Rect& frame, NavigationController* owner) : View(frame), owner_(owner) {}
    void layoutSubviews() override {
        // If the controller is gone, the lock fails and nothing is laid out.
        if (auto owner = owner_.lock()) owner->layoutContent();
    }

private:
    ns::Weak<NavigationController> owner_;
};
// Slides the incoming screen over (or, popping, out from under) the outgoing one on the
// transition's clock; the models are in place at once. The covered screen moves a third as far
// as the one on top, as on the phone.
void slideBetween(View& from, View& to, bool popping, double width) {
    // Say width is 320: covered is about -106.7. Pushing, the new view starts at x 320 and the old
    // one ends at -106.7. Popping, the revealed view starts at -106.7 and the old one ends at 320.
    const double covered = -width / 3;
    // The start offset is set outside the animation so that the animate block has a place to move
    // from.
    ViewAnimation::performWithoutAnimation([&] { to.setTransform(cg::makeTranslation(popping ? covered : width, 0)); });
    ViewAnimation::animate(ViewController::kTransitionDuration, 0, ViewAnimationOptionCurveEaseOut, [&] {
        to.setTransform(cg::affineIdentity);
        from.setTransform(cg::makeTranslation(popping ? width : covered, 0));
    });
}

}  // namespace

// The back action holds the controller weakly. A tap after the controller is gone does nothing.
NavigationController::NavigationController() {
    navigationBar_ = ns::make<NavigationBar>();
    toolbar_ = ns::make<Toolbar>();
    ns::Weak<NavigationController> weak(this);
    navigationBar_->setBackAction([weak] {
        if (auto self = weak.lock()) self->popViewControllerAnimated(true);
    });
}

// The root skips transition and gets didMoveToParentViewController at once. syncBar runs so that
// the bar holds the root's item before any view loads. A null root leaves the stack empty.
NavigationController::NavigationController(const ns::Ref<ViewController>& root) : NavigationController() {
    if (root) {
        stack_.push_back(root);
        addChildViewController(root);
        root->didMoveToParentViewController(this);
        syncBar();
    }
}

void NavigationController::loadView() {
    auto size = Application::sharedApplication()->screenSize();
    auto view = ns::make<NavigationView>(cg::Rect{{0, 0}, size}, this);
    view->setAutoresizingMask(ViewAutoresizingFlexibleWidth | ViewAutoresizingFlexibleHeight);
    setView(view);
    // The top view is added before the bars, so the bars sit above the content.
    if (auto top = topViewController()) view->addSubview(top->view());
    if (!navigationBarHidden_) view->addSubview(navigationBar_);
    if (!toolbarHidden_) view->addSubview(toolbar_);
    layoutContent();
}

ns::Ref<ViewController> NavigationController::visibleViewController() const {
    auto top = topViewController();
    // Only one level of presentation is followed.
    if (top && top->presentedViewController()) return top->presentedViewController();
    return top;
}

std::vector<ns::Ref<ViewController>> NavigationController::childrenFollowingAppearance() const {
    // Appearance calls are forwarded only to the top controller.
    if (auto top = topViewController()) return {top};
    return {};
}

bool NavigationController::shouldAutorotateToInterfaceOrientation(InterfaceOrientation orientation) const {
    auto top = topViewController();
    return top ? top->shouldAutorotateToInterfaceOrientation(orientation)
               : ViewController::shouldAutorotateToInterfaceOrientation(orientation);
}

void NavigationController::syncBar() {
    std::vector<ns::Ref<NavigationItem>> items;
    // There is one item per stack entry, from bottom to top, so the bar has the previous
    // controller's item for its back button.
    for (auto& controller : stack_) items.push_back(controller->navigationItem());
    navigationBar_->setItems(std::move(items));
    auto top = topViewController();
    toolbar_->setItems(top ? top->toolbarItems() : std::vector<ns::Ref<BarButtonItem>>{});
}

void NavigationController::layoutContent() {
    // Before the view loads this is a no-op; loadView calls it again once the view exists.
    if (!isViewLoaded()) return;
    auto view = this->view();
    const auto& b = view->bounds();
    double statusBar = Application::sharedApplication()->statusBarFrame().size.height;
    auto controller = topViewController();
    // With no controller, every edge counts as extended.
    const unsigned edges = controller ? controller->edgesForExtendedLayout() : RectEdgeAll;
    double top = 0;
    if (!navigationBarHidden_) {
        navigationBar_->setFrame({{0, statusBar}, {b.size.width, NavigationBar::kHeight}});
        // As on the phone, the bar's background goes on behind the status bar, which has none.
        navigationBar_->setStatusBarBackgroundHeight(statusBar);
        // Content starts below the bar when the bar is opaque or the controller does not extend
        // under the top edge. Otherwise top stays 0 and the content runs under the translucent
        // bar.
        if (!navigationBar_->isTranslucent() || !(edges & RectEdgeTop)) top = statusBar + NavigationBar::kHeight;
    }
    double bottom = b.size.height;
    if (!toolbarHidden_) {
        toolbar_->setFrame({{0, b.size.height - Toolbar::kHeight}, {b.size.width, Toolbar::kHeight}});
        if (!toolbar_->isTranslucent() || !(edges & RectEdgeBottom)) bottom -= Toolbar::kHeight;
    }
    if (controller && controller->isViewLoaded()) {
        // This applies only to the top edge: an opaque toolbar still shortens the content.
        if (controller->extendedLayoutIncludesOpaqueBars() && (edges & RectEdgeTop)) top = 0;
        controller->view()->setFrame({{0, top}, {b.size.width, bottom - top}});
        // Covered is the part of status bar plus bar that lies over the content. If the content
        // starts at 0 it is the full statusBar + kHeight. If it starts below an opaque bar, top
        // equals that sum and covered is 0. A hidden bar gives 0.
        adjustScrollViewInsets(*controller, navigationBarHidden_ ? 0 : statusBar + NavigationBar::kHeight - top);
    }
}

void NavigationController::adjustScrollViewInsets(ViewController& controller, double covered) {
    if (!controller.automaticallyAdjustsScrollViewInsets() || ns::DeviceProfile::current().systemVersionNumber() < 7)
        return;
    const ns::Ref<View> view = controller.view();
    ns::Ref<ScrollView> scrollView = ns::cast<ScrollView>(view);
    double top = 0;
    // When the view itself is not a scroll view, only its first subview is tried, and that
    // subview's y offset is subtracted.
    if (!scrollView && !view->subviews().empty()) {
        scrollView = ns::cast<ScrollView>(view->subviews().front());
        if (scrollView) top = scrollView->frame().origin.y;
    }
    // Only the part of the bars that lies over the scroll view; one placed below them needs none.
    if (scrollView) scrollView->setAutomaticTopInset(std::max(0.0, covered - top));
}

// The animated flag is ignored. Before the view loads, only the flag is stored, and loadView reads
// it.
void NavigationController::setNavigationBarHidden(bool hidden, bool) {
    navigationBarHidden_ = hidden;
    if (!isViewLoaded()) return;
    if (hidden) {
        navigationBar_->removeFromSuperview();
    } else {
        // addSubview places the bar in front of the content again.
        view()->addSubview(navigationBar_);
    }
    layoutContent();
}

void NavigationController::setToolbarHidden(bool hidden, bool) {
    toolbarHidden_ = hidden;
    if (!isViewLoaded()) return;
    if (hidden) {
        toolbar_->removeFromSuperview();
    } else {
        view()->addSubview(toolbar_);
    }
    layoutContent();
}

void NavigationController::transition(const ns::Ref<ViewController>& from, const ns::Ref<ViewController>& to,
                                      bool animated, std::function<void()> done) {
    // keep is captured by finish, so the controller stays alive until a delayed finish runs.
    ns::Ref<NavigationController> keep = ns::retained(this);
    // syncBar runs before the load check, so the bar matches the stack even while no view exists.
    syncBar();
    if (!isViewLoaded()) {
        // With no view there are no appearance or delegate calls; done runs at once so the
        // parenting calls still happen.
        if (done) done();
        return;
    }
    auto container = view();
    bool visible = isAppearedOrAppearing();
    if (to) to->view();  // loads with the stack already in place
    if (visible && to) {
        if (auto delegate = delegate_.lock())
            delegate->navigationControllerWillShowViewController(*this, *to, animated);
    }
    // When from and to are the same, neither gets appearance calls; a replaced stack with the same
    // top shows no change.
    if (visible && from && from != to) from->beginAppearanceTransition(false, animated);
    if (visible && to && from != to) to->beginAppearanceTransition(true, animated);
    // A pushed screen comes in over the one it covers; a screen popped back to comes in below.
    const bool popping = from && std::find(stack_.begin(), stack_.end(), from) == stack_.end() && from->isViewLoaded();
    if (to && to->view()->superview().get() != container.get()) {
        if (popping && from->view()->superview().get() == container.get()) {
            // When popping, the revealed view goes under the outgoing one, so the outgoing one
            // slides off over it.
            container->insertSubviewBelowSubview(to->view(), from->view().get());
        } else {
            container->insertSubviewBelowSubview(to->view(), navigationBar_.get());
        }
    }
    layoutContent();
    // Sliding needs both ends, different controllers, a visible container and a loaded outgoing
    // view; otherwise the views simply swap.
    const bool slides = animated && visible && from && to && from != to && from->isViewLoaded();
    if (slides) slideBetween(*from->view(), *to->view(), popping, container->bounds().size.width);
    auto finish = [keep, from, to, visible, animated, done = std::move(done)] {
        // The outgoing view is removed only if it is still in this container, so a view moved
        // elsewhere meanwhile is left alone.
        if (from && from != to && from->isViewLoaded() && from->view()->superview().get() == keep->view().get()) {
            from->view()->removeFromSuperview();
        }
        // The screen slid away is put back where the stack lays it out, for when it shows again.
        if (from && from != to && from->isViewLoaded()) {
            ViewAnimation::performWithoutAnimation([&] { from->view()->setTransform(cg::affineIdentity); });
        }
        if (visible && from && from != to) from->endAppearanceTransition();
        if (visible && to && from != to) to->endAppearanceTransition();
        // transitioning_ is cleared before done and the delegate run, so they see the push or pop
        // as finished.
        keep->transitioning_ = false;
        // done carries the parenting calls, so they happen before the delegate hears did-show.
        if (done) done();
        if (visible && to) {
            if (auto delegate = keep->delegate_.lock())
                delegate->navigationControllerDidShowViewController(*keep, *to, animated);
        }
    };
    if (animated && visible) {
        transitioning_ = true;
        // Until then isTransitioning answers yes, and both views stay in the container.
        runAfter(kTransitionDuration, finish);
    } else {
        finish();
    }
}

void NavigationController::pushViewController(const ns::Ref<ViewController>& controller, bool animated) {
    // A null controller is ignored. So is one that already has a parent, or one already in the
    // stack.
    if (!controller || controller->parentViewController() ||
        std::find(stack_.begin(), stack_.end(), controller) != stack_.end()) {
        return;
    }
    auto from = topViewController();
    stack_.push_back(controller);
    addChildViewController(controller);
    ns::Weak<NavigationController> weak(this);
    // didMoveToParentViewController waits until the transition finishes, after the slide when
    // animated.
    transition(from, controller, animated, [weak, controller] {
        if (auto self = weak.lock()) controller->didMoveToParentViewController(self.get());
    });
}

ns::Ref<ViewController> NavigationController::popViewControllerAnimated(bool animated) {
    // The root is never popped; with fewer than two controllers the call returns null.
    if (stack_.size() < 2) return {};
    auto from = stack_.back();
    stack_.pop_back();
    from->willMoveToParentViewController(nullptr);
    // The popped controller is returned at once, while it may still be sliding out; it leaves its
    // parent in finish.
    transition(from, topViewController(), animated, [from] { from->removeFromParentViewController(); });
    return from;
}

std::vector<ns::Ref<ViewController>> NavigationController::popToRootViewControllerAnimated(bool animated) {
    // If the root is already on top, popToViewController returns an empty list.
    if (stack_.empty()) return {};
    return popToViewController(stack_.front(), animated);
}

std::vector<ns::Ref<ViewController>> NavigationController::popToViewController(
    const ns::Ref<ViewController>& controller, bool animated) {
    auto it = std::find(stack_.begin(), stack_.end(), controller);
    // A controller that is not in the stack, or is already on top, pops nothing.
    if (it == stack_.end() || it + 1 == stack_.end()) return {};
    // popped keeps bottom-to-top order. With A B C D popping to B, popped is C D, and only D
    // slides away to reveal B.
    std::vector<ns::Ref<ViewController>> popped(it + 1, stack_.end());
    auto from = stack_.back();
    stack_.erase(it + 1, stack_.end());
    for (auto& c : popped) c->willMoveToParentViewController(nullptr);
    transition(from, controller, animated, [popped] {
        for (auto& c : popped) c->removeFromParentViewController();
    });
    return popped;
}

void NavigationController::setViewControllers(const std::vector<ns::Ref<ViewController>>& controllers, bool animated) {
    auto from = topViewController();
    auto old = stack_;
    std::vector<ns::Ref<ViewController>> removed;
    // Controllers are matched by identity. Old A B with new A C gives removed B and added C, and A
    // keeps its parent throughout.
    for (auto& c : old) {
        if (std::find(controllers.begin(), controllers.end(), c) == controllers.end()) removed.push_back(c);
    }
    std::vector<ns::Ref<ViewController>> added;
    for (auto& c : controllers) {
        if (std::find(old.begin(), old.end(), c) == old.end()) added.push_back(c);
    }
    stack_ = controllers;
    for (auto& c : removed) c->willMoveToParentViewController(nullptr);
    for (auto& c : added) addChildViewController(c);
    ns::Weak<NavigationController> weak(this);
    // With an empty new list the target is null: the old top's view is removed and nothing
    // replaces it.
    transition(from, topViewController(), animated, [weak, removed, added] {
        for (auto& c : removed) c->removeFromParentViewController();
        if (auto self = weak.lock()) {
            for (auto& c : added) c->didMoveToParentViewController(self.get());
        }
    });
}

}  // namespace ui
