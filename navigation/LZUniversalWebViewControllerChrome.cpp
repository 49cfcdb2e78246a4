// The browser's controls: toolbar, close item, mode toggle, the more menu and the layout of page,
// bar and toolbar.

#include "foundation/Localization.h"
#include "navigation/LZUniversalOpenUrlManager.h"
#include "navigation/LZUniversalWebViewController.h"
#include "navigation/LZWebBrowserHosts.h"
#include "platform/net/HTTPRequestOperation.h"
#include "platform/ns/NotificationCenter.h"
#include "platform/ns/Text.h"
#include "platform/ns/UserDefaults.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Pasteboard.h"
#include "ui/BarButtonItemHelper.h"
#include "ui/ColorSkin.h"
#include "ui/DeviceHelpers.h"
#include "ui/ImageSkin.h"
#include "ui/LZCustomActionSheetItem.h"
#include "ui/NavigationBarBackground.h"
#include "ui/ToolbarHelper.h"

namespace {

// A flexible space takes its share of the free width, so the ones between the toolbar buttons
// spread the buttons evenly.
ns::Ref<ui::BarButtonItem> flexibleSpace() {
    return ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::FlexibleSpace, nullptr, {});
}

}  // namespace

void LZUniversalWebViewController::setBrowserMode(std::uint64_t mode) {
    browserMode_ = mode;
    resetNagivationRightItem();
}

bool LZUniversalWebViewController::isFirstPage() const {
    return !webView_ || !webView_->canGoBack();
}

void LZUniversalWebViewController::buildChrome() {
    auto self = ns::retained(this);
    // Each toolbar button holds the controller only weakly, so a tap after the controller is gone
    // does nothing. The image names are derived from the name, e.g. "toolbar_more" gives
    // "toolbar_more.png" and "toolbar_more_highlighted.png".
    auto item = [&](void (LZUniversalWebViewController::*method)(const ns::Id&), std::string_view name) {
        ns::Weak<LZUniversalWebViewController> weak(this);
        return LZToolbarButtonItem::toolbarButtonItem(
            self,
            [weak, method](const ns::Id& sender, ui::Event*) {
                if (auto browser = weak.lock()) ((*browser).*method)(sender);
            },
            std::nullopt, std::string(name) + ".png", std::string(name) + "_highlighted.png");
    };
    backButtonItem_ = item(&LZUniversalWebViewController::backButtonPressed, "toolbar_leftarrow");
    forwardButtonItem_ = item(&LZUniversalWebViewController::forwardButtonPressed, "toolbar_rightarrow");
    refreshButtonItem_ = item(&LZUniversalWebViewController::refreshButtonPressed, "toolbar_refresh");
    // The stop item is never placed on the toolbar here; updateControls swaps it into the refresh
    // item's slot while a page loads.
    stopButtonItem_ = item(&LZUniversalWebViewController::stopButtonPressed, "toolbar_stop");
    auto more = item(&LZUniversalWebViewController::moreButtonPressed, "toolbar_more");

    toolbar_ = ns::make<LZToolbar>();
    toolbar_->setBackgroundColor(skinColorForKey("MainFeedBackgroundColor"));
    toolbar_->setAutoresizingMask(ui::ViewAutoresizingFlexibleWidth | ui::ViewAutoresizingFlexibleTopMargin);
    // Four buttons with five flexible spaces around them: the outer spaces keep the first and last
    // buttons in from the edges.
    toolbar_->setItems({flexibleSpace(), backButtonItem_, flexibleSpace(), forwardButtonItem_, flexibleSpace(),
                        refreshButtonItem_, flexibleSpace(), more, flexibleSpace()});
    // The toolbar is built and kept even when hidden, because layoutWebViewItems and
    // updateControls use it either way.
    if (!hidesToolbar_) view()->addSubview(toolbar_);

    // A 55 by 30 blank view serves as the right bar item whenever the mode toggle is hidden.
    // resetNagivationRightItem does nothing until this item exists, so buildChrome must run before
    // it.
    emptyButtonItem_ = ui::BarButtonItem::withCustomView(ns::make<ui::View>(cg::makeRect(0, 0, 55, 30)));
    buildAddressStrip();
}

void LZUniversalWebViewController::buildAddressStrip() {
    // The strip is 20 points high and as wide as the view. It is built here but not added to any
    // view.
    addressBarView_ = ns::make<ui::View>(cg::makeRect(0, 0, view()->bounds().size.width, 20));
    addressBarView_->setAutoresizingMask(ui::ViewAutoresizingFlexibleWidth | ui::ViewAutoresizingFlexibleTopMargin);
    addressBarView_->setBackgroundColor(ui::Color::colorWithWhite(0, 0.8));
    // With interaction disabled, touches on the strip reach the views beneath it.
    addressBarView_->setUserInteractionEnabled(false);

    activityIndicator_ = ns::make<ui::ActivityIndicatorView>(ui::ActivityIndicatorViewStyle::White);
    activityIndicator_->setTransform(cg::makeScale(0.7, 0.7));
    // The frame is read after the 0.7 scale is set, so it already has the scaled size; only its
    // origin is moved.
    auto indicator = activityIndicator_->frame();
    indicator.origin = {5, 3};
    activityIndicator_->setFrame(indicator);
    activityIndicator_->startAnimating();
    addressBarView_->addSubview(activityIndicator_);

    // The label starts 5 points after the indicator's scaled right edge. For example, a 14-point
    // wide scaled indicator at x 5 gives left 24, and a 320 wide strip gives a label 320 - 24 - 5
    // = 291 wide.
    double left = indicator.origin.x + indicator.size.width + 5;
    addressLabel_ = ns::make<ui::Label>(cg::makeRect(left, 0, addressBarView_->bounds().size.width - left - 5, 20));
    addressLabel_->setAutoresizingMask(ui::ViewAutoresizingFlexibleLeftMargin |
                                       ui::ViewAutoresizingFlexibleRightMargin | ui::ViewAutoresizingFlexibleWidth |
                                       ui::ViewAutoresizingFlexibleHeight);
    addressLabel_->setBackgroundColor(ui::Color::clearColor());
    addressLabel_->setTextColor(ui::Color::whiteColor());
    addressLabel_->setFont(ui::Font::systemFontOfSize(12));
    addressLabel_->setTextAlignment(ui::TextAlignment::Center);
    addressBarView_->addSubview(addressLabel_);
}

// Without a navigation controller the left item is left as it is.
void LZUniversalWebViewController::configLeftBaritem() {
    auto navigation = navigationController();
    if (!navigation) return;
    auto self = ns::retained(this);
    ns::Weak<LZUniversalWebViewController> weak(this);
    // As the root of its navigation stack the browser shows a titled close item that calls
    // dismissPresent. Deeper in a stack it shows a back arrow that calls closeButtonPressed
    // instead.
    if (!navigation->viewControllers().empty() && navigation->viewControllers().front() == self) {
        navigationItem()->setLeftBarButtonItem(
            itemWithTitle(localizedString("关闭", ""), self, [weak](const ns::Id& s) {
                if (auto browser = weak.lock()) browser->dismissPresent(s);
            }));
        return;
    }
    auto back = buttonWithImage(skinImageNamed("navigationbar_back.png"),
                                skinImageNamed("navigationbar_back_highlighted.png"), self, [weak](const ns::Id& s) {
                                    if (auto browser = weak.lock()) browser->closeButtonPressed(s);
                                });
    back->setAccessibilityLabel(localizedStringNoComment("返回"));
    navigationItem()->setLeftBarButtonItem(back);
}

void LZUniversalWebViewController::updateControls() {
    if (!isViewLoaded() || !webView_) return;
    // Stop replaces refresh in the same toolbar slot while the page loads or while locating_ is
    // set. Otherwise refresh replaces stop.
    if (webView_->isLoading() || locating_) {
        replaceButtonItem(*toolbar_, refreshButtonItem_, stopButtonItem_);
    } else {
        replaceButtonItem(*toolbar_, stopButtonItem_, refreshButtonItem_);
    }
    // While a map is shown, back stays enabled because it hides the map. Forward and refresh are
    // disabled until the map is gone.
    bool map = isShowingMap();
    backButtonItem_->setEnabled(webView_->canGoBack() || map);
    forwardButtonItem_->setEnabled(webView_->canGoForward() && !map);
    refreshButtonItem_->setEnabled(!map);
    resetNagivationRightItem();
}

// Only modes 0 and 1 get a label, and each names the other mode, the one a tap switches to. Every
// other mode gives an empty string.
std::string LZUniversalWebViewController::nagivationRightItemText() const {
    if (browserMode_ == LZWebBrowserModeMobile) return localizedString("原网页", "");
    if (browserMode_ == LZWebBrowserModeFullPage) return localizedString("手机版", "");
    return "";
}

void LZUniversalWebViewController::resetNagivationRightItem() {
    if (!emptyButtonItem_) return;
    // A "disable_tolvurl" parameter equal to 1 hides the toggle. When the parameter is missing,
    // the value_or default of "0" keeps the toggle shown.
    auto disabled = LZUniversalOpenUrlManager::paraValueWithKey(
        "disable_tolvurl", schemeParaDict(), openUrlRawParameters(),
        originalURL_ ? std::optional<std::string>(originalURL_->absoluteString()) : std::nullopt);
    // The toggle shows only in mode 0 or 1, on the first page, with no map shown and with
    // isShowMenu_ set. Failing any one of these puts the blank placeholder item in its place.
    bool mayShow = (browserMode_ == LZWebBrowserModeMobile || browserMode_ == LZWebBrowserModeFullPage) &&
                   ns::intValue(disabled.value_or("0")) != 1 && isFirstPage() && !isShowingMap() && isShowMenu_;
    auto current = navigationItem()->rightBarButtonItem();
    if (!mayShow) {
        navigationItem()->setRightBarButtonItem(emptyButtonItem_);
        return;
    }
    // An existing toggle is kept rather than rebuilt, so its title only changes through
    // onChangeBrowserMode.
    if (current && current != emptyButtonItem_) return;
    ns::Weak<LZUniversalWebViewController> weak(this);
    navigationItem()->setRightBarButtonItem(
        itemWithTitle(nagivationRightItemText(), ns::retained(this), [weak](const ns::Id& sender) {
            if (auto browser = weak.lock()) {
                browser->onChangeBrowserMode(sender);
            }
        }));
}

void LZUniversalWebViewController::onChangeBrowserMode(const ns::Id&) {
    // Only modes 0 and 1 switch; file, HTML-string and request modes ignore the tap.
    if (browserMode_ != LZWebBrowserModeMobile && browserMode_ != LZWebBrowserModeFullPage) return;
    browserMode_ = browserMode_ == LZWebBrowserModeMobile ? LZWebBrowserModeFullPage : LZWebBrowserModeMobile;
    ns::Weak<LZUniversalWebViewController> weak(this);
    // The item is replaced here directly, because resetNagivationRightItem would keep the old item
    // with the old title.
    navigationItem()->setRightBarButtonItem(
        itemWithTitle(nagivationRightItemText(), ns::retained(this), [weak](const ns::Id& sender) {
            if (auto browser = weak.lock()) {
                browser->onChangeBrowserMode(sender);
            }
        }));
    // Switching modes always ends with a new web view: the stored request is cleared, the view is
    // rebuilt, and the page is loaded again.
    setRequest(nullptr);
    recreateWebView();
    loadWebViewRequest();
    auto defaults = ns::UserDefaults::standardUserDefaults();
    // The new mode is written to the user defaults and synchronized, so the choice outlasts this
    // browser.
    defaults->setInteger(static_cast<std::int64_t>(browserMode_), kBrowserModeDefaultsKey);
    defaults->synchronize();
}

void LZUniversalWebViewController::recreateWebView() {
    const auto& subviews = view()->subviews();
    auto found = std::find(subviews.begin(), subviews.end(), webView_);
    // The old web view's position among the subviews is kept so the new view takes the same
    // stacking order. If the old view is not a subview, index 0 puts the new one at the bottom.
    std::size_t index = found == subviews.end() ? 0 : static_cast<std::size_t>(found - subviews.begin());
    auto old = webView_;
    old->removeFromSuperview();
    // The old view's observer delegate is cleared and its loading stopped, so its callbacks can no
    // longer reach this controller.
    old->clearObserverDelegate();
    stopLoadingWebView(*old);

    // Both first-request flags start over for the new view.
    isFirstRequestHasStarted_ = false;
    isFirstRequestHasFinished_ = false;
    webView_ = ns::make<LZUIWebView>();
    layoutWebViewItems();
    configureWebView();
    view()->insertSubviewAtIndex(webView_, index);
    // With canReload_ false, refresh loads the request anew instead of reloading the fresh, empty
    // view.
    canReload_ = false;
    updateControls();
}

void LZUniversalWebViewController::backButtonPressed(const ns::Id&) {
    // With a map shown, back only hides the map and leaves the page history alone.
    if (isShowingMap()) {
        hideMap();
        return;
    }
    if (webView_->canGoBack()) webView_->goBack();
    configTitle(*webView_);
}

void LZUniversalWebViewController::forwardButtonPressed(const ns::Id&) {
    if (webView_->canGoForward()) webView_->goForward();
}

void LZUniversalWebViewController::refreshButtonPressed(const ns::Id&) {
    // On the first page of a browser that locates before loading, refresh locates again. Otherwise
    // it reloads when a request exists and reloading is allowed, and falls back to loading the
    // stored request.
    if (isFirstPage() && locatesBeforeLoading_) {
        locate();
    } else if (webView_->request() && canReload_) {
        webView_->reload();
    } else {
        loadWebViewRequest();
    }
}

void LZUniversalWebViewController::stopButtonPressed(const ns::Id&) {
    webView_->stopLoading();
}

// The sheet is built anew on each press. Its items hold the controller weakly, and the cancel item
// has no action.
ns::Ref<LZCustomActionSheet> LZUniversalWebViewController::moreMenu() {
    auto sheet = ns::make<LZCustomActionSheet>(std::nullopt, std::nullopt);
    ns::Weak<LZUniversalWebViewController> weak(this);
    sheet->addActionSheetItem(LZCustomActionSheetItem::itemWithItemType(
        LZCustomActionSheetItemTypeText, localizedString("用Safari打开", ""), [weak] {
            auto browser = weak.lock();
            // With no controller left or no valid URL, the item opens nothing.
            if (auto url = browser ? browser->validURL() : nullptr) {
                ui::Application::sharedApplication()->openURL(url->absoluteString());
            }
        }));
    sheet->addActionSheetItem(LZCustomActionSheetItem::itemWithItemType(
        LZCustomActionSheetItemTypeText, localizedString("复制链接", ""), [weak] {
            if (auto browser = weak.lock()) {
                // With no link to share, an empty string is copied.
                ui::Pasteboard::generalPasteboard()->setString(browser->urlForShare().value_or(""));
            }
        }));
    sheet->addActionSheetItem(
        LZCustomActionSheetItem::itemWithItemType(LZCustomActionSheetItemTypeText, localizedString("取消", ""), {}));
    return sheet;
}

void LZUniversalWebViewController::moreButtonPressed(const ns::Id&) {
    moreMenu()->show();
}

ns::Ref<ns::URL> LZUniversalWebViewController::validURL() {
    auto current = webView_ && webView_->request() ? webView_->request()->URL() : nullptr;
    const std::string wrapper = "http://" + LZWebBrowserHosts::current().microblogMobileHost + "/tolvurl";
    if (!current || current->absoluteString().starts_with(wrapper)) return originalURL_;
    return current;
}

std::optional<std::string> LZUniversalWebViewController::urlForShare() {
    // A link set for sharing wins over the page's own URL.
    if (linkForShare_) return linkForShare_;
    auto url = validURL();
    return url ? std::optional<std::string>(url->absoluteString()) : std::nullopt;
}

void LZUniversalWebViewController::layoutWebViewItems() {
    if (!isViewLoaded()) return;
    auto area = view()->bounds();
    bool portrait = !isLandscapeOrientation();
    // Portrait gives a 44-point toolbar, landscape 32, and a hidden toolbar 0. From system 7 on,
    // content starts below the bars: 64 in portrait, 52 in landscape.
    double toolbarHeight = hidesToolbar_ ? 0 : (portrait ? 44 : 32);
    bool flat = systemMainVersion() >= 7;
    double top = flat ? (portrait ? 64 : 52) : 0;
    progressView_->setFrame(cg::makeRect(0, top, area.size.width, 3));
    // For example, system 7 in portrait with 568 of height gives a web view at y 64 that is 568 -
    // 44 - 64 = 460 high, and the toolbar at y 524. Before system 7, top is 0, so the web view
    // starts at the bounds' own origin.
    webView_->setFrame(cg::makeRect(area.origin.x, flat ? top : area.origin.y, area.size.width,
                                    area.size.height - toolbarHeight - top));
    toolbar_->setFrame(cg::makeRect(0, area.size.height - toolbarHeight, area.size.width, toolbarHeight));
    webView_->scrollView()->setBackgroundColor(skinColorForKey("MainFeedBackgroundColor"));
}
