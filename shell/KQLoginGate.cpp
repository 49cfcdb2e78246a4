/*
 * Reaches the login screen through the application's delegate, found by a dynamic_cast to
 * KQLoginGate. logOutToLoginScreen lowers the login flag, dismisses the given screen and then asks
 * the delegate to present login.
 */
#include "shell/KQLoginGate.h"

#include "platform/ns/Log.h"
#include "platform/ui/Application.h"
#include "platform/ui/ViewController.h"
#include "shell/KQAccountManager.h"

void openLoginVCOfApplication() {
    const ns::Id delegate = ui::Application::sharedApplication()->delegate();
    if (auto* gate = dynamic_cast<KQLoginGate*>(delegate.get())) {
        gate->openLoginVC();
        return;
    }
    // A delegate without the role is logged, not treated as fatal.
    ns::log::warn("the application's delegate cannot show the login screen");
}

void logOutToLoginScreen(ui::ViewController& screen) {
    KQAccountManager::sharedManager()->markAsIfLogin(false);
    screen.dismissViewControllerAnimated(false);
    openLoginVCOfApplication();
}
