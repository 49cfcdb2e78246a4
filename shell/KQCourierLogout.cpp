/*
 * Shows the logout alert. Its confirm action runs the screen's clean-up first, then clears the
 * login flag and opens the login screen.
 */
#include "shell/KQCourierLogout.h"

#include "foundation/Localization.h"
#include "shell/KQAccountManager.h"
#include "shell/KQLoginGate.h"
#include "ui/LZAlertView.h"

void showCourierLogoutAlert(const std::string& message, const ns::Ref<LZProgressHUD>& hud,
                            std::function<void()> cleanUp) {
    if (hud) hud->hide(true);
    LZAlertView::alertWithTitle(
        std::string("提示"), message, std::nullopt, localizedStringNoComment("确定"), [] {},
        [cleanUp = std::move(cleanUp)] {
            if (cleanUp) cleanUp();
            KQAccountManager::sharedManager()->markAsIfLogin(false);
            openLoginVCOfApplication();
        });
}
