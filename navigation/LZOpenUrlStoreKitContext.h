#pragma once

// A context that shows the store page of the application named by the link's "appid", presented
// from the top of the application's root chain. A one-shot routing leaves the page to the router,
// which only dismisses it; any other routing ends when the user closes the page.

#include "navigation/LZOpenUrlContextBase.h"
#include "platform/ui/StoreProductViewController.h"

class LZOpenUrlStoreKitContext : public LZOpenUrlContextBase, public ui::StoreProductViewControllerDelegate {
    NS_OBJECT(LZOpenUrlStoreKitContext, LZOpenUrlContextBase)
public:
    LZOpenUrlStoreKitContext() = default;

    void parseUrlAndRefreshValues(const std::optional<std::string>& link) override;
    void startContext() override;
    void stopContext() override;
    void productViewControllerDidFinish(ui::StoreProductViewController& controller) override;

    const std::optional<std::string>& appID() const { return appID_; }

    // Dismisses a store page through its parent, or through its presenter when it has no parent.
    static void dismissStorePage(ui::ViewController& page, bool animated);

private:
    std::optional<std::string> appID_;
};
