/*
 * Stands in for the system screen reader using process-wide state kept in function-local statics:
 * a running flag, a log of posted notifications and a weakly held focused element. The magic tap
 * starts at the focused view and walks up through its superviews.
 */
#include "platform/ui/Accessibility.h"

#include "platform/ns/NotificationCenter.h"
#include "platform/ui/View.h"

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

ns::Weak<ns::Object>& focused() {
    static ns::Weak<ns::Object> element;
    return element;
}
}  // namespace

bool Accessibility::isVoiceOverRunning() {
    return runningFlag();
}

void Accessibility::setVoiceOverRunning(bool running) {
    // Posting only on a real change keeps observers from hearing repeated status notifications.
    if (runningFlag() == running) return;
    runningFlag() = running;
    ns::NotificationCenter::defaultCenter()->postNotificationName(AccessibilityVoiceOverStatusChanged);
}

void Accessibility::postNotification(AccessibilityNotification notification, const ns::Id&) {
    // Only the notification kind is recorded; the argument is not kept.
    posted().push_back(notification);
}

const std::vector<AccessibilityNotification>& Accessibility::postedNotifications() {
    return posted();
}

void Accessibility::clearPostedNotifications() {
    posted().clear();
}

ns::Id Accessibility::focusedElement() {
    return focused().lock();
}

void Accessibility::setFocusedElement(const ns::Id& element) {
    // Held weakly, so focusedElement reads nil once the element is destroyed.
    focused() = ns::Weak<ns::Object>(element.get());
}

bool Accessibility::performMagicTap() {
    for (ns::Ref<View> view = ns::cast<View>(focusedElement()); view; view = view->superview()) {
        auto* handler = dynamic_cast<AccessibilityMagicTapHandler*>(view.get());
        if (handler && handler->accessibilityPerformMagicTap()) return true;
    }
    return false;
}

}  // namespace ui
