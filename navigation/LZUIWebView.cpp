/*
 * Sits between the platform web view and a single observer. The view is its own platform delegate:
 * it records the main document of each request, keeps a coarse progress value and does its own
 * part of each callback before passing it on to the observer. A failed load on the main document's
 * host shows the load-failed prompt over the page, and the next load that starts hides it again.
 * The prompt's two buttons are relayed to the observer. Copy first reads the page's selected text
 * by script and only then falls back to the platform copy.
 */
#include "navigation/LZUIWebView.h"

#include "foundation/DictionaryTypeCast.h"
#include "platform/net/URLError.h"
#include "platform/ns/Check.h"
#include "platform/ui/Pasteboard.h"
#include "ui/DeviceHelpers.h"

namespace {

// Progress is set to this value when a load starts, so currentProgress is above zero as soon as
// loading begins.
constexpr double kLoadStartProgress = 0.01;

// Only a failure of the page's own host counts: a sub-resource of another host or a cancelled
// load leaves the page as it is.
bool isMainDocumentFailure(const ns::Error& error, const ns::Ref<ns::URL>& mainDocumentURL) {
    // Errors from other domains and cancelled loads never count, whatever their URL.
    if (error.domain() != ns::kURLErrorDomain || error.code() == ns::URLErrorCancelled) return false;
    // With no recorded main document (none requested yet, or cleared by a finished load) no
    // failure counts.
    if (!mainDocumentURL) return false;
    auto failing = lz_stringForKey(error.userInfo(), ns::kURLErrorFailingURLStringErrorKey);
    if (!failing) return false;
    auto failingURL = ns::URL::withString(*failing);
    // Hosts are compared, not whole URLs. A failing URL on host A while the main document is on
    // host A counts. One on host B, or a failing string that does not parse, does not.
    return failingURL && failingURL->host() == mainDocumentURL->host();
}

}  // namespace

LZUIWebView::LZUIWebView() {
    setUp();
}

LZUIWebView::LZUIWebView(const cg::Rect& frame) : ui::WebView(frame) {
    setUp();
}

void LZUIWebView::setUp() {
    // This goes through the base setter, because the public override below ignores every call.
    setUIWebViewDelegate();
    loadFailedView_ = ns::make<LZUIWebViewLoadFailedView>(frame());
    loadFailedView_->setAutoresizingMask(ui::ViewAutoresizingFlexibleWidth | ui::ViewAutoresizingFlexibleHeight);
    // The prompt stays hidden until a main-document failure shows it.
    loadFailedView_->setHidden(true);
    auto self = ns::retained(this);
    // The buttons target this view, which relays each press to the observer, together with the
    // button that sent it.
    loadFailedView_->closeButton()->addTarget(self, &LZUIWebView::closeButtonPressed, ui::ControlEventTouchUpInside,
                                              "closeButtonPressed:");
    loadFailedView_->retryButton()->addTarget(self, &LZUIWebView::retryButtonPressed, ui::ControlEventTouchUpInside,
                                              "retryButtonPressed:");
    addSubview(loadFailedView_);
}

// Ignores every caller, so the platform delegate stays this view, as set up in setUp.
void LZUIWebView::setWebViewDelegate(ns::Object*, ui::WebViewDelegate*) {}

void LZUIWebView::copy(const ns::Id& sender) {
    NS_ASSERT_MAIN_THREAD();
    // Below system main version 7 the platform copy is used unchanged.
    if (systemMainVersion() < 7) return ui::WebView::copy(sender);
    ns::Weak<LZUIWebView> weak(this);
    // The script answers later. The weak reference lets the view go away in the meantime. An empty
    // selection falls back to the platform copy only if the view still exists.
    evaluateJavaScript("window.getSelection().toString()", [weak, sender](const std::string& selection) {
        if (!selection.empty()) return ui::Pasteboard::generalPasteboard()->setString(selection);
        if (auto self = weak.lock()) self->ui::WebView::copy(sender);
    });
}

void LZUIWebView::layoutSubviews() {
    ui::WebView::layoutSubviews();
    if (loadFailedView_->isHidden()) return;
    // The prompt is raised on each layout so it stays above any subview added after it.
    bringSubviewToFront(loadFailedView_.get());
    loadFailedView_->layout();
}

void LZUIWebView::showLoadFailedPrompt() {
    loadFailedView_->layout();
    loadFailedView_->setHidden(false);
}

void LZUIWebView::finishLoading() {
    // The value 1.0 holds only while the observer runs; afterwards it resets to 0, ready for the
    // next load.
    currentProgress_ = 1.0;
    if (auto observer = observerDelegate_.lock()) observer->webObserverWebViewDidFinishedLoading(*this);
    currentProgress_ = 0;
}

void LZUIWebView::closeButtonPressed(const ns::Id& sender) {
    if (auto observer = observerDelegate_.lock()) {
        observer->webObserverWebViewDidPressCloseButton(*this, ns::cast<ui::Button>(sender));
    }
}

void LZUIWebView::retryButtonPressed(const ns::Id& sender) {
    if (auto observer = observerDelegate_.lock()) {
        observer->webObserverWebViewDidPressReloadButton(*this, ns::cast<ui::Button>(sender));
    }
}

bool LZUIWebView::webViewShouldStartLoadWithRequest(ui::WebView& webView, const ns::Ref<ns::URLRequest>& request,
                                                    ui::WebViewNavigationType type) {
    // Every request overwrites the recorded main document, and a nil request clears it.
    currentMainDocumentURL_ = request ? request->mainDocumentURL() : nullptr;
    auto observer = observerDelegate_.lock();
    // With no observer, every load is allowed.
    return !observer || observer->webViewShouldStartLoadWithRequest(webView, request, type);
}

void LZUIWebView::webViewDidStartLoad(ui::WebView& webView) {
    // A new load hides a prompt left by an earlier failure, so a retry shows the page again.
    if (showingLoadFailedPrompt()) hideLoadFailedPrompt();
    currentProgress_ = kLoadStartProgress;
    if (auto observer = observerDelegate_.lock()) observer->webViewDidStartLoad(webView);
}

void LZUIWebView::webViewDidFinishLoad(ui::WebView& webView) {
    if (auto observer = observerDelegate_.lock()) observer->webViewDidFinishLoad(webView);
    // The URL is cleared only after the observer has heard, so a later failure cannot match a page
    // that already finished.
    currentMainDocumentURL_ = nullptr;
}

void LZUIWebView::webViewDidFailLoadWithError(ui::WebView& webView, const ns::Ref<ns::Error>& error) {
    if (error && isMainDocumentFailure(*error, currentMainDocumentURL_)) showLoadFailedPrompt();
    // The observer hears every failure, whether or not the prompt was shown.
    if (auto observer = observerDelegate_.lock()) observer->webViewDidFailLoadWithError(webView, error);
}
