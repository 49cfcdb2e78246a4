#pragma once

#include <functional>
#include <vector>

#include "platform/geometry/Geometry.h"
#include "platform/ui/Responder.h"
#include "platform/ui/Scheduler.h"
#include "platform/ui/Touch.h"
#include "platform/ns/WeakProtocol.h"

namespace ui {

class View;
class GestureRecognizer;

enum class GestureRecognizerState {
    Possible = 0,
    Began = 1,
    Changed = 2,
    Ended = 3,
    Cancelled = 4,
    Failed = 5,
    Recognized = Ended,
};

class GestureRecognizerDelegate {
public:
    virtual ~GestureRecognizerDelegate() = default;
    virtual bool gestureRecognizerShouldBegin(GestureRecognizer&) { return true; }
    virtual bool gestureRecognizerShouldReceiveTouch(GestureRecognizer&, Touch&) { return true; }
    virtual bool gestureRecognizerShouldRecognizeSimultaneously(GestureRecognizer&, GestureRecognizer&) {
        return false;
    }
};

// Watches the touches of its view (and of the views below it) and reports a gesture to its
// targets as it moves through its states. Targets are held weakly.
class GestureRecognizer : public ns::Object {
    NS_OBJECT_NAMED(GestureRecognizer, "UIGestureRecognizer", ns::Object)
public:
    using Action = std::function<void(GestureRecognizer& recognizer)>;

    GestureRecognizer() = default;
    ~GestureRecognizer() override;

    // The action runs while `target` lives (a nil target: always).
    void addTarget(const ns::Id& target, Action action);
    template <class T>
    void addTarget(const ns::Ref<T>& target, void (T::*method)(GestureRecognizer&)) {
        ns::Weak<T> weak(target);
        addTarget(target, [weak, method](GestureRecognizer& r) {
            if (auto t = weak.lock()) ((*t).*method)(r);
        });
    }
    void removeTarget(const ns::Object* target);

    GestureRecognizerState state() const { return state_; }
    ns::Ref<View> view() const;
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool cancelsTouchesInView() const { return cancelsTouchesInView_; }
    void setCancelsTouchesInView(bool value) { cancelsTouchesInView_ = value; }
    bool delaysTouchesBegan() const { return delaysTouchesBegan_; }
    void setDelaysTouchesBegan(bool value) { delaysTouchesBegan_ = value; }
    bool delaysTouchesEnded() const { return delaysTouchesEnded_; }
    void setDelaysTouchesEnded(bool value) { delaysTouchesEnded_ = value; }
    template <class T>
    void setDelegate(const ns::Ref<T>& delegate) {
        delegate_.set(delegate);
    }
    ns::Id delegate() const { return delegate_.object(); }

    // This recognizer waits until `other` has failed before it recognizes, and fails when
    // `other` recognizes.
    void requireGestureRecognizerToFail(const ns::Ref<GestureRecognizer>& other);

    // Centroid of the recognizer's touches, in the view's coordinates (nil: window).
    virtual cg::Point locationInView(const View* view) const;
    std::size_t numberOfTouches() const { return touches_.size(); }

    // Touch delivery, from the window.
    virtual void touchesBegan(const TouchSet& touches, Event* event);
    virtual void touchesMoved(const TouchSet& touches, Event* event);
    virtual void touchesEnded(const TouchSet& touches, Event* event);
    virtual void touchesCancelled(const TouchSet& touches, Event* event);
    // Back to Possible once a gesture is over.
    virtual void reset();

    // Set by the view it is added to.
    void setView(View* view);
    // The window calls this before a new touch sequence starts.
    void prepareForNewSequence();
    // YES while the recognizer holds recognition back for a failure requirement.
    bool isWaitingForFailure() const { return waitingToRecognize_; }
    // YES once the recognizer has claimed the touches (began, changed or recognized).
    bool hasClaimedTouches() const;

protected:
    // Subclasses move the state with this: it runs the failure requirements, the delegate's
    // should-begin and the actions.
    void setState(GestureRecognizerState state);
    std::vector<ns::Ref<Touch>> touches_;

private:
    struct Target {
        ns::Weak<ns::Object> object;
        bool hasTarget = false;
        Action action;
    };
    void sendActions();
    void requirementFinished(GestureRecognizer& other);
    bool requirementsPending() const;

    GestureRecognizerState state_ = GestureRecognizerState::Possible;
    ns::Weak<View> view_;
    bool enabled_ = true;
    bool cancelsTouchesInView_ = true;
    bool delaysTouchesBegan_ = false;
    bool delaysTouchesEnded_ = true;
    bool waitingToRecognize_ = false;
    bool tracking_ = false;
    GestureRecognizerState pendingState_ = GestureRecognizerState::Possible;
    std::vector<Target> targets_;
    std::vector<ns::Ref<GestureRecognizer>> requirements_;
    std::vector<ns::Weak<GestureRecognizer>> dependents_;
    ns::WeakProtocol<GestureRecognizerDelegate> delegate_;
};

// Recognizes a number of taps with a number of fingers. Each tap must start within the tap
// interval of the previous one and stay within a small distance of where it started.
class TapGestureRecognizer : public GestureRecognizer {
    NS_OBJECT_NAMED(TapGestureRecognizer, "UITapGestureRecognizer", GestureRecognizer)
public:
    static constexpr double kMaximumTapInterval = 0.35;
    static constexpr double kAllowableMovement = 10;

    TapGestureRecognizer() = default;
    std::size_t numberOfTapsRequired() const { return tapsRequired_; }
    void setNumberOfTapsRequired(std::size_t taps) { tapsRequired_ = taps; }
    std::size_t numberOfTouchesRequired() const { return touchesRequired_; }
    void setNumberOfTouchesRequired(std::size_t touches) { touchesRequired_ = touches; }

    void touchesBegan(const TouchSet& touches, Event* event) override;
    void touchesMoved(const TouchSet& touches, Event* event) override;
    void touchesEnded(const TouchSet& touches, Event* event) override;
    void touchesCancelled(const TouchSet& touches, Event* event) override;
    void reset() override;
    cg::Point locationInView(const View* view) const override;

private:
    void fail();
    std::size_t tapsRequired_ = 1;
    std::size_t touchesRequired_ = 1;
    std::size_t tapsSeen_ = 0;
    std::size_t maxTouchesThisTap_ = 0;
    cg::Point start_;
    cg::Point lastLocation_;
    ns::Weak<View> lastView_;
    ScheduledTask timeout_;
};

// Recognizes a drag: it begins once the touches have moved beyond a small distance, changes
// while they move and ends when they lift.
class PanGestureRecognizer : public GestureRecognizer {
    NS_OBJECT_NAMED(PanGestureRecognizer, "UIPanGestureRecognizer", GestureRecognizer)
public:
    static constexpr double kHysteresis = 10;

    PanGestureRecognizer() = default;
    std::size_t minimumNumberOfTouches() const { return minimumTouches_; }
    void setMinimumNumberOfTouches(std::size_t n) { minimumTouches_ = n; }
    std::size_t maximumNumberOfTouches() const { return maximumTouches_; }
    void setMaximumNumberOfTouches(std::size_t n) { maximumTouches_ = n; }

    // Movement since the gesture began, in the view's coordinate space (nil: window).
    cg::Point translationInView(const View* view) const;
    void setTranslation(const cg::Point& translation, const View* view);
    // Points per second over the last movement.
    cg::Point velocityInView(const View* view) const;

    void touchesBegan(const TouchSet& touches, Event* event) override;
    void touchesMoved(const TouchSet& touches, Event* event) override;
    void touchesEnded(const TouchSet& touches, Event* event) override;
    void touchesCancelled(const TouchSet& touches, Event* event) override;
    void reset() override;

private:
    cg::Point windowCentroid() const;
    std::size_t minimumTouches_ = 1;
    std::size_t maximumTouches_ = SIZE_MAX;
    cg::Point origin_;
    cg::Point translationBase_;
    cg::Point velocity_;
    cg::Point lastPoint_;
    double lastTime_ = 0;
};

}  // namespace ui
