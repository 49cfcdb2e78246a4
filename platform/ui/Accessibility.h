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

// A view that acts on the screen reader's magic tap (the two-finger double tap).
class AccessibilityMagicTapHandler {
public:
    virtual ~AccessibilityMagicTapHandler() = default;
    // YES when the view acted.
    virtual bool accessibilityPerformMagicTap() = 0;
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

    // The element the screen reader's cursor is on, held weakly; nil when none.
    static ns::Id focusedElement();
    static void setFocusedElement(const ns::Id& element);
    // The magic tap: offered to the focused view, then to each view above it, until a handler
    // answers YES.
    static bool performMagicTap();
};

}  // namespace ui
