/*
 * Tests the product screen, which asks the sample service's /json/conver.asp for one product and
 * shows its picture, title and price, with buy and share buttons in a toolbar. The fixture pushes
 * the page on a phone of a given size and system version and returns the logged request.
 * closePhone releases every screen and clears the service log so tables of cases can reopen. The
 * shared messaging manager is reset before and after each test. Cases drive taps on the picture
 * and toolbar items, the share sheet's item blocks, service faults, leaving early and reference
 * images, and read what the messaging kit and the application recorded.
 */
#include "shell/legacy/QadixProductViewController.h"

#include "navigation/LZWebViewController.h"
#include "platform/kits/KitCallLog.h"
#include "platform/kits/MessagingKit.h"
#include "platform/ns/Text.h"
#include "platform/ui/Application.h"
#include "shell/KVNKitSettings.h"
#include "shell/legacy/LZWeChatManager.h"
#include "tests/shell/legacy/ShopScreenFixture.h"
#include "tests/support/LongestMeasuredText.h"
#include "tests/support/ReferenceImage.h"
#include "tools/sample_service/Fault.h"
#include "ui/LZCustomActionSheetItem.h"
#include "ui/LZShownText.h"
#include "ui/LZToolbarButtonItem.h"
#include "ui/ViewSizes.h"

namespace {

using sampleservice::Fault;

// Method and path as the service's fault table keys them; each setFault below targets the product
// reply.
constexpr const char* kProductRoute = "GET /json/conver.asp";

class QadixProductViewControllerTest : public ShopScreenFixture {
protected:
    void SetUp() override {
        ShopScreenFixture::SetUp();
        // Resetting the shared manager means a test that counts its registration calls sees it
        // made anew.
        LZWeChatManager::resetSharedManagerForTesting();
    }
    void TearDown() override {
        page_.reset();
        LZWeChatManager::resetSharedManagerForTesting();
        ShopScreenFixture::TearDown();
    }

    // The product page pushed on the phone, once its reply has been shown.
    sampleservice::LoggedRequest open(std::optional<std::string> path, double width = 375, double height = 667,
                                      const std::string& systemVersion = "8.0") {
        startPhone(width, height, true, systemVersion);
        page_ = ns::make<QadixProductViewController>();
        // The optional path is passed on as it is; nullopt leaves the page without a number, and
        // the request then has an empty query.
        page_->setPath(std::move(path));
        push(page_);
        return waitForRequest("/json/conver.asp");
    }

    std::string productAddress(const char* number) const {
        return service_->roots().origin + "/static/shop/product-" + number + ".html";
    }

    // The toolbar's buy (0) or share (1) button.
    ns::Ref<ui::View> toolbarButton(std::size_t index) const {
        // Only LZToolbarButtonItem items count, in toolbar order, so other items do not shift the
        // indices. An index past the end gives null.
        std::vector<ns::Ref<ui::View>> buttons;
        for (const auto& item : page_->toolBar()->items()) {
            if (auto button = ns::cast<LZToolbarButtonItem>(item)) buttons.push_back(button->customView());
        }
        return index < buttons.size() ? buttons[index] : nullptr;
    }

    std::vector<kits::KitCall> messagesSent() const {
        std::vector<kits::KitCall> sent;
        // Keeps only the sendMessage calls among the messaging kit's recorded calls, so
        // registerApp and others are left out.
        for (const auto& call : kits::KitCallLog::callsOf(kits::MessagingKit::kName)) {
            if (call.operation == "sendMessage") sent.push_back(call);
        }
        return sent;
    }

    // Another phone comes next.
    void closePhone() {
        // Only the product page is popped. The log is cleared at the end so the next open's
        // waitForRequest sees its own request.
        navigation_->popViewControllerAnimated(false);
        page_.reset();
        navigation_.reset();
        first_.reset();
        window_.reset();
        host_.reset();
        service_->log().clear();
    }

    ns::Ref<QadixProductViewController> page_;
};

TEST_F(QadixProductViewControllerTest, AskTheShopWithoutATokenAndShowTheProductDecoded) {
    struct Case {
        const char* name;
        double width, height;
        const char* systemVersion;
        double pictureTop, gap;
    };
    // Worked frames for 4.7-inch on 8.0: the picture is at y 70, the title at 70 + 300 + 8 = 378,
    // and the price at the title's bottom + 8. On 4-inch the picture starts at 85 and the gap is
    // 25, so the title is at 410. Below 7 the picture starts at 6. The picture is at x 60 and
    // 200×300 in every case.
    const Case cases[] = {{"4.7-inch", 375, 667, "8.0", 70, 8},
                          {"4-inch", 320, 568, "8.0", 85, 25},
                          {"4.7-inch below 7", 375, 667, "6.1", 6, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto request = open(std::string("1003"), c.width, c.height, c.systemVersion);
        EXPECT_EQ(request.method, "GET");
        EXPECT_EQ(request.query, "ID=1003");
        EXPECT_FALSE(header(request, "HTTP-AUTHORIZATION"));
        EXPECT_EQ(page_->title(), "宝贝详情");

        EXPECT_EQ(page_->textLabel()->text(), "专四词汇 3000 & 例句");
        EXPECT_EQ(page_->priceLabel()->text(), "¥ 32.00 / 册");
        // productID holds the product's page address from the reply, which buying opens.
        EXPECT_EQ(page_->productID(), productAddress("1003"));
        EXPECT_EQ(page_->contentImageView()->imageUrl(), service_->roots().origin + "/static/shop/zhuansi-words.png");
        EXPECT_EQ(page_->contentImageView()->frame(), cg::makeRect(60, c.pictureTop, 200, 300));
        EXPECT_EQ(left(*page_->textLabel()), 15);
        EXPECT_EQ(top(*page_->textLabel()), c.pictureTop + 300 + c.gap);
        EXPECT_GT(height(*page_->textLabel()), 0);
        EXPECT_EQ(left(*page_->priceLabel()), 15);
        EXPECT_EQ(top(*page_->priceLabel()), bottom(*page_->textLabel()) + c.gap);
        // The toolbar is 44 high at the bottom of the view and spans the phone's width.
        EXPECT_EQ(page_->toolBar()->frame(), cg::makeRect(0, height(*page_->view()) - 44, c.width, 44));

        closePhone();
    }
}

TEST_F(QadixProductViewControllerTest, ThePictureAndTheBuyItemOpenTheProductPageInAPlainBrowser) {
    open(std::string("1001"));
    // The picture and the buy button each push a request-mode browser on the product address. A
    // pop without animation and one host turn bring back the product page before the next control.
    for (const ns::Ref<ui::View>& control : {ns::Ref<ui::View>(page_->contentImageView()), toolbarButton(0)}) {
        ASSERT_TRUE(control);
        ASSERT_TRUE(host_->tap(*control));
        host_->runFor(0.5);
        auto browser = ns::cast<LZWebViewController>(topScreen());
        ASSERT_TRUE(browser);
        EXPECT_EQ(browser->browserMode(), LZWebBrowserModeRequest);
        EXPECT_EQ(browser->originalURL()->absoluteString(), productAddress("1001"));
        navigation_->popViewControllerAnimated(false);
        host_->runOnce();
    }
}

// Buying opens the page the reply names only when it is a web page: a local file, a script or
// another application's link opens nothing, whichever control is tapped.
TEST_F(QadixProductViewControllerTest, BuyingOpensOnlyAWebPage) {
    struct Case {
        const char* name;
        std::string action;
        bool opens;
    };
    const std::string page = productAddress("1001");
    // Only http and https, in any letter case, open a browser. Every other scheme opens nothing,
    // even tel and the application's own scheme, which the application is set to open.
    const Case cases[] = {
        {"a local file", "file:///etc/passwd", false},
        {"a local file in capitals", "FILE:///etc/passwd", false},
        {"a script", "javascript:alert(1)", false},
        {"a data page", "data:text/html,<b>x</b>", false},
        {"a call", "tel:10086", false},
        {"the application's own link", "tolvmivra://browser/close", false},
        {"a web page over https in capitals", "HTTPS://shop.example/p/1", true},
        {"the product's page", page, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service_->setFault(
            kProductRoute,
            Fault::body({{"productlist", sampleservice::Json::array({{{"action", c.action}, {"title", "x"}}})}}));
        open(std::string("1001"));
        ASSERT_EQ(page_->productID(), c.action);
        // With these schemes openable, any hand-off of the action to the application would be
        // recorded in openedURLs, and the count must stay the same.
        ui::Application::sharedApplication()->setOpenableSchemes({"tel", "tolvmivra"});
        const auto opened = ui::Application::sharedApplication()->openedURLs().size();
        for (const ns::Ref<ui::View>& control : {ns::Ref<ui::View>(page_->contentImageView()), toolbarButton(0)}) {
            ASSERT_TRUE(control);
            ASSERT_TRUE(host_->tap(*control));
            host_->runFor(0.5);
            auto browser = ns::cast<LZWebViewController>(topScreen());
            EXPECT_EQ(bool(browser), c.opens);
            if (browser) {
                EXPECT_EQ(browser->originalURL()->absoluteString(), c.action);
                navigation_->popViewControllerAnimated(false);
                host_->runOnce();
            }
        }
        EXPECT_EQ(ui::Application::sharedApplication()->openedURLs().size(), opened);
        ui::Application::sharedApplication()->setOpenableSchemes({});
        closePhone();
    }
}

TEST_F(QadixProductViewControllerTest, TheShareSheetOffersTheTwoMessagingScenesTheMicroblogAndCancel) {
    open(std::string("1002"));
    ASSERT_TRUE(tapLaidOut(*toolbarButton(1)));
    host_->runFor(0.5);
    EXPECT_TRUE(LZCustomActionSheet::isShowing());

    auto sheet = page_->shareSheet();
    EXPECT_EQ(sheet->sheetTitle(), "分享到");
    std::vector<std::string> icons;
    for (const auto& item : sheet->iconItems()) {
        icons.push_back(item->itemTitle().value_or(""));
        EXPECT_TRUE(item->itemIcon() && item->itemHighlightedIcon()) << icons.back();
    }
    // Exactly three icon items, each with a normal and a highlighted icon, then a single "取消" text
    // item.
    EXPECT_EQ(icons, (std::vector<std::string>{"微信好友", "朋友圈", "絮札"}));
    ASSERT_EQ(sheet->textItems().size(), 1u);
    EXPECT_EQ(sheet->textItems()[0]->itemTitle(), "取消");

    const std::string title = "TEF 听力强化训练 · 附音频";
    const std::string address = productAddress("1002");
    // With the messaging app installed, the first two items each send one message, differing only
    // in the scene argument "0" or "1". Without it, nothing is sent.
    for (const bool installed : {true, false}) {
        SCOPED_TRACE(installed ? "installed" : "not installed");
        kits::MessagingKit::scriptAppInstalled(installed);
        kits::KitCallLog::clear();
        sheet->iconItems()[0]->itemSelectBlock()();
        sheet->iconItems()[1]->itemSelectBlock()();
        if (installed) {
            EXPECT_EQ(messagesSent(),
                      (std::vector<kits::KitCall>{
                          {"MessagingKit", "sendMessage", {"分享链接", title, address, "0", "media", "thumbnail"}},
                          {"MessagingKit", "sendMessage", {"分享链接", title, address, "1", "media", "thumbnail"}}}));
        } else {
            EXPECT_TRUE(messagesSent().empty());
        }
    }

    // The microblog app answers its scheme; without it the call fails silently.
    const auto application = ui::Application::sharedApplication();
    std::string hostAndPort = service_->roots().origin.substr(std::string("http://").size());
    hostAndPort.replace(hostAndPort.find(':'), 1, "%3A");
    application->setOpenableSchemes({"tolvmivra"});
    sheet->iconItems()[2]->itemSelectBlock()();
    ASSERT_FALSE(application->openedURLs().empty());
    EXPECT_EQ(application->openedURLs().back(),
              "tolvmivra://sendmivra?content=http%3A%2F%2F" + hostAndPort + "%2Fstatic%2Fshop%2Fproduct-1002.html");
    // Once the scheme is no longer openable, the same item opens nothing and openedURLs keeps its
    // size.
    application->setOpenableSchemes({});
    const auto opened = application->openedURLs().size();
    sheet->iconItems()[2]->itemSelectBlock()();
    EXPECT_EQ(application->openedURLs().size(), opened);
}

TEST_F(QadixProductViewControllerTest, TheManagerRegistersItsOwnApplicationIDFromTheSettings) {
    kits::KitCallLog::clear();
    // Two calls to sharedManager register the app once, using messagingDirectAppID, which must
    // differ from messagingAppID.
    LZWeChatManager::sharedManager();
    LZWeChatManager::sharedManager();
    const auto appID = KVNKitSettings::load().messagingDirectAppID;
    ASSERT_TRUE(appID);
    EXPECT_NE(appID, KVNKitSettings::load().messagingAppID) << "the manager's ID is its own";
    EXPECT_EQ(kits::KitCallLog::callsOf(kits::MessagingKit::kName),
              (std::vector<kits::KitCall>{{"MessagingKit", "registerApp", {*appID}}}));
}

TEST_F(QadixProductViewControllerTest, WithoutAProductThePageStaysEmptyAndNeitherBuysNorShares) {
    struct Case {
        const char* name;
        std::optional<std::string> path;
        const char* query;
    };
    // An unknown number sends ID=9, and no number sends an empty query. Both leave the labels
    // empty and the product ID and picture address unset.
    const Case cases[] = {{"unknown number", std::string("9"), "ID=9"}, {"no number", std::nullopt, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(open(c.path).query, c.query);
        EXPECT_EQ(page_->textLabel()->text().value_or(""), "");
        EXPECT_EQ(page_->priceLabel()->text().value_or(""), "");
        EXPECT_FALSE(page_->productID());
        EXPECT_FALSE(page_->contentImageView()->imageUrl());

        kits::MessagingKit::scriptAppInstalled(true);
        ui::Application::sharedApplication()->setOpenableSchemes({"tolvmivra"});
        kits::KitCallLog::clear();
        const auto opened = ui::Application::sharedApplication()->openedURLs().size();
        // With the app installed and the scheme openable, taps on the picture, buy and share push
        // no browser and show no sheet. Even calling the sheet's item blocks sends nothing and
        // opens no URL.
        ASSERT_TRUE(host_->tap(*page_->contentImageView()));
        ASSERT_TRUE(tapLaidOut(*toolbarButton(0)));
        ASSERT_TRUE(tapLaidOut(*toolbarButton(1)));
        host_->runFor(0.5);
        EXPECT_EQ(topScreen().get(), page_.get()) << "no browser";
        EXPECT_FALSE(LZCustomActionSheet::isShowing());
        const auto sheet = page_->shareSheet();
        for (const auto& item : sheet->iconItems()) item->itemSelectBlock()();
        EXPECT_TRUE(messagesSent().empty());
        EXPECT_EQ(ui::Application::sharedApplication()->openedURLs().size(), opened);
        ui::Application::sharedApplication()->setOpenableSchemes({});

        closePhone();
    }
}

// Texts of any size: the page shows, and lays out, their start only. The fault's text of
// 3 × (bound + 1) bytes holds more characters than the bound, none longer than three bytes.
TEST_F(QadixProductViewControllerTest, AHugeTitleAndPriceAreShownAndMeasuredInPart) {
    LongestMeasuredText measured;
    // The fault replaces both title and price with the huge text.
    service_->setFault(kProductRoute, Fault::hugeText({"title", "price"}, 3 * (LZShownTextLimit + 1)));
    open(std::string("1001"));
    for (const auto& label : {page_->textLabel(), page_->priceLabel()}) {
        const auto shown = label->text().value_or("");
        EXPECT_EQ(ns::utf16Length(shown), LZShownTextLimit + 1) << shown.substr(0, 30);
        EXPECT_TRUE(shown.ends_with("…")) << shown.substr(0, 30);
    }
    // Layout is forced before the measure is checked, so any measuring of the labels has already
    // happened.
    window_->layoutIfNeeded();
    EXPECT_LE(measured.units(), LZShownTextLimit + 1) << "a text of the product was laid out whole";
}

TEST_F(QadixProductViewControllerTest, ATransportErrorShowsTheHandlersHUDOverTheWindow) {
    // Dropping the connection before headers shows the network HUD and leaves the text and product
    // ID empty.
    service_->setFault(kProductRoute, Fault::of(Fault::Kind::DropBeforeHeaders));
    open(std::string("1001"));
    EXPECT_EQ(shownHUDText(window_), "哎呀，网络不给力，稍后再试试吧");
    EXPECT_EQ(page_->textLabel()->text().value_or(""), "");
    EXPECT_FALSE(page_->productID());
}

TEST_F(QadixProductViewControllerTest, LeavingBeforeTheReplyChangesNothing) {
    auto hold = std::make_shared<sampleservice::ReplyHold>();
    // The product reply is held until release(), so the page can be pushed and popped before it
    // arrives.
    service_->setFault(kProductRoute, Fault::held(hold));
    startPhone();
    ns::Weak<QadixProductViewController> weak;
    {
        auto page = ns::make<QadixProductViewController>();
        page->setPath(std::string("1001"));
        weak = ns::Weak<QadixProductViewController>(page);
        push(page);
        navigation_->popViewControllerAnimated(false);
        host_->runFor(0.5);
    }
    // When the scope ends, the last local reference to the page is gone, and the weak reference
    // confirms the page was freed.
    EXPECT_FALSE(weak.lock()) << "the page is gone";
    // Releasing the held reply afterwards must settle every request, show no HUD and leave the
    // first screen on top.
    hold->release();
    EXPECT_TRUE(requestsSettled(*host_));
    EXPECT_FALSE(shownHUDText(window_));
    EXPECT_EQ(topScreen().get(), first_.get());
}

TEST_F(QadixProductViewControllerTest, TheProductPageAndItsShareSheetLookAsTheyShould) {
    open(std::string("1003"));
    // Waits until the picture has loaded so the reference image includes it.
    ASSERT_TRUE(runUntil([&] { return page_->contentImageView()->imageLoaded(); }));
    host_->runFor(1.0);
    EXPECT_TRUE(testsupport::windowMatchesReference(*host_, *window_, "shell/legacy/product_page.png"));
    ASSERT_TRUE(tapLaidOut(*toolbarButton(1)));
    host_->runFor(1.0);
    // The open share sheet is compared against a whole-screen image instead of the window.
    EXPECT_TRUE(testsupport::screenMatchesReference(*host_, "shell/legacy/product_share_sheet.png"));
}

}  // namespace
