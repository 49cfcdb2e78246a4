/*
 * Keeps the single manager in a holder that is never destroyed and registers it as the framework's
 * shared router; its overrides take the top screen from the application delegate's presented chain
 * and pass login and browser creation on.
 */
#include "navigation/LZOpenUrlManager.h"

#include "navigation/LZOpenUrlApplicationDelegate.h"
#include "navigation/LZWebViewController.h"

namespace {

ns::Ref<LZOpenUrlManager>& sharedInstance() {
    // The holder is never deleted, so no static destructor runs for it at process exit.
    static ns::Ref<LZOpenUrlManager>* const manager = new ns::Ref<LZOpenUrlManager>;  // lives as long as the process
    return *manager;
}

}  // namespace

ns::Ref<LZOpenUrlManager> LZOpenUrlManager::sharedManager() {
    ns::Ref<LZOpenUrlManager>& manager = sharedInstance();
    // Only the first call, or the first after a reset, makes a manager; later calls return the
    // same one.
    if (!manager) {
        manager = ns::make<LZOpenUrlManager>();
        LZOpenUrlRouter::setSharedRouter(manager);
    }
    return manager;
}

void LZOpenUrlManager::resetSharedManagerForTesting() {
    sharedInstance() = nullptr;
    LZOpenUrlRouter::setSharedRouter({});
}

ns::Ref<ui::ViewController> LZOpenUrlManager::topModelViewController() const {
    return topModelViewControllerOfApplication();
}

void LZOpenUrlManager::showLoginView() {
    // Nothing is shown without a live delegate; the login is asked for with kind 0 over the
    // current top screen.
    if (const auto delegate = lockedDelegate()) delegate->showLoginViewController(0, topModelViewController());
}

void LZOpenUrlManager::prepareContextDataAfterLogin(const ns::Ref<LZOpenUrlData>& data) {
    if (!data) return;
    data->setBasicViewController(topModelViewController());
    // After login the routed screen is presented from whatever is on top at that moment.
    data->setEjectViewType(LZOpenUrlEjectViewTypePresent);
}

ns::Ref<ui::ViewController> LZOpenUrlManager::webViewController(const ns::Ref<ns::URL>& url,
                                                                const ns::Ref<ns::Dictionary>& parameters,
                                                                bool locatesBeforeLoading) {
    auto browser = ns::make<LZWebViewController>()->initWithURL(url, parameters);
    browser->setLocatesBeforeLoading(locatesBeforeLoading);
    return browser;
}
