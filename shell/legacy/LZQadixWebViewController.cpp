/*
 * Specialises the in-app browser for a shop. The navigation hook pushes a separate browser for
 * tapped cart and mall links and otherwise defers to LZWebViewController. layoutWebViewItems
 * places the web view, progress bar and toolbar by hand. configTitle rebuilds the back button on
 * each call. The link checks load QadixShopSettings on every tapped link, so a settings change
 * takes effect at the next tap.
 */
#include "shell/legacy/LZQadixWebViewController.h"

#include "foundation/Localization.h"
#include "platform/ui/NavigationController.h"
#include "ui/BarButtonItemHelper.h"
#include "ui/ColorSkin.h"
#include "ui/DeviceHelpers.h"
#include "ui/ImageSkin.h"
#include "ui/NavigationBarBackground.h"

LZQadixWebViewController::LZQadixWebViewController() {
    setHidesBottomBarWhenPushed(false);
}

// With a 10-character prefix, an address of exactly those 10 characters fails, and one of 11 that
// starts with them passes. An unset prefix rejects every address.
bool LZQadixWebViewController::isCartLink(const std::string& address, const QadixShopSettings& settings) {
    // The prefix alone is no cart: something must follow it.
    return settings.cartPrefix && address.size() > settings.cartPrefix->size() &&
           address.starts_with(*settings.cartPrefix);
}

bool LZQadixWebViewController::isMallLink(const std::string& address, const QadixShopSettings& settings) {
    // Unlike the cart check, the root address itself counts as a mall link, and an unset root
    // rejects every address.
    return settings.mallRoot && address.starts_with(*settings.mallRoot);
}

bool LZQadixWebViewController::webViewShouldStartLoadWithRequest(ui::WebView& webView,
                                                                 const ns::Ref<ns::URLRequest>& request,
                                                                 ui::WebViewNavigationType type) {
    const ns::Ref<ns::URL> url = request ? request->URL() : nullptr;
    // Only the user's tap on such a link opens a browser: a page's frames and scripts navigate
    // without end, and each would push another one.
    if (url && type == ui::WebViewNavigationType::LinkClicked) {
        const QadixShopSettings settings = QadixShopSettings::load();
        const std::string& address = url->absoluteString();
        // Mall links are diverted only from system version 7 up; below it they load in this page.
        if (isCartLink(address, settings) || (systemMainVersion() >= 7 && isMallLink(address, settings))) {
            if (auto navigation = navigationController()) {
                navigation->pushViewController(
                    ns::make<LZWebViewController>()->initWithURL(url, LZWebBrowserModeRequest, nullptr), true);
            }
            // Returning false stops this page from loading the link. It does so even without a
            // navigation controller to push to, in which case the tap does nothing.
            return false;
        }
    }
    return LZWebViewController::webViewShouldStartLoadWithRequest(webView, request, type);
}

void LZQadixWebViewController::layoutWebViewItems() {
    if (!isViewLoaded()) return;
    const cg::Rect area = view()->bounds();
    const bool portrait = !isLandscapeOrientation();
    // The toolbar is 48 high whenever hidesToolbar() is true, otherwise 44 in portrait and 32 in
    // landscape, and it sits flush with the bottom of the view.
    const double toolbarHeight = hidesToolbar() ? 48 : (portrait ? 44 : 32);
    const double toolbarTop = area.size.height - toolbarHeight;
    webView()->scrollView()->setBackgroundColor(skinColorForKey("MainFeedBackgroundColor"));
    if (systemMainVersion() >= 7) {
        // From version 7 the web view starts below the bars and ends at the toolbar. For example,
        // a 568-high portrait view with a 44 toolbar has toolbarTop 524, giving a web view from 64
        // with height 524 − 64 = 460.
        const double top = portrait ? 64 : 52;
        webView()->setFrame(cg::makeRect(area.origin.x, top, area.size.width, toolbarTop - top));
        progressView()->setFrame(cg::makeRect(0, top, area.size.width, 3));
    } else {
        // Below version 7 the web view fills the whole bounds and the toolbar overlaps its bottom.
        webView()->setFrame(area);
        progressView()->setFrame(cg::makeRect(0, 0, area.size.width, 3));
    }
    toolbar()->setFrame(cg::makeRect(0, toolbarTop, area.size.width, toolbarHeight));
}

void LZQadixWebViewController::configTitle(ui::WebView& page) {
    navigationItem()->setTitle(title());
    // With no history the left item is cleared, so no stale back button stays after the page
    // resets.
    if (!page.canGoBack()) {
        navigationItem()->setLeftBarButtonItem(nullptr);
        return;
    }
    // The button's action holds the controller weakly, so the button does not keep it alive.
    const ns::Weak<LZQadixWebViewController> weak(ns::retained(this));
    auto back =
        buttonWithImage(skinImageNamed("navigationbar_back.png"), skinImageNamed("navigationbar_back_highlighted.png"),
                        ns::retained(this), [weak](const ns::Id& sender) {
                            if (auto self = weak.lock()) self->backButtonPressed(sender);
                        });
    back->setAccessibilityLabel(localizedStringNoComment("返回"));
    navigationItem()->setLeftBarButtonItem(back);
}
