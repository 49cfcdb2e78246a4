#pragma once

// An account form that asks for SMS codes (registration, password recovery): after a code
// request its code button counts the seconds down on one-shot one-second timers, then offers
// "获取验证码" again. A pending tick holds the form weakly, so a form that leaves during a
// countdown goes at once, its timer with it.

#include <cstdint>

#include "platform/dispatch/Timer.h"
#include "platform/ui/Button.h"
#include "shell/KQAccountFieldsForm.h"

class KQVerifyCodeForm : public KQAccountFieldsForm {
    NS_OBJECT(KQVerifyCodeForm, KQAccountFieldsForm)
public:
    ~KQVerifyCodeForm() override;

    // Schedules the next tick and keeps it as the current timer.
    void startTimerWithTime();
    void stopFetchingCurrentTimer();
    // One second less: the button shows what is left, and the next tick comes while any is.
    void currentVerifyTimerTriggered(ns::Timer& timer);

    std::int64_t currentTime() const { return currentTime_; }
    const ns::Ref<ns::Timer>& currentVerifyTimer() const { return currentVerifyTimer_; }
    const ns::Ref<ui::Button>& verificationButton() const { return verificationButton_; }

protected:
    // Counts the 60 seconds down from now.
    void startCountdown();
    // Ends the countdown at once: the button offers a code again.
    void cancelCountdown();

    ns::Ref<ui::Button> verificationButton_;

private:
    std::int64_t currentTime_ = 0;
    ns::Ref<ns::Timer> currentVerifyTimer_;
};
