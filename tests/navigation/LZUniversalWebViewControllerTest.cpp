#include <gtest/gtest.h>

#include <string>
#include <vector>
#include <utility>

#include "foundation/URLUtilities.h"
#include "navigation/LZExternalWebViewController.h"
#include "navigation/LZOpenUrlData.h"
#include "navigation/LZUniversalOpenUrlManager.h"
#include "platform/cl/Location.h"
#include "platform/net/HTTPCookieStorage.h"
#include "platform/ui/ViewAnimation.h"
#include "tests/navigation/BrowserFixture.h"

namespace {

using browsertest::BrowserTest;
using ns::make;
using ns::Ref;
using namespace std::chrono_literals;

// The in-app parameters the router gives a routed screen: the link's query and the caller's own.
Ref<ns::MutableDictionary> routed(const std::string& link, Ref<ns::MutableDictionary> paras = nullptr) {
    if (!paras) paras = make<ns::MutableDictionary>();
    paras->setObject(LZUniversalOpenUrlManager::dictionaryWithOpenUrlLink(link), "schemeParaDict");
    return paras;
}

template <class T = LZWebViewController>
Ref<T> generate(const std::string& link, Ref<ns::MutableDictionary> paras = nullptr) {
    auto browser = make<T>();
    browser->generateWithOpenUrlLink(link, routed(link, std::move(paras)));
    return browser;
}

struct InitialiserCase {
    std::string url;
    std::uint64_t mode;
    std::string expectedURL;
    std::uint64_t expectedMode;
};

TEST_F(BrowserTest, InitialisersNormaliseTheURLAndTheMode) {
    for (const auto& c : std::vector<InitialiserCase>{
             {"http://h/p", 5, "http://h/p", 0},
             {"http://h/p", 99, "http://h/p", 99},
             {"http://h/p", 90, "http://h/p", 0},
             {"http://h/p", 1, "http://h/p", 1},
             {"h.example/p?q=1", 0, "http://h.example/p?q=1", 0},
             {"https://h/a%20b?c=%E4%B8%AD", 0, "https://h/a%20b?c=%E4%B8%AD", 0},
             {"HTTPS://h", 0, "HTTPS://h", 0},
             {"ftp://h/f", 0, "http://ftp://h/f", 0},
         }) {
        auto browser = make<LZWebViewController>()->initWithURL(ns::URL::withString(c.url), c.mode, nullptr);
        EXPECT_EQ(browser->originalURL()->absoluteString(), c.expectedURL) << c.url;
        EXPECT_EQ(browser->browserMode(), c.expectedMode) << c.url << " " << c.mode;
        EXPECT_TRUE(browser->isShowMenu());
    }
    ns::UserDefaults::standardUserDefaults()->setInteger(1, "WebBrowserMode");
    EXPECT_EQ(make<LZWebViewController>()->initWithURLString("http://h/")->browserMode(), 1u);

    auto file = make<LZWebViewController>()->initWithFileURL(ns::URL::fileURLWithPath("/tmp/page.html"));
    EXPECT_EQ(file->browserMode(), LZWebBrowserModeFileURL);
    EXPECT_FALSE(file->isShowMenu());
    EXPECT_EQ(ns::HTTPCookieStorage::sharedHTTPCookieStorage()->cookieAcceptPolicy(),
              ns::HTTPCookieAcceptPolicy::Always);
}

TEST_F(BrowserTest, ThePageRequestCarriesTheHeadersAndTheTitlesFollowTheLoad) {
    ns::UserDefaults::standardUserDefaults()->setObject(ns::str("Phone/8.0 (Client 5.2)"), "machinePlatForm");
    auto browser = browserOn("/a");
    browser->view();
    browser->webView()->setPageContentWidth(750);
    show(browser);

    ASSERT_EQ(server.requestCount(), 1u);
    EXPECT_EQ(server.requests()[0].header("X-User-Agent"), "Phone/8.0 (Client 5.2)");
    EXPECT_EQ(server.requests()[0].header("Retina_Display"), "1");
    EXPECT_EQ(browser->navigationItem()->title(), "Page a");
    EXPECT_TRUE(browser->canReload());
    // Mode 0 fits the page's width into the view's.
    double expected = browser->webView()->scrollView()->bounds().size.width / 750;
    EXPECT_DOUBLE_EQ(browser->webView()->scrollView()->zoomScale(), expected);
    EXPECT_DOUBLE_EQ(browser->webView()->scrollView()->maximumZoomScale(), expected);

    browser->webView()->loadRequest(ns::URLRequest::withURL(ns::URL::withString(server.url("/b"))));
    EXPECT_EQ(browser->navigationItem()->title(), "加载中...");
    ASSERT_TRUE(settle(browser));
    EXPECT_EQ(browser->navigationItem()->title(), "Page b");
}

TEST_F(BrowserTest, WithoutAUserAgentNoHeaderIsSentAndAFailedPageSaysSo) {
    std::string refused;
    {
        testsupport::TestServer gone;
        refused = gone.url("/a");
    }
    auto browser = make<LZWebViewController>()->initWithURLString(refused);
    browser->setTitle(std::string("Given"));
    show(browser);
    EXPECT_EQ(browser->navigationItem()->title(), "加载失败");
    EXPECT_TRUE(browser->webView()->showingLoadFailedPrompt());
    EXPECT_FALSE(browser->request()->valueForHTTPHeaderField("X-User-Agent"));
}

TEST_F(BrowserTest, TheBarCreepsOnTheClockAndRunsOutWhenThePageIsDone) {
    auto browser = browserOn("/a");
    show(browser);
    auto bar = browser->progressView();
    auto web = browser->webView();

    browser->webViewDidStartLoad(*web);
    EXPECT_EQ(bar->alpha(), 1.0);
    EXPECT_EQ(bar->progress(), 0.3);
    EXPECT_DOUBLE_EQ(ui::ViewAnimation::lastDuration(), 0.4);
    host_.runFor(0.42);
    EXPECT_EQ(bar->progress(), 0.8);
    EXPECT_DOUBLE_EQ(ui::ViewAnimation::lastDuration(), 13);  // the device never reports Wi-Fi

    // A page done 0.2 s after it started.
    browser->webViewDidStartLoad(*web);
    host_.runFor(0.2);
    browser->webViewDidFinishLoad(*web);
    EXPECT_DOUBLE_EQ(ui::ViewAnimation::lastDuration(), 0.126);
    host_.runFor(0.13);
    EXPECT_DOUBLE_EQ(ui::ViewAnimation::lastDuration(), 0.25);
    host_.runFor(0.26);
    EXPECT_EQ(bar->progress(), 0.0);
    EXPECT_EQ(bar->alpha(), 0.0);

    browser->webViewDidStartLoad(*web);
    EXPECT_EQ(bar->alpha(), 1.0);
    browser->webViewDidFailLoadWithError(*web, ns::Error::make("NSURLErrorDomain", -1004));
    EXPECT_EQ(bar->alpha(), 0.0);
    host_.runOnce();
    EXPECT_EQ(bar->progress(), 0.0);
}

TEST_F(BrowserTest, TheCreepTo08Takes10SecondsOnWiFiAnd13Otherwise) {
    for (const auto& [status, seconds] : std::vector<std::pair<int, double>>{{1, 10}, {0, 13}}) {
        SCOPED_TRACE(status);
        auto profile = ns::DeviceProfile::current();
        profile.networkStatus = status;
        ns::DeviceProfile::setCurrent(profile);
        auto browser = browserOn("/a");
        show(browser);
        browser->webViewDidStartLoad(*browser->webView());
        host_.runFor(0.38);
        EXPECT_EQ(ui::ViewAnimation::lastDuration(), 0.4);
        host_.runFor(0.04);
        EXPECT_EQ(browser->progressView()->progress(), 0.8);
        EXPECT_EQ(ui::ViewAnimation::lastDuration(), seconds);
    }
}

TEST_F(BrowserTest, RoutedLinksChooseTheModeTheMenuAndTheClass) {
    struct Case {
        std::string link;
        std::uint64_t mode;
        bool showsMenu;
    };
    ns::UserDefaults::standardUserDefaults()->setInteger(1, "WebBrowserMode");
    for (const auto& c : std::vector<Case>{
             {"tolvmivra://browser/?url=http%3A%2F%2Fh%2Fp&showmenu=0", 0, false},
             {"tolvmivra://browser/?url=http%3A%2F%2Fh%2Fp&showmenu=0&webviewbrowsermode=1", 1, false},
             {"tolvmivra://browser/?url=http%3A%2F%2Fh%2Fp", 1, true},
             {"tolvmivra://browser/?url=http%3A%2F%2Fh%2Fp&webviewbrowsermode=0&title=T", 0, true},
         }) {
        auto browser = generate(c.link);
        EXPECT_EQ(browser->originalURL()->absoluteString(), "http://h/p");
        EXPECT_EQ(browser->browserMode(), c.mode) << c.link;
        EXPECT_EQ(browser->isShowMenu(), c.showsMenu) << c.link;
    }
    auto titled = generate("tolvmivra://browser/?url=http%3A%2F%2Fh%2Fp&title=%E6%A0%87%E9%A2%98");
    EXPECT_EQ(titled->title(), "标题");
    auto empty = generate("tolvmivra://browser/");
    EXPECT_EQ(empty->originalURL()->absoluteString(), "http://");

    auto probe = make<LZWebViewController>();
    auto none = make<ns::MutableDictionary>();
    EXPECT_EQ(
        probe->classNameWillCreateWithOpenUrlLink("tolvmivra://browser/?url=x&tolvinternalbrowser=external", none),
        "LZExternalWebViewController");
    EXPECT_EQ(
        probe->classNameWillCreateWithOpenUrlLink(
            "tolvmivra://browser/?url=" + urlEncodedString(std::string_view("http://h/p?tolvinternalbrowser=topnav")),
            none),
        "LZTopNavigationWebViewController");
    EXPECT_EQ(probe->classNameWillCreateWithOpenUrlLink("tolvmivra://browser/?url=x", none), "LZWebViewController");
}

TEST_F(BrowserTest, AnExternalBrowserOpensItsPageOutsideAndShowsNothing) {
    auto external = generate<LZExternalWebViewController>(
        "tolvmivra://browser/?url=http%3A%2F%2Fh%2Fp&tolvinternalbrowser=external");
    auto before = opened().size();
    EXPECT_FALSE(external->allowShowMe());
    EXPECT_EQ(openedSince(before), (std::vector<std::string>{"http://h/p"}));
    EXPECT_FALSE(external->isViewLoaded());
}

TEST_F(BrowserTest, TheEjectTypeFollowsTheModeAndTheBaseScreen) {
    auto data = make<LZOpenUrlData>();
    auto outside = make<ui::ViewController>();
    auto inside = make<ui::ViewController>();
    auto stack = make<ui::NavigationController>(inside);
    auto browser = [](std::uint64_t mode) {
        return make<LZWebViewController>()->initWithURL(ns::URL::withString("http://h/"), mode, nullptr);
    };
    data->setBasicViewController(outside);
    EXPECT_EQ(browser(0)->forceEjectMeType(data), 1);
    data->setBasicViewController(inside);
    EXPECT_EQ(browser(0)->forceEjectMeType(data), 0);
    EXPECT_EQ(browser(1)->forceEjectMeType(data), 1);
    EXPECT_EQ(browser(99)->forceEjectMeType(data), -1);
}

TEST_F(BrowserTest, ALocationFixBeforeLoadingReachesOnlyTrustedHosts) {
    cl::LocationProvider::shared().setStandingFix(cl::LocationCoordinate2D{31.25, 121.5}, 10);
    auto item = ns::Dictionary::of({{"platform_params", ns::str("wm,coordinate")}});
    auto paras = ns::MutableDictionary::of({{"createUrlParaDict", item}});
    auto link = "tolvmivra://browser/?url=" + urlEncodedString(std::string_view(server.url("/a")));

    LZWebBrowserHosts::current().locationHosts = {"127.0.0.1"};
    auto trusted = generate(link, paras);
    ASSERT_TRUE(trusted->locatesBeforeLoading());
    show(trusted);
    ASSERT_TRUE(ns::RunLoop::current()->runUntil([&] { return server.requestCount() == 1; }, 30s));
    EXPECT_FALSE(trusted->locating());
    EXPECT_EQ(server.requests()[0].query, "lat=31.25&long=121.5");

    LZWebBrowserHosts::current().locationHosts = {"trusted.example"};
    auto untrusted = generate(link, paras->mutableCopy());
    show(untrusted);
    ASSERT_TRUE(ns::RunLoop::current()->runUntil([&] { return server.requestCount() == 2; }, 30s));
    EXPECT_EQ(server.requests()[1].query, "");
}

TEST_F(BrowserTest, AFailedLocationLoadsWithoutCoordinates) {
    LZWebBrowserHosts::current().locationHosts = {"127.0.0.1"};
    cl::LocationProvider::shared().setAccessDenied(true);
    auto browser = browserOn("/a");
    browser->setLocatesBeforeLoading(true);
    show(browser);
    ASSERT_TRUE(ns::RunLoop::current()->runUntil([&] { return server.requestCount() == 1; }, 30s));
    EXPECT_EQ(server.requests()[0].query, "");
    EXPECT_FALSE(browser->locating());
}

TEST_F(BrowserTest, ClosingPopsFinishesTheRoutedFlowOrDismisses) {
    auto pushed = browserOn("/a");
    show(pushed);
    pushed->closeButtonPressed(nullptr);
    host_.runFor(1);
    EXPECT_EQ(navigation->viewControllers().size(), 1u);

    // Alone in a presented stack: the browser dismisses what presented it.
    auto presented = browserOn("/a");
    auto stack = make<ui::NavigationController>(presented);
    window_->setRootViewController(root_);
    root_->presentViewController(stack, false);
    host_.runFor(0.5);
    presented->closeButtonPressed(nullptr);
    host_.runFor(1);
    EXPECT_FALSE(root_->modalViewController());
}

}  // namespace
