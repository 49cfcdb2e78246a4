#pragma once

// What the dialog tests share: the custom modal views on the screen now, and closing them all so
// that one test's dialogs never reach the next.

#include <vector>

#include "platform/ui/ViewController.h"
#include "ui/LZCustomModalView.h"

namespace modaltest {

template <class T = LZCustomModalView>
std::vector<ns::Ref<T>> shownModalViews() {
    std::vector<ns::Ref<T>> views;
    for (const auto& window : LZCustomModalView::shownWindows()) {
        if (window->isHidden() || !window->rootViewController()) continue;
        for (const auto& view : window->rootViewController()->view()->subviews()) {
            if (auto dialog = ns::cast<T>(view)) views.push_back(dialog);
        }
    }
    return views;
}

inline void closeAllModalViews() {
    for (const auto& view : shownModalViews()) view->dismissWithClickedButtonIndex(-1, false);
}

}  // namespace modaltest
