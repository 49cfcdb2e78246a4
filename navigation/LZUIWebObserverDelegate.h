#pragma once

// What the browser's web view reports to its one observer: the page-load callbacks of the
// platform view, the progress of a load and the two buttons of the load-failed prompt.

#include "platform/ui/Button.h"
#include "platform/ui/WebView.h"

class LZUIWebView;

class LZUIWebObserverDelegate : public ui::WebViewDelegate {
public:
    virtual void webObserverWebViewProgressChanged(LZUIWebView& webView, double progress) = 0;
    virtual void webObserverWebViewDidFinishedLoading(LZUIWebView& webView) = 0;
    virtual void webObserverWebViewDidPressReloadButton(LZUIWebView& webView, const ns::Ref<ui::Button>& button) = 0;
    virtual void webObserverWebViewDidPressCloseButton(LZUIWebView& webView, const ns::Ref<ui::Button>& button) = 0;
};
