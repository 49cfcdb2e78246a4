#pragma once

// How a screen closes itself in its navigation stack once a reply or an alert tells it to: by
// then the user may have pushed another screen above it, or a pop may already be under way, and
// what stands on top is not necessarily the screen's to close.

#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"

// Pops the screen while it stands on top of its stack; nothing otherwise. YES when it popped.
bool popViewControllerIfTop(ui::ViewController& screen, bool animated);
// Pops the screen together with whatever stands above it, back to the screen below it; nothing
// when the stack no longer holds the screen or holds it as its root. YES when it popped.
bool popViewControllerWithThoseAbove(ui::NavigationController& navigation, const ui::ViewController& screen,
                                     bool animated);
