#pragma once

#include "platform/ui/Control.h"

// The full-window control behind a popover's content: a touch on it closes the popover. It
// remembers whether the screen reader's focus is on it.
class RVPopoverBackgroundView final : public ui::Control {
    NS_OBJECT(RVPopoverBackgroundView, ui::Control)
public:
    using ui::Control::Control;

    // The screen reader's focus callbacks.
    void accessibilityElementDidBecomeFocused() { accessibilityFocused_ = true; }
    void accessibilityElementDidLoseFocus() { accessibilityFocused_ = false; }
    bool accessibilityElementIsFocused() const { return accessibilityFocused_; }

private:
    bool accessibilityFocused_ = false;
};
