/*
 * Simulates the on-screen keyboard with a process-wide visibility flag, and derives its frame from
 * the application's screen size and kHeight. show and hide do nothing when the keyboard is already
 * in the requested state. Otherwise they post the will-notification, flip the flag, then post the
 * did-notification, so will-observers still read the old state and did-observers the new. The edit
 * menu's visibility is a separate flag that posts nothing.
 */
#include "platform/ui/Keyboard.h"

#include "platform/ns/NotificationCenter.h"
#include "platform/ns/Number.h"
#include "platform/ns/String.h"
#include "platform/ui/Application.h"

namespace ui {

namespace {
bool& visibleFlag() {
    static bool visible = false;
    return visible;
}

bool& menuFlag() {
    static bool visible = false;
    return visible;
}

cg::Rect frameFor(bool visible) {
    auto size = Application::sharedApplication()->screenSize();
    // Worked: on a 320x480 screen the visible frame starts at y 264 with height 216; the hidden
    // one starts at y 480, just below the screen.
    return {{0, visible ? size.height - Keyboard::kHeight : size.height}, {size.width, Keyboard::kHeight}};
}

void post(const char* name, bool showing) {
    auto info = ns::make<ns::MutableDictionary>();
    // Begin is the frame being left and end the one being entered, both as text; will- and
    // did-notifications carry the same pair.
    info->setObject(ns::str(cg::toString(frameFor(!showing))), KeyboardFrameBeginUserInfoKey);
    info->setObject(ns::str(cg::toString(frameFor(showing))), KeyboardFrameEndUserInfoKey);
    info->setObject(ns::Number::withDouble(Keyboard::kAnimationDuration), KeyboardAnimationDurationUserInfoKey);
    ns::NotificationCenter::defaultCenter()->postNotificationName(name, {}, info);
}
}  // namespace

bool Keyboard::isVisible() {
    return visibleFlag();
}

cg::Rect Keyboard::frame() {
    return frameFor(visibleFlag());
}

void Keyboard::show() {
    if (visibleFlag()) return;
    post(KeyboardWillShowNotification, true);
    visibleFlag() = true;
    post(KeyboardDidShowNotification, true);
}

void Keyboard::hide() {
    if (!visibleFlag()) return;
    post(KeyboardWillHideNotification, false);
    visibleFlag() = false;
    post(KeyboardDidHideNotification, false);
}

bool MenuController::isMenuVisible() {
    return menuFlag();
}
void MenuController::setMenuVisible(bool visible, bool) {
    // The animated argument is ignored; the flag changes at once.
    menuFlag() = visible;
}

}  // namespace ui
