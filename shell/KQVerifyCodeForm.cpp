/*
 * Runs the code button's countdown as a chain of one-shot timers. Each tick takes one second off,
 * redraws the button and schedules the next tick only while seconds remain.
 */
#include "shell/KQVerifyCodeForm.h"

#include "shell/KQVerifyCodeCountdown.h"

KQVerifyCodeForm::~KQVerifyCodeForm() {
    if (currentVerifyTimer_) currentVerifyTimer_->invalidate();
}

void KQVerifyCodeForm::startCountdown() {
    currentTime_ = kVerifyCodeCountdownSeconds;
    startTimerWithTime();
}

void KQVerifyCodeForm::cancelCountdown() {
    stopFetchingCurrentTimer();
    // The count is zeroed before the redraw, so the button comes back enabled with "获取验证码".
    currentTime_ = 0;
    showVerifyCodeCountdown(*verificationButton_, currentTime_);
}

void KQVerifyCodeForm::startTimerWithTime() {
    const ns::Weak<KQVerifyCodeForm> weak(ns::retained(this));
    currentVerifyTimer_ = ns::Timer::scheduled(1.0, false, [weak](ns::Timer& timer) {
        if (auto form = weak.lock()) form->currentVerifyTimerTriggered(timer);
    });
}

void KQVerifyCodeForm::stopFetchingCurrentTimer() {
    if (currentVerifyTimer_) currentVerifyTimer_->invalidate();
    currentVerifyTimer_.reset();
}

void KQVerifyCodeForm::currentVerifyTimerTriggered(ns::Timer&) {
    // Starting from 60, the first tick shows 59. The tick that reaches 0 shows "获取验证码" and
    // schedules nothing more.
    --currentTime_;
    // The spent timer is dropped before a new one is made, so at most one timer is kept.
    stopFetchingCurrentTimer();
    showVerifyCodeCountdown(*verificationButton_, currentTime_);
    if (currentTime_ >= 1) startTimerWithTime();
}
