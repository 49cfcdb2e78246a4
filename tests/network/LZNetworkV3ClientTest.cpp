/*
 * Exercises LZNetworkV3Client against a loopback TestServer that the captcha service root is
 * pointed at. fetch builds a client on kLZCaptchaServiceBaseURL and sends a GET to the captcha
 * path with o=xml&entry=login. It runs the main loop until the completion block has fired once.
 * The tests cover XML replies read into dictionaries, array paths that force arrays, and failures
 * mapped to parse, business or HTTP operation errors. Paths outside the captcha interfaces come
 * back as raw data.
 */
#include <gtest/gtest.h>

#include "network/LZNetworkClient.h"
#include "network/LZNetworkErrorHandler.h"
#include "network/LZServiceRoots.h"
#include "platform/ns/Array.h"
#include "platform/ns/String.h"
#include "tests/network/NetworkTestSupport.h"

using namespace networktest;
using testsupport::Reply;
using testsupport::TestServer;

namespace {

// Builds a text reply with an overridden content type, text/xml by default so most cases are read
// as XML.
Reply xml(std::string body, std::string contentType = "text/xml") {
    Reply reply = Reply::text(std::move(body));
    reply.contentType = std::move(contentType);
    return reply;
}

class CaptchaClient : public ::testing::Test {
protected:
    TestServer server;
    // Declared after server because members initialize in declaration order, so server.url("/") is
    // ready when the root is overridden.
    ServiceRootOverride captchaRoot{LZServiceRoots::CaptchaService, server.url("/")};
    const std::string path = "interface/f/ttt/captcha/get.php";

    // The outcome is shared with the completion block through recordInto so it outlives this call.
    // Without a reply, the expectation fails after the ten-second main-loop limit. The default
    // nullopt forces no key to an array.
    std::shared_ptr<Outcome> fetch(RVArrayQueryPaths arrayPaths = std::nullopt) {
        auto client = HTTPClient::create<LZNetworkV3Client>(ns::URL::withString(kLZCaptchaServiceBaseURL()));
        auto outcome = std::make_shared<Outcome>();
        client->getPath(path, ns::Dictionary::of({{"o", ns::str("xml")}, {"entry", ns::str("login")}}), arrayPaths,
                        recordInto(outcome));
        EXPECT_TRUE(runMainLoopUntil([&] { return outcome->calls == 1; }));
        return outcome;
    }
};

// The ampersand is escaped twice: the XML parser decodes "&amp;amp;" once, so q reads "2 &amp; 3",
// showing no second unescaping.
TEST_F(CaptchaClient, ReadsTheChallengeFromAnXMLReply) {
    server.route("GET", "/" + path,
                 xml("<?xml version=\"1.0\"?><r><pic>http://127.0.0.1/c.png</pic><q>2 &amp;amp; 3</q>"
                     "<cpt>c1</cpt><entry>login</entry></r>"));
    auto outcome = fetch();
    ASSERT_FALSE(outcome->error) << outcome->error->description();
    auto reply = ns::cast<ns::Dictionary>(outcome->reply);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->objectForKey("q")->description(), "2 &amp; 3");
    EXPECT_EQ(reply->objectForKey("cpt")->description(), "c1");
    // Parameters go out in the order given, not sorted by key, since "entry" would sort before
    // "o".
    EXPECT_EQ(server.requests().at(0).query, "o=xml&entry=login");
}

TEST_F(CaptchaClient, ArrayPathsTravelToTheOperation) {
    server.route("GET", "/" + path, xml("<r><cpt>c1</cpt></r>", "application/xml"));
    // Listing "cpt" makes its single element come back as an array instead of a string.
    auto outcome = fetch(std::vector<std::string>{"cpt"});
    auto reply = ns::cast<ns::Dictionary>(outcome->reply);
    ASSERT_TRUE(reply);
    EXPECT_TRUE(ns::cast<ns::Array>(reply->objectForKey("cpt")));
}

TEST_F(CaptchaClient, HTMLPagesAndBusinessErrorsFail) {
    struct Case {
        const char* name;
        Reply reply;
        const char* domain;
        std::int64_t code;
    };
    // An HTML content type gives parse error 1100, and broken XML a parse error of any code. An
    // errno in the body gives a business error with that code. A JSON content type fails in the
    // HTTP operation domain.
    const Case cases[] = {
        {"html page", xml("<html><body>busy</body></html>", "text/html"), LZParseErrorDomain, 1100},
        {"malformed", xml("<r><a></r>"), LZParseErrorDomain, 0},
        {"business error", xml("<r><errno>5</errno><errmsg>m</errmsg></r>"), LZBussinessErrorDomain, 5},
        {"json content type", xml("<r/>", "application/json"), net::kHTTPOperationErrorDomain, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.route("GET", "/" + path, c.reply);
        auto outcome = fetch();
        ASSERT_TRUE(outcome->error);
        EXPECT_EQ(outcome->error->domain(), c.domain);
        // A zero code in the table means only the domain is checked.
        if (c.code) {
            EXPECT_EQ(outcome->error->code(), c.code);
        }
    }
}

// The captcha client itself reads only its captcha paths as XML; here a JSON body on another path
// arrives as ns::Data with no error.
TEST_F(CaptchaClient, OnlyRequestsToTheCaptchaInterfacesAreReadAsXML) {
    server.route("GET", "/other", Reply::json(R"({"a":1})"));
    auto client = HTTPClient::create<LZNetworkV3Client>(ns::URL::withString(kLZCaptchaServiceBaseURL()));
    auto outcome = std::make_shared<Outcome>();
    client->getPath("other", nullptr, recordInto(outcome));
    ASSERT_TRUE(runMainLoopUntil([&] { return outcome->calls == 1; }));
    // The plain operation hands the body over unread.
    EXPECT_FALSE(outcome->error);
    EXPECT_TRUE(ns::cast<ns::Data>(outcome->reply));
}

}  // namespace
