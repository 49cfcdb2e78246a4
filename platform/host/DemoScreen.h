#pragma once

#include "platform/host/Host.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"

namespace host {

// The toolkit's demonstration screen: a 375 x 667 window with a navigation stack two screens
// deep; the top screen shows a table of 20 practice rows and a button under it.
struct DemoScreen {
    ns::Ref<ui::Window> window;
    ns::Ref<ui::NavigationController> navigation;
    ns::Ref<ui::TableView> table;
    ns::Ref<ui::Button> button;
};

// Builds the screen in the host's application and lets its transitions finish.
DemoScreen buildDemoScreen(Host& host);

}  // namespace host
