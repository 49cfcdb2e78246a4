#pragma once

// How the courier screens report through their HUD: the text with the failed or the success
// icon, shown (again, when it is up) and hidden after a delay.

#include <string>

#include "shell/KQCourierReply.h"
#include "ui/LZProgressHUD.h"

inline constexpr double KQCourierFailureSeconds = 1.5;

void showCourierFailure(LZProgressHUD& hud, const std::string& text, double seconds = KQCourierFailureSeconds);
// The reply's failure text, 1.5 s.
void showCourierFailure(LZProgressHUD& hud, const KQCourierReply& reply);
void showCourierSuccess(LZProgressHUD& hud, const std::string& text, double seconds);
