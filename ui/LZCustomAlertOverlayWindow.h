#pragma once

// The window a custom modal view shows in: at the alert level, above everything, dimming what
// lies below with a radial shade. It remembers the window that was key when it appeared and hands
// the key back when it gives it up on its own.

#include "platform/ui/Window.h"

class LZCustomAlertOverlayWindow final : public ui::Window {
    NS_OBJECT(LZCustomAlertOverlayWindow, ui::Window)
public:
    using ui::Window::Window;

    const ns::Ref<ui::Window>& oldKeyWindow() const { return oldKeyWindow_; }
    void setOldKeyWindow(ns::Ref<ui::Window> window) { oldKeyWindow_ = std::move(window); }

    void makeKeyAndVisible() override;
    // When no other window took the key, it goes to the remembered window while that is shown,
    // else to the topmost shown window.
    void resignKeyWindow() override;
    void drawRect(const cg::Rect& rect) override;

private:
    ns::Ref<ui::Window> oldKeyWindow_;
};
