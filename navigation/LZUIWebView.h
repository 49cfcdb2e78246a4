#pragma once

// The web view of the in-app browser. It is always its own platform delegate and hands the
// page-load callbacks to one observer (the public delegate setter does nothing); it lays the
// load-failed prompt over a page whose main document could not be reached and reports the
// prompt's buttons to the observer; and its copy puts the page's selected text on the pasteboard.
//
// No private progress source of the platform view is looked for, so the browser drives its
// progress bar by its own schedule.

#include <string_view>

#include "navigation/LZUIWebObserverDelegate.h"
#include "navigation/LZUIWebViewLoadFailedView.h"
#include "platform/net/URL.h"
#include "platform/ns/WeakProtocol.h"
#include "platform/ui/WebView.h"

class LZUIWebView final : public ui::WebView, public ui::WebViewDelegate {
    NS_OBJECT(LZUIWebView, ui::WebView)
public:
    LZUIWebView();
    explicit LZUIWebView(const cg::Rect& frame);

    // Callers outside cannot take the platform delegate.
    void setWebViewDelegate(ns::Object* object, ui::WebViewDelegate* role) override;

    template <class T>
    void setObserverDelegate(const ns::Ref<T>& observer) {
        observerDelegate_.set(observer);
    }
    void clearObserverDelegate() { observerDelegate_.set(nullptr, nullptr); }
    ns::Id observerDelegate() const { return observerDelegate_.object(); }

    // YES only with a progress source of the platform's; there is none.
    bool webObserverEnabled() const { return false; }
    double currentProgress() const { return currentProgress_; }
    const ns::Ref<ns::URL>& currentMainDocumentURL() const { return currentMainDocumentURL_; }

    void copy(const ns::Id& sender) override;
    void layoutSubviews() override;

    bool showingLoadFailedPrompt() const { return !loadFailedView_->isHidden(); }
    void showLoadFailedPrompt();
    void hideLoadFailedPrompt() { loadFailedView_->setHidden(true); }
    const ns::Ref<LZUIWebViewLoadFailedView>& loadFailedView() const { return loadFailedView_; }

    // The end of a load as a progress source reports it.
    void finishLoading();

    // The platform's callbacks, handled before the observer hears them.
    bool webViewShouldStartLoadWithRequest(ui::WebView& webView, const ns::Ref<ns::URLRequest>& request,
                                           ui::WebViewNavigationType type) override;
    void webViewDidStartLoad(ui::WebView& webView) override;
    void webViewDidFinishLoad(ui::WebView& webView) override;
    void webViewDidFailLoadWithError(ui::WebView& webView, const ns::Ref<ns::Error>& error) override;

    void closeButtonPressed(const ns::Id& sender);
    void retryButtonPressed(const ns::Id& sender);

private:
    void setUp();
    void setUIWebViewDelegate() { ui::WebView::setWebViewDelegate(this, this); }

    double currentProgress_ = 0;
    ns::WeakProtocol<LZUIWebObserverDelegate> observerDelegate_;
    ns::Ref<ns::URL> currentMainDocumentURL_;
    ns::Ref<LZUIWebViewLoadFailedView> loadFailedView_;
};
