#pragma once

#include <functional>
#include <memory>

#include "platform/cg/Image.h"
#include "platform/host/Host.h"
#include "platform/ca/RetainedFrame.h"
#include "platform/ui/TextInput.h"

// Only the handle type: the toolkit's headers stay inside the window's own code.
typedef struct _GtkWidget GtkWidget;

namespace host {

// A window on the desktop that shows the application's screen at the device's scale, as the
// phone's glass shows it: every visible window by level with the status bar, drawn by the same
// renderer as the PNGs (animations as they run), and only what changed since the last frame is
// drawn again. The mouse's left button is a finger (down, drag, up) that touches the topmost
// window taking the point; keys type into the first responder (Return is the keyboard's return
// key; Backspace, Delete, the arrows, Home and End edit and move the caret; a paste goes through
// the field as typing does). Frames are checked on every tick of the window's frame clock and
// presented only when something changed. While the window is there, the application hears of a
// frame once the window has painted it, and of no other: made before the launch, the window's
// first frame is the first the application hears of.
class DesktopWindow {
public:
    // Whether windows can be opened here (a display is set and answers).
    static bool displayAvailable();

    DesktopWindow(Host& host, double scale);
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    // Shows the window and presents the first frame.
    void show();
    // Runs the main run loop until the person closes the window.
    void runUntilClosed();

    // The frame as last composed, and as the desktop shows it (read back from the window).
    ns::Ref<cg::Image> frame() const { return frame_.context().makeImage(); }
    ns::Ref<cg::Image> capture() const;
    // How many frames the window has put on screen.
    int framesPresented() const { return framesPresented_; }
    // Composes the frame if the tree changed and asks the desktop to show what changed.
    void update();

    GtkWidget* canvas() const { return canvas_; }

private:
    struct Signals;
    friend struct Signals;

    cg::Point pointAt(double x, double y) const;
    // Input reaches the screens on the main run loop's own turn, as the platform delivers it.
    void post(std::function<void()> work);
    // A key for the first responder, when it takes text; always handled. Its task hands the key
    // over and no more: the host's typing also runs the loop, and a loop run from inside a task
    // handles the input that came since ahead of the input still waiting behind that task.
    bool key(std::function<void(ui::TextInput&)> edit);
    // A key that moves the insertion point.
    bool move(ui::TextMovement movement);

    Host& host_;
    ca::RetainedFrame frame_;
    std::shared_ptr<void> glib_;
    GtkWidget* toplevel_ = nullptr;
    GtkWidget* canvas_ = nullptr;
    unsigned tick_ = 0;
    bool touching_ = false;
    bool closed_ = false;
    int framesPresented_ = 0;
};

}  // namespace host
