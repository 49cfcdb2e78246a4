#pragma once

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/View.h"

namespace ui {

// The view that stands for a bar item in a navigation bar or toolbar: its custom view, or a
// button with its title or image that sends the item's action.
ns::Ref<View> viewForBarItem(const ns::Ref<BarButtonItem>& item);

}  // namespace ui
