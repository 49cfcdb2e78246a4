#include "navigation/LZOpenUrlApplicationDelegate.h"

#include "platform/ui/Application.h"

// Walks modalViewController links from the delegate's root to the last presented controller; nil
// when the application delegate does not implement LZOpenUrlApplicationDelegate or has no root
// yet.
ns::Ref<ui::ViewController> topModelViewControllerOfApplication() {
    const auto* delegate =
        dynamic_cast<const LZOpenUrlApplicationDelegate*>(ui::Application::sharedApplication()->delegate().get());
    if (!delegate) return {};
    ns::Ref<ui::ViewController> top = delegate->viewController();
    while (top && top->modalViewController()) top = top->modalViewController();
    return top;
}
