#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/ns/Object.h"

namespace ui {

class View;

enum ViewAnimationOptions : unsigned {
    ViewAnimationOptionLayoutSubviews = 1 << 0,
    ViewAnimationOptionAllowUserInteraction = 1 << 1,
    ViewAnimationOptionBeginFromCurrentState = 1 << 2,
    ViewAnimationOptionRepeat = 1 << 3,
    ViewAnimationOptionAutoreverse = 1 << 4,
    ViewAnimationOptionCurveEaseInOut = 0 << 16,
    ViewAnimationOptionCurveEaseIn = 1 << 16,
    ViewAnimationOptionCurveEaseOut = 2 << 16,
    ViewAnimationOptionCurveLinear = 3 << 16,
    ViewAnimationOptionTransitionFlipFromLeft = 1 << 20,
    ViewAnimationOptionTransitionCrossDissolve = 5 << 20,
};

enum class ViewAnimationCurve { EaseInOut = 0, EaseIn = 1, EaseOut = 2, Linear = 3 };

// The view animations of the platform. The new values are set at once (the model is never in
// between); what is animated is only the time: the completion runs on the process clock once
// the delay and the duration have passed, with finished YES. A repeating animation never
// completes. With animations disabled, changes complete on the next turn of the main loop.
// Inside an animation block a view's alpha, geometry and background changes also show on its
// layer's presentation, which the renderer draws: the old value until the delay has passed, then
// a change to the new one over the duration along the block's curve.
class ViewAnimation {
public:
    // The timing of the animation block being run.
    struct Timing {
        double duration = 0;
        double delay = 0;
        ViewAnimationCurve curve = ViewAnimationCurve::EaseInOut;
    };

    using Completion = std::function<void(bool finished)>;
    // The platform's did-stop selector: animation name, finished, context.
    using DidStop = std::function<void(const std::optional<std::string>& name, bool finished, const ns::Id& context)>;

    static void animate(double duration, double delay, unsigned options, const std::function<void()>& animations,
                        Completion completion = {});
    static void animate(double duration, const std::function<void()>& animations, Completion completion = {}) {
        animate(duration, 0, 0, animations, std::move(completion));
    }
    static void transitionWithView(View& view, double duration, unsigned options,
                                   const std::function<void()>& animations, Completion completion = {});

    // Begin/commit animations; calls between them configure the block being built.
    static void beginAnimations(std::optional<std::string> name = std::nullopt, ns::Id context = {});
    static void setAnimationDuration(double seconds);
    static void setAnimationDelay(double seconds);
    static void setAnimationCurve(ViewAnimationCurve curve);
    static void setAnimationRepeatCount(double count);
    static void setAnimationBeginsFromCurrentState(bool value);
    // The delegate is held weakly; the did-stop call reaches it only while it lives.
    static void setAnimationDelegate(const ns::Id& delegate);
    static void setAnimationDidStopSelector(DidStop didStop);
    static void setAnimationWillStartSelector(
        std::function<void(const std::optional<std::string>& name, const ns::Id& context)> willStart);
    static void commitAnimations();

    // While an animated block runs its changes; nothing outside one.
    static std::optional<Timing> currentTiming();

    static bool areAnimationsEnabled();
    static void setAnimationsEnabled(bool enabled);
    static void performWithoutAnimation(const std::function<void()>& actions);

    // For tests: the animations whose completion has not run yet, and the duration of the
    // last one started.
    static std::size_t pendingCount();
    static double lastDuration();
};

}  // namespace ui
