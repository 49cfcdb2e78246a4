#pragma once

// The SMS-code button of the registration and password-recovery screens and what it shows while
// it counts down (KQVerifyCodeForm runs the countdown).

#include <cstdint>

#include "platform/ui/Button.h"

inline constexpr std::int64_t kVerifyCodeCountdownSeconds = 60;
inline constexpr double kVerifyCodeButtonWidth = 124;

// kVerifyCodeButtonWidth x 44, clear, "获取验证码" in the form's title colours.
ns::Ref<ui::Button> verificationCodeButton(const cg::Rect& frame);
// Seconds left: 1 or more disables the button and shows "%d秒"; fewer enables it with
// "获取验证码".
void showVerifyCodeCountdown(ui::Button& button, std::int64_t secondsLeft);
