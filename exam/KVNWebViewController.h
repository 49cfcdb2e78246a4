#pragma once

// A bare page that shows one exam article: a web view over the whole screen loading the
// article's address, with no title, progress or error display of its own. Only web addresses
// (http and https) are loaded; anything else, like an address that does not parse, shows an
// empty page, so an article list from the service cannot open other kinds of links here.

#include <optional>
#include <string>

#include "platform/ui/WebView.h"
#include "ui/LZViewController.h"

class KVNWebViewController : public LZViewController {
    NS_OBJECT(KVNWebViewController, LZViewController)
public:
    KVNWebViewController() = default;

    // The article's address, set before the view loads.
    const std::optional<std::string>& url() const { return url_; }
    void setUrl(std::optional<std::string> url) { url_ = std::move(url); }
    const ns::Ref<ui::WebView>& webView() const { return webView_; }

    // The address the page loads; nil when the text is no http or https address.
    static ns::Ref<ns::URL> articleURL(const std::optional<std::string>& text);

    void viewDidLoad() override;

private:
    std::optional<std::string> url_;
    ns::Ref<ui::WebView> webView_;
};
