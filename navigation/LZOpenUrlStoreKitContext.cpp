/*
 * Reads the product identifier from the link's "appid" value after the base parse, and on start
 * loads a store page with it and presents it from the top of the root chain. A one-shot page has
 * the shared manager as its delegate and is not recorded; any other is delegated to the context
 * and recorded as its newest screen. Stopping dismisses a recorded page without animation, and the
 * page's finish callback dismisses it with animation and ends the context.
 */
#include "navigation/LZOpenUrlStoreKitContext.h"

#include "foundation/URLUtilities.h"
#include "navigation/LZOpenUrlApplicationDelegate.h"
#include "navigation/LZOpenUrlManager.h"
#include "ui/DeviceHelpers.h"

void LZOpenUrlStoreKitContext::parseUrlAndRefreshValues(const std::optional<std::string>& link) {
    LZOpenUrlContextBase::parseUrlAndRefreshValues(link);
    // Without a link passed in, the URL already stored in the context's data is used.
    const std::optional<std::string> text = link ? link : contextData()->url();
    appID_ = text ? urlQueryValueForKey(*text, "appid") : std::nullopt;
}

void LZOpenUrlStoreKitContext::startContext() {
    LZOpenUrlContextBase::startContext();
    // Below system major version 6, or with no "appid", nothing is shown, though the base start
    // has already run.
    if (systemMainVersion() < 6 || !appID_) return;
    const ns::Ref<ui::ViewController> presenter = topModelViewControllerOfApplication();
    const ns::Ref<ui::StoreProductViewController> page = ns::make<ui::StoreProductViewController>();
    if (contextData()->invokeType() == LZOpenUrlInvokeTypeOneShot) {
        page->setDelegate(LZOpenUrlManager::sharedManager());
    } else {
        page->setDelegate(ns::retained(this));
        contextData()->setNewestViewController(page);
    }
    page->loadProductWithParameters(
        ns::Dictionary::of({{ui::kStoreProductParameterITunesItemIdentifier, ns::str(*appID_)}}));
    // The page is loaded even with no presenter, but is shown only when there is one.
    if (presenter) presenter->presentViewController(page, true);
}

void LZOpenUrlStoreKitContext::stopContext() {
    LZOpenUrlContextBase::stopContext();
    // A one-shot page was never recorded, so stopping leaves it on screen.
    if (const ns::Ref<ui::ViewController> page = contextData()->newestViewController()) dismissStorePage(*page, false);
    contextData()->setNewestViewController({});
}

void LZOpenUrlStoreKitContext::productViewControllerDidFinish(ui::StoreProductViewController& controller) {
    dismissStorePage(controller, true);
    contextData()->setNewestViewController({});
    willDelContext();
}

void LZOpenUrlStoreKitContext::dismissStorePage(ui::ViewController& page, bool animated) {
    // A page inside a container is dismissed by that container; otherwise its presenter does it,
    // and with neither nothing happens.
    ns::Ref<ui::ViewController> dismisser = page.parentViewController();
    if (!dismisser) dismisser = page.presentingViewController();
    if (dismisser) dismisser->dismissViewControllerAnimated(animated);
}
