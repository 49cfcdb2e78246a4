#pragma once

// Hiding a tab-bar controller's tab bar (the UITabBarController(TabBarHidden) category).

#include "platform/ui/TabBarController.h"

bool tabBarHidden(ui::TabBarController& controller);
// At once (the animated flag is not used): the bar moves below its superview's bottom edge, or
// back just above it, and the content view above it ends where the bar begins.
void setTabBarHidden(ui::TabBarController& controller, bool hidden, bool animated);
inline void setTabBarHidden(ui::TabBarController& controller, bool hidden) {
    setTabBarHidden(controller, hidden, true);
}
