/*
 * Implements the in-app browser controller: it stores a page URL, request, HTML text or file URL,
 * builds the page request on first use, and loads it when the view first appears. If a routed link
 * asks for coordinates, it waits for the shared location manager first and adds lat/long to the
 * query. The web view's delegate and observer callbacks drive the page-load bar, the paired
 * start/finish operation notifications and the title, and a load counter keeps a late page title
 * off a newer page. Closing pops the navigation stack when there is one, and otherwise hands the
 * screen back to the open-URL router or dismisses it modally.
 */
#include "navigation/LZUniversalWebViewController.h"

#include "foundation/DictionaryTypeCast.h"
#include "foundation/LZLocationManager.h"
#include "foundation/Localization.h"
#include "foundation/StringUtils.h"
#include "foundation/URLUtilities.h"
#include "navigation/LZOpenUrlData.h"
#include "navigation/LZOpenUrlManager.h"
#include "navigation/LZUniversalOpenUrlManager.h"
#include "navigation/LZWebBrowserHosts.h"
#include "navigation/WebScheme.h"
#include "network/LZUniversalNetworkClient.h"
#include "platform/net/HTTPCookieStorage.h"
#include "platform/net/HTTPRequestOperation.h"
#include "platform/ns/Check.h"
#include "platform/ns/NotificationCenter.h"
#include "platform/ns/Text.h"
#include "platform/ns/Utf8.h"
#include "platform/ns/UserDefaults.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Scheduler.h"
#include "ui/ColorSkin.h"
#include "ui/DeviceHelpers.h"
#include "ui/NavigationBarBackground.h"
#include "ui/ViewControllerCommonFunctions.h"
#include "ui/WebViewHelper.h"

namespace {

// Key in the merged request parameters whose value, when present, becomes the link offered for
// sharing.
constexpr const char* kShortLinkParameter = "tolvmivra_webview_shortlink";

// A page's title as the bar takes it: the bar shows a line of it at most, so a page cannot make the
// screen hold more.
constexpr std::size_t kMaximumTitleBytes = 256;

// Posts with no object or user info; this file posts a start notification for each load start and
// a finish notification for each finish, failure, or stop of a page still loading.
void postOperationNotification(const char* name) {
    ns::NotificationCenter::defaultCenter()->postNotificationName(name);
}

// The page URL of a routed link: its "url", or the catalogue item's link when the item asks
// for one to be made; "http://" when there is none.
std::string pageURLText(const ns::Ref<ns::Dictionary>& schemeParaDict, const ns::Ref<ns::Dictionary>& inAppParas) {
    auto text = lz_stringForKey(schemeParaDict, "url");
    if (auto item = lz_dictForKey(inAppParas, kCreateUrlParaDictKey)) {
        if (!text || lz_stringForKey(item, "NeedRecreateUrl") == "1") text = urlForCatalogItem(item);
    }
    if (!text || text->empty()) return "http://";
    return *text;
}

}  // namespace

// The cookie policy is set on the shared storage, so it holds for the whole process, not just this
// browser.
LZUniversalWebViewController::LZUniversalWebViewController() {
    setHidesBottomBarWhenPushed(true);
    if (systemMainVersion() >= 7) setAutomaticallyAdjustsScrollViewInsets(false);
    ns::HTTPCookieStorage::sharedHTTPCookieStorage()->setCookieAcceptPolicy(ns::HTTPCookieAcceptPolicy::Always);
}

LZUniversalWebViewController::~LZUniversalWebViewController() {
    // Removes every observer this object registered, both the location pair and the status-bar
    // pair.
    ns::NotificationCenter::defaultCenter()->removeObserver(this);
    if (webView_) {
        // The delegate is cleared before the stop, so stopping cannot call back into the object
        // being destroyed.
        webView_->clearObserverDelegate();
        stopLoadingWebView(*webView_);
    }
    if (mapView_) mapView_->clearDelegate();
}

ns::Ref<LZUniversalWebViewController> LZUniversalWebViewController::initWithURLString(const std::string& text) {
    return initWithURL(ns::URL::withString(text));
}

ns::Ref<LZUniversalWebViewController> LZUniversalWebViewController::initWithURLString(const std::string& text,
                                                                                      std::uint64_t mode) {
    return initWithURL(ns::URL::withString(text), mode);
}

ns::Ref<LZUniversalWebViewController> LZUniversalWebViewController::initWithURL(const ns::Ref<ns::URL>& url) {
    return initWithURL(url, ns::Ref<ns::Dictionary>());
}

ns::Ref<LZUniversalWebViewController> LZUniversalWebViewController::initWithURL(
    const ns::Ref<ns::URL>& url, const ns::Ref<ns::Dictionary>& parameters) {
    // The stored integer is cast to unsigned, so a negative stored value becomes a very large
    // mode, and the designated initialiser clamps it to Mobile.
    auto remembered = ns::UserDefaults::standardUserDefaults()->integerForKey(kBrowserModeDefaultsKey);
    return initWithURL(url, static_cast<std::uint64_t>(remembered), parameters);
}

ns::Ref<LZUniversalWebViewController> LZUniversalWebViewController::initWithURL(const ns::Ref<ns::URL>& url,
                                                                                std::uint64_t mode) {
    return initWithURL(url, mode, nullptr);
}

ns::Ref<LZUniversalWebViewController> LZUniversalWebViewController::initWithURL(
    const ns::Ref<ns::URL>& url, std::uint64_t mode, const ns::Ref<ns::Dictionary>& parameters) {
    // Sets the menu flag and resets the first-finished flag each time, because the router's path
    // re-runs this on an instance already made.
    isShowMenu_ = true;
    isFirstRequestHasFinished_ = false;
    std::string text = url ? url->absoluteString() : std::string();
    // Decodes and re-escapes the text so it can parse as a URL whether it came escaped or not. If
    // decoding fails or escaping gives nothing, the plain absolute string is kept.
    if (auto decoded = percentDecodedString(text)) {
        auto escaped = urlPlainEscapedString(*decoded);
        if (!escaped.empty()) text = escaped;
    }
    auto page = ns::URL::withString(text);
    // Letter case does not matter to a scheme: "HTTPS://h" is a web link as it stands.
    if (!page || !isWebScheme(page->scheme())) {
        originalURL_ = ns::URL::withString("http://" + text);
    } else {
        originalURL_ = url;
    }
    // Only the known modes up to FullPage, and Request, survive; any other value falls back to
    // Mobile before setBrowserMode refreshes the toggle.
    if (mode > LZWebBrowserModeFullPage && mode != LZWebBrowserModeRequest) mode = LZWebBrowserModeMobile;
    setBrowserMode(mode);
    parameterDictionary_ = parameters;
    return ns::retained(this);
}

ns::Ref<LZUniversalWebViewController> LZUniversalWebViewController::initWithRequest(
    const ns::Ref<ns::URLRequest>& request) {
    initWithURL(request ? request->URL() : nullptr, LZWebBrowserModeRequest, nullptr);
    // Set after the designated initialiser, so request() answers this request untouched: no
    // user-agent or density headers and no location parameters are added.
    request_ = request;
    return ns::retained(this);
}

ns::Ref<LZUniversalWebViewController> LZUniversalWebViewController::initWithHTMLString(
    const std::string& html, const ns::Ref<ns::URL>& baseURL) {
    // Does not go through the designated initialiser, so originalURL_ stays unset and the mode is
    // not clamped.
    isShowMenu_ = false;
    browserMode_ = LZWebBrowserModeHTMLString;
    HTMLString_ = html;
    baseURL_ = baseURL;
    return ns::retained(this);
}

ns::Ref<LZUniversalWebViewController> LZUniversalWebViewController::initWithFileURL(const ns::Ref<ns::URL>& fileURL) {
    isShowMenu_ = false;
    browserMode_ = LZWebBrowserModeFileURL;
    // The file URL is stored without the scheme check; it is loaded through request(), which adds
    // the same headers as a web page.
    originalURL_ = fileURL;
    return ns::retained(this);
}

std::string LZUniversalWebViewController::browserTypeWithOpenUrlLink(const std::optional<std::string>& link,
                                                                     const ns::Ref<ns::Dictionary>& inAppParas) {
    std::string text = link.value_or("");
    // A link given entirely percent-encoded has no literal "://"; its decoded form is used only if
    // decoding reveals one.
    if (text.find("://") == std::string::npos) {
        if (auto decoded = percentDecodedString(text); decoded && decoded->find("://") != std::string::npos) {
            text = *decoded;
        }
    }
    auto queryStart = text.find('?');
    auto query = queryStart == std::string::npos ? std::string() : text.substr(queryStart + 1);
    // Only the text after the first '?' is split into key/value pairs; a link with no '?' gives an
    // empty dictionary.
    auto linkQuery = explodeToDictionaryInnerGlueUTF8Decode(query, "=", "&", false);
    auto page = pageURLText(linkQuery, inAppParas);

    // The in-app parameters win over the link's query, and both win over the page URL's own query.
    // Any value other than "topnav" or "external", or none, gives "normal".
    auto type = lz_stringForKey(inAppParas, "tolvinternalbrowser");
    if (!type) type = lz_stringForKey(linkQuery, "tolvinternalbrowser");
    if (!type) type = urlQueryValueForKey(page, "tolvinternalbrowser");
    if (type == "topnav" || type == "external") return *type;
    return "normal";
}

std::optional<std::string> LZUniversalWebViewController::classNameWillCreateWithOpenUrlLink(
    const std::optional<std::string>& link, const ns::Ref<ns::MutableDictionary>& inAppParas) const {
    auto type = browserTypeWithOpenUrlLink(link, inAppParas);
    if (type == "topnav") return "LZTopNavigationWebViewController";
    if (type == "external") return "LZExternalWebViewController";
    return "LZWebViewController";
}

ns::Ref<ui::ViewController> LZUniversalWebViewController::generateWithOpenUrlLink(
    const std::optional<std::string>& link, const ns::Ref<ns::MutableDictionary>& inAppParas) {
    // The base class reads the link into schemeParaDict(); if it refuses the link, no browser is
    // made.
    if (!LZViewController::generateWithOpenUrlLink(link, inAppParas)) return nullptr;
    auto text = pageURLText(schemeParaDict(), inAppParas);

    auto parameters = ns::make<ns::MutableDictionary>();
    // Later entries replace earlier ones, so SDK parameters override the web-controller parameters
    // for the same key.
    if (auto given = lz_dictForKey(inAppParas, kWebControllerParaDictKey)) parameters->addEntriesFromDictionary(*given);
    if (auto sdk = lz_dictForKey(inAppParas, "openSDKAppParams")) parameters->addEntriesFromDictionary(*sdk);

    auto url = ns::URL::withString(text);
    // A text that does not parse as typed is tried once more after escaping.
    if (!url) url = ns::URL::withString(urlPlainEscapedString(text));

    auto type = browserTypeWithOpenUrlLink(link, inAppParas);
    auto showMenu =
        LZUniversalOpenUrlManager::paraValueWithKey("showmenu", schemeParaDict(), openUrlRawParameters(), text);
    auto modeText =
        browserModeWithShowMenu(showMenu, LZUniversalOpenUrlManager::paraValueWithKey(
                                              "webviewbrowsermode", schemeParaDict(), openUrlRawParameters(), text));
    // An explicit mode is used for top-navigation links or when a mode was given. Because
    // browserModeWithShowMenu answers "0" for showmenu "0" with no mode, hiding the menu also
    // fixes the mode instead of using the remembered one.
    if (type == "topnav" || (modeText && !modeText->empty())) {
        initWithURL(url, static_cast<std::uint64_t>(ns::intValue(modeText.value_or("0"))), parameters);
    } else {
        initWithURL(url, ns::Ref<ns::Dictionary>(parameters));
    }

    // Must follow initWithURL, which always turns the menu on.
    if (showMenu == "0") isShowMenu_ = false;
    setTitle(LZUniversalOpenUrlManager::paraValueWithKey("title", schemeParaDict(), openUrlRawParameters(), text));

    if (auto item = lz_dictForKey(inAppParas, kCreateUrlParaDictKey)) {
        auto listed = lz_stringForKey(item, "platform_params").value_or("");
        bool coordinate = false;
        // For example, platform_params "coordinate,other" on an item with no "lat" makes the
        // browser locate before loading; an item carrying both lat and long loads at once.
        for (const auto& name : ns::componentsSeparatedByString(listed, ","))
            coordinate = coordinate || name == "coordinate";
        if (coordinate) locatesBeforeLoading_ = !(lz_hasKey(item, "lat") && lz_hasKey(item, "long"));
    }
    return ns::retained(this);
}

std::int64_t LZUniversalWebViewController::forceEjectMeType(const ns::Id& openUrlData) {
    // Full-page mode always presents. Modes other than Mobile answer -1 instead of an eject type,
    // and Mobile pushes only when the routed data's base controller sits in a navigation
    // controller.
    if (browserMode_ == LZWebBrowserModeFullPage) return LZOpenUrlEjectViewTypePresent;
    if (browserMode_ != LZWebBrowserModeMobile) return -1;
    auto data = ns::cast<LZOpenUrlData>(openUrlData);
    auto base = data ? data->basicViewController() : nullptr;
    return base && base->navigationController() ? LZOpenUrlEjectViewTypePush : LZOpenUrlEjectViewTypePresent;
}

std::optional<std::string> LZUniversalWebViewController::browserModeWithShowMenu(
    const std::optional<std::string>& showMenu, const std::optional<std::string>& modeText) {
    // An empty mode text counts as absent here, so showmenu "0" with mode "" still yields "0".
    if (showMenu == "0" && (!modeText || modeText->empty())) return "0";
    return modeText;
}

ns::Ref<ns::URLRequest> LZUniversalWebViewController::request() {
    // Because the request is kept, location parameters must already be in
    // originalParameterDictionary_ before the first call; the locate flow ensures this by loading
    // only after the location notification.
    if (request_) return request_;
    std::string text = originalURL_ ? originalURL_->absoluteString() : std::string();
    // The device's position goes only to the pages of the hosts trusted with it.
    bool trustedHost = originalURL_ && LZWebBrowserHosts::current().receivesLocation(originalURL_->host());
    // Parameters are appended only when locating was asked for, there are parameters, and the host
    // is one the browser hosts list allows to receive location. If building the URL fails, the
    // plain text is used.
    if (locatesBeforeLoading_ && originalParameterDictionary_ && originalParameterDictionary_->count() > 0 &&
        trustedHost) {
        text = urlStringWithEscapedParameters(text, originalParameterDictionary_, "GET").value_or(text);
    }

    auto parameters = LZUniversalNetworkClient::generalRequestParams();
    if (parameterDictionary_) parameters->addEntriesFromDictionary(*parameterDictionary_);
    // The short-link value is percent-decoded when decoding succeeds, and otherwise kept as given.
    if (auto shortLink = lz_stringForKey(parameters, kShortLinkParameter)) {
        linkForShare_ = percentDecodedString(*shortLink).value_or(*shortLink);
    }

    auto request = ns::MutableURLRequest::withURL(ns::URL::withString(text));
    // The header value is read from user defaults each time a request is built, so it reflects
    // whatever is stored at that moment.
    request->setValue(ns::UserDefaults::standardUserDefaults()->stringForKey("machinePlatForm"), "X-User-Agent");
    if (isRetinaDisplay()) request->setValue(std::string("1"), "Retina_Display");
    request_ = request;
    return request_;
}

void LZUniversalWebViewController::loadWebViewRequest() {
    switch (browserMode_) {
        case LZWebBrowserModeMobile:
        case LZWebBrowserModeFullPage:
        case LZWebBrowserModeFileURL:
        case LZWebBrowserModeRequest: webView_->loadRequest(request()); break;
        case LZWebBrowserModeHTMLString:
            // Set before the load starts so the engine's request for the base URL, which arrives
            // during this call, is recognised as the browser's own.
            ownHTMLLoadPending_ = true;
            webView_->loadHTMLString(HTMLString_.value_or(""), baseURL_);
            break;
        // The default branch covers any other mode value; nothing is loaded and the page stays
        // empty.
        default: break;
    }
}

void LZUniversalWebViewController::preload() {
    // A web view that already has a request is left alone, so a later appearance does not reload
    // the page.
    if (webView_->request()) return;
    if (locatesBeforeLoading_) {
        locate();
    } else {
        loadWebViewRequest();
    }
}

void LZUniversalWebViewController::locate() {
    auto center = ns::NotificationCenter::defaultCenter();
    // The observers capture a weak reference, so the notification centre does not keep the
    // controller alive; both are removed as soon as either fires.
    ns::Weak<LZUniversalWebViewController> weak(this);
    center->addObserver(this, LZLocationManagerDidFinishLocatingNotification, {},
                        [weak](const ns::Ref<ns::Notification>& notification) {
                            if (auto self = weak.lock())
                                self->locationManagerDidFinishLocatingNotification(*notification);
                        });
    center->addObserver(this, LZLocationManagerDidFailToLocateNotification, {},
                        [weak](const ns::Ref<ns::Notification>& notification) {
                            if (auto self = weak.lock())
                                self->locationManagerDidFailToLocateNotification(*notification);
                        });
    LZLocationManager::sharedManager()->startUpdatingLocation();
    // The flag is set before updateControls so the toolbar reflects that locating is in progress.
    locating_ = true;
    updateControls();
}

void LZUniversalWebViewController::stopObservingLocation() {
    locating_ = false;
    auto center = ns::NotificationCenter::defaultCenter();
    center->removeObserver(this, LZLocationManagerDidFinishLocatingNotification, {});
    center->removeObserver(this, LZLocationManagerDidFailToLocateNotification, {});
}

void LZUniversalWebViewController::locationManagerDidFinishLocatingNotification(const ns::Notification& notification) {
    stopObservingLocation();
    auto parameters = ns::make<ns::MutableDictionary>();
    if (originalParameterDictionary_) parameters->addEntriesFromDictionary(*originalParameterDictionary_);
    // If the notification carries no location, the original parameters are loaded without
    // lat/long.
    if (auto location = ns::cast<cl::Location>(
            lz_objectForKey(notification.userInfo(), LZLocationManagerNotificationLocationKey))) {
        parameters->setObject(ns::Number::withDouble(location->coordinate().latitude), "lat");
        parameters->setObject(ns::Number::withDouble(location->coordinate().longitude), "long");
    }
    // Replaces the stored dictionary so the next request() call, made by loadWebViewRequest just
    // below, carries the coordinates.
    originalParameterDictionary_ = parameters;
    loadWebViewRequest();
}

void LZUniversalWebViewController::locationManagerDidFailToLocateNotification(const ns::Notification&) {
    stopObservingLocation();
    // On failure the page still loads, just without location parameters.
    loadWebViewRequest();
}

void LZUniversalWebViewController::closeButtonPressed(const ns::Id&) {
    dismissViewControllerWithAnimated(true);
}

void LZUniversalWebViewController::dismissPresent(const ns::Id&) {
    dismissViewControllerWithAnimated(true);
}

void LZUniversalWebViewController::dismissViewControllerWithAnimated(bool animated) {
    NS_ASSERT_MAIN_THREAD();
    // Keeps this controller alive until the pop or the router call returns, since either may
    // release the last other reference.
    auto self = ns::retained(this);
    auto navigation = navigationController();
    if (navigation && navigation->viewControllers().size() > 1) {
        // The bar is shown again for the screen beneath, in case it had been hidden.
        navigation->setNavigationBarHidden(false, false);
        navigation->popViewControllerAnimated(animated);
        return;
    }
    // The router is asked about the outermost container it may know: the parent, else the
    // presenter, else this controller.
    ns::Ref<ui::ViewController> shown = parentViewController();
    if (!shown) shown = presentingViewController();
    if (!shown) shown = self;
    auto router = LZOpenUrlManager::sharedManager();
    if (router->contextByNewestViewController(shown)) {
        router->didFinish(nullptr, shown, nullptr);
    } else {
        dismissModalViewControllerAnimated(animated);
    }
}

void LZUniversalWebViewController::configureWebView() {
    webView_->setAutoresizingMask(ui::ViewAutoresizingFlexibleWidth | ui::ViewAutoresizingFlexibleHeight);
    webView_->setScalesPageToFit(true);
    webView_->setDataDetectorTypes(ui::DataDetectorTypeLink);
    // Passes a retained reference; the destructor and viewDidUnload clear it before the web view
    // can outlive this controller.
    webView_->setObserverDelegate(ns::retained(this));
    setShowsShadows(*webView_, false);
    webView_->setBackgroundColor(skinColorForKey("MainFeedBackgroundColor"));
}

void LZUniversalWebViewController::viewDidLoad() {
    LZViewController::viewDidLoad();
    // The web view is added before the chrome and the progress view after it, so the load bar sits
    // above the page. Layout runs last, once every subview exists.
    webView_ = ns::make<LZUIWebView>();
    configureWebView();
    view()->addSubview(webView_);
    buildChrome();
    progressView_ = ns::make<LZWebViewProgressView>();
    view()->addSubview(progressView_);
    resetNavigationBarBackground();
    observeStatusBar();
    layoutWebViewItems();
}

void LZUniversalWebViewController::observeStatusBar() {
    auto center = ns::NotificationCenter::defaultCenter();
    ns::Weak<LZUniversalWebViewController> weak(this);
    center->addObserver(this, ui::ApplicationWillChangeStatusBarFrameNotification, {},
                        [weak](const ns::Ref<ns::Notification>&) {
                            if (auto self = weak.lock()) self->applicationWillChangeStatusBarFrameNotification();
                        });
    center->addObserver(this, ui::ApplicationDidChangeStatusBarOrientationNotification, {},
                        [weak](const ns::Ref<ns::Notification>&) {
                            if (auto self = weak.lock()) self->applicationDidChangeStatusBarOrientationNotification();
                        });
}

void LZUniversalWebViewController::applicationWillChangeStatusBarFrameNotification() {
    // Forces the status bar visible each time its frame is about to change.
    ui::Application::sharedApplication()->setStatusBarHidden(false);
}

void LZUniversalWebViewController::applicationDidChangeStatusBarOrientationNotification() {
    // The bar takes its new size during the rotation; its background follows once that is done.
    ns::Weak<LZUniversalWebViewController> weak(this);
    ui::runAfter(0, [weak] {
        // The weak capture lets the controller go away before the delayed call runs; in that case
        // nothing happens.
        if (auto self = weak.lock()) self->resetNavigationBarBackground();
    });
}

void LZUniversalWebViewController::resetNavigationBarBackground() {
    if (auto navigation = navigationController())
        useCustomOrientationRelatedBackgroundImage(*navigation->navigationBar());
}

void LZUniversalWebViewController::didRotateFromInterfaceOrientation(ui::InterfaceOrientation fromOrientation) {
    LZViewController::didRotateFromInterfaceOrientation(fromOrientation);
    if (systemMainVersion() >= 7) layoutWebViewItems();
}

void LZUniversalWebViewController::viewWillAppear(bool animated) {
    LZViewController::viewWillAppear(animated);
    if (auto navigation = navigationController()) {
        // Clearing the tint and resetting the style undoes changes the previous screen may have
        // made to the shared bar.
        navigation->navigationBar()->setTintColor(nullptr);
        navigation->navigationBar()->setBarStyle(ui::BarStyle::Default);
    }
    configLeftBaritem();
    resetNagivationRightItem();
    navigationItem()->setTitle(title());
}

void LZUniversalWebViewController::viewDidAppear(bool animated) {
    LZViewController::viewDidAppear(animated);
    // Loading waits until the view is on screen, which also lets locate() run with its chrome in
    // place.
    preload();
}

void LZUniversalWebViewController::viewWillDisappear(bool animated) {
    LZViewController::viewWillDisappear(animated);
    if (auto navigation = navigationController()) navigation->navigationBar()->setBarStyle(ui::BarStyle::Default);
}

void LZUniversalWebViewController::viewDidDisappear(bool animated) {
    LZViewController::viewDidDisappear(animated);
    // Each disappearance is reported to the shared router.
    LZOpenUrlManager::sharedManager()->handleViewDidDisappear();
}

void LZUniversalWebViewController::viewDidUnload() {
    ns::NotificationCenter::defaultCenter()->removeObserver(this);
    toolbar_ = nullptr;
    backButtonItem_ = nullptr;
    forwardButtonItem_ = nullptr;
    stopButtonItem_ = nullptr;
    refreshButtonItem_ = nullptr;
    if (webView_) {
        // The delegate is cleared first so the blank load and the stop do not call back. The blank
        // page replaces the current one before the view is released.
        webView_->clearObserverDelegate();
        webView_->loadRequest(ns::URLRequest::withURL(ns::URL::withString("about:blank")));
        stopLoadingWebView(*webView_);
        webView_ = nullptr;
    }
    if (mapView_) mapView_->clearDelegate();
    mapView_ = nullptr;
    addressBarView_ = nullptr;
    activityIndicator_ = nullptr;
    addressLabel_ = nullptr;
    LZViewController::viewDidUnload();
}

bool LZUniversalWebViewController::shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation orientation) const {
    // While a custom action sheet shows, only the orientation it was shown in is allowed.
    if (LZCustomActionSheet::isShowing()) return orientation == LZCustomActionSheet::currentAppOrientation();
    return true;
}

void LZUniversalWebViewController::stopLoadingWebView(LZUIWebView& webView) {
    // Posts the finish notification only for a page actually loading, keeping it paired with the
    // start posted in webViewDidStartLoad.
    if (!webView.isLoading()) return;
    webView.stopLoading();
    postOperationNotification(net::kHTTPOperationDidFinishNotification);
}

void LZUniversalWebViewController::startFakeProgressAnimation() {
    bool wifi = isWIFIConnected();
    // Timed progress used when the web observer gives no real progress. The first stage (0.3, 0.4)
    // runs at once; the second (0.8, with 10 on Wi-Fi and 13 otherwise) runs only if the first
    // finished. It is weakly captured so the bar can be released meanwhile.
    progressView_->resetProgress();
    ns::Weak<LZWebViewProgressView> weak(progressView_.get());
    progressView_->setProgressWithAnimationDuration(0.3, 0.4, [weak, wifi](bool finished) {
        auto bar = weak.lock();
        if (bar && finished) bar->setProgressWithAnimationDuration(0.8, wifi ? 10 : 13, [](bool) {});
    });
}

void LZUniversalWebViewController::webViewDidStartLoad(ui::WebView&) {
    isFirstRequestHasStarted_ = true;
    // Each new load bumps the counter, which invalidates any title query still pending from the
    // previous load.
    ++loadsStarted_;
    layoutWebViewItems();
    updateControls();
    postOperationNotification(net::kHTTPOperationDidStartNotification);
    progressView_->setAlpha(1.0);
    if (!webView_->webObserverEnabled()) startFakeProgressAnimation();
    // The loading text replaces the title for every load after the first finished page, or when no
    // title was set; a given title stays during the first load.
    if (isFirstRequestHasFinished_ || !title()) navigationItem()->setTitle(localizedString("加载中...", ""));
}

void LZUniversalWebViewController::webViewDidFinishLoad(ui::WebView& webView) {
    updateControls();
    if (browserMode_ == LZWebBrowserModeMobile) {
        auto scrollView = webView.scrollView();
        double width = scrollView->bounds().size.width;
        double content = scrollView->contentSize().width;
        // A page that has not been laid out yet has no width to fit.
        if (content > 0) {
            // For example, a bounds width of 320 with content 980 gives a scale of about 0.33. The
            // same value as the maximum stops zooming in past the fitted width.
            scrollView->setZoomScale(width / content);
            scrollView->setMaximumZoomScale(width / content);
        }
    }
    postOperationNotification(net::kHTTPOperationDidFinishNotification);
    if (!webView_->webObserverEnabled()) progressView_->completeAnimatedWithCompletionHandler([] {});
    canReload_ = true;
    isFirstRequestHasFinished_ = true;
    // After navigating within the page, or with no title given, the page's own title is asked for;
    // otherwise the given title stays.
    if (webView.canGoBack() || !title()) {
        ns::Weak<LZUniversalWebViewController> weak(this);
        ns::Weak<ui::WebView> page(&webView);
        webView.evaluateJavaScript("document.title", [weak, page, load = loadsStarted_](const std::string& pageTitle) {
            auto self = weak.lock();
            auto view = page.lock();
            // The answer is dropped if the controller or web view has gone, or if another load
            // started since it was asked.
            if (!self || !view || self->loadsStarted_ != load) return;
            self->navigationItem()->setTitle(std::string(ns::utf8::prefix(pageTitle, kMaximumTitleBytes)));
            self->configTitle(*view);
        });
        return;
    }
    navigationItem()->setTitle(title());
    configTitle(webView);
}

void LZUniversalWebViewController::webViewDidFailLoadWithError(ui::WebView& webView, const ns::Ref<ns::Error>& error) {
    updateControls();
    postOperationNotification(net::kHTTPOperationDidFinishNotification);
    progressView_->stopLoading();
    auto current = webView.request() && webView.request()->URL() ? webView.request()->URL()->absoluteString() : "";
    bool silentAudio =
        error && error->code() == 204 && current.size() >= 5 && current.find(".mp3") != std::string::npos;
    navigationItem()->setTitle(silentAudio ? std::string() : localizedString("加载失败", ""));
    configTitle(webView);
}

void LZUniversalWebViewController::webObserverWebViewProgressChanged(LZUIWebView&, double progress) {
    // Animates only when progress moves forward; a lower value is set without animation.
    progressView_->setProgress(progress, progress > progressView_->progress());
}

void LZUniversalWebViewController::webObserverWebViewDidFinishedLoading(LZUIWebView&) {
    // Completes the bar when the observer reports the end, in place of the completion
    // webViewDidFinishLoad runs when the observer is off.
    progressView_->completeAnimatedWithCompletionHandler([] {});
    updateControls();
}

void LZUniversalWebViewController::webObserverWebViewDidPressReloadButton(LZUIWebView&,
                                                                          const ns::Ref<ui::Button>& button) {
    refreshButtonPressed(button);
}

void LZUniversalWebViewController::webObserverWebViewDidPressCloseButton(LZUIWebView&,
                                                                         const ns::Ref<ui::Button>& button) {
    closeButtonPressed(button);
}
