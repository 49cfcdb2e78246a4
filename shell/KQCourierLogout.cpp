#include "shell/KQCourierLogout.h"

#include "foundation/Localization.h"
#include "platform/ui/Application.h"
#include "shell/KQAccountManager.h"
#include "ui/LZAlertView.h"

void showCourierLogoutAlert(const std::string& message, const ns::Ref<LZProgressHUD>& hud,
                            std::function<void()> cleanUp) {
    if (hud) hud->hide(true);
    LZAlertView::alertWithTitle(
        std::string("提示"), message, std::nullopt, localizedStringNoComment("确定"), [] {},
        [cleanUp = std::move(cleanUp)] {
            if (cleanUp) cleanUp();
            KQAccountManager::sharedManager()->markAsIfLogin(false);
            auto delegate = ui::Application::sharedApplication()->delegate();
            if (auto courierDelegate = dynamic_cast<KQCourierApplicationDelegate*>(delegate.get())) {
                courierDelegate->openLoginVC();
            }
        });
}
