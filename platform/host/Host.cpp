/*
 * Drives a headless application. Construction installs a manual clock when asked and resets the
 * shared application; destruction closes dialogs, resets again, drains the loop and then removes
 * the clock. runOnce drains the main run loop and reports a frame shown. runFor passes time,
 * either in kStep slices of the manual clock or by running the real loop to a deadline. The touch
 * helpers keep one current touch and its window from down to up or cancel, each phase going
 * through send; the typing helpers act on whichever first responder takes text.
 */
#include "platform/host/Host.h"

#include "platform/dispatch/RunLoop.h"
#include "platform/ui/DialogWindow.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/Touch.h"

namespace host {

Host::Host(ClockMode mode) {
    if (mode == ClockMode::Manual) {
        manualClock_ = std::make_shared<ns::ManualClock>();
        ns::Clock::install(manualClock_);
    }
    ui::Application::resetForTesting();
}

Host::~Host() {
    ui::DialogWindow::closeAll();
    ui::Application::resetForTesting();
    // Let the work the test left behind run (or drop) while the manual clock is still there.
    runOnce();
    if (manualClock_) ns::Clock::install(nullptr);
}

bool Host::launchDelegateNamed(const std::string& className, const ns::Ref<ns::Dictionary>& options) {
    const ns::ClassInfo* info = ns::ClassRegistry::classNamed(className);
    // An unknown class name gives a null delegate, which the cast check rejects along with objects
    // that are not application delegates.
    ns::Id delegate = info ? info->create() : nullptr;
    if (!dynamic_cast<ui::ApplicationDelegate*>(delegate.get())) return false;
    application()->setDelegateObject(delegate);
    // The launch answer is kept while runOnce runs the work the launch queued.
    const bool answer = application()->launchWithOptions(options);
    runOnce();
    return answer;
}

void Host::runOnce() {
    auto loop = ns::RunLoop::main();
    // At most 1000 turns, so work that keeps rescheduling itself cannot spin forever; the drain
    // ends earlier once a turn answers false.
    for (int i = 0; i < 1000 && loop->runOnce(); ++i) {}
    // Headless, each drain counts as one frame on screen; setFramesShownByDisplay hands this to a
    // display.
    if (!framesShownByDisplay_) application()->frameShown();
}

void Host::runFor(double seconds) {
    if (!manualClock_) {
        auto loop = ns::RunLoop::main();
        // Deadline on the monotonic clock; runUntil also gets a limit 5 seconds longer than the
        // wanted span.
        auto end = ns::Clock::current().monotonic() +
                   std::chrono::duration_cast<ns::Clock::Duration>(std::chrono::duration<double>(seconds));
        loop->runUntil([end] { return ns::Clock::current().monotonic() >= end; },
                       std::chrono::duration<double>(seconds + 5));
        return;
    }
    // Due work runs before time passes. runFor(0.05) then takes three 1/60 steps; the 1e-12
    // threshold keeps a rounding remainder from adding a near-zero fourth step.
    runOnce();
    double left = seconds;
    while (left > 1e-12) {
        double step = std::min(kStep, left);
        manualClock_->advanceSeconds(step);
        left -= step;
        runOnce();
    }
}

void Host::send(ui::TouchPhase phase, const cg::Point& point) {
    // A phase sent with no touch down in progress is dropped.
    if (!touch_ || !touchWindow_) return;
    touch_->setPhase(phase);
    touch_->moveTo(point);
    // The touch and its event share one timestamp: the monotonic clock in seconds.
    double now = std::chrono::duration<double>(ns::Clock::current().monotonic()).count();
    touch_->setTimestamp(now);
    ui::Event event({touch_}, now);
    application()->sendEvent(event);
}

void Host::touchDown(const ns::Ref<ui::Window>& window, const cg::Point& point, int tapCount) {
    // Every touch-down starts a new touch object, replacing any touch still held.
    touch_ = ns::make<ui::Touch>();
    touch_->setWindow(window);
    touch_->setTapCount(tapCount);
    touchWindow_ = window;
    send(ui::TouchPhase::Began, point);
}

void Host::touchMove(const cg::Point& point) {
    send(ui::TouchPhase::Moved, point);
}

void Host::touchUp(const cg::Point& point) {
    send(ui::TouchPhase::Ended, point);
    // Clearing both fields ends the touch; later moves and lifts are ignored until the next
    // touchDown.
    touch_.reset();
    touchWindow_.reset();
}

void Host::touchCancel() {
    if (!touch_) return;
    // The cancel is reported where the touch last was, taken from locationInView with no view.
    send(ui::TouchPhase::Cancelled, touch_->locationInView(nullptr));
    touch_.reset();
    touchWindow_.reset();
}

void Host::screenTouchDown(const cg::Point& point, int tapCount) {
    auto window = application()->windowAtScreenPoint(point);
    if (!window) return;
    const cg::Point origin = window->frame().origin;
    // Screen points become window points by subtracting the window's origin: (100, 300) on a
    // window at (0, 20) arrives as (100, 280).
    touchDown(window, {point.x - origin.x, point.y - origin.y}, tapCount);
}

cg::Point Host::inTouchWindow(const cg::Point& screenPoint) const {
    // With no touch window the origin is zero and the point passes through unchanged.
    const cg::Point origin = touchWindow_ ? touchWindow_->frame().origin : cg::pointZero;
    return {screenPoint.x - origin.x, screenPoint.y - origin.y};
}

void Host::screenTouchMove(const cg::Point& point) {
    touchMove(inTouchWindow(point));
}

void Host::screenTouchUp(const cg::Point& point) {
    touchUp(inTouchWindow(point));
}

bool Host::tapOnScreen(const cg::Point& point) {
    // Every window is laid out first, so the hit test finds windows where the user would see them.
    for (auto& window : application()->windows()) window->layoutIfNeeded();
    screenTouchDown(point);
    // touch_ stays empty when no window took the point, and then nothing was sent.
    if (!touch_) return false;
    runFor(0.05);
    screenTouchUp(point);
    runFor(0.05);
    return true;
}

bool Host::dragOnScreen(const cg::Point& from, const cg::Point& to, int steps) {
    for (auto& window : application()->windows()) window->layoutIfNeeded();
    screenTouchDown(from);
    if (!touch_) return false;
    for (int i = 1; i <= steps; ++i) {
        // Moves follow a straight line in equal fractions: 4 steps from x 0 to 100 send 25, 50, 75
        // and 100, each after one kStep.
        const double t = static_cast<double>(i) / steps;
        runFor(kStep);
        screenTouchMove({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
    }
    runFor(kStep);
    screenTouchUp(to);
    return true;
}

bool Host::tapAt(const ns::Ref<ui::Window>& window, const cg::Point& point, int taps) {
    if (!window) return false;
    // What the user sees is laid out.
    window->layoutIfNeeded();
    for (int i = 1; i <= taps; ++i) {
        // The i-th tap carries tap count i, so taps = 2 sends counts 1 then 2.
        touchDown(window, point, i);
        runFor(0.05);
        touchUp(point);
        runFor(0.05);
    }
    return true;
}

bool Host::tap(const ui::View& view, int taps) {
    auto window = view.window();
    if (!window) return false;
    window->layoutIfNeeded();
    const auto& b = view.bounds();
    // The bounds centre is converted to window coordinates, the space touches are delivered in.
    auto point = view.convertPointToView({b.origin.x + b.size.width / 2, b.origin.y + b.size.height / 2}, window.get());
    return tapAt(window, point, taps);
}

bool Host::tapWithFingers(const ui::View& view, int fingers) {
    auto window = view.window();
    if (!window || fingers < 1) return false;
    window->layoutIfNeeded();
    const auto& b = view.bounds();
    const auto center =
        view.convertPointToView({b.origin.x + b.size.width / 2, b.origin.y + b.size.height / 2}, window.get());
    ui::TouchSet touches;
    for (int i = 0; i < fingers; ++i) {
        auto touch = ns::make<ui::Touch>();
        touch->setWindow(window);
        touch->setTapCount(1);
        // Fingers spread to the right: three fingers on centre x 100 land at 100, 110 and 120.
        touch->moveTo({center.x + 10 * i, center.y});
        touches.push_back(touch);
    }
    // All fingers change phase together, one event per phase, with 0.05 s between began and ended.
    for (auto phase : {ui::TouchPhase::Began, ui::TouchPhase::Ended}) {
        double now = std::chrono::duration<double>(ns::Clock::current().monotonic()).count();
        for (auto& touch : touches) {
            touch->setPhase(phase);
            touch->setTimestamp(now);
        }
        ui::Event event(touches, now);
        application()->sendEvent(event);
        runFor(0.05);
    }
    return true;
}

bool Host::drag(const ns::Ref<ui::Window>& window, const cg::Point& from, const cg::Point& to, int steps, bool cancel) {
    if (!window) return false;
    window->layoutIfNeeded();
    // Each move waits one kStep, and a last kStep precedes the lift or the cancel.
    touchDown(window, from);
    for (int i = 1; i <= steps; ++i) {
        double t = static_cast<double>(i) / steps;
        runFor(kStep);
        touchMove({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
    }
    runFor(kStep);
    if (cancel) {
        touchCancel();
    } else {
        touchUp(to);
    }
    return true;
}

namespace {

ui::TextInput* firstResponderInput() {
    return dynamic_cast<ui::TextInput*>(ui::Responder::currentFirstResponder().get());
}

}  // namespace

bool Host::type(const std::string& text) {
    auto* input = firstResponderInput();
    if (!input) return false;
    std::size_t i = 0;
    while (i < text.size()) {
        // One key per UTF-8 character.
        std::size_t length = 1;
        // The length comes from the lead byte: a lead of 0xE7 gives 3. Bytes below 0xC0, including
        // stray continuation bytes, count as one.
        auto lead = static_cast<unsigned char>(text[i]);
        if (lead >= 0xF0) {
            length = 4;
        } else if (lead >= 0xE0) {
            length = 3;
        } else if (lead >= 0xC0) {
            length = 2;
        }
        // A backspace character becomes deleteBackward instead of being inserted.
        if (text.compare(i, 1, "\b") == 0) {
            input->deleteBackward();
        } else {
            input->insertText(text.substr(i, length));
        }
        i += length;
    }
    // One drain after the whole string, not one after each key.
    runOnce();
    return true;
}

bool Host::pressReturn() {
    auto* input = firstResponderInput();
    if (!input) return false;
    input->returnKeyPressed();
    runOnce();
    return true;
}

bool Host::deleteForward() {
    auto* input = firstResponderInput();
    if (!input) return false;
    input->deleteForward();
    runOnce();
    return true;
}

bool Host::moveInsertionPoint(ui::TextMovement movement) {
    auto* input = firstResponderInput();
    if (!input) return false;
    input->moveInsertionPoint(movement);
    runOnce();
    return true;
}

bool Host::paste() {
    auto* input = firstResponderInput();
    if (!input) return false;
    input->paste();
    runOnce();
    return true;
}

bool Host::rotate(ui::InterfaceOrientation orientation) {
    const bool turned = application()->rotateToInterfaceOrientation(orientation);
    // Lets the work the rotation made due run before answering.
    runOnce();
    return turned;
}

}  // namespace host
