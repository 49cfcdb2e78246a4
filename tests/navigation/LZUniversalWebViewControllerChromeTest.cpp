/*
 * Drives shown browsers through the BrowserTest fixture's local server and checks their chrome:
 * the right bar item that switches between the two web modes, the toolbar's refresh and stop
 * items, the more menu, rotation limits, and the layout of the page, progress bar and toolbar. The
 * fixture class adds helpers that read the right item's title, search the toolbar and a view's
 * subviews, and load a path and then wait for settle. Tests build browsers with browserOn or make,
 * show them, act through the browser's own handlers, and then inspect its views and items. Some
 * tests first set shared state, such as the openable schemes or the device profile.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "foundation/URLUtilities.h"
#include "navigation/LZUniversalOpenUrlManager.h"
#include "platform/ns/Error.h"
#include "platform/ui/Application.h"
#include "platform/ui/Pasteboard.h"
#include "tests/navigation/BrowserFixture.h"
#include "ui/NavigationBarBackground.h"

namespace {

using browsertest::BrowserTest;
using ns::make;
using ns::Ref;
using namespace std::chrono_literals;

class LZBrowserChromeTest : public BrowserTest {
protected:
    // Returns nullopt when the bar has no right item or only holds the browser's empty placeholder
    // item, so a hidden toggle can be told apart from one with an empty title.
    std::optional<std::string> rightTitle(const Ref<LZUniversalWebViewController>& browser) {
        auto item = browser->navigationItem()->rightBarButtonItem();
        if (!item || item == browser->emptyButtonItem()) return std::nullopt;
        return item->title();
    }
    // Compares item references by identity against the toolbar's current items, which is how the
    // refresh and stop swap is observed.
    static bool inToolbar(const Ref<LZUniversalWebViewController>& browser, const Ref<ui::BarButtonItem>& item) {
        const auto& items = browser->toolbar()->items();
        return std::find(items.begin(), items.end(), item) != items.end();
    }
    // Gives the child's position in the parent's subview order, or -1 when it is not a direct
    // subview; a lower index means the view is further back than its later siblings.
    static std::ptrdiff_t indexIn(const ui::View& parent, const ui::View* child) {
        const auto& subviews = parent.subviews();
        auto found = std::find_if(subviews.begin(), subviews.end(), [&](const auto& v) { return v.get() == child; });
        return found == subviews.end() ? -1 : found - subviews.begin();
    }
    // ASSERT inside a void helper only returns from the helper, so the calling test keeps running
    // after a settle failure and reports the later checks as well.
    void follow(const Ref<LZUniversalWebViewController>& browser, const std::string& path) {
        browser->webView()->loadRequest(ns::URLRequest::withURL(ns::URL::withString(server.url(path))));
        ASSERT_TRUE(settle(browser));
    }
};

// The toggle shows on the first page in the default mode and in mode 1, with a different title in
// each, vanishes once the history moves forward, and comes back after going back. Browsers in mode
// 99, on inline HTML, on a file URL, or built from a routed link only get the empty placeholder.
TEST_F(LZBrowserChromeTest, TheModeToggleShowsOnlyOnTheFirstPageOfTheTwoWebModes) {
    auto browser = browserOn("/a");
    show(browser);
    EXPECT_EQ(rightTitle(browser), "原网页");
    follow(browser, "/b");
    EXPECT_FALSE(rightTitle(browser));
    EXPECT_EQ(browser->navigationItem()->rightBarButtonItem(), browser->emptyButtonItem());
    browser->backButtonPressed(nullptr);
    ASSERT_TRUE(settle(browser));
    EXPECT_EQ(rightTitle(browser), "原网页");

    // Mode 1 is the full-page mode, so its toggle offers the other title.
    auto fullPage = make<LZWebViewController>()->initWithURLString(server.url("/a"), 1);
    show(fullPage);
    EXPECT_EQ(rightTitle(fullPage), "手机版");

    auto request = make<LZWebViewController>()->initWithURLString(server.url("/a"), 99);
    show(request);
    auto html = make<LZWebViewController>()->initWithHTMLString(browsertest::page("Inline"), nullptr);
    show(html);
    auto file = make<LZWebViewController>()->initWithFileURL(ns::URL::fileURLWithPath("/nonexistent/page.html"));
    show(file);
    auto routed = make<LZWebViewController>();
    // The page URL travels percent-encoded in the link's url parameter, and the parsed parameters
    // are also passed in as schemeParaDict.
    const std::string link =
        "tolvmivra://browser/?disable_tolvurl=1&url=" + urlEncodedString(std::string_view(server.url("/a")));
    routed->generateWithOpenUrlLink(
        link,
        ns::MutableDictionary::of({{"schemeParaDict", LZUniversalOpenUrlManager::dictionaryWithOpenUrlLink(link)}}));
    show(routed);
    for (const auto& blank : std::vector<Ref<LZUniversalWebViewController>>{request, html, file, routed}) {
        // Streaming browserMode into the failure message shows which of the four browsers failed.
        EXPECT_EQ(blank->navigationItem()->rightBarButtonItem(), blank->emptyButtonItem()) << blank->browserMode();
    }
}

// Pressing the toggle switches to full-page mode, stores 1 under WebBrowserMode, and swaps the
// title. It also replaces the web view with a new one that has no history, fetches the first page
// exactly once, and takes the old view's place under the progress view and toolbar.
TEST_F(LZBrowserChromeTest, SwitchingToTheFullPageRemembersTheModeAndReloadsInANewWebView) {
    auto browser = browserOn("/a");
    show(browser);
    follow(browser, "/b");
    browser->backButtonPressed(nullptr);
    ASSERT_TRUE(settle(browser));
    auto old = browser->webView();
    // The request count is taken before the switch so the test can show that the new view fetched
    // /a itself instead of reusing the old view's page.
    auto requests = server.requestCount();

    browser->navigationItem()->rightBarButtonItem()->sendAction();
    EXPECT_EQ(browser->browserMode(), LZWebBrowserModeFullPage);
    EXPECT_EQ(ns::UserDefaults::standardUserDefaults()->integerForKey("WebBrowserMode"), 1);
    EXPECT_EQ(rightTitle(browser), "手机版");
    ASSERT_NE(browser->webView(), old);
    // The old web view has to leave the view tree, not only the property.
    EXPECT_FALSE(old->superview());
    ASSERT_TRUE(settle(browser));
    EXPECT_EQ(server.requestCount(), requests + 1);
    EXPECT_EQ(server.requests().back().path, "/a");
    // The new view starts from the first page alone, without the old view's back list.
    EXPECT_FALSE(browser->webView()->canGoBack());
    // Below the bar and the toolbar, as the first web view was.
    auto& root = *browser->view();
    EXPECT_LT(indexIn(root, browser->webView().get()), indexIn(root, browser->progressView().get()));
    EXPECT_LT(indexIn(root, browser->webView().get()), indexIn(root, browser->toolbar().get()));
    EXPECT_EQ(browser->webView()->frame().origin.y, 64);

    // A browser made without a mode picks up the remembered mode 1 from user defaults.
    EXPECT_EQ(make<LZWebViewController>()->initWithURLString(server.url("/a"))->browserMode(), 1u);
}

// The toolbar holds refresh while idle and stop while loading, and pressing stop cancels the load
// and restores refresh. Locating the device also shows stop without any page loading, and refresh
// comes back after a location error ends locating and the page settles.
TEST_F(LZBrowserChromeTest, RefreshAndStopTradePlacesWhileAPageLoadsOrTheDeviceIsLocated) {
    auto slow = testsupport::Reply::text(browsertest::page("Slow"));
    slow.contentType = "text/html";
    // Held until the load has been stopped.
    slow.hold = std::make_shared<sampleservice::ReplyHold>();
    server.route("GET", "/slow", slow);
    auto browser = browserOn("/a");
    show(browser);
    EXPECT_TRUE(inToolbar(browser, browser->refreshButtonItem()));
    EXPECT_FALSE(inToolbar(browser, browser->stopButtonItem()));

    browser->webView()->loadRequest(ns::URLRequest::withURL(ns::URL::withString(server.url("/slow"))));
    // Waits up to five seconds for the browser's flag that the first request started, not for the
    // response, which the server holds back.
    ASSERT_TRUE(ns::RunLoop::current()->runUntil([&] { return browser->isFirstRequestHasStarted(); }, 5s));
    ASSERT_TRUE(browser->webView()->isLoading());
    EXPECT_TRUE(inToolbar(browser, browser->stopButtonItem()));
    EXPECT_FALSE(inToolbar(browser, browser->refreshButtonItem()));
    // Fires the button's touch-up event so the item's real action runs.
    browser->stopButtonItem()->button()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    // Releasing the hold only after stopping means the page can never arrive before the load was
    // cancelled.
    slow.hold->release();
    EXPECT_FALSE(browser->webView()->isLoading());
    EXPECT_TRUE(inToolbar(browser, browser->refreshButtonItem()));
    EXPECT_FALSE(inToolbar(browser, browser->stopButtonItem()));

    // No page loads while the device is located, yet the stop item shows.
    browser->setLocatesBeforeLoading(true);
    browser->locate();
    EXPECT_TRUE(browser->locating());
    EXPECT_FALSE(browser->webView()->isLoading());
    EXPECT_TRUE(inToolbar(browser, browser->stopButtonItem()));
    // A location error from the shared provider ends locating; settle then waits for whatever load
    // follows before the toolbar is checked.
    cl::LocationProvider::shared().sendError(ns::Error::make("kCLErrorDomain", 0));
    ASSERT_TRUE(ns::RunLoop::current()->runUntil([&] { return !browser->locating(); }, 5s));
    ASSERT_TRUE(settle(browser));
    EXPECT_TRUE(inToolbar(browser, browser->refreshButtonItem()));
}

// The more menu has three items: open outside, copy link, and cancel. Opening hands the current
// page's URL to the application, and copying puts it on the pasteboard unless a share link was
// set, which takes precedence.
TEST_F(LZBrowserChromeTest, TheMenuOpensThePageOutsideOrCopiesItsLink) {
    // Allowing http lets the application accept and record the open; the list is emptied again at
    // the end of the test.
    ui::Application::sharedApplication()->setOpenableSchemes({"http"});
    auto browser = browserOn("/a");
    show(browser);
    follow(browser, "/b");
    auto menu = browser->moreMenu();
    ASSERT_EQ(menu->textItems().size(), 3u);
    EXPECT_EQ(menu->textItems()[0]->itemTitle(), "用Safari打开");
    EXPECT_EQ(menu->textItems()[1]->itemTitle(), "复制链接");
    EXPECT_EQ(menu->textItems()[2]->itemTitle(), "取消");

    auto before = opened().size();
    // Calls the item's select block directly instead of tapping the sheet.
    menu->textItems()[0]->itemSelectBlock()();
    EXPECT_EQ(openedSince(before), (std::vector<std::string>{server.url("/b")}));
    menu->textItems()[1]->itemSelectBlock()();
    EXPECT_EQ(ui::Pasteboard::generalPasteboard()->string(), server.url("/b"));

    // A share link wins over whatever page is shown.
    browser->setLinkForShare(std::string("http://s.example/x?a=1&b=%20"));
    browser->moreMenu()->textItems()[1]->itemSelectBlock()();
    // The share link is copied exactly as given, with its query and escapes intact.
    EXPECT_EQ(ui::Pasteboard::generalPasteboard()->string(), "http://s.example/x?a=1&b=%20");
    ui::Application::sharedApplication()->setOpenableSchemes({});
}

// Any orientation is accepted until the more menu shows; after that, only the action sheet's
// current orientation is accepted.
TEST_F(LZBrowserChromeTest, WhileTheMenuShowsTheBrowserTurnsOnlyAsTheMenuStands) {
    auto browser = browserOn("/a");
    show(browser);
    EXPECT_TRUE(browser->shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation::LandscapeLeft));
    browser->moreButtonPressed(nullptr);
    // Half a second of run loop lets the sheet finish appearing before isShowing is checked.
    host_.runFor(0.5);
    ASSERT_TRUE(LZCustomActionSheet::isShowing());
    ASSERT_EQ(LZCustomActionSheet::currentAppOrientation(), ui::InterfaceOrientation::Portrait);
    EXPECT_TRUE(browser->shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation::Portrait));
    EXPECT_FALSE(browser->shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation::LandscapeLeft));
}

TEST_F(LZBrowserChromeTest, AWrappedPageSharesTheLinkTheBrowserWasOpenedOn) {
    // Points the service's mobile host at the local server, so /tolvurl served there counts as a
    // wrapped page and validURL and the share URL stay on /a, the link the browser was opened on.
    LZWebBrowserHosts::current().microblogMobileHost = "127.0.0.1:" + std::to_string(server.port());
    auto browser = browserOn("/a");
    show(browser);
    follow(browser, "/tolvurl");
    EXPECT_EQ(browser->validURL()->absoluteString(), server.url("/a"));
    EXPECT_EQ(browser->urlForShare(), server.url("/a"));
}

// One layout expectation: the profile orientation, whether the toolbar is hidden, the page's top,
// how much shorter than the view the page is, the progress bar's top, and the toolbar's height.
struct GeometryCase {
    int orientation;
    bool hidesToolbar;
    double pageTop, pageHeightLess, barTop, toolbarHeight;
};

// The page starts at pageTop and ends where the toolbar begins. With orientation 1 and the toolbar
// shown, a view of height H gives a page from 64 with height H − 108, ending at H − 44. Hiding the
// toolbar removes it from the view and lets the page run down to H. The 3-point progress bar spans
// the full width at barTop.
TEST_F(LZBrowserChromeTest, PageBarAndToolbarFollowTheOrientation) {
    for (const auto& c : std::vector<GeometryCase>{
             {1, false, 64, 64 + 44, 64, 44},
             {3, false, 52, 52 + 32, 52, 32},
             {1, true, 64, 64, 64, 0},
         }) {
        SCOPED_TRACE(std::to_string(c.orientation) + (c.hidesToolbar ? " without toolbar" : ""));
        auto profile = ns::DeviceProfile::current();
        profile.orientation = c.orientation;
        // The profile is set before the browser is made so that its first layout already uses it.
        ns::DeviceProfile::setCurrent(profile);
        auto browser = browserOn("/a");
        browser->setHidesToolbar(c.hidesToolbar);
        show(browser);
        // Layout is run again after show, before any frame is read.
        browser->layoutWebViewItems();
        auto bounds = browser->view()->bounds();
        auto page = browser->webView()->frame();
        EXPECT_EQ(page.origin.y, c.pageTop);
        EXPECT_EQ(page.size.height, bounds.size.height - c.pageHeightLess);
        EXPECT_EQ(page.origin.y + page.size.height, bounds.size.height - c.toolbarHeight);
        EXPECT_EQ(browser->progressView()->frame(), cg::makeRect(0, c.barTop, bounds.size.width, 3));
        EXPECT_EQ(static_cast<bool>(browser->toolbar()->superview()), !c.hidesToolbar);
        if (!c.hidesToolbar) {
            EXPECT_EQ(browser->toolbar()->frame(),
                      cg::makeRect(0, bounds.size.height - c.toolbarHeight, bounds.size.width, c.toolbarHeight));
        }
    }
}

// A browser that is the root of a freshly presented navigation controller puts a background view
// into that controller's bar, placed at the origin with the bar's own size.
TEST_F(LZBrowserChromeTest, TheBarBackgroundOfABrowserInANewlyPresentedStackCoversTheBarOnly) {
    auto browser = browserOn("/a");
    auto stack = make<ui::NavigationController>(browser);
    window_->rootViewController()->presentViewController(stack, false);
    host_.runOnce();
    settle(browser);
    auto bar = stack->navigationBar();
    ASSERT_TRUE(injectedBackgroundView(*bar));
    EXPECT_EQ(injectedBackgroundView(*bar)->frame(), (cg::Rect{{0, 0}, bar->bounds().size}));
}

// Expected page top and height shortfall after turning to landscape on the given system version.
struct RotationCase {
    std::string systemVersion;
    double pageTop, pageHeightLess;
};

TEST_F(LZBrowserChromeTest, TurningTheDeviceShowsTheStatusBarResetsTheBarBackgroundAndLaysOutFromVersion7) {
    for (const auto& c : std::vector<RotationCase>{{"8.0", 52, 52 + 32}, {"6.1", 0, 44}}) {
        SCOPED_TRACE(c.systemVersion);
        auto profile = ns::DeviceProfile::current();
        profile.orientation = 1;
        profile.systemVersion = c.systemVersion;
        ns::DeviceProfile::setCurrent(profile);
        auto browser = browserOn("/a");
        show(browser);
        auto app = host_.application();
        app->setStatusBarHidden(true);
        auto bar = navigation->navigationBar();
        setBackgroundType(*bar, LZNavigationBarBackgroundTypeBlackTranslucent);

        ASSERT_TRUE(app->rotateToInterfaceOrientation(ui::InterfaceOrientation::LandscapeLeft));
        EXPECT_FALSE(app->isStatusBarHidden());
        auto bounds = browser->view()->bounds();
        EXPECT_EQ(browser->webView()->frame().origin.y, c.pageTop);
        EXPECT_EQ(browser->webView()->frame().size.height, bounds.size.height - c.pageHeightLess);
        // The bar's background follows on the next turn of the loop.
        EXPECT_EQ(backgroundType(*bar), LZNavigationBarBackgroundTypeBlackTranslucent);
        host_.runOnce();
        EXPECT_EQ(backgroundType(*bar), LZNavigationBarBackgroundTypeCustomImage);
        // Turns back to portrait so the next case starts from the same orientation.
        app->rotateToInterfaceOrientation(ui::InterfaceOrientation::Portrait);
    }
}

}  // namespace
