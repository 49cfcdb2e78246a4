/*
 * Tests for the helpers that turn catalogue items into links and screens: building a link from an
 * item's listed parameters, keeping short links for the browser, opening an item through the
 * shared router, building the browser screen, showing a sheet of links, and telling where a screen
 * sits. The fixture makes a recording router and installs it as the shared router, so each test
 * can read back what the helpers asked of it. It also sets known KVN service and short-link roots,
 * because the expected links depend on which host a link points at. On teardown the fixture clears
 * the shared router and the stored machine platform, so no test sees another's state.
 */
#include "ui/ViewControllerCommonFunctions.h"

#include <gtest/gtest.h>

#include "foundation/DictionaryTypeCast.h"
#include "network/LZServiceRoots.h"
#include "platform/host/Host.h"
#include "platform/ns/String.h"
#include "platform/ns/UserDefaults.h"
#include "platform/ui/NavigationController.h"
#include "tests/network/NetworkTestSupport.h"
#include "tests/support/RecordingOpenUrlRouter.h"
#include "ui/LZCustomActionSheet.h"
#include "ui/LZUniversialViewController.h"

using networktest::ServiceRootOverride;

namespace {

// Builds a dictionary whose values are all strings, for example {"link": "...", "platform_params":
// "wm"}, in the shape the helpers read catalogue items in.
ns::Ref<ns::Dictionary> item(std::initializer_list<std::pair<std::string_view, std::string>> entries) {
    auto dictionary = ns::make<ns::MutableDictionary>();
    for (const auto& [key, value] : entries) dictionary->setObject(ns::str(value), key);
    return dictionary;
}

class CommonFunctionsTest : public ::testing::Test {
protected:
    // Members are initialised before the constructor body runs, so router already holds a made
    // RecordingOpenUrlRouter when it is installed here.
    CommonFunctionsTest() { LZOpenUrlRouter::setSharedRouter(router); }
    ~CommonFunctionsTest() override {
        // Clearing the shared router keeps later code from recording into this fixture's router,
        // and removing machinePlatForm keeps the ua case from carrying over into other tests.
        LZOpenUrlRouter::setSharedRouter(nullptr);
        ns::UserDefaults::standardUserDefaults()->removeObjectForKey("machinePlatForm");
    }

    // Drives the run loop; PlaceOfAScreen runs it so that a presentation can finish before the
    // screen's place is checked.
    host::Host host;
    // The KVN root marks the hosts that may receive udid and coordinates, and the short-link root
    // marks the links that saveUrlToParaDictIfNeedWithUrl keeps.
    ServiceRootOverride service{LZServiceRoots::KVNService, "http://kvn.example/api/"};
    ServiceRootOverride shortLinks{LZServiceRoots::MicroblogShortLink, "http://t.example/"};
    ns::Ref<RecordingOpenUrlRouter> router = ns::make<RecordingOpenUrlRouter>();
};

TEST_F(CommonFunctionsTest, CatalogueLinksGainTheirListedParameters) {
    struct Case {
        const char* name;
        ns::Ref<ns::Dictionary> item;
        std::optional<std::string> link;
    };
    // Each case gives an item and the link expected from it, or none. wm is added to any host,
    // keeping an existing query behind "&". Coordinates need both lat and long and go only to the
    // KVN host. ua adds nothing while no machine platform is stored. An empty link stays empty,
    // and a missing link or a null item gives no link at all.
    const Case cases[] = {
        {"wm only", item({{"link", "http://other.example/a"}, {"platform_params", "wm"}}),
         "http://other.example/a?wm=Qadix"},
        {"query kept", item({{"link", "http://other.example/a?x=1"}, {"platform_params", "wm"}}),
         "http://other.example/a?x=1&wm=Qadix"},
        {"no udid for other hosts", item({{"link", "http://other.example/a"}, {"platform_params", "wm,udid"}}),
         "http://other.example/a?wm=Qadix"},
        {"coordinates need both",
         item({{"link", "http://kvn.example/m"}, {"platform_params", "coordinate"}, {"lat", "31.2"}}),
         "http://kvn.example/m"},
        {"coordinates to a service",
         item(
             {{"link", "http://kvn.example/m"}, {"platform_params", "coordinate"}, {"lat", "31.2"}, {"long", "121.5"}}),
         "http://kvn.example/m?lat=31.2&long=121.5"},
        {"coordinates not elsewhere",
         item({{"link", "http://other.example/m"},
               {"platform_params", "coordinate"},
               {"lat", "31.2"},
               {"long", "121.5"}}),
         "http://other.example/m"},
        {"ua never stored", item({{"link", "http://other.example/a"}, {"platform_params", "ua"}}),
         "http://other.example/a"},
        {"empty link", item({{"link", ""}, {"platform_params", "wm"}}), ""},
        {"no link", item({{"platform_params", "wm"}}), std::nullopt},
        {"no item", nullptr, std::nullopt},
    };
    for (const auto& c : cases) {
        // Names the failing case in the assertion output, since all the cases share one EXPECT.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(urlForCatalogItem(c.item), c.link);
    }
    // The host is written in capitals yet still gets udid, so the host is expected to match the
    // service root whatever its case. Only the prefix is checked because the udid value depends on
    // the device.
    auto withUdid = urlForCatalogItem(item({{"link", "http://KVN.example/a"}, {"platform_params", "wm,udid"}}));
    ASSERT_TRUE(withUdid);
    EXPECT_TRUE(withUdid->starts_with("http://KVN.example/a?wm=Qadix&udid=")) << *withUdid;

    // Once a machine platform is stored, ua is added, with its space percent-encoded as %20.
    ns::UserDefaults::standardUserDefaults()->setObject(ns::str("iPhone 6"), "machinePlatForm");
    EXPECT_EQ(urlForCatalogItem(item({{"link", "http://o.example/"}, {"platform_params", "ua"}})),
              "http://o.example/?ua=iPhone%206");
}

TEST_F(CommonFunctionsTest, ShortLinksAreKeptForTheBrowser) {
    auto paraDict =
        ns::MutableDictionary::of({{kWebControllerParaDictKey, ns::Dictionary::of({{"keep", ns::str("1")}})}});
    // A link on the short-link host is percent-encoded in full and saved under
    // kWebViewShortLinkKey in the existing web-controller parameters, and the "keep" entry stays
    // beside it.
    saveUrlToParaDictIfNeedWithUrl("http://t.example/abc", paraDict);
    auto parameters = lz_dictForKey(paraDict, kWebControllerParaDictKey);
    EXPECT_EQ(lz_stringForKey(parameters, "keep"), "1");
    EXPECT_EQ(lz_stringForKey(parameters, kWebViewShortLinkKey), "http%3A%2F%2Ft.example%2Fabc");

    auto other = ns::make<ns::MutableDictionary>();
    // A link on any other host leaves the dictionary untouched, so not even an empty parameters
    // entry is added.
    saveUrlToParaDictIfNeedWithUrl("http://other.example/abc", other);
    EXPECT_EQ(other->count(), 0u);
}

TEST_F(CommonFunctionsTest, OpeningAnItemGoesThroughTheRouter) {
    auto screen = ns::make<ui::ViewController>();
    auto paraDict = ns::MutableDictionary::of(
        {{kCreateUrlParaDictKey, item({{"link", "http://other.example/a"}, {"platform_params", "wm"}})}});
    openUrlWithParaDict(paraDict, screen);
    ASSERT_EQ(router->addContextCalls.size(), 2u) << "not taken as it stands, then the built link";
    EXPECT_EQ(router->addContextCalls[0].link, "http://other.example/a");
    EXPECT_EQ(router->addContextCalls[0].baseViewController, screen);
    EXPECT_EQ(router->addContextCalls[0].appInvokeType, 1);
    EXPECT_EQ(router->addContextCalls[0].ejectType, 2);
    EXPECT_EQ(router->addContextCalls[0].paraDict, paraDict);
    EXPECT_EQ(router->addContextCalls[1].link, "http://other.example/a?wm=Qadix");

    router->addContextCalls.clear();
    // An item with a download entry gets a single context call, then an open call that carries the
    // download link.
    auto withDownload = ns::MutableDictionary::of(
        {{kCreateUrlParaDictKey, item({{"link", "app://x"}, {"download", "http://other.example/get"}})}});
    openUrlWithParaDict(withDownload, screen);
    EXPECT_EQ(router->addContextCalls.size(), 1u);
    ASSERT_EQ(router->openCalls.size(), 1u);
    EXPECT_EQ(router->openCalls[0].downloadLink, "http://other.example/get");

    router->addContextCalls.clear();
    // Answering 3 to the first call counts as taken, so the built link is never offered.
    router->addContextAnswer = 3;
    openUrlWithParaDict(paraDict, screen);
    EXPECT_EQ(router->addContextCalls.size(), 1u);
    // An immutable parameter dictionary is not opened, so the call count stays at 1.
    openUrlWithParaDict(ns::Dictionary::of({{kCreateUrlParaDictKey, ns::make<ns::Dictionary>()}}), screen);
    EXPECT_EQ(router->addContextCalls.size(), 1u) << "only a mutable parameter dictionary is opened";
}

// A browser screen that keeps the source type it is given.
class SourceTypedScreen : public LZUniversialViewController {
    NS_OBJECT(SourceTypedScreen, LZUniversialViewController)
public:
    // Stores the source type so the test can read back what viewControllerForCatalogItem set on
    // the screen.
    ns::Id sourceType() const override { return sourceType_; }
    void setSourceType(const ns::Id& sourceType) override { sourceType_ = sourceType; }

private:
    ns::Id sourceType_;
};

TEST_F(CommonFunctionsTest, BrowserScreenForAnItem) {
    router->webViewControllerAnswer = ns::make<SourceTypedScreen>();
    auto itemDict = ns::Dictionary::of(
        {{kCreateUrlParaDictKey,
          item({{"link", "http://other.example/p?title=%E9%A2%98"}, {"platform_params", "coordinate"}})},
         {kWebControllerParaDictKey, ns::Dictionary::of({{"a", ns::str("1")}})}});
    // With the fourth argument true the router's screen is returned as it is. The title comes from
    // the link's percent-decoded title parameter, and "coordinate" in platform_params is expected
    // to make the screen locate before loading.
    auto screen = viewControllerForCatalogItem(itemDict, std::nullopt, true, ns::str("banner"), std::nullopt);
    EXPECT_EQ(screen, router->webViewControllerAnswer);
    ASSERT_TRUE(ns::cast<SourceTypedScreen>(screen)->sourceType());
    EXPECT_EQ(ns::cast<SourceTypedScreen>(screen)->sourceType()->description(), "banner");
    EXPECT_EQ(screen->title(), "题");
    ASSERT_EQ(router->webViewControllerCalls.size(), 1u);
    EXPECT_TRUE(router->webViewControllerCalls[0].locatesBeforeLoading);
    EXPECT_EQ(lz_stringForKey(router->webViewControllerCalls[0].parameters, "a"), "1");

    // With that argument false the same screen comes back inside a navigation controller, and the
    // explicit title replaces the one taken from the link.
    auto wrapped = ns::cast<ui::NavigationController>(
        viewControllerForCatalogItem(itemDict, std::nullopt, false, nullptr, "给定"));
    ASSERT_TRUE(wrapped);
    EXPECT_EQ(wrapped->topViewController(), router->webViewControllerAnswer);
    EXPECT_EQ(router->webViewControllerAnswer->title(), "给定");
    // A dictionary without a create-url item gives no screen.
    EXPECT_FALSE(viewControllerForCatalogItem(ns::Dictionary::of({}), std::nullopt, true, nullptr, std::nullopt));
}

TEST_F(CommonFunctionsTest, LinksSheetListsEveryLinkAndCancel) {
    ns::Ref<LZCustomActionSheet> shown;
    std::vector<std::string> opened;
    // The first callback receives the sheet instead of presenting it, and the second records each
    // URL opened, so the sheet's items can be checked and triggered directly.
    showLinks(
        {ns::URL::withString("http://a.example/"), ns::URL::withString("http://b.example/")},
        [&](const ns::Ref<LZCustomActionSheet>& sheet) { shown = sheet; },
        [&](const ns::Ref<ns::URL>& url) { opened.push_back(url->absoluteString()); });
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->sheetTitle(), "点击其中一个链接打开");
    // One item per link plus a last cancel item, so two links give 3 items.
    ASSERT_EQ(shown->textItems().size(), 3u);
    EXPECT_EQ(shown->textItems()[1]->itemTitle(), "http://b.example/");
    EXPECT_EQ(shown->textItems()[2]->itemTitle(), "取消");
    shown->textItems()[1]->itemSelectBlock()();
    EXPECT_EQ(opened, std::vector<std::string>{"http://b.example/"});
}

TEST_F(CommonFunctionsTest, PlaceOfAScreen) {
    auto root = ns::make<ui::ViewController>();
    auto navigation = ns::make<ui::NavigationController>(root);
    // The root of a navigation stack with nothing pushed counts as top but not modal.
    EXPECT_TRUE(isTopViewController(*root));
    EXPECT_FALSE(isModalViewController(*root));
    auto window = ns::make<ui::Window>(cg::Rect{{0, 0}, {320, 480}});
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
    auto presented = ns::make<ui::ViewController>();
    auto presentedStack = ns::make<ui::NavigationController>(presented);
    navigation->presentViewController(presentedStack, false, {});
    // Presentation finishes only once the run loop turns, so isModalViewController is checked
    // after this.
    host.runFor(0.5);
    EXPECT_TRUE(isModalViewController(*presented));
    auto pushed = ns::make<ui::ViewController>();
    navigation->pushViewController(pushed, false);
    // Pushing a screen over the root means the root is no longer top.
    EXPECT_FALSE(isTopViewController(*root));
}

}  // namespace
