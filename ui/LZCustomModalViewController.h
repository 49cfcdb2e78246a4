#pragma once

// The root controller of a custom modal view's overlay window: portrait only, never rotating of
// itself. When the interface turns all the same, the modal view it shows is placed again.

#include "platform/ui/ViewController.h"

class LZCustomModalViewController : public ui::ViewController {
    NS_OBJECT(LZCustomModalViewController, ui::ViewController)
public:
    static constexpr double kCentreRaise = 100;

    LZCustomModalViewController() = default;
    bool shouldAutorotate() const override { return false; }

    // The modal view on top of the view, sized to fit and centred 100 points above the middle of
    // the view, over the duration.
    void willAnimateRotationToInterfaceOrientation(ui::InterfaceOrientation orientation, double duration);
    // The platform turns at once: the modal view is placed again without animation.
    void didRotateFromInterfaceOrientation(ui::InterfaceOrientation fromOrientation) override;
};
