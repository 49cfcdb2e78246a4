/*
 * Two helpers around LZProgressHUD: one shows a new HUD with text over a view and returns it; the
 * other turns an existing HUD into a success or failure notice that hides after hideDelay.
 */
#include "exam/KVNExamHUD.h"

#include "ui/ImageSkin.h"

void showExamHUDOutcome(LZProgressHUD& hud, std::optional<std::string> text, KVNExamHUDIcon icon, double hideDelay) {
    hud.setText(std::move(text));
    hud.setImage(skinImageNamed(icon == KVNExamHUDIcon::Failed ? "alert_failed_icon.png" : "alert_success_icon.png"));
    hud.show(true);
    hud.hide(true, hideDelay);
}

ns::Ref<LZProgressHUD> showExamProgressHUD(const ns::Ref<ui::View>& view, const std::string& text) {
    auto hud = ns::make<LZProgressHUD>(view);
    hud->setText(text);
    hud->show(true);
    return hud;
}
