// The decision on every request a page of the browser is about to load.

#include <utility>

#include "foundation/DictionaryTypeCast.h"
#include "foundation/StringUtils.h"
#include "navigation/LZOpenUrlManager.h"
#include "navigation/LZUniversalWebViewController.h"
#include "navigation/LZWebBrowserHosts.h"
#include "navigation/WebScheme.h"
#include "platform/ns/NotificationCenter.h"
#include "platform/ns/Text.h"
#include "platform/ui/Application.h"

namespace {

// As the page hands them over: exactly "http" or "https".
bool contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// The URL's host with its port, as a deployment names a host ("m.microblog.example", or
// "127.0.0.1:8080" on a test machine), in lower case.
std::string authorityOf(const ns::URL& url) {
    auto authority = ns::lowercaseString(url.host());
    if (url.port()) authority += ":" + std::to_string(*url.port());
    return authority;
}

// The host itself or one of its subdomains: "store.example" takes "apps.store.example", never
// "store.example.evil.test".
bool isHostOrSubdomain(const ns::URL& url, std::string_view host) {
    const auto candidate = authorityOf(url);
    const auto wanted = ns::lowercaseString(host);
    if (candidate == wanted) return true;
    return candidate.size() > wanted.size() && candidate.ends_with(wanted) &&
           candidate[candidate.size() - wanted.size() - 1] == '.';
}

// A page command of the microblog service: exactly its host and the command's path.
bool isMicroblogCommand(const ns::URL& url, std::string_view path) {
    return ns::lowercaseString(url.scheme()) == "http" &&
           authorityOf(url) == ns::lowercaseString(LZWebBrowserHosts::current().microblogMobileHost) &&
           ns::lowercaseString(url.path()) == path;
}

}  // namespace

bool LZUniversalWebViewController::webViewShouldStartLoadWithRequest(ui::WebView&,
                                                                     const ns::Ref<ns::URLRequest>& request,
                                                                     ui::WebViewNavigationType type) {
    auto url = request ? request->URL() : nullptr;
    // The browser's own HTML text loads under its base URL, a file's included; the first question
    // after it was handed over is about that load.
    const bool ownHTML = std::exchange(ownHTMLLoadPending_, false) && url && baseURL_ && url->isEqual(*baseURL_);
    // A file only loads in a browser opened on a file: no web page may reach the device's files.
    if (url && url->isFileURL()) return ownHTML || browserMode_ == LZWebBrowserModeFileURL;
    // Another application opens only from the user's tap on a link: a page's hidden frame or
    // script leaves the request unloaded and nothing opened.
    if (url && type != ui::WebViewNavigationType::LinkClicked && opensOtherApplication(url)) return false;
    if (!openOtherAppIfNeededWithRequest(request)) return false;
    updateControls();
    return true;
}

bool LZUniversalWebViewController::openOtherAppIfNeededWithRequest(const ns::Ref<ns::URLRequest>& request) {
    auto url = request ? request->URL() : nullptr;
    if (!url) return true;
    auto self = ns::retained(this);
    const std::string& absolute = url->absoluteString();
    auto text = ns::lowercaseString(absolute);
    auto query = explodeToDictionaryInnerGlue(url->query().value_or(""), "=", "&");
    bool web = isWebScheme(url->scheme());
    auto application = ui::Application::sharedApplication();

    // Only web links leave for the platform's browser; any other scheme goes through the router,
    // which keeps to the applications it lets out.
    if (web && lz_stringForKey(query, "tolvinternalbrowser") == "external") {
        application->openURL(absolute);
        return false;
    }
    if (contains(text, "tolvmivra://browser/close")) {
        closeButtonPressed(nullptr);
        return false;
    }
    for (const auto& [command, action] : {std::pair<const char*, const char*>{"/mivrabrowser/camera", "camera"},
                                          {"/mivrabrowser/photoalbum", "album"}}) {
        if (!isMicroblogCommand(*url, command)) continue;
        auto userInfo = ns::MutableDictionary::of({{"action", ns::str(action)}});
        if (auto type = lz_stringForKey(query, "type")) userInfo->setObject(ns::str(*type), "type");
        closeButtonPressed(nullptr);
        ns::NotificationCenter::defaultCenter()->postNotificationName(LZOpenCamaraOrAlbumNotification, self, userInfo);
        return false;
    }
    if (isMicroblogCommand(*url, "/mivrabrowser/closerefresh")) {
        closeButtonPressed(nullptr);
        ns::NotificationCenter::defaultCenter()->postNotificationName(LZCloseAndRefreshUserProfileNotification);
        return false;
    }
    if (web && isHostOrSubdomain(*url, LZWebBrowserHosts::current().appStoreWebHost)) {
        if (application->canOpenURL(absolute)) {
            ns::NotificationCenter::defaultCenter()->postNotificationName(LZApplicationWillOpenThirdApp, self);
            application->openURL(absolute);
        }
        dismissViewControllerWithAnimated(true);
        return false;
    }
    if (web) return true;
    auto answer = LZOpenUrlManager::sharedManager()->addContextByString(
        absolute, self, 1, 1, ns::MutableDictionary::of({{"parentVC", self}}));
    return answer == LZOpenUrlRouter::kLinkNotTaken;
}

bool LZUniversalWebViewController::opensOtherApplication(const ns::Ref<ns::URL>& url) const {
    if (!isWebScheme(url->scheme())) return !LZOpenUrlManager::sharedManager()->isMivRaSchemeWithUrl(url);
    auto query = explodeToDictionaryInnerGlue(url->query().value_or(""), "=", "&");
    return lz_stringForKey(query, "tolvinternalbrowser") == "external" ||
           isHostOrSubdomain(*url, LZWebBrowserHosts::current().appStoreWebHost);
}
