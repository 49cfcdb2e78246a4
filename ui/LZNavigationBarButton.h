#pragma once

// The custom view of the application's image bar items. A bar places its items a little way
// in from its edges; a button whose margin to either edge of its bar lies strictly between 10 and
// 20 points is moved to a margin of exactly 10, where the artwork expects it.

#include "platform/ui/Button.h"

class LZNavigationBarButton final : public ui::Button {
    NS_OBJECT(LZNavigationBarButton, ui::Button)
public:
    LZNavigationBarButton() = default;
    explicit LZNavigationBarButton(const cg::Rect& frame) : ui::Button(frame) {}

    // Measured against the superview's width, or 320 without one.
    void setFrame(const cg::Rect& frame) override;
};
