/*
 * Keeps every presented overlay window alive in a static list until it is closed. present builds a
 * screen-sized window, remembers the current key window weakly and makes itself key. close hides
 * the window, hands the key back, detaches the dialog and drops the window from the list. drawRect
 * dims whatever lies behind with translucent black.
 */
#include "platform/ui/DialogWindow.h"

#include <algorithm>

#include "platform/cg/GraphicsContext.h"
#include "platform/ui/Application.h"

namespace ui {

namespace {
std::vector<ns::Ref<DialogWindow>>& shownList() {
    // A function-local static, created on first use.
    static std::vector<ns::Ref<DialogWindow>> list;
    return list;
}
}  // namespace

DialogWindow::DialogWindow(const cg::Rect& frame) : Window(frame) {
    setWindowLevel(WindowLevelAlert);
    // Not opaque, so the translucent fill in drawRect leaves what is behind visible.
    setOpaque(false);
}

ns::Ref<DialogWindow> DialogWindow::present(const ns::Ref<View>& dialog) {
    auto app = Application::sharedApplication();
    auto size = app->screenSize();
    auto window = ns::make<DialogWindow>(cg::Rect{{0, 0}, size});
    window->dialog_ = dialog;
    // A weak reference, so the overlay does not keep the previous key window alive.
    window->previousKeyWindow_ = ns::Weak<Window>(app->keyWindow().get());
    window->addSubview(dialog);
    shownList().push_back(window);
    window->makeKeyAndVisible();
    return window;
}

void DialogWindow::close() {
    // Erasing the window from the list can drop its last strong reference, so this reference keeps
    // it alive to the end.
    ns::Ref<DialogWindow> keep = ns::retained(this);
    bool wasKey = isKeyWindow();
    setHidden(true);
    if (wasKey) {
        // The key goes back only if this window was key and the previous one still exists and is
        // visible; otherwise no window is made key here.
        if (auto previous = previousKeyWindow_.lock(); previous && !previous->isHidden()) previous->makeKeyWindow();
    }
    if (dialog_) dialog_->removeFromSuperview();
    auto& list = shownList();
    list.erase(std::remove(list.begin(), list.end(), keep), list.end());
    dialog_.reset();
}

std::vector<ns::Ref<DialogWindow>> DialogWindow::shown() {
    return shownList();
}

void DialogWindow::closeAll() {
    // Moving the list out first means each close erases from the now-empty static list, not from
    // the vector being iterated.
    auto list = std::move(shownList());
    shownList().clear();
    for (auto& window : list) window->close();
}

void DialogWindow::drawRect(const cg::Rect&) {
    auto context = cg::currentContext();
    if (!context) return;
    // White level 0 with alpha 0.4, a translucent black over the whole window.
    context->setFillColor(cg::Color::white(0, 0.4));
    context->fillRect(bounds());
}

}  // namespace ui
