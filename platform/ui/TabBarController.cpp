/*
 * Keeps an ordered list of child controllers and a selected index, and shows the selected child's
 * view in the content view above a bottom bar. Changes to the list or the selection go through
 * showSelected, which swaps the views and runs appearance transitions only while this controller
 * is on screen. Before the view loads, changes are only recorded; loadView installs the selected
 * child.
 */
#include "platform/ui/TabBarController.h"

#include <algorithm>

#include "platform/ui/Application.h"

namespace ui {

void TabBarController::setViewControllers(std::vector<ns::Ref<ViewController>> controllers, bool) {
    auto previous = selectedViewController();
    for (auto& c : controllers_) {
        // Old children missing from the new list are detached first, with the will-move call
        // before removal.
        if (std::find(controllers.begin(), controllers.end(), c) == controllers.end()) {
            c->willMoveToParentViewController(nullptr);
            c->removeFromParentViewController();
        }
    }
    controllers_ = std::move(controllers);
    for (auto& c : controllers_) {
        // Children already parented here are left alone, so passing the same controllers again
        // does not add them twice.
        if (c->parentViewController().get() != this) {
            addChildViewController(c);
            c->didMoveToParentViewController(this);
        }
    }
    // An out-of-range selection falls back to 0; with an empty list it stays 0 and
    // selectedViewController returns nil.
    if (selected_ >= controllers_.size()) selected_ = 0;
    showSelected(previous);
}

ns::Ref<ViewController> TabBarController::selectedViewController() const {
    return selected_ < controllers_.size() ? controllers_[selected_] : ns::Ref<ViewController>();
}

void TabBarController::setSelectedIndex(std::size_t index) {
    if (index >= controllers_.size() || index == selected_) return;
    auto previous = selectedViewController();
    selected_ = index;
    showSelected(previous);
}

void TabBarController::setSelectedViewController(const ns::Ref<ViewController>& controller) {
    auto it = std::find(controllers_.begin(), controllers_.end(), controller);
    if (it != controllers_.end()) setSelectedIndex(static_cast<std::size_t>(it - controllers_.begin()));
}

std::vector<ns::Ref<ViewController>> TabBarController::childrenFollowingAppearance() const {
    if (auto selected = selectedViewController()) return {selected};
    return {};
}

ns::Ref<View> TabBarController::tabBar() {
    // Calling view() loads it first, so the returned bar is set up rather than nil.
    view();
    return tabBar_;
}

ns::Ref<View> TabBarController::transitionView() {
    view();
    return transitionView_;
}

void TabBarController::loadView() {
    ViewController::loadView();
    const cg::Rect b = view()->bounds();
    transitionView_ = ns::make<View>(cg::Rect{{0, 0}, {b.size.width, b.size.height - kTabBarHeight}});
    transitionView_->setAutoresizingMask(ViewAutoresizingFlexibleWidth | ViewAutoresizingFlexibleHeight);
    tabBar_ = ns::make<View>(cg::Rect{{0, b.size.height - kTabBarHeight}, {b.size.width, kTabBarHeight}});
    // A flexible top margin keeps the bar at the bottom when the view resizes, while the content
    // view stretches above it.
    tabBar_->setAutoresizingMask(ViewAutoresizingFlexibleWidth | ViewAutoresizingFlexibleTopMargin);
    view()->addSubview(transitionView_);
    view()->addSubview(tabBar_);
    showSelected({});
}

void TabBarController::showSelected(const ns::Ref<ViewController>& previous) {
    if (!isViewLoaded()) return;
    auto current = selectedViewController();
    // Nothing to do when the same controller is already showing in the content view.
    if (previous == current && current && current->isViewLoaded() && current->view()->superview() == transitionView_)
        return;
    bool visible = isAppearedOrAppearing();
    // Will-disappear for the old child and will-appear for the new one begin before the views
    // swap, and both end after it.
    if (visible && previous && previous != current) previous->beginAppearanceTransition(false, false);
    if (current) {
        current->view()->setFrame(transitionView_->bounds());
        current->view()->setAutoresizingMask(ViewAutoresizingFlexibleWidth | ViewAutoresizingFlexibleHeight);
        if (visible && previous != current) current->beginAppearanceTransition(true, false);
        transitionView_->addSubview(current->view());
    }
    if (previous && previous != current && previous->isViewLoaded()) previous->view()->removeFromSuperview();
    if (visible && previous && previous != current) previous->endAppearanceTransition();
    if (visible && current && previous != current) current->endAppearanceTransition();
}

}  // namespace ui
