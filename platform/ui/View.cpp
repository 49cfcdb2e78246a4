/*
 * Base view that keeps its own bounds, center and transform and mirrors them onto a backing layer
 * whose delegate it is. It maintains the subview tree and keeps the sublayer order matched to
 * subviews_. It sends superview and window move callbacks around each change, setting layout and
 * display flags that later passes consume. Hit testing runs front to back, gesture recognizers are
 * attached to it, and the first responder is resigned when its subtree leaves the window or is
 * hidden.
 */
#include "platform/ui/View.h"

#include <algorithm>

#include "platform/cg/GraphicsContext.h"
#include "platform/ns/Check.h"
#include "platform/ui/DisplayPass.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ViewAnimation.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace ui {

View::View() : View(cg::rectZero) {}

View::View(const cg::Rect& frame) : View(frame, layerClass()) {}

// For example, frame (10,20,100,50) gives bounds (0,0,100,50) and center (60,45). If the layer
// class does not create a ca::Layer, a plain layer is used instead.
View::View(const cg::Rect& frame, const ns::ClassInfo& layerClass) {
    bounds_ = {cg::pointZero, frame.size};
    center_ = {cg::midX(frame), cg::midY(frame)};
    layer_ = ns::cast<ca::Layer>(layerClass.create());
    if (!layer_) layer_ = ns::make<ca::Layer>();
    layer_->setDelegate(ns::retained(static_cast<ns::Object*>(this)));
    syncLayerGeometry();
}

// Builds an animation only inside a ViewAnimation timing and only for the five listed keys.
// Otherwise it returns an engaged optional holding an empty reference rather than nullopt.
std::optional<ns::Ref<ca::Animation>> View::actionForLayer(ca::Layer& layer, const std::string& key) {
    const auto timing = ViewAnimation::currentTiming();
    const bool animatable =
        key == "opacity" || key == "position" || key == "bounds" || key == "transform" || key == "backgroundColor";
    if (!timing || !animatable) return ns::Ref<ca::Animation>();
    // Indexed by the timing's curve value, so the order here must match that enum: 0 picks
    // EaseInEaseOut and 3 picks Linear.
    static constexpr ca::MediaTimingFunction::Name kCurves[] = {
        ca::MediaTimingFunction::Name::EaseInEaseOut, ca::MediaTimingFunction::Name::EaseIn,
        ca::MediaTimingFunction::Name::EaseOut, ca::MediaTimingFunction::Name::Linear};
    auto change = ca::BasicAnimation::withKeyPath(key);
    // Starting from the presentation value lets an animation interrupted partway carry on from
    // where it shows.
    change->fromValue = layer.presentationValueForKey(key);
    change->setDuration(timing->duration);
    change->setBeginTime(ca::currentMediaTime() + timing->delay);
    // Filling backwards holds the start value during the delay before beginTime.
    change->setFillsBackwards(true);
    change->setTimingFunction(ca::MediaTimingFunction::named(kCurves[static_cast<int>(timing->curve)]));
    return ns::Ref<ca::Animation>(change);
}

void View::syncLayerGeometry() {
    layer_->setBounds(bounds_);
    layer_->setPosition(center_);
    layer_->setAffineTransform(transform_);
}

// Keeps layer order equal to subview order. The sublayer is removed first, then inserted before
// the layer of the nearest later sibling that is present; if there is none, it is appended. A
// subview not found in subviews_ is also appended.
void View::placeSublayerOf(View& subview) {
    auto& sublayer = subview.layer_;
    if (sublayer->superlayer() == layer_.get()) sublayer->removeFromSuperlayer();
    auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](const auto& v) { return v.get() == &subview; });
    for (auto next = it == subviews_.end() ? it : it + 1; next != subviews_.end(); ++next) {
        const auto& siblings = layer_->sublayers();
        auto found = std::find(siblings.begin(), siblings.end(), (*next)->layer_);
        if (found != siblings.end()) {
            layer_->insertSublayer(sublayer, static_cast<std::size_t>(found - siblings.begin()));
            return;
        }
    }
    layer_->addSublayer(sublayer);
}

View::~View() {
    // Detaches each recognizer so none keeps pointing at this destroyed view.
    for (auto& recognizer : recognizers_) recognizer->setView(nullptr);
}

// Hierarchy ------------------------------------------------------------------------------------

ns::Ref<Window> View::window() const {
    // Walks up the superviews, this view included, until one is a Window; returns empty if none
    // is.
    for (const View* view = this; view;) {
        if (auto* window = dynamic_cast<const Window*>(view)) return ns::retained(const_cast<Window*>(window));
        auto super = view->superview_.lock();
        view = super.get();
    }
    return {};
}

void View::addSubview(const ns::Ref<View>& view) {
    insertSubviewAt(view, subviews_.size());
}

void View::insertSubviewAtIndex(const ns::Ref<View>& view, std::size_t index) {
    insertSubviewAt(view, index);
}

void View::insertSubviewAboveSubview(const ns::Ref<View>& view, const View* sibling) {
    auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](const auto& v) { return v.get() == sibling; });
    // A sibling that is not a subview puts the view at the end; otherwise the view goes one past
    // the sibling.
    insertSubviewAt(view,
                    it == subviews_.end() ? subviews_.size() : static_cast<std::size_t>(it - subviews_.begin()) + 1);
}

void View::insertSubviewBelowSubview(const ns::Ref<View>& view, const View* sibling) {
    auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](const auto& v) { return v.get() == sibling; });
    insertSubviewAt(view, it == subviews_.end() ? subviews_.size() : static_cast<std::size_t>(it - subviews_.begin()));
}

void View::insertSubviewAt(const ns::Ref<View>& view, std::size_t index) {
    NS_ASSERT_MAIN_THREAD();
    // Ignores null, this view itself, and any ancestor of this view, since inserting one would
    // make a cycle.
    if (!view || view.get() == this || isDescendantOfView(view.get())) return;
    // A strong reference that keeps the view alive while its old superview drops it.
    ns::Ref<View> keep = view;
    auto oldSuper = view->superview();
    if (oldSuper.get() == this) {
        // Reordering inside the same superview: no move notifications.
        auto it = std::find(subviews_.begin(), subviews_.end(), view);
        auto from = static_cast<std::size_t>(it - subviews_.begin());
        subviews_.erase(it);
        // The index was counted before removal. Moving b to 3 in [a,b,c,d] erases it to [a,c,d],
        // lowers the index to 2, and gives [a,c,b,d].
        if (index > from) --index;
        subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(std::min(index, subviews_.size())), keep);
        placeSublayerOf(*view);
        setNeedsLayout();
        return;
    }
    auto oldWindow = view->window();
    auto newWindow = window();
    // The will-callbacks run before the detach and the did-callbacks after the insert; window
    // callbacks run only when the window actually changes.
    view->willMoveToSuperview(this);
    if (oldWindow != newWindow) view->notifyWindowChange(oldWindow.get(), newWindow.get(), true);
    if (oldSuper) oldSuper->detachSubview(*view);
    subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(std::min(index, subviews_.size())), keep);
    view->superview_ = ns::Weak<View>(this);
    placeSublayerOf(*view);
    view->didMoveToSuperview();
    if (oldWindow != newWindow) view->notifyWindowChange(oldWindow.get(), newWindow.get(), false);
    didAddSubview(view.get());
    setNeedsLayout();
    view->setNeedsLayout();
}

// Used by the old superview while the view moves; sends no move callbacks of its own, as the
// caller does that.
void View::detachSubview(View& view) {
    willRemoveSubview(&view);
    auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](const auto& v) { return v.get() == &view; });
    if (it != subviews_.end()) subviews_.erase(it);
    view.superview_.reset();
    if (view.layer_->superlayer() == layer_.get()) view.layer_->removeFromSuperlayer();
    setNeedsLayout();
}

void View::removeFromSuperview() {
    NS_ASSERT_MAIN_THREAD();
    auto super = superview();
    if (!super) return;
    // Keeps this view alive after the superview releases it in detachSubview.
    ns::Ref<View> keep = ns::retained(this);
    auto oldWindow = window();
    // A view that leaves the window stops being first responder.
    if (oldWindow) {
        if (auto first = Responder::currentFirstResponder()) {
            auto* firstView = dynamic_cast<View*>(first.get());
            if (firstView && firstView->isDescendantOfView(this)) first->resignFirstResponder();
        }
    }
    willMoveToSuperview(nullptr);
    if (oldWindow) notifyWindowChange(oldWindow.get(), nullptr, true);
    super->detachSubview(*this);
    didMoveToSuperview();
    if (oldWindow) notifyWindowChange(oldWindow.get(), nullptr, false);
}

void View::notifyWindowChange(Window* oldWindow, Window* newWindow, bool before) {
    (void)oldWindow;
    if (before) {
        willMoveToWindow(newWindow);
    } else {
        didMoveToWindow();
    }
    // A view marked while outside any window is displayed once it is in one.
    if (!before && newWindow && needsDisplay_ && displaysThroughLayer(*this)) scheduleDisplayPass();
    // Iterates over a copy so callbacks that change subviews_ don't invalidate the loop.
    auto children = subviews_;
    for (auto& child : children) child->notifyWindowChange(oldWindow, newWindow, before);
}

void View::bringSubviewToFront(const View* view) {
    NS_ASSERT_MAIN_THREAD();
    auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](const auto& v) { return v.get() == view; });
    if (it == subviews_.end()) return;
    auto keep = *it;
    subviews_.erase(it);
    subviews_.push_back(keep);
    placeSublayerOf(*keep);
}

void View::sendSubviewToBack(const View* view) {
    NS_ASSERT_MAIN_THREAD();
    auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](const auto& v) { return v.get() == view; });
    if (it == subviews_.end()) return;
    auto keep = *it;
    subviews_.erase(it);
    subviews_.insert(subviews_.begin(), keep);
    placeSublayerOf(*keep);
}

void View::exchangeSubviewAtIndex(std::size_t first, std::size_t second) {
    NS_ASSERT_MAIN_THREAD();
    // Out-of-range indices are ignored.
    if (first >= subviews_.size() || second >= subviews_.size()) return;
    std::swap(subviews_[first], subviews_[second]);
    placeSublayerOf(*subviews_[first]);
    placeSublayerOf(*subviews_[second]);
}

bool View::isDescendantOfView(const View* view) const {
    if (!view) return false;
    for (const View* current = this; current;) {
        if (current == view) return true;
        auto super = current->superview_.lock();
        current = super.get();
    }
    return false;
}

// Depth-first search: this view, then each child's subtree in order; the first match wins.
ns::Ref<View> View::viewWithTag(std::int64_t tag) const {
    if (tag_ == tag) return ns::retained(const_cast<View*>(this));
    for (const auto& child : subviews_) {
        if (auto found = child->viewWithTag(tag)) return found;
    }
    return {};
}

void View::willMoveToSuperview(View*) {}
void View::didMoveToSuperview() {}
void View::willMoveToWindow(Window*) {}
void View::didMoveToWindow() {}
void View::didAddSubview(View*) {}
void View::willRemoveSubview(View*) {}

// The root of the tree, which need not be a window.
const View* View::topmost() const {
    const View* view = this;
    while (auto super = view->superview_.lock()) view = super.get();
    return view;
}

// Appearance -----------------------------------------------------------------------------------

void View::setBackgroundColor(const ns::Ref<Color>& color) {
    backgroundColor_ = color;
    // A null color clears the layer's background.
    layer_->setBackgroundColor(color ? std::optional<cg::Color>(color->cgColor()) : std::nullopt);
    setNeedsDisplay();
}

void View::setAlpha(double alpha) {
    // For example, 1.5 becomes 1 and -0.2 becomes 0.
    alpha_ = std::clamp(alpha, 0.0, 1.0);
    layer_->setOpacity(alpha_);
}

void View::setHidden(bool hidden) {
    // An unchanged value does nothing, which also avoids an extra display pass.
    if (hidden_ == hidden) return;
    hidden_ = hidden;
    layer_->setHidden(hidden);
    // What was marked while hidden is displayed once it shows.
    if (!hidden) scheduleDisplayPass();
    if (hidden) {
        if (auto first = Responder::currentFirstResponder()) {
            auto* firstView = dynamic_cast<View*>(first.get());
            if (firstView && firstView->isDescendantOfView(this)) first->resignFirstResponder();
        }
    }
}

void View::setClipsToBounds(bool clips) {
    clipsToBounds_ = clips;
    layer_->setMasksToBounds(clips);
}

void View::setContentMode(ContentMode mode) {
    contentMode_ = mode;
    setNeedsDisplay();
}

const ns::Ref<Color>& View::tintColor() const {
    if (tintColor_) return tintColor_;
    if (auto super = superview()) return super->tintColor();
    // The shared fallback when neither this view nor any ancestor sets a tint.
    static const ns::Ref<Color> systemTint = Color::colorWithRed(0, 122 / 255.0, 1, 1);
    return systemTint;
}

// Layout ---------------------------------------------------------------------------------------

void View::setNeedsLayout() {
    NS_ASSERT_MAIN_THREAD();
    needsLayout_ = true;
}

void View::layoutIfNeeded() {
    NS_ASSERT_MAIN_THREAD();
    if (needsLayout_) {
        // The flag is cleared before layoutSubviews, so a setNeedsLayout made during layout stays
        // set for the next pass. Children are laid out after their parent, from a copy of the
        // list.
        needsLayout_ = false;
        layoutSubviews();
    }
    auto children = subviews_;
    for (auto& child : children) child->layoutIfNeeded();
}

cg::Size View::sizeThatFits(const cg::Size&) const {
    // The default keeps the current size, so sizeToFit changes nothing unless a subclass overrides
    // this.
    return bounds_.size;
}

void View::sizeToFit() {
    auto size = sizeThatFits(bounds_.size);
    auto f = frame();
    f.size = size;
    // Only the size changes; the frame's origin is kept.
    setFrame(f);
}

// Drawing --------------------------------------------------------------------------------------

void View::setNeedsDisplay() {
    NS_ASSERT_MAIN_THREAD();
    needsDisplay_ = true;
    // A pass is scheduled only when drawing goes through the layer; otherwise the flag waits to be
    // read.
    if (displaysThroughLayer(*this)) scheduleDisplayPass();
}

void View::setNeedsDisplayInRect(const cg::Rect&) {
    // The rect is ignored, and the whole view is marked.
    View::setNeedsDisplay();
}
void View::drawRect(const cg::Rect&) {}

void View::displayContent() {
    NS_ASSERT_MAIN_THREAD();
    // Cleared before drawing, so marks made inside drawRect survive for the next pass.
    needsDisplay_ = false;
    drawRect(bounds_);
}

void View::drawLayer(ca::Layer&, cg::Context& context) {
    // Makes the layer's context current for drawRect, and saves and restores its state so the
    // view's changes to it don't leak out.
    cg::pushContext(ns::retained(&context));
    context.saveGState();
    drawRect(context.clipBoundingBox());
    context.restoreGState();
    cg::popContext();
}

// Touches --------------------------------------------------------------------------------------

ns::Ref<View> View::hitTest(const cg::Point& point, Event* event) {
    // A hidden or non-interactive view, or one with alpha below 0.01, hides its whole subtree from
    // hits. The last subview is frontmost, so it is tried first; with no child hit, this view is
    // the hit.
    if (hidden_ || !userInteractionEnabled_ || alpha_ < 0.01) return {};
    if (!pointInside(point, event)) return {};
    for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it) {
        auto child = *it;
        auto local = child->convertPointFromView(point, this);
        if (auto hit = child->hitTest(local, event)) return hit;
    }
    return ns::retained(this);
}

bool View::pointInside(const cg::Point& point, Event*) const {
    return cg::contains(bounds_, point);
}

ns::Ref<Responder> View::nextResponder() const {
    // A view's controller comes before its superview in the responder chain.
    if (auto controller = viewController_.lock()) return controller;
    return superview();
}

bool View::endEditing(bool force) {
    auto first = Responder::currentFirstResponder();
    auto* firstView = dynamic_cast<View*>(first.get());
    // True when no first responder lies in this subtree, or when it resigns; a refusal gives false
    // unless force is set.
    if (!firstView || !firstView->isDescendantOfView(this)) return true;
    if (first->resignFirstResponder()) return true;
    if (!force) return false;
    // Forced: the responder goes whether it agrees or not.
    Responder::forceResign();
    return true;
}

bool View::mayBecomeFirstResponderNow() const {
    // Only a view in a window may become first responder.
    return static_cast<bool>(window());
}

void View::addGestureRecognizer(const ns::Ref<GestureRecognizer>& recognizer) {
    if (!recognizer) return;
    // The recognizer is taken from any other view first, and one already attached is not added
    // twice.
    if (auto old = recognizer->view(); old && old.get() != this) old->removeGestureRecognizer(recognizer.get());
    if (std::find(recognizers_.begin(), recognizers_.end(), recognizer) != recognizers_.end()) return;
    recognizers_.push_back(recognizer);
    recognizer->setView(this);
}

void View::removeGestureRecognizer(const GestureRecognizer* recognizer) {
    auto it =
        std::find_if(recognizers_.begin(), recognizers_.end(), [&](const auto& r) { return r.get() == recognizer; });
    if (it == recognizers_.end()) return;
    // Held so the recognizer outlives its erase from the list while setView runs.
    auto keep = *it;
    recognizers_.erase(it);
    keep->setView(nullptr);
}

cg::Rect View::accessibilityFrame() const {
    return convertRectToView(bounds_, nullptr);
}

ns::Ref<ViewController> View::viewController() const {
    return viewController_.lock();
}

void View::setViewController(ViewController* controller) {
    viewController_ = ns::Weak<ViewController>(controller);
}

}  // namespace ui
