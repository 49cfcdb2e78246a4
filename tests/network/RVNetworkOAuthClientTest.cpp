/*
 * Checks that the OAuth client signs requests as the published photo example does, using a fixed
 * clock and nonce so the signature is repeatable. It also checks that the port and the POST body
 * enter the signature, and that no header is added when signing is switched off.
 */
#include "network/RVNetworkOAuthClient.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/ns/Clock.h"
#include "platform/ns/String.h"

namespace {

class RVNetworkOAuthClientTest : public ::testing::Test {
protected:
    // The clock's time becomes the oauth_timestamp checked below.
    void SetUp() override { ns::Clock::install(std::make_shared<ns::ManualClock>(1191242096.0)); }
    void TearDown() override { ns::Clock::install(nullptr); }

    ns::Ref<RVNetworkOAuthClient> clientOn(const char* base) {
        auto client = HTTPClient::create<RVNetworkOAuthClient>(ns::URL::withString(base));
        client->setConsumerKey("dpf43f3p2l4k3l03");
        client->setConsumerSecret("kd24iq12o263ja94");
        client->setTokenKey("nnch734d00sl2jdk");
        client->setTokenSecret("pfsferu6ol9j7j98");
        // A fixed nonce, together with the fixed clock, makes every header for the same request
        // identical.
        client->setNonceSource([] { return std::string("kllo9940pd9333jh"); });
        return client;
    }
};

const ns::Ref<ns::Dictionary> kPhotoParameters =
    ns::Dictionary::of({{"file", ns::str("vacation.jpg")}, {"size", ns::str("original")}});

TEST_F(RVNetworkOAuthClientTest, SignsTheQueryOfAGetAsThePublishedExampleDoes) {
    auto request = clientOn("http://photos.example.net/")->normalRequestWithMethod("GET", "photos", kPhotoParameters);
    auto header = request->valueForHTTPHeaderField("Authorization").value_or("");
    EXPECT_NE(header.find("oauth_signature=\"tR3%2BTy81lMeYAr%2FFid0kMTYa%2FWM%3D\""), std::string::npos) << header;
    EXPECT_NE(header.find("oauth_timestamp=\"1191242096\""), std::string::npos);
}

TEST_F(RVNetworkOAuthClientTest, ThePortAndThePostBodyAreSigned) {
    auto header = [&](const char* base, const char* method) {
        return clientOn(base)
            ->normalRequestWithMethod(method, "photos", kPhotoParameters)
            ->valueForHTTPHeaderField("Authorization");
    };
    // Same parameters, same everything but the port: the signatures must differ.
    EXPECT_NE(header("http://photos.example.net:8080/", "GET"), header("http://photos.example.net/", "GET"));
    // Port 80 on http is the default, so it signs the same as no port at all.
    EXPECT_EQ(header("http://photos.example.net:80/", "GET"), header("http://photos.example.net/", "GET"));
    // The POST carries the same members in its body, and they are signed there.
    EXPECT_EQ(header("http://photos.example.net/", "POST")->find("tR3%2BTy81lMeYAr"), std::string::npos);
    // Without parameters the POST body is empty; its header differing from the one with parameters
    // shows that the body is signed.
    auto post = clientOn("http://photos.example.net/")->normalRequestWithMethod("POST", "photos", nullptr);
    EXPECT_NE(post->valueForHTTPHeaderField("Authorization"), header("http://photos.example.net/", "POST"));
}

TEST_F(RVNetworkOAuthClientTest, NoHeaderWhenSigningIsOff) {
    auto client = clientOn("http://photos.example.net/");
    // Signing switched off means no Authorization header at all, not an empty one.
    client->setShouldNotBuildOAuthHeaders(true);
    EXPECT_FALSE(
        client->normalRequestWithMethod("GET", "photos", kPhotoParameters)->valueForHTTPHeaderField("Authorization"));
}

}  // namespace
