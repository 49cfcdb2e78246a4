/*
 * Tests how the shop's web screen decides on navigations: a tap on a link under the configured
 * cart prefix or mall root pushes a separate request-mode browser and returns false, while other
 * navigation types and other addresses get the browser's own answer. The fixture opens a phone
 * with a given system version and orientation, pushes the shop page for product 1001 and waits
 * until its web view stops loading. closePhone releases every screen and the host, so each case of
 * a table starts on a new phone. Further cases check the page and toolbar frames, the back item
 * that tracks the page's history, and settings of the wrong form.
 */
#include "shell/legacy/LZQadixWebViewController.h"

#include "platform/dispatch/RunLoop.h"
#include "platform/net/URLRequest.h"
#include "tests/shell/legacy/ShopScreenFixture.h"

namespace {

// As the bundle's "ServiceRoots.json" configures them.
constexpr const char* kCartPrefix = "http://h5.cart.example/awp/base/cart.htm#!/awp/core/buy.htm?cartIds";
constexpr const char* kMallRoot = "http://mall.example/";

class LZQadixWebViewControllerTest : public ShopScreenFixture {
protected:
    // Drops the test's reference to the shop screen before the fixture tears down its phone.
    void TearDown() override {
        shop_.reset();
        ShopScreenFixture::TearDown();
    }

    // Builds a static product page under the sample service's origin: "1001" gives origin +
    // "/static/shop/product-1001.html".
    std::string shopPage(const char* number) const {
        return service_->roots().origin + "/static/shop/product-" + number + ".html";
    }

    // The shop page pushed over the first screen, once its page has loaded.
    void openShop(const std::string& systemVersion = "8.0", int orientation = 1, bool hidesToolbar = false) {
        startPhone(375, 667, true, systemVersion);
        // The orientation is written into the current device profile before the shop screen is
        // made. The layout cases rely on this, with 1 giving the portrait frames and 3 the
        // landscape ones.
        auto profile = ns::DeviceProfile::current();
        profile.orientation = orientation;
        ns::DeviceProfile::setCurrent(profile);
        shop_ = ns::cast<LZQadixWebViewController>(
            ns::make<LZQadixWebViewController>()->initWithURLString(shopPage("1001")));
        ASSERT_TRUE(shop_);
        shop_->setTitle(std::string("商城"));
        shop_->setHidesToolbar(hidesToolbar);
        push(shop_);
        settle();
    }

    // Waits until the web view has stopped loading, then runs the host half a second more before
    // the caller checks anything.
    void settle() {
        EXPECT_TRUE(runUntil([&] { return !shop_->webView()->isLoading(); }));
        host_->runFor(0.5);
    }

    // Calls the screen's navigation hook directly with a request for the address, as a link tap
    // unless told otherwise. A false answer means the web view must not load the address itself.
    bool decide(const std::string& address, ui::WebViewNavigationType type = ui::WebViewNavigationType::LinkClicked) {
        return shop_->webViewShouldStartLoadWithRequest(*shop_->webView(),
                                                        ns::URLRequest::withURL(ns::URL::withString(address)), type);
    }

    // Pops to the root without animation, then releases the shop, the navigation, the first
    // screen, the window and the host in that order. The next openShop must start a new phone.
    void closePhone() {
        navigation_->popToRootViewControllerAnimated(false);
        shop_.reset();
        navigation_.reset();
        first_.reset();
        window_.reset();
        host_.reset();
    }

    ns::Ref<LZQadixWebViewController> shop_;
};

TEST_F(LZQadixWebViewControllerTest, CartAndMallLinksGoToABrowserOfTheirOwn) {
    const std::string cart = kCartPrefix;
    // The two lengths pin the boundaries the cases probe. The cart prefix alone (67) is not a cart
    // link, and neither is a link whose last prefix letter differs. The mall root alone (20) is a
    // mall link, but its 19-character form without the slash is not.
    ASSERT_EQ(cart.size(), 67u);
    ASSERT_EQ(std::string(kMallRoot).size(), 20u);
    struct Case {
        const char* name;
        std::string address;
        const char* systemVersion;
        bool pushed;
    };
    const std::string other = service_->roots().origin + "/static/shop/product-1002.html";
    const Case cases[] = {
        {"cart link", cart + "=7", "8.0", true},
        {"cart link below 7", cart + "=7", "6.1", true},
        {"the cart prefix alone (67)", cart, "8.0", false},
        {"68 characters of another cart", "http://h5.cart.example/awp/base/cart.htm#!/awp/core/buy.htm?cartIdz=7",
         "8.0", false},
        {"mall link", std::string(kMallRoot) + "item/42", "8.0", true},
        {"mall link below 7", std::string(kMallRoot) + "item/42", "6.1", false},
        {"the mall root alone (20)", kMallRoot, "8.0", true},
        {"19 characters of the mall root", "http://mall.example", "8.0", false},
        {"another page", other, "8.0", false},
    };
    // Each case opens a new phone with its system version, asks about a tap on the address, and
    // runs half a second so that any push has happened before the checks.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openShop(c.systemVersion);
        const bool answer = decide(c.address);
        host_->runFor(0.5);
        // A pushed case must answer false and leave a new LZWebViewController on top, in request
        // mode, holding exactly the address. Every other case answers true and keeps the shop on
        // top. The table shows that cart links are pushed on both system versions, while mall
        // links are pushed only from 7 on.
        if (c.pushed) {
            EXPECT_FALSE(answer);
            auto browser = ns::cast<LZWebViewController>(topScreen());
            ASSERT_TRUE(browser);
            EXPECT_NE(browser.get(), shop_.get());
            EXPECT_EQ(browser->browserMode(), LZWebBrowserModeRequest);
            EXPECT_EQ(browser->originalURL()->absoluteString(), c.address);
        } else {
            EXPECT_TRUE(answer) << "the browser's own answer for a web page";
            EXPECT_EQ(topScreen().get(), shop_.get());
        }
        closePhone();
    }
}

// A page's frames and scripts, its forms and the history reach cart and mall links without the
// user's tap: the page gets the browser's own decision, and no browser is pushed.
TEST_F(LZQadixWebViewControllerTest, OnlyATapOnACartOrMallLinkOpensABrowser) {
    using Type = ui::WebViewNavigationType;
    openShop();
    for (const std::string& address : {std::string(kCartPrefix) + "=7", std::string(kMallRoot) + "item/42"}) {
        // Every navigation type except a link tap is tried for both kinds of link. Each must get
        // the browser's own answer and push nothing.
        for (Type type : {Type::Other, Type::FormSubmitted, Type::FormResubmitted, Type::BackForward, Type::Reload}) {
            SCOPED_TRACE(address + " as navigation " + std::to_string(static_cast<int>(type)));
            EXPECT_TRUE(decide(address, type)) << "the browser's own answer for a web page";
            host_->runFor(0.5);
            EXPECT_EQ(topScreen().get(), shop_.get()) << "no browser pushed";
        }
    }
    // The same cart link as a tap now pushes a browser. The answers above therefore come from the
    // navigation type, not from a page that cannot push.
    EXPECT_FALSE(decide(std::string(kCartPrefix) + "=7", Type::LinkClicked));
    host_->runFor(0.5);
    EXPECT_NE(topScreen().get(), shop_.get()) << "the tap's browser";
}

TEST_F(LZQadixWebViewControllerTest, OtherLinksGetTheBrowsersOwnDecision) {
    openShop();
    // The browser's own command closes it, as in any browser.
    EXPECT_FALSE(decide("tolvmivra://browser/close"));
    host_->runFor(0.5);
    EXPECT_EQ(topScreen().get(), first_.get());
}

TEST_F(LZQadixWebViewControllerTest, PageAndToolbarFollowTheOrientationAndTheSystem) {
    struct Case {
        const char* name;
        const char* systemVersion;
        int orientation;
        bool hidesToolbar;
        double pageTop, toolbarHeight;
    };
    // Expected frames, for example portrait on 8.0: the toolbar is 44 high at height − 44, and the
    // page runs from 64 down to the toolbar's top. In landscape the page starts at 52 and the
    // toolbar is 32 high. A hidden toolbar still gets a 48-high frame but is not in the view.
    // Below 7 the page starts at 0.
    const Case cases[] = {
        {"portrait", "8.0", 1, false, 64, 44},
        {"landscape", "8.0", 3, false, 52, 32},
        {"toolbar hidden", "8.0", 1, true, 64, 48},
        {"below 7", "6.1", 1, false, 0, 44},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openShop(c.systemVersion, c.orientation, c.hidesToolbar);
        // Layout is run directly so the frames reflect the orientation and system version that
        // openShop set.
        shop_->layoutWebViewItems();
        const cg::Rect area = shop_->view()->bounds();
        const double toolbarTop = area.size.height - c.toolbarHeight;
        EXPECT_EQ(shop_->toolbar()->frame(), cg::makeRect(0, toolbarTop, area.size.width, c.toolbarHeight));
        // A page top of 0 marks the case where the page takes the view's whole height instead of
        // stopping at the toolbar.
        const double pageHeight = c.pageTop == 0 ? area.size.height : toolbarTop - c.pageTop;
        EXPECT_EQ(shop_->webView()->frame(), cg::makeRect(0, c.pageTop, area.size.width, pageHeight));
        EXPECT_EQ(shop_->toolbar()->superview().get() == shop_->view().get(), !c.hidesToolbar);
        closePhone();
    }
}

TEST_F(LZQadixWebViewControllerTest, TheBackItemShowsOnlyWhileThePageCanGoBack) {
    openShop();
    EXPECT_FALSE(shop_->hidesBottomBarWhenPushed());
    EXPECT_FALSE(shop_->navigationItem()->leftBarButtonItem()) << "the browser's own close item is not made";
    EXPECT_EQ(shop_->navigationItem()->title(), "商城");

    // Loading product 1002 in the same web view keeps the title set at open and gives the screen a
    // back item labelled "返回".
    shop_->webView()->followLink(ns::URLRequest::withURL(ns::URL::withString(shopPage("1002"))));
    settle();
    EXPECT_EQ(shop_->webView()->request()->URL()->absoluteString(), shopPage("1002"));
    EXPECT_EQ(shop_->navigationItem()->title(), "商城");
    auto back = shop_->navigationItem()->leftBarButtonItem();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->accessibilityLabel(), "返回");

    ASSERT_TRUE(back->customView());
    // Tapping the back item's custom view goes back in the web view's history to 1001 and removes
    // the item. The shop screen itself stays on top; it is not popped.
    ASSERT_TRUE(tapLaidOut(*back->customView()));
    settle();
    EXPECT_EQ(shop_->webView()->request()->URL()->absoluteString(), shopPage("1001"));
    EXPECT_FALSE(shop_->navigationItem()->leftBarButtonItem());
    EXPECT_EQ(topScreen().get(), shop_.get());
}

}  // namespace

namespace {

TEST_F(LZQadixWebViewControllerTest, SettingsWithoutTheirFormMatchNothing) {
    struct Case {
        const char* name;
        const char* cartPrefix;
        const char* mallRoot;
    };
    const Case cases[] = {
        {"too short", "http://h5.cart.example/awp/base/cart.htm", "http://mall.ex/"},
        {"not http", "https://h5.cart.exampl/awp/base/cart.htm#!/awp/core/buy.htm?cartIds", "https://mall.example"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The settings are read from environment variables named after the setting keys, so each
        // case overrides both before load().
        setenv(variable(QadixShopSettings::kCartPrefixName).c_str(), c.cartPrefix, 1);
        setenv(variable(QadixShopSettings::kMallRootName).c_str(), c.mallRoot, 1);
        const QadixShopSettings settings = QadixShopSettings::load();
        // Both the too-short values and the values of the other form are rejected, leaving
        // cartPrefix and mallRoot empty. Then no address counts as a cart or mall link, not even
        // one built from the rejected value.
        EXPECT_FALSE(settings.cartPrefix);
        EXPECT_FALSE(settings.mallRoot);
        for (const std::string& address : {std::string(c.cartPrefix) + "=7", std::string(c.mallRoot) + "item/1",
                                           std::string("http://anything.example/")}) {
            EXPECT_FALSE(LZQadixWebViewController::isCartLink(address, settings)) << address;
            EXPECT_FALSE(LZQadixWebViewController::isMallLink(address, settings)) << address;
        }
    }
    // Removing both variables makes load() return the bundle's values again, so later tests see
    // the configured roots.
    unsetenv(variable(QadixShopSettings::kCartPrefixName).c_str());
    unsetenv(variable(QadixShopSettings::kMallRootName).c_str());
    EXPECT_TRUE(QadixShopSettings::load().cartPrefix) << "the bundle's values again";
}

}  // namespace
