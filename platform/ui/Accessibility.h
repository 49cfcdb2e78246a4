#pragma once

#include <string>
#include <vector>

#include "platform/ns/Object.h"

namespace ui {

inline constexpr const char* AccessibilityVoiceOverStatusChanged = "UIAccessibilityVoiceOverStatusChanged";

enum class AccessibilityNotification {
    ScreenChanged = 1000,
    LayoutChanged = 1001,
    Announcement = 1008,
    PageScrolled = 1009
};

// The screen reader's state, settable for tests; posted accessibility notifications are
// recorded.
class Accessibility {
public:
    static bool isVoiceOverRunning();
    // Posts the status-changed notification when the value changes.
    static void setVoiceOverRunning(bool running);
    static void postNotification(AccessibilityNotification notification, const ns::Id& argument = {});
    static const std::vector<AccessibilityNotification>& postedNotifications();
    static void clearPostedNotifications();
};

}  // namespace ui
