#pragma once

// Creates an account from a phone number, an SMS code and a password. A successful registration
// saves the account as the current one, sets the login flag and closes the presented login stack.

#include <cstdint>

#include "platform/dispatch/Timer.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"
#include "ui/LZTextField.h"
#include "ui/LZViewController.h"

class KQRegisterViewController : public LZViewController, public ui::TextFieldDelegate, public ui::ScrollViewDelegate {
    NS_OBJECT(KQRegisterViewController, LZViewController)
public:
    KQRegisterViewController();
    ~KQRegisterViewController() override;

    void viewDidLoad() override;

    void textFieldChanged();
    bool textFieldShouldReturn(ui::TextField& field) override;
    bool textFieldShouldClear(ui::TextField& field) override;
    void textFieldDidEndEditing(ui::TextField& field) override;
    void scrollViewWillBeginDragging(ui::ScrollView& scrollView) override;

    // The SMS-code request, with its countdown.
    void verifyAction(const ns::Id& sender);
    // Validation, then the registration.
    void loginAction(const ns::Id& sender);
    void sendLoginRequest();
    void startTimerWithTime();
    void stopFetchingCurrentTimer();
    void currentVerifyTimerTriggered(ns::Timer& timer);
    void saveAccountInfo(const ns::Ref<ns::Dictionary>& accountDict);
    // Closes the presented stack this screen is in, from any depth.
    void dismissAllModalViewAnimated(bool animated);

    std::int64_t currentTime() const { return currentTime_; }
    const ns::Ref<ns::Timer>& currentVerifyTimer() const { return currentVerifyTimer_; }
    const ns::Ref<ui::Button>& confirmButton() const { return confirmButton_; }
    const ns::Ref<ui::Button>& verificationButton() const { return verificationButton_; }
    const ns::Ref<LZTextField>& loginNameTextFiled() const { return loginNameTextFiled_; }
    const ns::Ref<LZTextField>& passwordTextFiled() const { return passwordTextFiled_; }
    const ns::Ref<LZTextField>& verificationTextFiled() const { return verificationTextFiled_; }

private:
    void resignFields();
    void cancelCountdown();

    ns::Ref<ui::Button> confirmButton_;
    ns::Ref<ui::Button> verificationButton_;
    ns::Ref<LZTextField> loginNameTextFiled_;
    ns::Ref<LZTextField> passwordTextFiled_;
    ns::Ref<LZTextField> verificationTextFiled_;
    ns::Ref<ui::View> commonBackgroundView_;
    ns::Ref<ui::ImageView> lineView1_;
    ns::Ref<ui::ImageView> lineView2_;
    ns::Ref<ui::ImageView> lineView3_;
    ns::Ref<ui::ImageView> lineView4_;
    ns::Ref<ui::ImageView> verticalLineView_;
    ns::Ref<ns::Timer> currentVerifyTimer_;
    std::int64_t currentTime_ = 0;
    ns::Ref<ui::ScrollView> scrollView_;
};
