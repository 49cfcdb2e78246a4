/*
 * Puts a window at the alert level. It records the key window before it takes the key, and gives
 * the key back on resign when no other window took it. It paints a radial shade from half-white at
 * the centre to 70% black at the edge.
 */
#include "ui/LZCustomAlertOverlayWindow.h"

#include "platform/cg/GraphicsContext.h"
#include "platform/ui/Application.h"

NS_REGISTER_CLASS(LZCustomAlertOverlayWindow);

void LZCustomAlertOverlayWindow::makeKeyAndVisible() {
    oldKeyWindow_ = ui::Application::sharedApplication()->keyWindow();
    // Remembering itself would make resign hand the key straight back to this window.
    if (oldKeyWindow_.get() == this) oldKeyWindow_ = nullptr;
    setWindowLevel(ui::WindowLevelAlert);
    ui::Window::makeKeyAndVisible();
}

void LZCustomAlertOverlayWindow::resignKeyWindow() {
    ui::Window::resignKeyWindow();
    auto application = ui::Application::sharedApplication();
    // Another window has already become key, so there is nothing to restore.
    if (application->keyWindow()) return;
    // A remembered window that has closed meanwhile must not take the key from those still shown.
    ns::Ref<ui::Window> next = oldKeyWindow_ && !oldKeyWindow_->isHidden() ? oldKeyWindow_ : nullptr;
    if (!next) {
        auto windows = application->windows();
        // Searches from the end of the application's window list, skipping this window and hidden
        // windows.
        for (auto it = windows.rbegin(); it != windows.rend() && !next; ++it) {
            if (it->get() != this && !(*it)->isHidden()) next = *it;
        }
    }
    if (next) next->makeKeyWindow();
}

void LZCustomAlertOverlayWindow::drawRect(const cg::Rect&) {
    auto context = cg::currentContext();
    if (!context) return;
    cg::Gradient gradient{{cg::Color::rgba(1, 1, 1, 0.5), cg::Color::rgba(0, 0, 0, 0.5), cg::Color::rgba(0, 0, 0, 0.7)},
                          {0, 0.5, 1}};
    cg::Point centre{bounds().size.width / 2, bounds().size.height / 2};
    // A circle centred on the window with a radius equal to the window's width.
    context->drawRadialGradient(gradient, centre, 0, centre, bounds().size.width);
}
