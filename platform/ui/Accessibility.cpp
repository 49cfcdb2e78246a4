#include "platform/ui/Accessibility.h"

#include "platform/ns/NotificationCenter.h"

namespace ui {

namespace {
bool& runningFlag() {
    static bool running = false;
    return running;
}

std::vector<AccessibilityNotification>& posted() {
    static std::vector<AccessibilityNotification> list;
    return list;
}
}  // namespace

bool Accessibility::isVoiceOverRunning() {
    return runningFlag();
}

void Accessibility::setVoiceOverRunning(bool running) {
    if (runningFlag() == running) return;
    runningFlag() = running;
    ns::NotificationCenter::defaultCenter()->postNotificationName(AccessibilityVoiceOverStatusChanged);
}

void Accessibility::postNotification(AccessibilityNotification notification, const ns::Id&) {
    posted().push_back(notification);
}

const std::vector<AccessibilityNotification>& Accessibility::postedNotifications() {
    return posted();
}

void Accessibility::clearPostedNotifications() {
    posted().clear();
}

}  // namespace ui
