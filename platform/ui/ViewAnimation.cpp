/*
 * Keeps the process-wide animation state: a global enabled switch, a stack of timings for animated
 * blocks being run, a stack of begin/commit blocks being configured, and a count of scheduled
 * callbacks. animate pushes its timing only while running the changes, so currentTiming can report
 * it to views as they change; the values themselves change at once. Completions and will-start and
 * did-stop calls are deferred through runAfter and counted in pending until they run. The setters
 * act only on the innermost open block, so they belong between beginAnimations and
 * commitAnimations.
 */
#include "platform/ui/ViewAnimation.h"

#include <vector>

#include "platform/ui/Scheduler.h"
#include "platform/ui/View.h"

namespace ui {

namespace {

// A begin/commit block being built: 0.2 s duration, no delay and no repeat until the setters
// change them.
struct Block {
    std::optional<std::string> name;
    ns::Id context;
    double duration = 0.2;
    double delay = 0;
    double repeatCount = 0;
    ns::Weak<ns::Object> delegate;
    // Tells a delegate that was never set apart from one that was set and has since gone: only the
    // second case drops the did-stop call.
    bool hasDelegate = false;
    ViewAnimation::DidStop didStop;
    std::function<void(const std::optional<std::string>&, const ns::Id&)> willStart;
};

struct State {
    bool enabled = true;
    // Timings of nested animated blocks, innermost last; nested animate calls push on top, so the
    // innermost wins.
    std::vector<ViewAnimation::Timing> running;
    std::vector<Block> open;
    std::size_t pending = 0;
    double lastDuration = 0;
};

State& state() {
    // Built on first use and shared by every call in the process.
    static State s;
    return s;
}

void schedule(double seconds, std::function<void()> done) {
    // Counted before the wait and uncounted before the callback runs, so a callback that schedules
    // more work sees a count that excludes itself.
    ++state().pending;
    runAfter(seconds, [done = std::move(done)] {
        --state().pending;
        done();
    });
}

}  // namespace

void ViewAnimation::animate(double duration, double delay, unsigned options, const std::function<void()>& animations,
                            Completion completion) {
    bool animated = state().enabled && duration > 0;
    if (animations) {
        if (animated) {
            // The curve sits in bits 16 and 17 of the options: ViewAnimationOptionCurveLinear (3
            // << 16) gives 3, Linear.
            const auto curve = static_cast<ViewAnimationCurve>((options >> 16) & 3);
            state().running.push_back(Timing{duration, delay, curve});
            animations();
            state().running.pop_back();
        } else {
            animations();
        }
    }
    state().lastDuration = animated ? duration : 0;
    // An animated repeating call never schedules its completion.
    if (animated && (options & ViewAnimationOptionRepeat)) return;
    if (!completion) return;
    // Without animation the completion is still deferred to the next turn with a zero wait, never
    // called inline; finished is always true.
    schedule(animated ? delay + duration : 0, [completion = std::move(completion)] { completion(true); });
}

void ViewAnimation::transitionWithView(View&, double duration, unsigned options,
                                       const std::function<void()>& animations, Completion completion) {
    animate(duration, 0, options, animations, std::move(completion));
}

void ViewAnimation::beginAnimations(std::optional<std::string> name, ns::Id context) {
    Block block;
    block.name = std::move(name);
    block.context = std::move(context);
    state().open.push_back(std::move(block));
}

void ViewAnimation::setAnimationDuration(double seconds) {
    if (!state().open.empty()) state().open.back().duration = seconds;
}

void ViewAnimation::setAnimationDelay(double seconds) {
    if (!state().open.empty()) state().open.back().delay = seconds;
}

void ViewAnimation::setAnimationCurve(ViewAnimationCurve) {}

void ViewAnimation::setAnimationRepeatCount(double count) {
    if (!state().open.empty()) state().open.back().repeatCount = count;
}

void ViewAnimation::setAnimationBeginsFromCurrentState(bool) {}

void ViewAnimation::setAnimationDelegate(const ns::Id& delegate) {
    if (state().open.empty()) return;
    // Held weakly, so the block does not keep the delegate alive.
    state().open.back().delegate = ns::Weak<ns::Object>(delegate.get());
    state().open.back().hasDelegate = static_cast<bool>(delegate);
}

void ViewAnimation::setAnimationDidStopSelector(DidStop didStop) {
    if (!state().open.empty()) state().open.back().didStop = std::move(didStop);
}

void ViewAnimation::setAnimationWillStartSelector(
    std::function<void(const std::optional<std::string>&, const ns::Id&)> willStart) {
    if (!state().open.empty()) state().open.back().willStart = std::move(willStart);
}

void ViewAnimation::commitAnimations() {
    if (state().open.empty()) return;
    auto block = std::move(state().open.back());
    state().open.pop_back();
    bool animated = state().enabled && block.duration > 0;
    state().lastDuration = animated ? block.duration : 0;
    // Repeat counts below one count as one pass: delay 0.5, duration 0.2, repeat 3 gives 0.5 + 0.6
    // = 1.1 s.
    double total = animated ? block.delay + block.duration * std::max(1.0, block.repeatCount) : 0;
    if (block.willStart) {
        // Copies, so the block can still be moved whole into the did-stop closure below.
        auto willStart = block.willStart;
        auto name = block.name;
        auto context = block.context;
        schedule(animated ? block.delay : 0, [willStart, name, context] { willStart(name, context); });
    }
    if (!block.didStop) return;
    schedule(total, [block = std::move(block)] {
        ns::Id hold;
        if (block.hasDelegate) {
            hold = block.delegate.lock();
            // The delegate was set but no longer lives: the did-stop call is dropped.
            if (!hold) return;
        }
        block.didStop(block.name, true, block.context);
    });
}

std::optional<ViewAnimation::Timing> ViewAnimation::currentTiming() {
    // Disabled animations hide the timing even inside an animated block, as within
    // performWithoutAnimation.
    if (state().running.empty() || !state().enabled) return std::nullopt;
    return state().running.back();
}

bool ViewAnimation::areAnimationsEnabled() {
    return state().enabled;
}
void ViewAnimation::setAnimationsEnabled(bool enabled) {
    state().enabled = enabled;
}

void ViewAnimation::performWithoutAnimation(const std::function<void()>& actions) {
    bool was = state().enabled;
    state().enabled = false;
    if (actions) actions();
    // Restores the earlier value rather than true, so a call nested in a disabled stretch leaves
    // it disabled.
    state().enabled = was;
}

std::size_t ViewAnimation::pendingCount() {
    return state().pending;
}
double ViewAnimation::lastDuration() {
    return state().lastDuration;
}

}  // namespace ui
