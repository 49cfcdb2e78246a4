/*
 * Shows a caret bar that flips its hidden state every blink interval. Each showIn restarts the
 * cycle with the caret shown, and takeAway or removal from the host stops it.
 */
#include "platform/ui/CaretView.h"

#include "platform/ui/Color.h"

namespace ui {

CaretView::CaretView() {
    setUserInteractionEnabled(false);
    setBackgroundColor(Color::colorWithRed(0, 122 / 255.0, 1, 1));
}

void CaretView::showIn(View& host, const cg::Rect& frame) {
    setFrame(frame);
    // Adds itself only when not already in this host, which moves it from any other host.
    if (superview().get() != &host) host.addSubview(ns::retained(this));
    setHidden(false);
    // Cancelled first so that only one blink chain ever runs.
    blink_.cancel();
    blink();
}

void CaretView::takeAway() {
    blink_.cancel();
    removeFromSuperview();
}

void CaretView::blink() {
    blink_ = runAfter(kBlinkInterval, [weak = ns::Weak<CaretView>(this)] {
        auto self = weak.lock();
        // A caret removed from its host stops here and doesn't reschedule.
        if (!self || !self->superview()) return;
        self->setHidden(!self->isHidden());
        self->blink();
    });
}

}  // namespace ui
