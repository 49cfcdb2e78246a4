#pragma once

// The SMS-code button of the registration and password-recovery screens and its countdown: after
// a code request the button counts the seconds down on one-shot one-second timers, then offers
// "获取验证码" again. A pending tick holds its screen weakly, so a screen that leaves during a
// countdown goes at once, its timer with it.

#include <cstdint>

#include "platform/dispatch/Timer.h"
#include "platform/ui/Button.h"

inline constexpr std::int64_t kVerifyCodeCountdownSeconds = 60;

// 124 x 44, clear, "获取验证码" in the form's title colours.
ns::Ref<ui::Button> verificationCodeButton(const cg::Rect& frame);
// Seconds left: 1 or more disables the button and shows "%d秒"; fewer enables it with
// "获取验证码".
void showVerifyCodeCountdown(ui::Button& button, std::int64_t secondsLeft);

// A one-shot one-second tick that calls the screen's currentVerifyTimerTriggered while it lives.
template <class Screen>
ns::Ref<ns::Timer> scheduleVerifyCodeTick(Screen& screen) {
    const ns::Weak<Screen> weak(ns::retained(&screen));
    return ns::Timer::scheduled(1.0, false, [weak](ns::Timer& timer) {
        if (auto owner = weak.lock()) owner->currentVerifyTimerTriggered(timer);
    });
}
