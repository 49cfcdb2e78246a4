#pragma once

// The sign-in screen: password login with phone number and password, a guest login by device
// identifier, and a sign-in through the messaging app. It is always the root of a presented
// navigation stack, and every successful path closes that whole stack; from it the user pushes
// the registration and password-recovery screens.

#include "platform/ns/Notification.h"
#include "platform/ui/Button.h"
#include "shell/KQAccountFieldsForm.h"
#include "ui/LZProgressHUD.h"
#include "ui/LZTextField.h"

class KQLoginViewController : public KQAccountFieldsForm {
    NS_OBJECT(KQLoginViewController, KQAccountFieldsForm)
public:
    KQLoginViewController();

    bool isNeedLeftButton() const { return isNeedLeftButton_; }
    void setIsNeedLeftButton(bool needed) { isNeedLeftButton_ = needed; }

    void viewDidLoad() override;

    void textFieldChanged() override;

    void loginAction(const ns::Id& sender) override;
    void forgetAction(const ns::Id& sender);
    void registerAction(const ns::Id& sender);
    void tryAction(const ns::Id& sender);
    void wechatLogin(const ns::Id& sender);
    void p_accountDidChangeNotification(const ns::Ref<ns::Notification>& notification);

    void sendLoginRequest();
    void trialLogin();
    void saveAccountInfo(const ns::Ref<ns::Dictionary>& accountDict);
    void dismissAllModalViewAnimated(bool animated);

    const ns::Ref<ui::Button>& loginButton() const { return loginButton_; }
    const ns::Ref<LZTextField>& loginNameTextFiled() const { return loginNameTextFiled_; }
    const ns::Ref<LZTextField>& passwordTextFiled() const { return passwordTextFiled_; }
    const ns::Ref<ui::View>& commonBackgroundView() const { return commonBackgroundView_; }
    const ns::Ref<ui::Button>& forgetPasswordButton() const { return forgetPasswordButton_; }
    const ns::Ref<ui::Button>& registerButton() const { return registerButton_; }
    // The guest and messaging-app buttons; nil when the screen offers none.
    const ns::Ref<ui::Button>& tryButton() const { return tryButton_; }
    const ns::Ref<ui::Button>& wechatButton() const { return wechatButton_; }

private:
    ns::Ref<ui::Button> linkButton(const char* title, double width,
                                   void (KQLoginViewController::*action)(const ns::Id&));
    void buildTrialAndMessagingButtons();
    // A progress HUD "正在登陆..." over the view, left up for the reply.
    ns::Ref<LZProgressHUD> showLoggingInHUD();
    void finishLogin(const ns::Ref<LZProgressHUD>& hud, const ns::Ref<ns::MutableDictionary>& accountDict);

    bool isNeedLeftButton_ = false;
    ns::Ref<ui::Button> loginButton_;
    ns::Ref<LZTextField> loginNameTextFiled_;
    ns::Ref<LZTextField> passwordTextFiled_;
    ns::Ref<ui::View> commonBackgroundView_;
    ns::Ref<ui::ImageView> lineView1_;
    ns::Ref<ui::ImageView> lineView2_;
    ns::Ref<ui::ImageView> lineView3_;
    ns::Ref<ui::Button> forgetPasswordButton_;
    ns::Ref<ui::Button> registerButton_;
    ns::Ref<ui::Button> tryButton_;
    ns::Ref<ui::Button> wechatButton_;
};
