#pragma once

// The router every caller uses: its top screen is the top of the application root's presented
// chain, and it asks its delegate for the login.

#include "navigation/LZUniversalOpenUrlManager.h"

class LZOpenUrlManager : public LZUniversalOpenUrlManager {
    NS_OBJECT(LZOpenUrlManager, LZUniversalOpenUrlManager)
public:
    LZOpenUrlManager() = default;

    // The one router, made on first use and registered as the framework's shared router.
    static ns::Ref<LZOpenUrlManager> sharedManager();
    // Drops the shared router (and the framework's registration): the next use makes a new one.
    static void resetSharedManagerForTesting();

    ns::Ref<ui::ViewController> topModelViewController() const override;
    void showLoginView() override;
    void prepareContextDataAfterLogin(const ns::Ref<LZOpenUrlData>& data) override;
    // The in-app browser on the URL, in the remembered mode.
    ns::Ref<ui::ViewController> webViewController(const ns::Ref<ns::URL>& url,
                                                  const ns::Ref<ns::Dictionary>& parameters,
                                                  bool locatesBeforeLoading) override;
};
