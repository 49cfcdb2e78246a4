#pragma once

// What the list and alert tests ask of the screen: the alert on top, and rows by number.

#include <cstdint>

#include "platform/ui/DialogWindow.h"
#include "platform/ui/TableView.h"
#include "ui/LZAlertView.h"

// The alert in the topmost dialog window; null when none is shown or the top one is not an alert.
inline ns::Ref<LZAlertView> shownAlert() {
    auto shown = ui::DialogWindow::shown();
    if (shown.empty()) return {};
    return ns::Ref<LZAlertView>(dynamic_cast<LZAlertView*>(shown.back()->dialog().get()));
}

inline ui::IndexPathRef row(std::int64_t r, std::int64_t section = 0) {
    return ns::IndexPath::indexPathForRow(r, section);
}
