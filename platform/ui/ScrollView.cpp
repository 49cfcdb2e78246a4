/*
 * Moves the content offset, which is the bounds origin, under its own pan recognizer or direct
 * calls, keeps the tracking, dragging and decelerating flags, and tells the weakly held delegate
 * at each step. A pan begins a drag, follows the finger with half-speed rubber-banding past the
 * edges, and on release projects the velocity to a resting offset, snapped to pages when paging is
 * on. The view jumps to that offset at once, and the deceleration ends on the clock after
 * kAnimationDuration. The animated-offset end and the deceleration end are scheduled tasks
 * cancelled on destruction.
 */
#include "platform/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Control.h"

namespace ui {

ScrollView::ScrollView() : ScrollView(cg::rectZero) {}

ScrollView::ScrollView(const cg::Rect& frame) : View(frame) {
    setClipsToBounds(true);
    pan_ = ns::make<PanGestureRecognizer>();
    ns::Weak<ScrollView> weak(this);
    // The recognizer's closure holds the view weakly, so the view that owns the recognizer does
    // not keep itself alive through it.
    pan_->addTarget({}, [weak](GestureRecognizer& recognizer) {
        if (auto self = weak.lock()) self->handlePan(recognizer);
    });
    addGestureRecognizer(pan_);
}

ScrollView::~ScrollView() {
    // Stops a pending end from firing for a view being destroyed; the closures also hold the view
    // only weakly.
    animationEnd_.cancel();
    decelerationEnd_.cancel();
}

void ScrollView::setScrollDelegate(ns::Object* object, ScrollViewDelegate* role) {
    scrollDelegate_.set(object, role);
}

void ScrollView::setContentSize(const cg::Size& size) {
    contentSize_ = size;
    setNeedsLayout();
}

void ScrollView::setContentOffset(const cg::Point& offset) {
    auto b = bounds();
    // An unchanged offset returns early: no layout pass and no scrollViewDidScroll.
    if (b.origin == offset) return;
    b.origin = offset;
    setBounds(b);
    setNeedsLayout();
    // Holds the view for the delegate call, in case the delegate lets go of it.
    ns::Ref<ScrollView> keep = ns::retained(this);
    if (auto delegate = scrollDelegate_.lock()) delegate->scrollViewDidScroll(*this);
}

void ScrollView::setContentOffset(const cg::Point& offset, bool animated) {
    setContentOffset(offset);
    if (!animated) return;
    // A newer animated change replaces a pending end, so back-to-back animations produce one
    // scrollViewDidEndScrollingAnimation, after the last.
    animationEnd_.cancel();
    ns::Weak<ScrollView> weak(this);
    animationEnd_ = runAfter(kAnimationDuration, [weak] {
        auto self = weak.lock();
        if (!self) return;
        if (auto delegate = self->scrollDelegate_.lock()) delegate->scrollViewDidEndScrollingAnimation(*self);
    });
}

void ScrollView::setContentInset(const cg::EdgeInsets& insets) {
    const double oldTop = contentInset_.top;
    contentInset_ = insets;
    setNeedsLayout();
    // Moves only a view at rest whose top inset shrank and whose offset lies above the new top.
    // Example: top inset 64 becomes 20 with offset y -64; -64 < -20, so the offset moves to -20.
    if (insets.top < oldTop && !dragging_ && !decelerating_ && contentOffset().y < -insets.top) {
        setContentOffset({contentOffset().x, -insets.top});
    }
}

void ScrollView::setAutomaticTopInset(double top) {
    const double change = top - automaticTopInset_;
    if (change == 0) return;
    automaticTopInset_ = top;
    // Checked before the inset changes. Example: top inset 20, offset y -20, automatic top 0
    // becomes 44: change is 44, the inset becomes 64, and the resting view moves to -64.
    // setContentInset does not move it, because the inset grew.
    const bool atTop = contentOffset().y == -contentInset_.top;
    cg::EdgeInsets insets = contentInset_;
    insets.top += change;
    setContentInset(insets);
    scrollIndicatorInsets_.top += change;
    if (atTop) setContentOffset({contentOffset().x, -insets.top});
}

void ScrollView::setScrollEnabled(bool enabled) {
    scrollEnabled_ = enabled;
    pan_->setEnabled(enabled);
}

cg::Point ScrollView::minimumContentOffset() const {
    return {-contentInset_.left, -contentInset_.top};
}

// Example: content height 1000, bottom inset 0, bounds height 400 gives a maximum y of 600;
// content shorter than the bounds gives the minimum.
cg::Point ScrollView::maximumContentOffset() const {
    const auto& b = bounds();
    auto min = minimumContentOffset();
    return {std::max(min.x, contentSize_.width + contentInset_.right - b.size.width),
            std::max(min.y, contentSize_.height + contentInset_.bottom - b.size.height)};
}

cg::Point ScrollView::clamped(const cg::Point& offset) const {
    auto min = minimumContentOffset();
    auto max = maximumContentOffset();
    return {std::clamp(offset.x, min.x, max.x), std::clamp(offset.y, min.y, max.y)};
}

void ScrollView::scrollRectToVisible(const cg::Rect& rect, bool animated) {
    const auto& b = bounds();
    cg::Point offset = b.origin;
    // Example: bounds height 400 at y 0 and a rect from y 500 to 550: 550 > 400, so offset.y =
    // min(500, 150) = 150. The min keeps the top of a rect taller than the bounds visible.
    if (cg::minY(rect) < offset.y) {
        offset.y = cg::minY(rect);
    } else if (cg::maxY(rect) > offset.y + b.size.height) {
        offset.y = std::min(cg::minY(rect), cg::maxY(rect) - b.size.height);
    }
    if (cg::minX(rect) < offset.x) {
        offset.x = cg::minX(rect);
    } else if (cg::maxX(rect) > offset.x + b.size.width) {
        offset.x = std::min(cg::minX(rect), cg::maxX(rect) - b.size.width);
    }
    setContentOffset(clamped(offset), animated);
}

bool ScrollView::touchesShouldCancelInContentView(View& view) const {
    // Controls keep their touches when a drag starts; any other view's touches are cancelled.
    return !dynamic_cast<Control*>(&view);
}

void ScrollView::beginDragging() {
    ns::Ref<ScrollView> keep = ns::retained(this);
    // A new drag stops a running deceleration without sending scrollViewDidEndDecelerating.
    decelerationEnd_.cancel();
    decelerating_ = false;
    tracking_ = true;
    dragging_ = true;
    if (auto delegate = scrollDelegate_.lock()) delegate->scrollViewWillBeginDragging(*this);
}

void ScrollView::dragToContentOffset(const cg::Point& offset) {
    setContentOffset(offset);
}

void ScrollView::endDragging(bool willDecelerate) {
    ns::Ref<ScrollView> keep = ns::retained(this);
    tracking_ = false;
    dragging_ = false;
    if (auto delegate = scrollDelegate_.lock()) delegate->scrollViewDidEndDragging(*this, willDecelerate);
    // Without a deceleration the drag ends here; otherwise decelerating_ stays true until
    // endDecelerating.
    if (!willDecelerate) return;
    decelerating_ = true;
    if (auto delegate = scrollDelegate_.lock()) delegate->scrollViewWillBeginDecelerating(*this);
}

void ScrollView::endDecelerating() {
    // Repeated calls are harmless: only the first after a deceleration begins reaches the
    // delegate.
    if (!decelerating_) return;
    ns::Ref<ScrollView> keep = ns::retained(this);
    decelerationEnd_.cancel();
    decelerating_ = false;
    if (auto delegate = scrollDelegate_.lock()) delegate->scrollViewDidEndDecelerating(*this);
}

void ScrollView::scrollToTop() {
    if (!scrollsToTop_) return;
    ns::Ref<ScrollView> keep = ns::retained(this);
    // The delegate may veto; with no delegate the scroll goes ahead.
    if (auto delegate = scrollDelegate_.lock(); delegate && !delegate->scrollViewShouldScrollToTop(*this)) return;
    // Animated, so the delegate also hears scrollViewDidEndScrollingAnimation after
    // kAnimationDuration.
    setContentOffset({contentOffset().x, minimumContentOffset().y}, true);
    if (auto delegate = scrollDelegate_.lock()) delegate->scrollViewDidScrollToTop(*this);
}

void ScrollView::handlePan(GestureRecognizer& recognizer) {
    auto& pan = static_cast<PanGestureRecognizer&>(recognizer);
    switch (pan.state()) {
        case GestureRecognizerState::Began:
            panStart_ = contentOffset();
            beginDragging();
            // Began falls through so that its first translation is applied at once.
            [[fallthrough]];
        case GestureRecognizerState::Changed: {
            auto t = pan.translationInView(nullptr);
            // An axis follows the finger only when the content exceeds the bounds on it or
            // bouncing is forced; otherwise it keeps its current coordinate.
            bool vertical = contentSize_.height > bounds().size.height || alwaysBounceVertical_;
            bool horizontal = contentSize_.width > bounds().size.width || alwaysBounceHorizontal_;
            cg::Point target{horizontal ? panStart_.x - t.x : contentOffset().x,
                             vertical ? panStart_.y - t.y : contentOffset().y};
            if (!bounces_) {
                target = clamped(target);
            } else {
                // Beyond the edges the content follows the finger at half speed.
                auto inside = clamped(target);
                // Example: minimum y 0 and a finger target of -40: inside is 0, so the target
                // becomes -20.
                target = {inside.x + (target.x - inside.x) / 2, inside.y + (target.y - inside.y) / 2};
            }
            dragToContentOffset(target);
            break;
        }
        case GestureRecognizerState::Ended:
        case GestureRecognizerState::Cancelled: {
            auto velocity = pan.velocityInView(nullptr);
            auto offset = contentOffset();
            // The rest point projects the release velocity over 0.3 s. Example: offset y 100 and
            // velocity -500 give 250, then clamped to the limits.
            auto rest = clamped({offset.x - velocity.x * 0.3, offset.y - velocity.y * 0.3});
            if (pagingEnabled_) {
                const auto& b = bounds();
                // Example: width 320 and rest.x 500: round(1.5625) = 2, giving 640; with panStart
                // x 0 the clamp below cuts it to 320. A zero-size side keeps the rest coordinate.
                double pageX = b.size.width > 0 ? std::round(rest.x / b.size.width) * b.size.width : rest.x;
                double pageY = b.size.height > 0 ? std::round(rest.y / b.size.height) * b.size.height : rest.y;
                // A swipe turns one page at most, however fast, as on the phone.
                pageX = std::clamp(pageX, panStart_.x - b.size.width, panStart_.x + b.size.width);
                pageY = std::clamp(pageY, panStart_.y - b.size.height, panStart_.y + b.size.height);
                rest = clamped({pageX, pageY});
            }
            // The deceleration is driven only when the rest point differs from where the finger
            // left the content.
            bool decelerate = rest != offset;
            endDragging(decelerate);
            if (!decelerate) break;
            // The offset jumps to the rest point at once; only the end of the deceleration waits
            // for the clock.
            setContentOffset(rest);
            ns::Weak<ScrollView> weak(this);
            decelerationEnd_ = runAfter(kAnimationDuration, [weak] {
                if (auto self = weak.lock()) self->endDecelerating();
            });
            break;
        }
        default: break;
    }
}

}  // namespace ui
