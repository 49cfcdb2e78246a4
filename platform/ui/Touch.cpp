/*
 * Holds a touch's view and window as weak references and its positions in window coordinates,
 * converting them into a view's coordinates on request.
 */
#include "platform/ui/Touch.h"

#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace ui {

ns::Ref<View> Touch::view() const {
    return view_.lock();
}
ns::Ref<Window> Touch::window() const {
    return window_.lock();
}

void Touch::setView(const ns::Ref<View>& view) {
    view_ = view;
}
void Touch::setWindow(const ns::Ref<Window>& window) {
    window_ = window;
}

void Touch::moveTo(cg::Point windowLocation) {
    previousLocation_ = location_;
    location_ = windowLocation;
    // While the phase is Began, previous is set equal to current, so a touch's first position
    // reports no movement.
    if (phase_ == TouchPhase::Began) previousLocation_ = windowLocation;
}

cg::Point Touch::locationInView(const View* view) const {
    auto window = window_.lock();
    // With no view, or once the window has gone, the raw window coordinates are returned.
    if (!view || !window) return location_;
    return view->convertPointFromView(location_, window.get());
}

cg::Point Touch::previousLocationInView(const View* view) const {
    auto window = window_.lock();
    if (!view || !window) return previousLocation_;
    return view->convertPointFromView(previousLocation_, window.get());
}

}  // namespace ui
