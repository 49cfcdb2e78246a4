#pragma once

#include <memory>
#include <string>

#include "platform/cg/Context.h"
#include "platform/geometry/Geometry.h"
#include "platform/ns/Clock.h"
#include "platform/ui/Application.h"
#include "platform/ui/StatusBarView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace host {

enum class ClockMode { Manual, Real };

// A window's frame as the host shows it: white behind the window's views, which are drawn on it.
void drawWindow(ui::Window& window, cg::Context& context);
bool writeImagePNG(const ns::Ref<cg::Image>& image, const std::string& path);

// Runs an application without a screen: starts its delegate, turns the main run loop on the
// manual or the real clock, delivers taps, drags and typing to views, and renders windows.
// One host at a time; it gives the process a fresh application object and, on the manual
// clock, restores the real clock when it goes.
class Host {
public:
    // Each run-loop step advances a manual clock by this much.
    static constexpr double kStep = 1.0 / 60.0;

    explicit Host(ClockMode mode = ClockMode::Manual);
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    ns::Ref<ui::Application> application() const { return ui::Application::sharedApplication(); }
    // Sets the delegate and launches (didFinishLaunching, then didBecomeActive).
    template <class T>
    bool launch(const ns::Ref<T>& delegate, const ns::Ref<ns::Dictionary>& options = {}) {
        application()->setDelegate(delegate);
        bool answer = application()->launchWithOptions(options);
        runOnce();
        return answer;
    }

    // Makes the delegate by its class name (the program entry's form) and launches as above;
    // NO, launching nothing, when no class of that name makes an application delegate.
    bool launchDelegateNamed(const std::string& className, const ns::Ref<ns::Dictionary>& options = {});

    // Runs what is due now; headless, that puts a frame on the screen.
    void runOnce();
    // Frames on the screen: headless, every turn the host runs puts one there; a display that
    // shows the screen (the desktop window) takes that over and tells the application itself
    // when one of its frames is on screen.
    void setFramesShownByDisplay(bool byDisplay) { framesShownByDisplay_ = byDisplay; }
    // Lets `seconds` pass: on the manual clock in steps, running the loop at each; on the real
    // clock by running the loop for that long.
    void runFor(double seconds);
    ns::ManualClock* manualClock() const { return manualClock_.get(); }

    // Touches, in window coordinates of the window the view is in. A tap touches down and up
    // at the view's centre; a double tap does it twice with tap counts 1 and 2.
    bool tap(const ui::View& view, int taps = 1);
    bool tapAt(const ns::Ref<ui::Window>& window, const cg::Point& point, int taps = 1);
    // Several fingers touching down together at the view's centre, 10 points apart, and
    // lifting together: a two-finger tap with 2.
    bool tapWithFingers(const ui::View& view, int fingers);
    // A drag from one point to another in `steps` moves; the lift-off can be replaced by a
    // cancel.
    bool drag(const ns::Ref<ui::Window>& window, const cg::Point& from, const cg::Point& to, int steps = 4,
              bool cancel = false);
    // Single phases, for sequences a test builds itself.
    void touchDown(const ns::Ref<ui::Window>& window, const cg::Point& point, int tapCount = 1);
    void touchMove(const cg::Point& point);
    void touchUp(const cg::Point& point);
    void touchCancel();
    // The same in screen coordinates, as a finger meets the phone's glass: the touch goes to the
    // topmost visible window that takes the point where it comes down, and stays with that
    // window to its end. A touch no window takes goes nowhere.
    void screenTouchDown(const cg::Point& point, int tapCount = 1);
    void screenTouchMove(const cg::Point& point);
    void screenTouchUp(const cg::Point& point);
    bool tapOnScreen(const cg::Point& point);
    bool dragOnScreen(const cg::Point& from, const cg::Point& to, int steps = 4);

    // Types into the first responder (a text field or text view), character by character, as
    // the keyboard would; answers NO when nothing takes text.
    bool type(const std::string& text);
    // The keyboard's return key.
    bool pressReturn();
    // A hardware keyboard's editing keys for the first responder (a text field or text view):
    // Delete and the insertion point's moves; and a paste of the general pasteboard's text into
    // it, which goes through the field as typing does.
    bool deleteForward();
    bool moveInsertionPoint(ui::TextMovement movement);
    bool paste();

    // Turns the device and runs what that makes due now; answers whether the interface turned.
    bool rotate(ui::InterfaceOrientation orientation);

    // The screen as the phone shows it, into a context of the screen's size: white, then every
    // visible window, lowest level first, each at its frame and drawn with what its animations
    // present, and the status bar above the windows below its level.
    void drawScreen(cg::Context& context);
    const ns::Ref<ui::StatusBarView>& statusBar() const { return statusBar_; }

    // Renders the window alone (laid out first) and writes it as a PNG at the given scale.
    bool writePNG(ui::Window& window, const std::string& path, double scale = 2);
    // Renders the screen (drawScreen) and writes it as a PNG.
    bool writeScreenPNG(const std::string& path, double scale = 2);

private:
    void send(ui::TouchPhase phase, const cg::Point& point);
    cg::Point inTouchWindow(const cg::Point& screenPoint) const;

    std::shared_ptr<ns::ManualClock> manualClock_;
    ns::Ref<ui::Touch> touch_;
    ns::Ref<ui::Window> touchWindow_;
    ns::Ref<ui::StatusBarView> statusBar_;
    bool framesShownByDisplay_ = false;
};

}  // namespace host
