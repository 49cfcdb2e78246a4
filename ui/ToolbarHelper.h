#pragma once

// Swapping one bar item for another in place (the UIToolbar(Helper) and UIViewController(Helper)
// categories). NO, and nothing changes, when the old item is not in the list or the new one
// already is.

#include "platform/ui/Toolbar.h"
#include "platform/ui/ViewController.h"

bool replaceButtonItem(ui::Toolbar& toolbar, const ns::Ref<ui::BarButtonItem>& oldItem,
                       const ns::Ref<ui::BarButtonItem>& newItem, bool animated = false);
// On the controller's toolbar items.
bool replaceButtonItem(ui::ViewController& controller, const ns::Ref<ui::BarButtonItem>& oldItem,
                       const ns::Ref<ui::BarButtonItem>& newItem, bool animated = false);
