#pragma once

// The in-app browser: one web page in an LZUIWebView under the navigation bar, a page-load bar,
// a bottom toolbar and a mode toggle. Other screens open it on a URL; the open-URL router makes
// it for a routed browser link. It builds the page request itself (with the client's user agent
// and the screen's density as headers, and optionally the device's location), decides every
// link the page follows (browser commands, other applications, the router), and closes itself
// through the router when a routed flow showed it.
//
// The initialisers work on a freshly made instance and answer it, so that subclasses made by
// class name get the same initialisation.

#include <cstdint>
#include <optional>
#include <string>

#include "navigation/LZUIWebView.h"
#include "navigation/LZWebBrowserMode.h"
#include "navigation/LZWebViewProgressView.h"
#include "platform/net/URLRequest.h"
#include "platform/ns/Notification.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Label.h"
#include "platform/ui/MailComposeViewController.h"
#include "platform/ui/MapView.h"
#include "ui/LZCustomActionSheet.h"
#include "ui/LZToolbar.h"
#include "ui/LZToolbarButtonItem.h"
#include "ui/LZViewController.h"

inline constexpr const char* LZApplicationWillOpenThirdApp = "LZApplicationWillOpenThirdApp";
inline constexpr const char* LZOpenCamaraOrAlbumNotification = "LZOpenCamaraOrAlbumNotification";
inline constexpr const char* LZCloseAndRefreshUserProfileNotification = "LZCloseAndRefreshUserProfileNotification";

class LZUniversalWebViewController : public LZViewController,
                                     public LZUIWebObserverDelegate,
                                     public ui::MailComposeViewControllerDelegate,
                                     public ui::MapViewDelegate {
    NS_OBJECT(LZUniversalWebViewController, LZViewController)
public:
    static constexpr const char* kBrowserModeDefaultsKey = "WebBrowserMode";

    // Hides the bottom bar when pushed, leaves the scroll-view insets alone and makes the
    // process's cookie storage accept every cookie.
    LZUniversalWebViewController();
    ~LZUniversalWebViewController() override;

    ns::Ref<LZUniversalWebViewController> initWithURLString(const std::string& text);
    ns::Ref<LZUniversalWebViewController> initWithURLString(const std::string& text, std::uint64_t mode);
    // The remembered mode.
    ns::Ref<LZUniversalWebViewController> initWithURL(const ns::Ref<ns::URL>& url);
    ns::Ref<LZUniversalWebViewController> initWithURL(const ns::Ref<ns::URL>& url,
                                                      const ns::Ref<ns::Dictionary>& parameters);
    ns::Ref<LZUniversalWebViewController> initWithURL(const ns::Ref<ns::URL>& url, std::uint64_t mode);
    // The designated initialiser: the URL gets "http://" unless its scheme is a web one; a mode
    // above 1 other than 99 becomes 0.
    ns::Ref<LZUniversalWebViewController> initWithURL(const ns::Ref<ns::URL>& url, std::uint64_t mode,
                                                      const ns::Ref<ns::Dictionary>& parameters);
    ns::Ref<LZUniversalWebViewController> initWithRequest(const ns::Ref<ns::URLRequest>& request);
    ns::Ref<LZUniversalWebViewController> initWithHTMLString(const std::string& html, const ns::Ref<ns::URL>& baseURL);
    ns::Ref<LZUniversalWebViewController> initWithFileURL(const ns::Ref<ns::URL>& fileURL);

    // The router's side.
    static std::string browserTypeWithOpenUrlLink(const std::optional<std::string>& link,
                                                  const ns::Ref<ns::Dictionary>& inAppParas);
    std::optional<std::string> classNameWillCreateWithOpenUrlLink(
        const std::optional<std::string>& link, const ns::Ref<ns::MutableDictionary>& inAppParas) const override;
    ns::Ref<ui::ViewController> generateWithOpenUrlLink(const std::optional<std::string>& link,
                                                        const ns::Ref<ns::MutableDictionary>& inAppParas) override;
    std::int64_t forceEjectMeType(const ns::Id& openUrlData) override;
    static std::optional<std::string> browserModeWithShowMenu(const std::optional<std::string>& showMenu,
                                                              const std::optional<std::string>& modeText);

    // Loading.
    // Built on first use and kept.
    ns::Ref<ns::URLRequest> request();
    void setRequest(ns::Ref<ns::URLRequest> request) { request_ = std::move(request); }
    void loadWebViewRequest();
    void preload();
    void locate();

    // Closing.
    void closeButtonPressed(const ns::Id& sender);
    void dismissPresent(const ns::Id& sender);
    void dismissViewControllerWithAnimated(bool animated);

    // Life cycle.
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void viewDidUnload() override;
    // Any way up, except while an action sheet shows: then only the sheet's.
    bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation orientation) const override;
    // From system version 7 the page and bars are laid out again for the new orientation.
    void didRotateFromInterfaceOrientation(ui::InterfaceOrientation fromOrientation) override;
    // The status bar is kept on screen while the browser lives.
    void applicationWillChangeStatusBarFrameNotification();
    // The bar's background is set again on the next turn of the loop.
    void applicationDidChangeStatusBarOrientationNotification();
    void resetNavigationBarBackground();

    // The page's events.
    bool webViewShouldStartLoadWithRequest(ui::WebView& webView, const ns::Ref<ns::URLRequest>& request,
                                           ui::WebViewNavigationType type) override;
    void webViewDidStartLoad(ui::WebView& webView) override;
    void webViewDidFinishLoad(ui::WebView& webView) override;
    void webViewDidFailLoadWithError(ui::WebView& webView, const ns::Ref<ns::Error>& error) override;
    void webObserverWebViewProgressChanged(LZUIWebView& webView, double progress) override;
    void webObserverWebViewDidFinishedLoading(LZUIWebView& webView) override;
    void webObserverWebViewDidPressReloadButton(LZUIWebView& webView, const ns::Ref<ui::Button>& button) override;
    void webObserverWebViewDidPressCloseButton(LZUIWebView& webView, const ns::Ref<ui::Button>& button) override;
    // The page-load bar's own schedule.
    void startFakeProgressAnimation();

    // The link decision: YES loads the request in the page.
    bool openOtherAppIfNeededWithRequest(const ns::Ref<ns::URLRequest>& request);
    // Whether loading the URL would open another application (a phone, mail or message link, a
    // link marked for the platform's browser, the store).
    bool opensOtherApplication(const ns::Ref<ns::URL>& url) const;

    // Chrome.
    void updateControls();
    std::string nagivationRightItemText() const;
    void resetNagivationRightItem();
    void onChangeBrowserMode(const ns::Id& sender);
    void backButtonPressed(const ns::Id& sender);
    void forwardButtonPressed(const ns::Id& sender);
    void refreshButtonPressed(const ns::Id& sender);
    void stopButtonPressed(const ns::Id& sender);
    void moreButtonPressed(const ns::Id& sender);
    // The sheet the more item shows.
    ns::Ref<LZCustomActionSheet> moreMenu();
    ns::Ref<ns::URL> validURL();
    std::optional<std::string> urlForShare();
    void recreateWebView();

    // Sharing, for subclasses: the browser's own toolbar offers neither.
    void retweetButtonPressed(const ns::Id& sender);
    // Does nothing here.
    virtual void shareWebpageWithTitle(const std::string& title, const std::string& url) { (void)title, (void)url; }
    void mailButtonPressed(const ns::Id& sender);
    void mailComposeControllerDidFinishWithResult(ui::MailComposeViewController& controller,
                                                  ui::MailComposeResult result,
                                                  const ns::Ref<ns::Error>& error) override;
    // Below system 7, moves the view's container back below the status bar after a modal sheet
    // came or went.
    void fixWrapperPosition();

    // A map over the page, for subclasses: the browser makes none itself. While it shows, back
    // hides it and forward and refresh are off.
    const ns::Ref<ui::MapView>& mapView() const { return mapView_; }
    void setMapView(ns::Ref<ui::MapView> mapView);
    bool isShowingMap() const { return mapView_ && !mapView_->isHidden(); }
    void hideMap();
    ns::Ref<ui::AnnotationView> mapViewViewForAnnotation(ui::MapView& mapView,
                                                         const ns::Ref<ui::MapAnnotation>& annotation) override;

    // Other operations for subclasses.
    // Loads the given request in place of the kept one.
    void replaceRequest(const ns::Ref<ns::URLRequest>& request);
    // The cookies of the URL, or all of them for nil.
    static void cleanCookiesForURL(const ns::Ref<ns::URL>& url);
    bool panToNavigation() const { return browserMode_ == LZWebBrowserModeMobile; }
    cg::Rect webViewFrame() { return view()->bounds(); }
    virtual void showNetworkError(const ns::Id& error) { (void)error; }

    // Hooks of subclasses.
    virtual void layoutWebViewItems();
    virtual void configTitle(ui::WebView& webView) { (void)webView; }
    virtual void configLeftBaritem();

    std::uint64_t browserMode() const { return browserMode_; }
    // Also refreshes the toggle.
    void setBrowserMode(std::uint64_t mode);
    const ns::Ref<ns::URL>& originalURL() const { return originalURL_; }
    const ns::Ref<LZUIWebView>& webView() const { return webView_; }
    const ns::Ref<LZWebViewProgressView>& progressView() const { return progressView_; }
    const ns::Ref<LZToolbar>& toolbar() const { return toolbar_; }
    const ns::Ref<LZToolbarButtonItem>& backButtonItem() const { return backButtonItem_; }
    const ns::Ref<LZToolbarButtonItem>& forwardButtonItem() const { return forwardButtonItem_; }
    const ns::Ref<LZToolbarButtonItem>& stopButtonItem() const { return stopButtonItem_; }
    const ns::Ref<LZToolbarButtonItem>& refreshButtonItem() const { return refreshButtonItem_; }
    const ns::Ref<ui::BarButtonItem>& emptyButtonItem() const { return emptyButtonItem_; }
    // The address strip: made with the chrome, placed nowhere.
    const ns::Ref<ui::View>& addressBarView() const { return addressBarView_; }
    const ns::Ref<ui::ActivityIndicatorView>& activityIndicator() const { return activityIndicator_; }
    const ns::Ref<ui::Label>& addressLabel() const { return addressLabel_; }
    bool hidesToolbar() const { return hidesToolbar_; }
    void setHidesToolbar(bool hides) { hidesToolbar_ = hides; }
    bool locatesBeforeLoading() const { return locatesBeforeLoading_; }
    void setLocatesBeforeLoading(bool locates) { locatesBeforeLoading_ = locates; }
    bool locating() const { return locating_; }
    bool canReload() const { return canReload_; }
    bool isShowMenu() const { return isShowMenu_; }
    void setIsShowMenu(bool shows) { isShowMenu_ = shows; }
    const ns::Ref<ns::Dictionary>& parameterDictionary() const { return parameterDictionary_; }
    const ns::Ref<ns::Dictionary>& originalParameterDictionary() const { return originalParameterDictionary_; }
    const std::optional<std::string>& linkForShare() const { return linkForShare_; }
    void setLinkForShare(std::optional<std::string> link) { linkForShare_ = std::move(link); }
    bool isFirstRequestHasStarted() const { return isFirstRequestHasStarted_; }
    bool isFirstRequestHasFinished() const { return isFirstRequestHasFinished_; }

private:
    void configureWebView();
    void observeStatusBar();
    // The toolbar with its items, the blank right item and the address strip.
    void buildChrome();
    void buildAddressStrip();
    void locationManagerDidFinishLocatingNotification(const ns::Notification& notification);
    void locationManagerDidFailToLocateNotification(const ns::Notification& notification);
    void stopObservingLocation();
    // Stops a page still loading, as the network indicator expects to hear.
    void stopLoadingWebView(LZUIWebView& webView);
    void closeAndPost(const std::string& name, const ns::Ref<ns::Dictionary>& userInfo, bool fromBrowser);
    bool isFirstPage() const;

    std::uint64_t browserMode_ = LZWebBrowserModeMobile;
    ns::Ref<LZToolbar> toolbar_;
    ns::Ref<LZToolbarButtonItem> backButtonItem_;
    ns::Ref<LZToolbarButtonItem> forwardButtonItem_;
    ns::Ref<LZToolbarButtonItem> stopButtonItem_;
    ns::Ref<LZToolbarButtonItem> refreshButtonItem_;
    ns::Ref<ns::URL> originalURL_;
    ns::Ref<ns::URLRequest> request_;
    std::optional<std::string> HTMLString_;
    ns::Ref<ns::URL> baseURL_;
    // Set while the browser's own HTML text is on its way in, whose load the engine may ask about
    // under the base URL.
    bool ownHTMLLoadPending_ = false;
    ns::Ref<LZUIWebView> webView_;
    ns::Ref<ui::MapView> mapView_;
    bool hidesToolbar_ = false;
    bool locatesBeforeLoading_ = false;
    bool locating_ = false;
    ns::Ref<ui::View> addressBarView_;
    ns::Ref<ui::ActivityIndicatorView> activityIndicator_;
    ns::Ref<ui::Label> addressLabel_;
    bool canReload_ = false;
    ns::Ref<ns::Dictionary> parameterDictionary_;
    ns::Ref<ns::Dictionary> originalParameterDictionary_;
    ns::Ref<ui::BarButtonItem> emptyButtonItem_;
    bool isShowMenu_ = false;
    bool isFirstRequestHasFinished_ = false;
    bool isFirstRequestHasStarted_ = false;
    // Counts the loads started, so that a page's title answered late does not land on the next.
    std::uint64_t loadsStarted_ = 0;
    ns::Ref<LZWebViewProgressView> progressView_;
    std::optional<std::string> linkForShare_;
};
