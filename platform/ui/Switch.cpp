/*
 * A 51 by 31 switch that flips on a tap ending inside it, drawn as a filled track with a round
 * white knob.
 */
#include "platform/ui/Switch.h"

#include "platform/cg/GraphicsContext.h"
#include "platform/ui/Touch.h"

namespace ui {

Switch::Switch() : Switch(cg::rectZero) {}

// Whatever size the frame asks for, the switch keeps only the origin and takes 51 by 31.
Switch::Switch(const cg::Rect& frame) : Control(frame) {
    setOpaque(false);
    auto f = this->frame();
    f.size = {51, 31};
    setFrame(f);
}

void Switch::setOn(bool on, bool) {
    on_ = on;
    setNeedsDisplay();
}

void Switch::endTrackingWithTouch(Touch* touch, Event*) {
    if (!touch || !isTouchInside()) return;
    setOn(!on_);
    sendActionsForControlEvents(ControlEventValueChanged);
}

cg::Size Switch::sizeThatFits(const cg::Size&) const {
    return {51, 31};
}

void Switch::drawRect(const cg::Rect&) {
    auto context = cg::currentContext();
    if (!context) return;
    const auto& b = bounds();
    // Without an on tint, the on state uses a fixed green.
    context->setFillColor(on_ ? (onTint_ ? onTint_->cgColor() : cg::Color::rgba(0.3, 0.85, 0.39))
                              : cg::Color::white(0.9));
    context->fillRect(b);
    double knob = b.size.height - 4;
    context->setFillColor(cg::Color::white(1));
    // The knob is the height less 4, that is 27; it sits 2 in from the left when off, and at 51 −
    // 27 − 2 = 22 when on.
    context->fillEllipseInRect({{on_ ? b.size.width - knob - 2 : 2, 2}, {knob, knob}});
}

}  // namespace ui
