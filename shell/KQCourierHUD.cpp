/*
 * Shows a result message on the caller's HUD with the failed or success skin icon, then schedules
 * the HUD to hide.
 */
#include "shell/KQCourierHUD.h"

#include "ui/ImageSkin.h"

namespace {

void showResult(LZProgressHUD& hud, const std::string& text, const char* imageName, double seconds) {
    hud.setText(text);
    hud.setImage(skinImageNamed(imageName));
    hud.show(true);
    hud.hide(true, seconds);
}

}  // namespace

void showCourierFailure(LZProgressHUD& hud, const std::string& text, double seconds) {
    showResult(hud, text, "alert_failed_icon.png", seconds);
}

// Uses the default of 1.5 s through the text overload.
void showCourierFailure(LZProgressHUD& hud, const KQCourierReply& reply) {
    showCourierFailure(hud, reply.failureText());
}

void showCourierSuccess(LZProgressHUD& hud, const std::string& text, double seconds) {
    showResult(hud, text, "alert_success_icon.png", seconds);
}
