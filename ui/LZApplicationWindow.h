#pragma once

// The application's one window (the application delegate's `window`), made at launch and key
// before any screen exists. The application shell registers where it is read; until then there
// is none.

#include <functional>

#include "platform/ui/Window.h"

using LZApplicationWindowSource = std::function<ns::Ref<ui::Window>()>;

// Main thread only.
ns::Ref<ui::Window> applicationDelegateWindow();
// An empty source goes back to no window.
void setApplicationDelegateWindowSource(LZApplicationWindowSource source);
