/*
 * Tests OAuthFormRequest against a loopback server that answers the token endpoint with a
 * form-encoded token string. tokenRequest fixes the consumer credentials, the nonce, a lang=fr
 * query and two post values, so only the timestamp varies in the Authorization header. The tests
 * read that timestamp back and rebuild the expected header with rvoauth_authorizationHeader. They
 * also check that post values can be left out of the signature or signing skipped, that the
 * returned token fields are parsed, and how the monitoring key is stored.
 */
#include "network/OAuthFormRequest.h"

#include <gtest/gtest.h>

#include <regex>

#include "network/RVOAuthSignature.h"
#include "platform/ns/String.h"
#include "tests/network/NetworkTestSupport.h"

using namespace networktest;
using testsupport::Reply;
using testsupport::TestServer;

namespace {

class OAuthFormRequestTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Besides the three token fields the body holds a bare "junk" and a pair with two equals
        // signs; only the token fields are checked.
        server.route("POST", "/oauth/access_token",
                     Reply::text("oauth_token=tk%2F1&oauth_token_secret=ts&user_id=42&junk&a=b=c"));
    }

    ns::Ref<OAuthFormRequest> tokenRequest() {
        auto request = ns::make<OAuthFormRequest>(ns::URL::withString(server.url("/oauth/access_token?lang=fr")));
        request->setConsumerKey("ck");
        // The space in the secret and in the "x y" post value makes percent-encoding matter in
        // both the signing key and the signed parameters.
        request->setConsumerSecret("c s");
        // A fixed nonce leaves the timestamp as the only input that changes between runs.
        request->setNonceSource([] { return std::string("n-1"); });
        request->addPostValue("x y", "name");
        request->addPostValue("1", "grade");
        return request;
    }

    TestServer server;
};

TEST_F(OAuthFormRequestTest, SignsTheFormAndItsQueryAndReadsTheReturnedToken) {
    auto request = tokenRequest();
    request->startSynchronous();
    ASSERT_FALSE(request->error());
    ASSERT_EQ(server.requestCount(), 1u);
    auto sent = server.requests().front();
    // The form body encodes the space as %20, not +, and keeps the order the values were added.
    EXPECT_EQ(sent.body, "name=x%20y&grade=1");
    // The loopback server undoes percent escapes in header values, so the exact value is read
    // from the request and only its arrival from the server.
    ASSERT_TRUE(sent.header("Authorization"));
    // rfind at position 0 tests a prefix: the header must begin with the nonce parameter.
    EXPECT_EQ(sent.header("Authorization")->rfind("OAuth oauth_nonce=\"n-1\"", 0), 0u);
    auto header = request->requestHeader("Authorization");
    ASSERT_TRUE(header);

    // Without a token secret the key is the encoded consumer secret followed by "&"; the same
    // nonce and timestamp must give the same header.
    std::smatch timestamp;
    // Taking the timestamp from the header lets the expected signature be computed for the same
    // second.
    ASSERT_TRUE(std::regex_search(*header, timestamp, std::regex("oauth_timestamp=\"(\\d+)\"")));
    RVOAuthCredentials credentials{.consumerKey = "ck", .consumerSecret = "c s"};
    RVOAuthURLParts parts{"http", "127.0.0.1", static_cast<std::uint16_t>(server.port()), "/oauth/access_token",
                          "lang=fr"};
    EXPECT_EQ(*header, rvoauth_authorizationHeader(credentials, "POST", parts, {{"name", "x y"}, {"grade", "1"}}, "n-1",
                                                   std::stoll(timestamp[1].str())));

    request->parseReturnedToken();
    // The token key is returned still percent-encoded, as the server sent it.
    EXPECT_EQ(request->returnedTokenKey(), "tk%2F1");
    EXPECT_EQ(request->returnedTokenSecret(), "ts");
    ASSERT_TRUE(request->returnedUserID());
    EXPECT_EQ(request->returnedUserID()->longLongValue(), 42);
}

TEST_F(OAuthFormRequestTest, FormValuesLeftOutOrNoSigningAtAll) {
    auto withoutValues = tokenRequest();
    // With this flag the expected header is signed over an empty parameter list. buildPostBody
    // alone produces the header; nothing is sent, as the later request count of one shows.
    withoutValues->setShouldNotIncludePostValuesWhileBuildOAuthHeaders(true);
    withoutValues->buildPostBody();
    std::smatch timestamp;
    auto header = withoutValues->requestHeader("Authorization").value_or("");
    ASSERT_TRUE(std::regex_search(header, timestamp, std::regex("oauth_timestamp=\"(\\d+)\"")));
    RVOAuthCredentials credentials{.consumerKey = "ck", .consumerSecret = "c s"};
    RVOAuthURLParts parts{"http", "127.0.0.1", static_cast<std::uint16_t>(server.port()), "/oauth/access_token",
                          "lang=fr"};
    EXPECT_EQ(header,
              rvoauth_authorizationHeader(credentials, "POST", parts, {}, "n-1", std::stoll(timestamp[1].str())));

    auto unsigned_ = tokenRequest();
    unsigned_->setShouldNotBuildOAuthHeaders(true);
    bool done = false;
    // The callback only flags completion; the main loop is run until it fires.
    unsigned_->startAsynchronous([&done](const auto&) { done = true; });
    ASSERT_TRUE(runMainLoopUntil([&done] { return done; }));
    ASSERT_EQ(server.requestCount(), 1u);
    // No Authorization header reaches the server, yet the request still completes with status 200.
    EXPECT_FALSE(server.requests().front().header("Authorization"));
    EXPECT_EQ(unsigned_->responseStatusCode(), 200);
}

TEST_F(OAuthFormRequestTest, MonitoringKeyIsKeptAndANilKeyChangesNothing) {
    auto request = tokenRequest();
    EXPECT_FALSE(getMonitoringKey(*request));
    setMonitoringKey(*request, ns::str("exam-upload"));
    // A nil key leaves the earlier key in place.
    setMonitoringKey(*request, nullptr);
    auto key = ns::cast<ns::String>(getMonitoringKey(*request));
    ASSERT_TRUE(key);
    EXPECT_EQ(key->str(), "exam-upload");
}

}  // namespace
