#pragma once

// The root controller of a custom modal view's overlay window: portrait only, never rotating.

#include "platform/ui/ViewController.h"

class LZCustomModalViewController : public ui::ViewController {
    NS_OBJECT(LZCustomModalViewController, ui::ViewController)
public:
    LZCustomModalViewController() = default;
    bool shouldAutorotate() const override { return false; }
};
