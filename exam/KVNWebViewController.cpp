/*
 * Turns the stored article text into a loadable address and, when the view loads, fills the view
 * with an autoresizing web view that requests that address.
 */
#include "exam/KVNWebViewController.h"

#include "platform/ns/Text.h"

ns::Ref<ns::URL> KVNWebViewController::articleURL(const std::optional<std::string>& text) {
    if (!text) return nullptr;
    const ns::Ref<ns::URL> url = ns::URL::withString(*text);
    if (!url || url->host().empty()) return nullptr;
    // The scheme is compared in lower case, so "HTTPS" passes as well.
    const std::string scheme = ns::lowercaseString(url->scheme());
    return scheme == "http" || scheme == "https" ? url : nullptr;
}

void KVNWebViewController::viewDidLoad() {
    LZViewController::viewDidLoad();
    webView_ = ns::make<ui::WebView>(view()->bounds());
    webView_->setAutoresizingMask(ui::ViewAutoresizingFlexibleWidth | ui::ViewAutoresizingFlexibleHeight);
    view()->addSubview(webView_);
    if (const ns::Ref<ns::URL> address = articleURL(url_)) webView_->loadRequest(ns::URLRequest::withURL(address));
}
