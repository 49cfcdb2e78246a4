#pragma once

// The courier service's logout code answered: the screens that check for it tell the user with an
// alert and, once it is confirmed, mark the account logged out and have the application present
// the login screen. The account itself stays current.

#include <functional>
#include <string>

#include "ui/LZProgressHUD.h"

// Hides the HUD (when given), then shows "提示" with the message and "确定". On "确定" the
// screen's clean-up runs (when its owner still lives: the caller binds it), then the login flag
// goes to NO and the application presents the login screen (`openLoginVCOfApplication`).
void showCourierLogoutAlert(const std::string& message, const ns::Ref<LZProgressHUD>& hud,
                            std::function<void()> cleanUp);
