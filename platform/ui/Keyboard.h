#pragma once

#include "platform/geometry/Geometry.h"

namespace ui {

inline constexpr const char* KeyboardWillShowNotification = "UIKeyboardWillShowNotification";
inline constexpr const char* KeyboardDidShowNotification = "UIKeyboardDidShowNotification";
inline constexpr const char* KeyboardWillHideNotification = "UIKeyboardWillHideNotification";
inline constexpr const char* KeyboardDidHideNotification = "UIKeyboardDidHideNotification";
inline constexpr const char* KeyboardFrameBeginUserInfoKey = "UIKeyboardFrameBeginUserInfoKey";
inline constexpr const char* KeyboardFrameEndUserInfoKey = "UIKeyboardFrameEndUserInfoKey";
inline constexpr const char* KeyboardAnimationDurationUserInfoKey = "UIKeyboardAnimationDurationUserInfoKey";

// The simulated on-screen keyboard: it comes up when a text field or text view becomes first
// responder and goes when the last one resigns, with the platform's notifications (frames as
// their text forms).
class Keyboard {
public:
    static constexpr double kHeight = 216;
    static constexpr double kAnimationDuration = 0.25;

    static bool isVisible();
    // The keyboard's frame on the screen (below the screen while hidden).
    static cg::Rect frame();
    static void show();
    static void hide();
};

// The shared edit menu (copy, paste, ...).
class MenuController {
public:
    static bool isMenuVisible();
    static void setMenuVisible(bool visible, bool animated = false);
};

}  // namespace ui
