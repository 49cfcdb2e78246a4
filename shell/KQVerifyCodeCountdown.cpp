/*
 * Makes the SMS-code button and redraws it for each countdown second. The reset branch sets the
 * same title and normal colour as creation, so a finished countdown looks like a new button.
 */
#include "shell/KQVerifyCodeCountdown.h"

#include <string>

#include "ui/ColorSkin.h"

ns::Ref<ui::Button> verificationCodeButton(const cg::Rect& frame) {
    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    button->setFrame(frame);
    button->setBackgroundColor(ui::Color::clearColor());
    button->setTitle(std::string("获取验证码"), ui::ControlStateNormal);
    button->setTitleColor(skinColorForKey("CommonTitleTextColor"), ui::ControlStateNormal);
    button->setTitleColor(skinColorForKey("LoginTextFieldPlaceholderTextColor"), ui::ControlStateDisabled);
    button->titleLabel()->setFont(ui::Font::systemFontOfSize(15));
    return button;
}

void showVerifyCodeCountdown(ui::Button& button, std::int64_t secondsLeft) {
    // Zero and negative counts both restore the button, including the 0 that cancelCountdown
    // passes.
    if (secondsLeft < 1) {
        button.setEnabled(true);
        button.setTitle(std::string("获取验证码"), ui::ControlStateNormal);
        button.setTitleColor(skinColorForKey("CommonTitleTextColor"), ui::ControlStateNormal);
        return;
    }
    button.setEnabled(false);
    button.setTitle(std::to_string(secondsLeft) + "秒", ui::ControlStateNormal);
    // The normal-state colour also switches to the placeholder colour. That way "59秒" looks dim
    // whatever the disabled state draws, and the reset branch switches it back.
    button.setTitleColor(skinColorForKey("LoginTextFieldPlaceholderTextColor"), ui::ControlStateNormal);
}
