#include "platform/ui/DrawerController.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/View.h"

namespace ui {

DrawerVisualStateBlock DrawerVisualState::parallaxVisualStateBlock(double factor) {
    return [factor](DrawerController& drawer, DrawerSide side, double percentVisible) {
        auto view = drawer.drawerViewForSide(side);
        if (!view || factor <= 0) return;
        double width = side == DrawerSide::Left ? drawer.maximumLeftDrawerWidth() : drawer.maximumRightDrawerWidth();
        double hiddenOffset = width / factor * (1 - std::clamp(percentVisible, 0.0, 1.0));
        double tx = side == DrawerSide::Left ? -hiddenOffset : hiddenOffset;
        view->setTransform(cg::makeTranslation(tx, 0));
    };
}

DrawerController::DrawerController(ns::Ref<ViewController> center, ns::Ref<ViewController> leftDrawer,
                                   ns::Ref<ViewController> rightDrawer)
    : center_(std::move(center)), left_(std::move(leftDrawer)), right_(std::move(rightDrawer)) {
    for (const auto& child : {center_, left_, right_}) {
        if (child) addChildViewController(child);
    }
}

void DrawerController::setMaximumLeftDrawerWidth(double width) {
    leftWidth_ = std::max(0.0, width);
    if (isViewLoaded() && shownSide_ == DrawerSide::Left) place(DrawerSide::Left);
}

void DrawerController::setMaximumRightDrawerWidth(double width) {
    rightWidth_ = std::max(0.0, width);
    if (isViewLoaded() && shownSide_ == DrawerSide::Right) place(DrawerSide::Right);
}

void DrawerController::setCloseDrawerGestureModeMask(unsigned mask) {
    closeMask_ = mask;
    updateTapToClose();
}

void DrawerController::loadView() {
    auto root = ns::make<View>(cg::makeRect(0, 0, 320, 480));
    root->setAutoresizingMask(ViewAutoresizingFlexibleWidth | ViewAutoresizingFlexibleHeight);
    setView(root);
}

void DrawerController::viewDidLoad() {
    auto root = view();
    centerContainer_ = ns::make<View>(root->bounds());
    centerContainer_->setAutoresizingMask(ViewAutoresizingFlexibleWidth | ViewAutoresizingFlexibleHeight);
    root->addSubview(centerContainer_);
    if (center_) {
        auto centerView = center_->view();
        centerView->setFrame(centerContainer_->bounds());
        centerView->setAutoresizingMask(ViewAutoresizingFlexibleWidth | ViewAutoresizingFlexibleHeight);
        centerContainer_->addSubview(centerView);
    }
    tapToClose_ = ns::make<TapGestureRecognizer>();
    tapToClose_->addTarget(ns::retained(this), &DrawerController::centerTapped);
    centerContainer_->addGestureRecognizer(tapToClose_);
    updateTapToClose();
}

ns::Ref<View> DrawerController::drawerViewForSide(DrawerSide side) {
    const auto& controller = side == DrawerSide::Left ? left_ : side == DrawerSide::Right ? right_ : ns::Ref<ViewController>();
    return controller ? controller->view() : ns::Ref<View>();
}

double DrawerController::widthForSide(DrawerSide side) const {
    if (side == DrawerSide::Left) return left_ ? leftWidth_ : 0;
    if (side == DrawerSide::Right) return right_ ? rightWidth_ : 0;
    return 0;
}

void DrawerController::place(DrawerSide side) {
    auto root = view();
    const cg::Rect bounds = root->bounds();
    cg::Rect frame = bounds;
    if (side == DrawerSide::Left) frame.origin.x = widthForSide(side);
    if (side == DrawerSide::Right) frame.origin.x = -widthForSide(side);
    centerContainer_->setFrame(frame);
    if (side != DrawerSide::None) {
        double width = widthForSide(side);
        double x = side == DrawerSide::Left ? 0 : bounds.size.width - width;
        drawerViewForSide(side)->setFrame(cg::makeRect(x, 0, width, bounds.size.height));
    }
}

void DrawerController::showDrawer(DrawerSide side, bool animated) {
    auto drawerView = drawerViewForSide(side);
    auto root = view();
    if (drawerView->superview().get() != root.get()) {
        drawerView->setAutoresizingMask(ViewAutoresizingFlexibleHeight);
        root->insertSubviewBelowSubview(drawerView, centerContainer_.get());
    }
    if (isAppearedOrAppearing()) {
        const auto& controller = side == DrawerSide::Left ? left_ : right_;
        controller->beginAppearanceTransition(true, animated);
    }
}

void DrawerController::hideDrawer(DrawerSide side) {
    auto drawerView = drawerViewForSide(side);
    if (!drawerView || drawerView->superview().get() != view().get()) return;
    drawerView->removeFromSuperview();
}

void DrawerController::openDrawerSide(DrawerSide side, bool animated, Completion completion) {
    if (side == DrawerSide::None || !drawerViewForSide(side)) {
        if (completion) completion(false);
        return;
    }
    move(side, animated, std::move(completion));
}

void DrawerController::closeDrawerAnimated(bool animated, Completion completion) {
    move(DrawerSide::None, animated, std::move(completion));
}

void DrawerController::toggleDrawerSide(DrawerSide side, bool animated, Completion completion) {
    if (openSide_ == DrawerSide::None && !isAnimating()) {
        openDrawerSide(side, animated, std::move(completion));
    } else {
        closeDrawerAnimated(animated, std::move(completion));
    }
}

void DrawerController::move(DrawerSide target, bool animated, Completion completion) {
    view();
    // A move under way is overtaken: its completion hears that it did not finish.
    if (pending_.isPending()) {
        pending_.cancel();
        if (auto interrupted = std::move(pendingCompletion_)) interrupted(false);
    }
    DrawerSide previous = shownSide_;
    double distance = std::abs(centerContainer_->frame().origin.x - (target == DrawerSide::Left    ? widthForSide(target)
                                                                    : target == DrawerSide::Right ? -widthForSide(target)
                                                                                                  : 0));
    if (previous != DrawerSide::None && previous != target) {
        const auto& controller = previous == DrawerSide::Left ? left_ : right_;
        if (isAppearedOrAppearing() && controller->isAppearedOrAppearing()) controller->beginAppearanceTransition(false, animated);
    }
    if (target != DrawerSide::None && previous != target) showDrawer(target, animated);
    shownSide_ = target;
    place(target);
    if (previous != DrawerSide::None && previous != target) updateVisualState(previous, 0);
    if (target != DrawerSide::None) updateVisualState(target, 1);

    double duration = animated ? distance / kAnimationVelocity : 0;
    pendingCompletion_ = std::move(completion);
    pending_ = runAfter(duration, [weak = ns::Weak<DrawerController>(this), previous, target] {
        auto self = weak.lock();
        if (!self) return;
        if (previous != DrawerSide::None && previous != target) {
            const auto& controller = previous == DrawerSide::Left ? self->left_ : self->right_;
            if (controller->isAppearedOrAppearing() && controller->appearance() == Appearance::Disappearing) controller->endAppearanceTransition();
            self->hideDrawer(previous);
        }
        if (target != DrawerSide::None && previous != target) {
            const auto& controller = target == DrawerSide::Left ? self->left_ : self->right_;
            if (controller->appearance() == Appearance::Appearing) controller->endAppearanceTransition();
        }
        self->openSide_ = target;
        self->updateTapToClose();
        if (auto done = std::move(self->pendingCompletion_)) done(true);
    });
}

void DrawerController::updateVisualState(DrawerSide side, double percentVisible) {
    if (visualState_) visualState_(*this, side, percentVisible);
}

void DrawerController::centerTapped(GestureRecognizer& recognizer) {
    if (recognizer.state() == GestureRecognizerState::Ended && openSide_ != DrawerSide::None) closeDrawerAnimated(true);
}

// While a drawer is open and taps may close it, a tap on the centre closes the drawer instead of
// reaching the centre's views.
void DrawerController::updateTapToClose() {
    if (!tapToClose_) return;
    bool active = openSide_ != DrawerSide::None && (closeMask_ & CloseDrawerGestureModeTapCenterView);
    tapToClose_->setEnabled(active);
    if (center_ && center_->isViewLoaded()) center_->view()->setUserInteractionEnabled(!active);
}

ns::Ref<DrawerController> drawerController(const ViewController& controller) {
    for (auto parent = controller.parentViewController(); parent; parent = parent->parentViewController()) {
        if (auto drawer = ns::cast<DrawerController>(parent)) return drawer;
    }
    return {};
}

}  // namespace ui
