/*
 * Declares the switch's on flag and its optional on tint, which the tap handling and drawing read.
 */
#pragma once

#include "platform/ui/Control.h"

namespace ui {

// An on/off switch; a tap flips it and sends value-changed.
class Switch : public Control {
    NS_OBJECT_NAMED(Switch, "UISwitch", Control)
public:
    Switch();
    explicit Switch(const cg::Rect& frame);

    bool isOn() const { return on_; }
    // The animated flag has no effect: the state changes and redraws at once.
    void setOn(bool on, bool animated = false);
    const ns::Ref<Color>& onTintColor() const { return onTint_; }
    // Redraws so that a switch which is on shows the new colour at once.
    void setOnTintColor(ns::Ref<Color> color) {
        onTint_ = std::move(color);
        setNeedsDisplay();
    }

    void endTrackingWithTouch(Touch* touch, Event* event) override;
    cg::Size sizeThatFits(const cg::Size& size) const override;
    void drawRect(const cg::Rect& rect) override;

private:
    bool on_ = false;
    ns::Ref<Color> onTint_;
};

}  // namespace ui
