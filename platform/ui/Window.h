#pragma once

#include "platform/ui/Touch.h"
#include "platform/ui/View.h"

namespace ui {

class ViewController;

using WindowLevel = double;
inline constexpr WindowLevel WindowLevelNormal = 0;
inline constexpr WindowLevel WindowLevelStatusBar = 1000;
inline constexpr WindowLevel WindowLevelAlert = 2000;

inline constexpr const char* WindowDidBecomeKeyNotification = "UIWindowDidBecomeKeyNotification";
inline constexpr const char* WindowDidResignKeyNotification = "UIWindowDidResignKeyNotification";

// The root of a view tree on the screen. Windows stack by level, and one of them is the key
// window that receives keyboard input. A window starts hidden.
class Window : public View {
    NS_OBJECT_NAMED(Window, "UIWindow", View)
public:
    Window();
    explicit Window(const cg::Rect& frame);
    ~Window() override;

    WindowLevel windowLevel() const { return level_; }
    void setWindowLevel(WindowLevel level);

    const ns::Ref<ViewController>& rootViewController() const { return rootViewController_; }
    // Puts the controller's view into the window, sized to it; a visible window makes the new
    // controller appear and the old one disappear.
    virtual void setRootViewController(const ns::Ref<ViewController>& controller);

    // Shows the window and makes it key.
    virtual void makeKeyAndVisible();
    virtual void makeKeyWindow();
    // Called when the window became or stopped being the key window.
    virtual void becomeKeyWindow();
    virtual void resignKeyWindow();
    bool isKeyWindow() const;

    void setHidden(bool hidden) override;
    ns::Ref<Responder> nextResponder() const override;

    // Delivers touches: hit tests new touches, lets gesture recognizers see them first, then
    // the touched views.
    void sendEvent(Event& event);
    // The order in which the window became visible, for stacking windows of the same level.
    std::uint64_t visibleOrder() const { return visibleOrder_; }

private:
    void deliver(const TouchSet& touches, TouchPhase phase, Event& event);

    WindowLevel level_ = WindowLevelNormal;
    ns::Ref<ViewController> rootViewController_;
    std::uint64_t visibleOrder_ = 0;
};

}  // namespace ui
