/*
 * A container controller with a centre child and up to two drawer children. The centre's view sits
 * in centerContainer_, which layoutContent moves right by the left drawer's width or left by the
 * right drawer's width. The open drawer's view is inserted under the container and leaves the tree
 * once the drawer is closed. Opening and closing set openSide_, lay out again (animated or not),
 * run the visual-state block, and hand off to finishTransition, which ends the appearance calls
 * and clears animating_. Tap and pan recognizers on the container follow the open and close
 * gesture masks.
 */
#include "platform/ui/DrawerController.h"

#include <algorithm>

#include "platform/ui/Application.h"
#include "platform/ui/Scheduler.h"
#include "platform/ui/ViewAnimation.h"

namespace ui {

namespace {
// The container view lays the drawers out whenever its size changes.
class DrawerView final : public View {
public:
    // The owner is held weakly because the controller keeps this view through setView, and a
    // strong reference back would form a cycle.
    DrawerView(const cg::Rect& frame, DrawerController* owner) : View(frame), owner_(owner) {}
    void layoutSubviews() override {
        // After the controller is gone, layout does nothing.
        if (auto owner = owner_.lock()) owner->layoutContent();
    }

private:
    ns::Weak<DrawerController> owner_;
};
// Makes the centre's move to where the changes lay it out slide with the drawer's timing.
void slideDrawer(bool animated, const std::function<void()>& changes) {
    // Eases out over kAnimationDuration, with no delay.
    if (animated) {
        ViewAnimation::animate(DrawerController::kAnimationDuration, 0, ViewAnimationOptionCurveEaseOut, changes);
    } else {
        changes();
    }
}

}  // namespace

DrawerVisualStateBlock DrawerVisualState::parallaxVisualStateBlockWithParallaxFactor(double factor) {
    return [factor](DrawerController& drawer, DrawerSide side, double percentVisible) {
        auto controller =
            side == DrawerSide::Left ? drawer.leftDrawerViewController() : drawer.rightDrawerViewController();
        // Does nothing when the drawer is missing or not loaded, or when the factor is not
        // positive, which also avoids a division by zero.
        if (!controller || !controller->isViewLoaded() || factor <= 0) return;
        double width = side == DrawerSide::Left ? drawer.maximumLeftDrawerWidth() : drawer.maximumRightDrawerWidth();
        // With a width of 280 and a factor of 2 the distance is 140. A left drawer then sits at
        // -140 when 0 visible, -70 at 0.5, and 0 when fully shown.
        double distance = width / factor;
        // Clamping keeps percentages outside 0 to 1 from pushing the drawer past its end
        // positions.
        double offset = (1 - std::clamp(percentVisible, 0.0, 1.0)) * distance * (side == DrawerSide::Left ? -1 : 1);
        controller->view()->setTransform(cg::makeTranslation(offset, 0));
    };
}

DrawerVisualStateBlock DrawerVisualState::slideVisualStateBlock() {
    // A factor of 1 makes the distance equal the drawer width, so the drawer moves in step with
    // the centre.
    return parallaxVisualStateBlockWithParallaxFactor(1);
}

DrawerController::DrawerController(const ns::Ref<ViewController>& center, const ns::Ref<ViewController>& leftDrawer,
                                   const ns::Ref<ViewController>& rightDrawer)
    : center_(center), left_(leftDrawer), right_(rightDrawer) {
    // Each child that was given is adopted; null ones are skipped.
    for (auto* child : {&center_, &left_, &right_}) {
        if (!*child) continue;
        addChildViewController(*child);
        (*child)->didMoveToParentViewController(this);
    }
    tap_ = ns::make<TapGestureRecognizer>();
    pan_ = ns::make<PanGestureRecognizer>();
    ns::Weak<DrawerController> weak(this);
    // The recognizer actions capture the controller weakly, so recognizers the controller owns do
    // not keep it alive.
    tap_->addTarget({}, [weak](GestureRecognizer& r) {
        if (auto self = weak.lock()) self->handleTap(r);
    });
    pan_->addTarget({}, [weak](GestureRecognizer& r) {
        if (auto self = weak.lock()) self->handlePan(r);
    });
    updateGestureRecognizers();
}

void DrawerController::updateGestureRecognizers() {
    // Does nothing until both recognizers exist.
    if (!tap_ || !pan_) return;
    const bool open = openSide_ != DrawerSide::None;
    constexpr unsigned tapModes = CloseDrawerGestureModeTapCenterView | CloseDrawerGestureModeTapNavigationBar;
    constexpr unsigned closePanModes = CloseDrawerGestureModePanningCenterView |
                                       CloseDrawerGestureModePanningNavigationBar |
                                       CloseDrawerGestureModeBezelPanningCenterView;
    constexpr unsigned openPanModes = OpenDrawerGestureModePanningCenterView |
                                      OpenDrawerGestureModePanningNavigationBar |
                                      OpenDrawerGestureModeBezelPanningCenterView;
    // The tap is enabled only while a drawer is open and a tap close mode is set.
    tap_->setEnabled(open && (closeMask_ & tapModes) != 0);
    // While a drawer is open the pan follows the close mask; while none is open it follows the
    // open mask.
    pan_->setEnabled(open ? (closeMask_ & closePanModes) != 0 : (openMask_ & openPanModes) != 0);
}

ns::Ref<DrawerController> DrawerController::containing(const ViewController& controller) {
    // Walks up the parents, returns the nearest DrawerController, and returns empty when there is
    // none.
    for (auto parent = controller.parentViewController(); parent; parent = parent->parentViewController()) {
        if (auto drawer = ns::cast<DrawerController>(parent)) return drawer;
    }
    return {};
}

void DrawerController::setCenterViewController(const ns::Ref<ViewController>& center, bool closeDrawer) {
    if (center == center_) return;
    // Appearance calls go out only while this controller's view is loaded and appearing or
    // appeared.
    bool visible = isViewLoaded() && isAppearedOrAppearing();
    auto old = center_;
    if (old) {
        // The old centre gets non-animated disappear calls around the removal of its view.
        if (visible) old->beginAppearanceTransition(false, false);
        if (old->isViewLoaded()) old->view()->removeFromSuperview();
        if (visible) old->endAppearanceTransition();
        old->willMoveToParentViewController(nullptr);
        old->removeFromParentViewController();
    }
    center_ = center;
    if (center_) {
        addChildViewController(center_);
        // Before the view loads, the new centre is only adopted; loadView adds its view later.
        if (isViewLoaded()) {
            if (visible) center_->beginAppearanceTransition(true, false);
            centerContainer_->addSubview(center_->view());
            layoutContent();
            if (visible) center_->endAppearanceTransition();
        }
        center_->didMoveToParentViewController(this);
    }
    // The drawer is closed without animation, after the swap.
    if (closeDrawer) closeDrawerAnimated(false);
}

void DrawerController::setMaximumLeftDrawerWidth(double width) {
    maximumLeftDrawerWidth_ = width;
    // Before the view loads, the width is only stored; loadView's layout applies it.
    if (isViewLoaded()) layoutContent();
}

void DrawerController::setMaximumRightDrawerWidth(double width) {
    maximumRightDrawerWidth_ = width;
    if (isViewLoaded()) layoutContent();
}

void DrawerController::loadView() {
    auto size = Application::sharedApplication()->screenSize();
    // The view starts at screen size, and its autoresizing mask then follows the superview.
    auto view = ns::make<DrawerView>(cg::Rect{{0, 0}, size}, this);
    view->setAutoresizingMask(ViewAutoresizingFlexibleWidth | ViewAutoresizingFlexibleHeight);
    view->setBackgroundColor(Color::blackColor());
    setView(view);
    centerContainer_ = ns::make<View>(view->bounds());
    // The recognizers sit on the container, so they move with the centre.
    centerContainer_->addGestureRecognizer(tap_);
    centerContainer_->addGestureRecognizer(pan_);
    view->addSubview(centerContainer_);
    if (center_) centerContainer_->addSubview(center_->view());
    layoutContent();
}

int DrawerController::preferredStatusBarStyle() const {
    return center_ ? center_->preferredStatusBarStyle() : ViewController::preferredStatusBarStyle();
}

std::vector<ns::Ref<ViewController>> DrawerController::childrenFollowingAppearance() const {
    std::vector<ns::Ref<ViewController>> list;
    if (center_) list.push_back(center_);
    // Only the open drawer's appearance follows this controller's.
    if (auto drawer = drawerFor(openSide_)) list.push_back(drawer);
    return list;
}

ns::Ref<ViewController> DrawerController::drawerFor(DrawerSide side) const {
    switch (side) {
        case DrawerSide::Left: return left_;
        case DrawerSide::Right: return right_;
        case DrawerSide::None: break;
    }
    return {};
}

void DrawerController::layoutContent() {
    updateGestureRecognizers();
    if (!isViewLoaded()) return;
    const auto& b = view()->bounds();
    // A left width of 280 puts the container at x 280, a right width of 260 puts it at -260, and
    // no open drawer puts it at 0.
    double x = openSide_ == DrawerSide::Left    ? maximumLeftDrawerWidth_
               : openSide_ == DrawerSide::Right ? -maximumRightDrawerWidth_
                                                : 0;
    centerContainer_->setFrame({{x, 0}, b.size});
    if (center_ && center_->isViewLoaded()) {
        center_->view()->setFrame(centerContainer_->bounds());
        // While a drawer is open the centre only takes the closing tap.
        center_->view()->setUserInteractionEnabled(openSide_ == DrawerSide::None);
    }
    // Each drawer is pinned to its own screen edge at full height, under the container.
    if (left_ && left_->isViewLoaded()) left_->view()->setFrame({{0, 0}, {maximumLeftDrawerWidth_, b.size.height}});
    if (right_ && right_->isViewLoaded()) {
        right_->view()->setFrame(
            {{b.size.width - maximumRightDrawerWidth_, 0}, {maximumRightDrawerWidth_, b.size.height}});
    }
}

void DrawerController::updateVisualState(DrawerSide side, double percent) {
    if (visualState_) {
        // The block is called through a copy, so it can replace visualState_ during the call.
        auto block = visualState_;
        block(*this, side, percent);
    }
}

void DrawerController::openDrawerSide(DrawerSide side, bool animated, Completion completion) {
    auto drawer = drawerFor(side);
    // A missing drawer or a running animation gives false and changes nothing.
    if (!drawer || animating_) {
        if (completion) completion(false);
        return;
    }
    // A drawer that is already open gives true without doing anything.
    if (openSide_ == side) {
        if (completion) completion(true);
        return;
    }
    // Switching sides first closes the other drawer without animation, so the first layout below
    // starts from x 0.
    if (openSide_ != DrawerSide::None) closeDrawerAnimated(false);
    ns::Ref<DrawerController> keep = ns::retained(this);
    bool visible = isViewLoaded() && isAppearedOrAppearing();
    // The drawer's view goes below the container, so the centre covers it until it slides away.
    if (isViewLoaded()) view()->insertSubviewBelowSubview(drawer->view(), centerContainer_.get());
    if (visible) drawer->beginAppearanceTransition(true, animated);
    // The drawer is put in place closed, and the centre slides away from it.
    ViewAnimation::performWithoutAnimation([&] {
        layoutContent();
        updateVisualState(side, 0);
    });
    // openSide_ changes between the two layouts: the first places the container closed at 0, and
    // the second, inside the slide, moves it to the open offset.
    openSide_ = side;
    slideDrawer(animated, [&] {
        layoutContent();
        updateVisualState(side, 1);
    });
    finishTransition(drawer, visible, animated, std::move(completion));
}

void DrawerController::closeDrawerAnimated(bool animated, Completion completion) {
    auto side = openSide_;
    auto drawer = drawerFor(side);
    if (!drawer || animating_) {
        // With no drawer open the completion gets true, since there is nothing to close, unless an
        // animation is running, which gives false.
        if (completion) completion(!animating_);
        return;
    }
    ns::Ref<DrawerController> keep = ns::retained(this);
    bool visible = isViewLoaded() && isAppearedOrAppearing();
    if (visible) drawer->beginAppearanceTransition(false, animated);
    // openSide_ is cleared before the layout, so the container slides back to x 0.
    openSide_ = DrawerSide::None;
    slideDrawer(animated, [&] {
        layoutContent();
        updateVisualState(side, 0);
    });
    finishTransition(drawer, visible, animated, std::move(completion));
}

void DrawerController::finishTransition(const ns::Ref<ViewController>& drawer, bool visible, bool animated,
                                        Completion completion) {
    ns::Ref<DrawerController> keep = ns::retained(this);
    // Capturing keep holds the controller until finish has run.
    auto finish = [keep, drawer, visible, completion = std::move(completion)] {
        keep->animating_ = false;
        // A drawer that ends up closed leaves the view tree.
        if (keep->openSide_ == DrawerSide::None && drawer->isViewLoaded()) drawer->view()->removeFromSuperview();
        if (visible) drawer->endAppearanceTransition();
        if (completion) completion(true);
    };
    if (animated) {
        // finish runs kAnimationDuration later through runAfter. Until then animating_ makes open
        // and close refuse.
        animating_ = true;
        runAfter(kAnimationDuration, finish);
    } else {
        finish();
    }
}

void DrawerController::toggleDrawerSide(DrawerSide side, bool animated, Completion completion) {
    // With a drawer open, toggle closes it whatever side is passed.
    if (openSide_ == DrawerSide::None) {
        openDrawerSide(side, animated, std::move(completion));
    } else {
        closeDrawerAnimated(animated, std::move(completion));
    }
}

void DrawerController::handleTap(GestureRecognizer& recognizer) {
    // Only a recognized tap while a drawer is open counts. The navigation-bar tap bit enables the
    // recognizer, but only the centre-view bit closes here.
    if (recognizer.state() != GestureRecognizerState::Recognized || openSide_ == DrawerSide::None) return;
    if (closeMask_ & CloseDrawerGestureModeTapCenterView) closeDrawerAnimated(true);
}

void DrawerController::handlePan(GestureRecognizer& recognizer) {
    auto& pan = static_cast<PanGestureRecognizer&>(recognizer);
    // The translation is measured in the controller's view, not in the container, which moves
    // during the drag.
    double dx = pan.translationInView(view().get()).x;
    switch (pan.state()) {
        // The start position is saved so that Changed adds the total translation to it.
        case GestureRecognizerState::Began: panStartX_ = centerContainer_->frame().origin.x; break;
        case GestureRecognizerState::Changed: {
            bool closed = openSide_ == DrawerSide::None;
            // Only the PanningCenterView bits let the drag move the container; the other pan modes
            // enable the recognizer but do nothing here.
            if (closed ? !(openMask_ & OpenDrawerGestureModePanningCenterView)
                       : !(closeMask_ & CloseDrawerGestureModePanningCenterView))
                break;
            // The range depends on which drawers exist; with only a 280-wide left drawer, x stays
            // within 0 to 280.
            double minX = right_ ? -maximumRightDrawerWidth_ : 0;
            double maxX = left_ ? maximumLeftDrawerWidth_ : 0;
            auto f = centerContainer_->frame();
            f.origin.x = std::clamp(panStartX_ + dx, minX, maxX);
            centerContainer_->setFrame(f);
            break;
        }
        case GestureRecognizerState::Ended:
        case GestureRecognizerState::Cancelled: {
            // The dragged position is read first, because layoutContent puts the container back
            // where openSide_ places it.
            double x = centerContainer_->frame().origin.x;
            layoutContent();
            if (openSide_ == DrawerSide::None) {
                if (!(openMask_ & OpenDrawerGestureModePanningCenterView)) break;
                // A drawer opens only when dragged past half its width; a 280-wide left drawer
                // needs x above 140.
                if (x > maximumLeftDrawerWidth_ / 2 && left_)
                    openDrawerSide(DrawerSide::Left, true);
                else if (x < -maximumRightDrawerWidth_ / 2 && right_)
                    openDrawerSide(DrawerSide::Right, true);
            } else if (closeMask_ & CloseDrawerGestureModePanningCenterView) {
                double openX = openSide_ == DrawerSide::Left ? maximumLeftDrawerWidth_ : -maximumRightDrawerWidth_;
                // The drawer closes when released less than half open; a 280 left drawer released
                // at 120 closes, but at 200 it stays open.
                if (std::abs(x) < std::abs(openX) / 2) closeDrawerAnimated(true);
            }
            break;
        }
        default: break;
    }
}

}  // namespace ui
