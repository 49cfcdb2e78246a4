#pragma once

// What the router asks of the application delegate: the side-drawer root it shows routed screens
// and store pages from. The root is built a moment after launch; until then it is nil.

#include "platform/ui/ViewController.h"

class LZOpenUrlApplicationDelegate {
public:
    virtual ~LZOpenUrlApplicationDelegate() = default;
    virtual ns::Ref<ui::ViewController> viewController() const = 0;
};

// The application delegate's root followed up its chain of presented controllers to the last one;
// nil while the delegate has no root.
ns::Ref<ui::ViewController> topModelViewControllerOfApplication();
