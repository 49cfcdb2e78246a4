/*
 * Covers the browser's sharing, mail, map overlay, unplaced address strip, request replacement and
 * cookie cleaning. SharingBrowser overrides the share hook to record each title and link instead
 * of presenting anything, so the share test can compare the collected pairs. The other tests show
 * a browser from browserOn, drive its button handlers, and read its views and items.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/net/HTTPCookieStorage.h"
#include "platform/ui/MailComposeViewController.h"
#include "platform/ui/MapView.h"
#include "tests/navigation/BrowserFixture.h"

namespace {

using browsertest::BrowserTest;
using ns::make;
using ns::Ref;

// A subclass that shares what the browser hands it.
class SharingBrowser final : public LZUniversalWebViewController {
    NS_OBJECT(SharingBrowser, LZUniversalWebViewController)
public:
    // Records each pair in call order, so consecutive presses can be compared as a list.
    void shareWebpageWithTitle(const std::string& title, const std::string& url) override {
        shared.emplace_back(title, url);
    }
    std::vector<std::pair<std::string, std::string>> shared;
};

using LZBrowserShareTest = BrowserTest;

// Sharing drops the gsid parameter and keeps the rest, including an encoded ampersand:
// /a?gsid=s1&x=1 is shared as /a?x=1, and /b?y=%26&gsid=s2 as /b?y=%26.
TEST_F(LZBrowserShareTest, SharingHandsOverThePageTitleAndItsLinkWithoutTheSession) {
    auto browser = make<SharingBrowser>();
    browser->initWithURLString(server.url("/a?gsid=s1&x=1"));
    show(browser);
    browser->retweetButtonPressed(nullptr);
    browser->webView()->loadRequest(ns::URLRequest::withURL(ns::URL::withString(server.url("/b?y=%26&gsid=s2"))));
    ASSERT_TRUE(settle(browser));
    browser->retweetButtonPressed(nullptr);
    // The page's title comes on the next turn of the run loop.
    host_.runOnce();
    EXPECT_EQ(browser->shared, (std::vector<std::pair<std::string, std::string>>{{"Page a", server.url("/a?x=1")},
                                                                                 {"Page b", server.url("/b?y=%26")}}));
}

// When mail cannot be sent, nothing is presented. When it can, a plain-text mail carries the share
// link as its body under a fixed subject, and finishing it dismisses the composer without moving
// the browser's wrapper view.
TEST_F(LZBrowserShareTest, AMailCarriesTheShareLinkWhenMailCanBeSent) {
    auto browser = browserOn("/a");
    show(browser);
    browser->mailButtonPressed(nullptr);
    EXPECT_FALSE(browser->presentedViewController());

    ui::MailComposeViewController::setCanSendMail(true);
    browser->setLinkForShare(std::string("http://s.example/short"));
    browser->mailButtonPressed(nullptr);
    // Mail ability is switched off right after the press, so nothing later in the test or suite
    // inherits it.
    ui::MailComposeViewController::setCanSendMail(false);
    host_.runFor(1);
    auto mail = ns::cast<ui::MailComposeViewController>(browser->presentedViewController());
    ASSERT_TRUE(mail);
    EXPECT_EQ(mail->subject(), "分享内容");
    EXPECT_EQ(mail->messageBody(), "http://s.example/short");
    EXPECT_FALSE(mail->isBodyHTML());
    // The wrapper frame is saved before dismissal so it can be compared afterwards.
    auto wrapper = browser->view()->superview()->frame();

    mail->finishWithResult(ui::MailComposeResult::Sent);
    host_.runFor(1);
    EXPECT_FALSE(browser->presentedViewController());
    // Today's screens lie under the status bar: nothing is moved.
    EXPECT_EQ(browser->view()->superview()->frame(), wrapper);
}

// Setting a map makes the browser its delegate, leaves only back enabled, and hides the mode
// toggle. Pins share one red, dropping view under LZAnnotationViewIdentifier, with no callout or
// interaction, and the user location gets no view. Back removes the map, clears its delegate, and
// restores refresh and the toggle.
TEST_F(LZBrowserShareTest, AMapOverThePageTakesBackAndTurnsOffForwardAndRefresh) {
    auto browser = browserOn("/a");
    show(browser);
    auto map = make<ui::MapView>(browser->view()->bounds());
    browser->view()->addSubview(map);
    browser->setMapView(map);
    EXPECT_EQ(map->delegate().get(), browser.get());
    EXPECT_TRUE(browser->backButtonItem()->isEnabled());
    EXPECT_FALSE(browser->forwardButtonItem()->isEnabled());
    EXPECT_FALSE(browser->refreshButtonItem()->isEnabled());
    EXPECT_EQ(browser->navigationItem()->rightBarButtonItem(), browser->emptyButtonItem());

    auto place = make<ui::PointAnnotation>();
    map->addAnnotation(place);
    auto pin = ns::cast<ui::PinAnnotationView>(map->viewForAnnotation(place.get()));
    ASSERT_TRUE(pin);
    EXPECT_EQ(pin->reuseIdentifier(), "LZAnnotationViewIdentifier");
    EXPECT_TRUE(pin->animatesDrop());
    EXPECT_FALSE(pin->canShowCallout());
    EXPECT_FALSE(pin->isEnabled());
    EXPECT_EQ(pin->pinColor(), ui::PinAnnotationColor::Red);
    EXPECT_FALSE(browser->mapViewViewForAnnotation(*map, map->userLocation()));
    map->removeAnnotation(place.get());
    auto other = make<ui::PointAnnotation>();
    // Once its annotation is removed, the pin view is reused for the next annotation and rebound
    // to it.
    EXPECT_EQ(browser->mapViewViewForAnnotation(*map, other).get(), pin.get());
    EXPECT_EQ(pin->annotation(), other);

    browser->backButtonPressed(nullptr);
    EXPECT_FALSE(browser->mapView());
    EXPECT_FALSE(map->superview());
    EXPECT_FALSE(map->delegate());
    EXPECT_TRUE(browser->refreshButtonItem()->isEnabled());
    EXPECT_FALSE(browser->backButtonItem()->isEnabled());
    EXPECT_NE(browser->navigationItem()->rightBarButtonItem(), browser->emptyButtonItem());
}

// The strip is built 20 high across the full view width but never added. Its indicator sits at (5,
// 3), and the label runs from 5 past the indicator to 5 before the strip's right edge.
TEST_F(LZBrowserShareTest, TheAddressStripIsBuiltButPlacedNowhere) {
    auto browser = browserOn("/a");
    show(browser);
    auto strip = browser->addressBarView();
    ASSERT_TRUE(strip);
    EXPECT_FALSE(strip->superview());
    EXPECT_EQ(strip->frame(), cg::makeRect(0, 0, browser->view()->bounds().size.width, 20));
    EXPECT_FALSE(strip->isUserInteractionEnabled());
    EXPECT_TRUE(browser->activityIndicator()->isAnimating());
    auto indicator = browser->activityIndicator()->frame();
    EXPECT_EQ(indicator.origin, (cg::Point{5, 3}));
    auto label = browser->addressLabel()->frame();
    EXPECT_DOUBLE_EQ(label.origin.x, indicator.origin.x + indicator.size.width + 5);
    EXPECT_DOUBLE_EQ(label.origin.x + label.size.width, strip->bounds().size.width - 5);
}

// replaceRequest loads the new request in place of the old one. cleanCookiesForURL removes the
// cookies for the given URL and keeps the others; given null, it empties the whole store.
TEST_F(LZBrowserShareTest, ARequestCanBeReplacedAndCookiesCleaned) {
    auto browser = browserOn("/a");
    show(browser);
    browser->replaceRequest(ns::URLRequest::withURL(ns::URL::withString(server.url("/c"))));
    ASSERT_TRUE(settle(browser));
    EXPECT_EQ(browser->navigationItem()->title(), "Page c");
    EXPECT_EQ(browser->request()->URL()->absoluteString(), server.url("/c"));

    auto storage = ns::HTTPCookieStorage::sharedHTTPCookieStorage();
    auto kept = ns::URL::withString("http://kept.example/");
    auto cleaned = ns::URL::withString("http://cleaned.example/");
    storage->setCookiesFromResponse({"a=1"}, *kept, nullptr);
    storage->setCookiesFromResponse({"b=2"}, *cleaned, nullptr);
    LZUniversalWebViewController::cleanCookiesForURL(cleaned);
    EXPECT_TRUE(storage->cookiesForURL(*cleaned).empty());
    EXPECT_EQ(storage->cookiesForURL(*kept).size(), 1u);
    LZUniversalWebViewController::cleanCookiesForURL(nullptr);
    EXPECT_TRUE(storage->cookies().empty());
}

}  // namespace
