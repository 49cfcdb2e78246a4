// The decision on every request a page of the browser is about to load.

#include <utility>

#include "foundation/DictionaryTypeCast.h"
#include "foundation/StringUtils.h"
#include "navigation/LZOpenUrlManager.h"
#include "navigation/LZUniversalWebViewController.h"
#include "navigation/LZWebBrowserHosts.h"
#include "platform/ns/NotificationCenter.h"
#include "platform/ns/Text.h"
#include "platform/ui/Application.h"

namespace {

// As the page hands them over: exactly "http" or "https".
bool isWebScheme(std::string_view scheme) {
    return scheme == "http" || scheme == "https";
}

bool contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

}  // namespace

bool LZUniversalWebViewController::webViewShouldStartLoadWithRequest(ui::WebView&,
                                                                     const ns::Ref<ns::URLRequest>& request,
                                                                     ui::WebViewNavigationType) {
    auto url = request ? request->URL() : nullptr;
    // The browser's own HTML text loads under its base URL, a file's included; the first question
    // after it was handed over is about that load.
    const bool ownHTML = std::exchange(ownHTMLLoadPending_, false) && url && baseURL_ && url->isEqual(*baseURL_);
    // A file only loads in a browser opened on a file: no web page may reach the device's files.
    if (url && url->isFileURL()) return ownHTML || browserMode_ == LZWebBrowserModeFileURL;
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
    const std::string commandPrefix = "http://" + ns::lowercaseString(LZWebBrowserHosts::current().microblogMobileHost);
    for (const auto& [command, action] : {std::pair<const char*, const char*>{"/mivrabrowser/camera", "camera"},
                                          {"/mivrabrowser/photoalbum", "album"}}) {
        if (!contains(text, commandPrefix + command)) continue;
        auto userInfo = ns::MutableDictionary::of({{"action", ns::str(action)}});
        if (auto type = lz_stringForKey(query, "type")) userInfo->setObject(ns::str(*type), "type");
        closeButtonPressed(nullptr);
        ns::NotificationCenter::defaultCenter()->postNotificationName(LZOpenCamaraOrAlbumNotification, self, userInfo);
        return false;
    }
    if (contains(text, commandPrefix + "/mivrabrowser/closerefresh")) {
        closeButtonPressed(nullptr);
        ns::NotificationCenter::defaultCenter()->postNotificationName(LZCloseAndRefreshUserProfileNotification);
        return false;
    }
    if (web &&
        contains(ns::lowercaseString(url->host()), ns::lowercaseString(LZWebBrowserHosts::current().appStoreWebHost))) {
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
