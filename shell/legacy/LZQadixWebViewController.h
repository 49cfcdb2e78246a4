#pragma once

// The legacy shell's shop web page: the in-app browser that keeps the bottom bar when pushed and
// hands an outside shopping site's cart links, and from system version 7 its mall's links, that
// the user taps to a browser of their own pushed over it. Every other navigation gets the
// browser's own decision. The
// navigation bar's left item is a back button only while the page can go back.

#include "navigation/LZWebViewController.h"
#include "shell/legacy/QadixShopSettings.h"

class LZQadixWebViewController final : public LZWebViewController {
    NS_OBJECT(LZQadixWebViewController, LZWebViewController)
public:
    // The bottom bar stays visible when pushed.
    LZQadixWebViewController();

    // Whether the address, as the request's absolute text, goes to a browser of its own.
    static bool isCartLink(const std::string& address, const QadixShopSettings& settings);
    static bool isMallLink(const std::string& address, const QadixShopSettings& settings);

    bool webViewShouldStartLoadWithRequest(ui::WebView& webView, const ns::Ref<ns::URLRequest>& request,
                                           ui::WebViewNavigationType type) override;
    void layoutWebViewItems() override;
    void configTitle(ui::WebView& webView) override;
    // The browser's own left item is not made.
    void configLeftBaritem() override {}
};
