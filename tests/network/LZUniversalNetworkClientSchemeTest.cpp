/*
 * Checks which URL scheme LZNetworkClient and WiFiClient put on requests, and how clients follow
 * fallback and server-switch notifications. schemeOfARequestOn builds a client on a root,
 * optionally configures it, and reads the scheme of a GET request for "p". Service roots are
 * pointed at loopback addresses through environment overrides that last one test. The cases cover
 * https roots, three successful fallbacks moving a Wi-Fi client to http, the advert client
 * ignoring switches and disabled defaults, and other clients following a test-server switch.
 */
#include <gtest/gtest.h>

#include "network/LZNetworkClient.h"
#include "network/LZServiceRoots.h"
#include "platform/ns/Array.h"
#include "platform/ns/NotificationCenter.h"
#include "platform/ns/Number.h"
#include "platform/ns/String.h"
#include "tests/network/NetworkTestSupport.h"

using networktest::ServiceRootOverride;
using networktest::WiFiClient;

namespace {

// configure runs before the request is built, so flags it sets affect the scheme chosen.
template <class Client>
std::string schemeOfARequestOn(const std::string& root, void (*configure)(Client&) = nullptr) {
    auto client = HTTPClient::create<Client>(ns::URL::withString(root));
    if (configure) configure(*client);
    return client->requestWithMethod("GET", "p", nullptr)->URL()->scheme();
}

}  // namespace

TEST(LZUniversalNetworkClientScheme, ConfiguredRootsKeepTheirSchemeUnlessFallbackIsAllowed) {
    // Both overrides last until the end of the test, when their destructors unset the variables.
    ServiceRootOverride courier{LZServiceRoots::KQCourierService, "https://127.0.0.1:9/customer/"};
    ServiceRootOverride exam{LZServiceRoots::KVNService, "http://127.0.0.1:9/api/"};
    // The device reports no Wi-Fi: a plain client asks for http, but an https root stays https.
    EXPECT_EQ(schemeOfARequestOn<LZNetworkClient>(kKQCourierServiceBaseURL()), "https");
    // Without Wi-Fi an http root stays http.
    EXPECT_EQ(schemeOfARequestOn<LZNetworkClient>(kKVNServiceBaseURL()), "http");
    // A client given a null base URL takes the courier root.
    EXPECT_EQ(HTTPClient::create<LZNetworkClient>(nullptr)->baseURL()->absoluteString(), kKQCourierServiceBaseURL());
    // On Wi-Fi an http root is upgraded to https; ignoring reachability or disabling server
    // switching keeps it http, as the next two checks show.
    EXPECT_EQ(schemeOfARequestOn<WiFiClient>(kKVNServiceBaseURL()), "https");
    EXPECT_EQ(schemeOfARequestOn<WiFiClient>(kKVNServiceBaseURL(),
                                             [](WiFiClient& c) { c.setIgnoreReachabilityStatus(true); }),
              "http");
    EXPECT_EQ(
        schemeOfARequestOn<WiFiClient>(kKVNServiceBaseURL(), [](WiFiClient& c) { c.setDisableServerSwitching(true); }),
        "http");

    // A client made after the _ALLOWS_HTTP_FALLBACK variable is set asks for http even on the
    // https courier root.
    ServiceRootOverride allow{std::string(LZServiceRoots::KQCourierService) + "_ALLOWS_HTTP_FALLBACK", "1"};
    EXPECT_EQ(schemeOfARequestOn<LZNetworkClient>(kKQCourierServiceBaseURL()), "http");
}

TEST(LZUniversalNetworkClientScheme, ThreeFallbacksTurnWiFiClientsToHTTPUntilReachabilityChanges) {
    auto client = HTTPClient::create<WiFiClient>(ns::URL::withString("http://127.0.0.1:9/api/"));
    // Starts the client from a fresh reachability state, as the notification does later, so the
    // fallbacks below count from zero.
    client->reachabilityChanged();
    for (int i = 0; i < 2; ++i) client->didSuccessAfterSwitchHTTPS2HTTP();
    EXPECT_EQ(client->connectionURLScheme(), "https");
    // The third success after switching to http moves the client to http; two were not enough.
    client->didSuccessAfterSwitchHTTPS2HTTP();
    EXPECT_EQ(client->connectionURLScheme(), "http");
    // A reachability change puts the client back on https.
    ns::NotificationCenter::defaultCenter()->postNotificationName(kNetworkReachabilityChangedNotification);
    EXPECT_EQ(client->connectionURLScheme(), "https");
}

TEST(LZUniversalNetworkClientScheme, TheAdvertClientNeverMovesAndDropsItsDisabledDefaults) {
    auto client = HTTPClient::create<LZNetworkV3ADClient>(ns::URL::withString("http://127.0.0.1:9/x/"));
    client->setDefaultParameter("gsid", ns::str("g"));
    client->setDefaultParameter("keep", ns::str("k"));
    client->setDefaultQueryParameter("s", ns::str("s"));
    // Only "keep" reaches the URL: the advert client drops gsid and the default query parameter s.
    auto request = client->normalRequestWithMethod("GET", "p", nullptr);
    EXPECT_EQ(request->URL()->absoluteString(), "http://127.0.0.1:9/x/p?keep=k");
    EXPECT_FALSE(client->errorHandler());
    // The switch notification carries a URL and an ignore flag; the advert client keeps its base
    // URL regardless.
    ns::NotificationCenter::defaultCenter()->postNotificationName(
        kNotifySelectedTestURLWithIgnoreSupport,
        ns::Array::of({ns::str("http://127.0.0.2"), ns::Number::withBool(true)}));
    EXPECT_EQ(client->baseURL()->absoluteString(), "http://127.0.0.1:9/x/");
}

TEST(LZUniversalNetworkClientScheme, TheTestServerSwitchMovesOtherClients) {
    auto client = HTTPClient::create<LZNetworkClient>(ns::URL::withString("http://127.0.0.1:9/api/"));
    // The false flag leaves ignoreReachabilityStatus off.
    ns::NotificationCenter::defaultCenter()->postNotificationName(
        kNotifySelectedTestURLWithIgnoreSupport,
        ns::Array::of({ns::str("https://127.0.0.3"), ns::Number::withBool(false)}));
    // The client takes the notified host with http and the /2/ path, though the notification named
    // https.
    EXPECT_EQ(client->baseURL()->absoluteString(), "http://127.0.0.3/2/");
    EXPECT_FALSE(client->ignoreReachabilityStatus());
}
