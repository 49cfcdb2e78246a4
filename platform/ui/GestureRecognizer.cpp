/*
 * Implements the recognizer state machine and two concrete recognizers, one for taps and one for
 * drags. The window feeds touches through the four touch hooks, and each subclass decides from
 * them when to call setState. setState checks arbitration (gestureMayBegin), the delegate and the
 * failure requirements before it commits a state, then sends the actions and tells the dependents.
 * Recognizers linked by requireGestureRecognizerToFail share state: requirements_ names the
 * recognizers this one waits on, and each of those keeps a weak link back in dependents_ so it can
 * call requirementFinished when it finishes. prepareForNewSequence returns only a finished
 * recognizer to Possible before the next touch sequence.
 */
#include "platform/ui/GestureRecognizer.h"

#include <algorithm>

#include "platform/ui/GestureArbitration.h"
#include "platform/ui/Touch.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace ui {

GestureRecognizer::~GestureRecognizer() = default;

void GestureRecognizer::addTarget(const ns::Id& target, Action action) {
    // hasTarget records whether a non-nil target was given, so sendActions can tell a nil target
    // (which always runs) from one that has since died (which is skipped).
    targets_.push_back({ns::Weak<ns::Object>(target.get()), static_cast<bool>(target), std::move(action)});
}

void GestureRecognizer::removeTarget(const ns::Object* target) {
    // A null argument removes every target; otherwise every entry registered with that object's
    // address is removed.
    std::erase_if(targets_, [&](const Target& t) { return !target || t.object.address() == target; });
}

ns::Ref<View> GestureRecognizer::view() const {
    return view_.lock();
}

void GestureRecognizer::setView(View* view) {
    view_ = ns::Weak<View>(view);
}

void GestureRecognizer::setEnabled(bool enabled) {
    enabled_ = enabled;
    // Only a gesture that has claimed touches is cancelled; a Possible one keeps its state, but
    // requirementsPending stops counting it once it is disabled.
    if (!enabled && hasClaimedTouches()) setState(GestureRecognizerState::Cancelled);
}

void GestureRecognizer::requireGestureRecognizerToFail(const ns::Ref<GestureRecognizer>& other) {
    // Null and self are ignored, so a recognizer can never wait on its own failure.
    if (!other || other.get() == this) return;
    requirements_.push_back(other);
    other->dependents_.push_back(ns::Weak<GestureRecognizer>(this));
}

bool GestureRecognizer::hasClaimedTouches() const {
    // Ended counts as claimed, which is why touchesCancelled must rule it out separately.
    return state_ == GestureRecognizerState::Began || state_ == GestureRecognizerState::Changed ||
           state_ == GestureRecognizerState::Ended;
}

bool GestureRecognizer::requirementsPending() const {
    return std::any_of(requirements_.begin(), requirements_.end(), [](const auto& r) {
        // A requirement holds its dependents back only while it is enabled, still Possible and
        // tracking a sequence; one that never saw a touch does not block them.
        return r->enabled_ && r->state_ == GestureRecognizerState::Possible && r->tracking_;
    });
}

void GestureRecognizer::setState(GestureRecognizerState state) {
    auto previous = state_;
    // Only the first step out of Possible is gated: Began for a continuous gesture, or Ended
    // (Recognized) for a discrete one. Later changes pass straight through.
    bool starting = previous == GestureRecognizerState::Possible &&
                    (state == GestureRecognizerState::Began || state == GestureRecognizerState::Ended);
    if (starting) {
        // The order matters: a veto from arbitration or the delegate fails the gesture at once,
        // before any failure requirement can defer it.
        if (!gestureMayBegin(*this)) {
            state = GestureRecognizerState::Failed;
        } else if (auto delegate = delegate_.lock(); delegate && !delegate->gestureRecognizerShouldBegin(*this)) {
            state = GestureRecognizerState::Failed;
        } else if (requirementsPending()) {
            // state_ stays Possible and no actions run; requirementFinished later replays
            // pendingState_ through setState, so arbitration and the delegate are asked again at
            // that point.
            waitingToRecognize_ = true;
            pendingState_ = state;
            return;
        }
    }
    waitingToRecognize_ = false;
    state_ = state;
    // Held so that an action or a dependent that drops the last reference to this recognizer
    // cannot destroy it during the loops below.
    ns::Ref<GestureRecognizer> keep = ns::retained(this);
    if (state != GestureRecognizerState::Failed && state != GestureRecognizerState::Possible) sendActions();
    // Dependents hear of Began, Ended, Cancelled and Failed. The list is copied because their
    // handling can change it.
    if (state != GestureRecognizerState::Changed && state != GestureRecognizerState::Possible) {
        auto dependents = dependents_;
        for (auto& weak : dependents) {
            if (auto dependent = weak.lock()) dependent->requirementFinished(*this);
        }
    }
}

void GestureRecognizer::requirementFinished(GestureRecognizer& other) {
    // Failure releases this recognizer only once no other requirement is still pending. Any other
    // outcome, including Began or Cancelled, counts as the requirement winning.
    if (other.state_ == GestureRecognizerState::Failed) {
        if (waitingToRecognize_ && !requirementsPending()) setState(pendingState_);
        return;
    }
    // The required recognizer won: this one fails.
    if (state_ == GestureRecognizerState::Possible) {
        // The deferred state is dropped first. setState(Failed) then notifies this recognizer's
        // own dependents, so the failure cascades down the chain.
        waitingToRecognize_ = false;
        setState(GestureRecognizerState::Failed);
    }
}

void GestureRecognizer::sendActions() {
    // Iterating over a copy lets an action add or remove targets safely.
    auto targets = targets_;
    for (auto& target : targets) {
        if (target.hasTarget) {
            // The locked object stays alive for the duration of the action call.
            auto object = target.object.lock();
            if (!object) continue;
            target.action(*this);
        } else {
            target.action(*this);
        }
    }
}

cg::Point GestureRecognizer::locationInView(const View* view) const {
    // Averages every touch's position: touches at (0,0) and (10,20) give (5,10). With no touches
    // the result is the origin.
    if (touches_.empty()) return {};
    double x = 0, y = 0;
    for (auto& touch : touches_) {
        auto p = touch->locationInView(view);
        x += p.x;
        y += p.y;
    }
    return {x / static_cast<double>(touches_.size()), y / static_cast<double>(touches_.size())};
}

void GestureRecognizer::touchesBegan(const TouchSet& touches, Event*) {
    // Marks that this recognizer has seen the current sequence; requirementsPending relies on it,
    // and reset clears it.
    tracking_ = true;
    for (auto& t : touches) touches_.push_back(t);
}

void GestureRecognizer::touchesMoved(const TouchSet&, Event*) {}

void GestureRecognizer::touchesEnded(const TouchSet& touches, Event*) {
    // Only the lifted touches are removed; the others stay tracked.
    std::erase_if(touches_,
                  [&](const auto& t) { return std::find(touches.begin(), touches.end(), t) != touches.end(); });
}

void GestureRecognizer::touchesCancelled(const TouchSet& touches, Event* event) {
    // The qualified call runs the base removal rather than a subclass override. A claimed gesture
    // that has not already ended is cancelled; a Possible one fails, so recognizers waiting on it
    // can proceed.
    GestureRecognizer::touchesEnded(touches, event);
    if (hasClaimedTouches() && state_ != GestureRecognizerState::Ended) {
        setState(GestureRecognizerState::Cancelled);
    } else if (state_ == GestureRecognizerState::Possible) {
        setState(GestureRecognizerState::Failed);
    }
}

void GestureRecognizer::reset() {
    // The state is written directly, bypassing setState, so no actions fire and no dependents are
    // told. Targets and requirements are kept.
    state_ = GestureRecognizerState::Possible;
    waitingToRecognize_ = false;
    tracking_ = false;
    touches_.clear();
}

void GestureRecognizer::prepareForNewSequence() {
    // A recognizer still in Possible, such as a tap waiting for its second tap, keeps its counts
    // across sequences.
    if (state_ == GestureRecognizerState::Ended || state_ == GestureRecognizerState::Cancelled ||
        state_ == GestureRecognizerState::Failed) {
        reset();
    }
}

// Tap ------------------------------------------------------------------------------------------

void TapGestureRecognizer::touchesBegan(const TouchSet& touches, Event* event) {
    // Ignores new touches while this recognizer waits on a requirement or once it is past
    // Possible. A new touch also cancels the pending timeout, because the next tap arrived in
    // time.
    if (isWaitingForFailure() || state() != GestureRecognizerState::Possible) return;
    timeout_.cancel();
    GestureRecognizer::touchesBegan(touches, event);
    // The peak number of fingers down at once: with one finger required, a second finger landing
    // fails the gesture.
    maxTouchesThisTap_ = std::max(maxTouchesThisTap_, touches_.size());
    if (maxTouchesThisTap_ > touchesRequired_) {
        fail();
        return;
    }
    auto location = touches.front()->locationInView(nullptr);
    // start_ is anchored by the first tap, in window coordinates. Each later tap must land within
    // 4 × 10 = 40 points of it on each axis.
    if (tapsSeen_ == 0) start_ = location;
    if (tapsSeen_ > 0 && (std::abs(location.x - start_.x) > kAllowableMovement * 4 ||
                          std::abs(location.y - start_.y) > kAllowableMovement * 4)) {
        fail();
    }
}

void TapGestureRecognizer::touchesMoved(const TouchSet& touches, Event*) {
    if (isWaitingForFailure() || state() != GestureRecognizerState::Possible) return;
    for (auto& touch : touches) {
        auto p = touch->locationInView(nullptr);
        // Drift is measured from start_, the first tap's starting point; more than 10 points on
        // either axis fails the gesture.
        if (std::abs(p.x - start_.x) > kAllowableMovement || std::abs(p.y - start_.y) > kAllowableMovement) {
            fail();
            return;
        }
    }
}

void TapGestureRecognizer::touchesEnded(const TouchSet& touches, Event* event) {
    if (isWaitingForFailure() || state() != GestureRecognizerState::Possible) return;
    // Read before the base removes the lifted touches, because the centroid would lose them after
    // that; locationInView uses this value after lift-off.
    lastLocation_ = locationInView(nullptr);
    lastView_ = ns::Weak<View>(view().get());
    GestureRecognizer::touchesEnded(touches, event);
    // A tap completes only when its last finger lifts. A two-finger tap in which only one finger
    // ever touched fails here.
    if (!touches_.empty()) return;
    if (maxTouchesThisTap_ < touchesRequired_) {
        fail();
        return;
    }
    ++tapsSeen_;
    maxTouchesThisTap_ = 0;
    // For a double tap, the first lift makes tapsSeen_ 1 and starts the timer; the second makes it
    // 2, and the gesture is recognized.
    if (tapsSeen_ >= tapsRequired_) {
        setState(GestureRecognizerState::Recognized);
        return;
    }
    // Wait for the next tap; without one in time, the gesture fails.
    ns::Weak<TapGestureRecognizer> weak(this);
    // The weak capture means a pending timer cannot keep the recognizer alive, and it fails the
    // gesture only if the recognizer is still Possible and not waiting on a requirement.
    timeout_ = runAfter(kMaximumTapInterval, [weak] {
        if (auto self = weak.lock();
            self && self->state() == GestureRecognizerState::Possible && !self->isWaitingForFailure()) {
            self->fail();
        }
    });
}

void TapGestureRecognizer::touchesCancelled(const TouchSet& touches, Event* event) {
    // The timer is cancelled so that it cannot fail the gesture after the cancellation.
    timeout_.cancel();
    GestureRecognizer::touchesCancelled(touches, event);
}

void TapGestureRecognizer::fail() {
    timeout_.cancel();
    setState(GestureRecognizerState::Failed);
}

void TapGestureRecognizer::reset() {
    // Clears the tap counts, so the next sequence starts again from the first tap.
    GestureRecognizer::reset();
    timeout_.cancel();
    tapsSeen_ = 0;
    maxTouchesThisTap_ = 0;
}

cg::Point TapGestureRecognizer::locationInView(const View* view) const {
    // While fingers are down, the live centroid is used.
    if (!touches_.empty()) return GestureRecognizer::locationInView(view);
    // After lift-off the location is where the last tap ended.
    auto owner = lastView_.lock();
    // Without a view or an owner, the stored window-coordinate point is returned unconverted.
    if (!owner) return lastLocation_;
    auto window = owner->window();
    if (!view) return lastLocation_;
    return view->convertPointFromView(lastLocation_, window.get());
}

// Pan ------------------------------------------------------------------------------------------

cg::Point PanGestureRecognizer::windowCentroid() const {
    // Always in window coordinates, so origin_, lastPoint_ and velocity_ share one space.
    return GestureRecognizer::locationInView(nullptr);
}

void PanGestureRecognizer::touchesBegan(const TouchSet& touches, Event* event) {
    GestureRecognizer::touchesBegan(touches, event);
    // Too many fingers end a claimed pan and fail an unclaimed one: with a maximum of 2, a third
    // finger stops the gesture either way.
    if (touches_.size() > maximumTouches_) {
        if (hasClaimedTouches()) {
            setState(GestureRecognizerState::Ended);
        } else {
            setState(GestureRecognizerState::Failed);
        }
        return;
    }
    // The origin is set only while Possible, so fingers added mid-pan do not restart the
    // translation. lastPoint_ is always reset so that the velocity does not jump when the centroid
    // shifts.
    if (state() == GestureRecognizerState::Possible) {
        origin_ = windowCentroid();
        translationBase_ = {};
    }
    lastPoint_ = windowCentroid();
    // Without an event the time is 0.
    lastTime_ = event ? event->timestamp() : 0;
}

void PanGestureRecognizer::touchesMoved(const TouchSet&, Event* event) {
    if (state() == GestureRecognizerState::Failed || state() == GestureRecognizerState::Cancelled) return;
    auto p = windowCentroid();
    double now = event ? event->timestamp() : lastTime_;
    // Velocity is computed only when time has advanced, which avoids dividing by zero. A move of
    // 12 points in 0.02 s gives 600 points per second.
    if (now > lastTime_)
        velocity_ = {(p.x - lastPoint_.x) / (now - lastTime_), (p.y - lastPoint_.y) / (now - lastTime_)};
    lastPoint_ = p;
    lastTime_ = now;
    if (state() == GestureRecognizerState::Possible) {
        if (touches_.size() < minimumTouches_) return;
        double dx = p.x - origin_.x, dy = p.y - origin_.y;
        // Squared distances avoid a square root: a move of (6,8) is exactly 10 points, 100 is not
        // below 100, and the pan begins.
        if (dx * dx + dy * dy < kHysteresis * kHysteresis) return;
        // setState may still fail or defer this step.
        setState(GestureRecognizerState::Began);
    } else if (state() == GestureRecognizerState::Began || state() == GestureRecognizerState::Changed) {
        setState(GestureRecognizerState::Changed);
    }
}

void PanGestureRecognizer::touchesEnded(const TouchSet& touches, Event* event) {
    GestureRecognizer::touchesEnded(touches, event);
    // The pan ends only when its last finger lifts. A pan still Possible at that point never
    // passed the hysteresis and fails.
    if (!touches_.empty()) return;
    if (state() == GestureRecognizerState::Began || state() == GestureRecognizerState::Changed) {
        setState(GestureRecognizerState::Ended);
    } else if (state() == GestureRecognizerState::Possible) {
        setState(GestureRecognizerState::Failed);
    }
}

void PanGestureRecognizer::touchesCancelled(const TouchSet& touches, Event* event) {
    GestureRecognizer::touchesCancelled(touches, event);
}

void PanGestureRecognizer::reset() {
    GestureRecognizer::reset();
    // origin_ and lastPoint_ are kept; touchesBegan sets them again while the recognizer is
    // Possible.
    velocity_ = {};
    translationBase_ = {};
}

cg::Point PanGestureRecognizer::translationInView(const View* view) const {
    // After lift-off, lastPoint_ holds the final centroid. With origin (100,100), current (130,90)
    // and a zero base, the translation is (30,-10).
    cg::Point current = touches_.empty() ? lastPoint_ : windowCentroid();
    cg::Point delta{current.x - origin_.x + translationBase_.x, current.y - origin_.y + translationBase_.y};
    if (!view) return delta;
    auto window = view->window();
    // Converting both zero and the delta, then subtracting, keeps only how the view scales or
    // turns the vector and drops the view's offset.
    auto a = view->convertPointFromView({0, 0}, window.get());
    auto b = view->convertPointFromView(delta, window.get());
    return {b.x - a.x, b.y - a.y};
}

void PanGestureRecognizer::setTranslation(const cg::Point& translation, const View* view) {
    cg::Point inWindow = translation;
    if (view) {
        auto window = view->window();
        auto a = view->convertPointToView({0, 0}, window.get());
        auto b = view->convertPointToView(translation, window.get());
        inWindow = {b.x - a.x, b.y - a.y};
    }
    // The origin is rebased at the current centroid, so translationInView returns `translation`
    // right away and measures further movement from here.
    origin_ = touches_.empty() ? lastPoint_ : windowCentroid();
    translationBase_ = inWindow;
}

cg::Point PanGestureRecognizer::velocityInView(const View* view) const {
    // Converted as a vector, the same way translations are.
    if (!view) return velocity_;
    auto window = view->window();
    auto a = view->convertPointFromView({0, 0}, window.get());
    auto b = view->convertPointFromView(velocity_, window.get());
    return {b.x - a.x, b.y - a.y};
}

}  // namespace ui
