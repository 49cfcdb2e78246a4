#pragma once

#include "platform/ns/Object.h"
#include "platform/ui/Window.h"

// Supplies the application's main window to the popover window.
class RVPopoverWindowDelegate {
public:
    virtual ~RVPopoverWindowDelegate() = default;
    // The window whose frame the popover covers and which becomes key again after a dismissal.
    virtual ns::Ref<ui::Window> applicationWindow() = 0;
};

// Told of a popover's dismissal, with the user info it was presented with. Both are optional.
class RVPopoverWindowDismissDelegate {
public:
    virtual ~RVPopoverWindowDismissDelegate() = default;
    virtual void popoverWillDismiss(const ns::Id& /*userInfo*/) {}
    virtual void popoverDidDismiss(const ns::Id& /*userInfo*/) {}
};
