/*
 * Checks the everyday request path of LZNetworkClient against a local TestServer that serves both
 * the KVNService and KQCourierService roots. For requests, it checks the application headers,
 * where each verb puts its parameters, path and query escaping, and the timeout. A table of
 * replies shows which bodies become business, parse or HTTP errors and which reach the caller
 * unchanged in shape. A last test shows that parameters the JSON writer cannot encode fail the
 * request locally instead of sending it.
 */
#include <gtest/gtest.h>

#include "foundation/ObjectSafeBlock.h"
#include "network/LZNetworkClient.h"
#include "network/LZNetworkErrorHandler.h"
#include "network/LZServiceRoots.h"
#include "platform/ns/Json.h"
#include "platform/ns/Number.h"
#include "platform/ns/String.h"
#include "tests/network/NetworkTestSupport.h"

using namespace networktest;
using testsupport::Reply;
using testsupport::TestServer;

namespace {

class NetworkRoad : public ::testing::Test {
protected:
    TestServer server;
    ServiceRootOverride examRoot{LZServiceRoots::KVNService, server.url("/api/")};
    ServiceRootOverride courierRoot{LZServiceRoots::KQCourierService, server.url("/customer/")};

    ns::Ref<LZNetworkClient> examClient() {
        auto client = HTTPClient::create<LZNetworkClient>(ns::URL::withString(kKVNServiceBaseURL()));
        // Every client from this helper sends this token in the HTTP-AUTHORIZATION header.
        client->setAuthorizationHeaderWithToken("token-123");
        return client;
    }

    std::shared_ptr<Outcome> get(const ns::Ref<LZNetworkClient>& client, const std::string& path,
                                 ns::Ref<ns::Dictionary> parameters = nullptr) {
        auto outcome = std::make_shared<Outcome>();
        client->getPath(path, parameters, recordInto(outcome));
        // Runs the main loop until the first callback, so the caller can read the outcome right
        // away.
        EXPECT_TRUE(runMainLoopUntil([&] { return outcome->calls > 0; }));
        return outcome;
    }
};

TEST_F(NetworkRoad, EveryVerbCarriesTheApplicationHeadersAndItsParametersWhereTheMethodPutsThem) {
    // Each verb needs its own route on the same path before the three requests go out together.
    for (const char* method : {"GET", "POST", "DELETE"}) {
        server.route(method, "/api/q/7/fav", Reply::json(R"({"ok":true})"));
    }
    auto client = examClient();
    auto params = ns::Dictionary::of({{"user_id", ns::str("123")}, {"n", ns::Number::withInt(5)}});
    auto outcome = std::make_shared<Outcome>();
    client->getPath("q/7/fav", params, recordInto(outcome));
    client->postPath("q/7/fav", params, recordInto(outcome));
    client->deletePath("q/7/fav", params, recordInto(outcome));
    ASSERT_TRUE(runMainLoopUntil([&] { return outcome->calls == 3; }));

    auto requests = server.requests();
    ASSERT_EQ(requests.size(), 3u);
    for (const auto& request : requests) {
        SCOPED_TRACE(request.method);
        EXPECT_EQ(request.path, "/api/q/7/fav");
        EXPECT_EQ(request.header("X-UA-ZVQ-Device"), "C-IOS-10300-MOB");
        EXPECT_EQ(request.header("HTTP-AUTHORIZATION"), "token-123");
        EXPECT_EQ(request.header("TOLV_Networking_Request_Tag"), "normal");
        // Compared against the client's own default value rather than a fixed string.
        EXPECT_EQ(request.header("Accept-Language"), client->defaultValueForHeader("Accept-Language"));
        ASSERT_TRUE(request.header("User-Agent"));
        EXPECT_NE(request.header("User-Agent")->find("; iOS 8.0; Scale/2.00)"), std::string::npos);
        // No version was set on this client, so the version header is absent.
        EXPECT_FALSE(request.header("CLIENT-VERSION"));
        // POST sends the parameters as a JSON body in insertion order; GET and DELETE put them in
        // the query and send no body and no Content-Type.
        if (request.method == "POST") {
            EXPECT_EQ(request.query, "");
            EXPECT_EQ(request.body, R"({"user_id":"123","n":5})");
            EXPECT_EQ(request.header("Content-Type"), "application/json; charset=utf-8");
        } else {
            EXPECT_EQ(request.query, "user_id=123&n=5");
            EXPECT_EQ(request.body, "");
            EXPECT_FALSE(request.header("Content-Type"));
        }
    }
    // The recorded request carries the 30 second timeout.
    EXPECT_EQ(outcome->request->timeoutInterval(), 30.0);
}

TEST_F(NetworkRoad, VersionHeaderAndEscapedPath) {
    server.route("GET", "/api/q/é x/list", Reply::json("{}"));
    auto client = examClient();
    client->setHeaderWithVersion("1.3.0");
    auto outcome = get(client, "q/é x/list", ns::Dictionary::of({{"k", ns::str("a&b")}}));
    EXPECT_FALSE(outcome->error);
    // The path is percent-encoded as UTF-8 (é becomes %C3%A9, a space becomes %20), and an &
    // inside a query value becomes %26 so it cannot split the parameter.
    EXPECT_EQ(outcome->request->URL()->absoluteString(), server.url("/api/q/%C3%A9%20x/list?k=a%26b"));
    ASSERT_EQ(server.requestCount(), 1u);
    EXPECT_EQ(server.requests()[0].header("CLIENT-VERSION"), "1.3.0");
}

TEST_F(NetworkRoad, RepliesAreCheckedBeforeTheyReachTheCaller) {
    struct Case {
        const char* name;
        Reply reply;
        const char* domain;  // nullptr: success
        std::int64_t code;
        const char* description;
    };
    // A JSON body with an empty content type is still parsed, as the "no content type" case
    // expects.
    Reply untyped = Reply::json(R"({"a":1})");
    untyped.contentType = "";
    Reply plainHTML = Reply::text("<html><body>oops</body></html>");
    Reply html = plainHTML;
    html.contentType = "text/html";
    // In the table, errno 0 means success even next to error_code, and an error object alone is
    // not a failure. errno or error_code makes a business error with that code and message, even
    // when the code is numeric text or exceeds 32 bits. HTML served as text/html is a parse error,
    // while HTML under the text reply's default type, or any status 500, fails in the HTTP
    // operation domain.
    const Case cases[] = {
        {"object", Reply::json(R"({"a":1})"), nullptr, 0, nullptr},
        {"list", Reply::json("[1,2]"), nullptr, 0, nullptr},
        {"empty body", Reply::json(""), nullptr, 0, nullptr},
        {"no content type", untyped, nullptr, 0, nullptr},
        {"errno 0 hides error_code", Reply::json(R"({"errno":0,"error_code":5})"), nullptr, 0, nullptr},
        {"courier error object", Reply::json(R"({"error":{"code":-32702,"message":"x"}})"), nullptr, 0, nullptr},
        {"errno and errmsg", Reply::json(R"({"errno":20003,"errmsg":"请先登录"})"), LZBussinessErrorDomain, 20003,
         "请先登录"},
        {"error_code and error", Reply::json(R"({"error_code":5,"error":"e"})"), LZBussinessErrorDomain, 5, "e"},
        {"numeric text errno", Reply::json(R"({"errno":"20003"})"), LZBussinessErrorDomain, 20003, nullptr},
        {"code beyond 32 bits", Reply::json(R"({"errno":4294967296})"), LZBussinessErrorDomain, 4294967296, nullptr},
        {"html as html", html, LZParseErrorDomain, 0, nullptr},
        {"html as text", plainHTML, net::kHTTPOperationErrorDomain, 0, nullptr},
        {"server error", Reply::json(R"({"a":1})", 500), net::kHTTPOperationErrorDomain, 0, nullptr},
    };
    auto client = examClient();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Routing the same path again replaces the previous reply, so one client runs every case
        // in turn.
        server.route("GET", "/api/reply", c.reply);
        auto outcome = get(client, "reply");
        EXPECT_EQ(outcome->calls, 1);
        if (!c.domain) {
            EXPECT_FALSE(outcome->error) << outcome->error->description();
            continue;
        }
        ASSERT_TRUE(outcome->error);
        // On failure, no parsed reply is handed over alongside the error.
        EXPECT_FALSE(outcome->reply);
        EXPECT_EQ(outcome->error->domain(), c.domain);
        // A zero code or null description in the table means that field is not checked.
        if (c.code) {
            EXPECT_EQ(outcome->error->code(), c.code);
        }
        if (c.description) {
            EXPECT_EQ(outcome->error->localizedDescription(), c.description);
        }
    }
}

TEST_F(NetworkRoad, ParseErrorsCarryTheParsersTextAndTheBody) {
    Reply html = Reply::text("<html>x</html>");
    html.contentType = "text/html";
    server.route("GET", "/api/page", html);
    auto outcome = get(examClient(), "page");
    ASSERT_TRUE(outcome->error);
    const auto& info = *outcome->error->userInfo();
    // The parse error keeps the raw body, the domain of the parser's own error and the parser's
    // debug text.
    EXPECT_EQ(info[LZParseErrorResponseStringKey]->description(), "<html>x</html>");
    EXPECT_EQ(info[LZOriginalErrorDomainKey]->description(), ns::kCocoaErrorDomain);
    EXPECT_TRUE(info[ns::kDebugDescriptionErrorKey]);
}

TEST_F(NetworkRoad, RepliesKeepTheirShape) {
    server.route("GET", "/api/list", Reply::json(R"([{"title":"t","url":"u"}])"));
    server.route("GET", "/api/status", Reply::json(R"({"level":"b1","n":"3"})"));
    auto client = examClient();
    // A top-level JSON array comes back as ns::Array and an object as ns::Dictionary, with string
    // values kept as strings.
    auto list = ns::cast<ns::Array>(get(client, "list")->reply);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->count(), 1u);
    auto status = ns::cast<ns::Dictionary>(get(client, "status")->reply);
    ASSERT_TRUE(status);
    EXPECT_EQ(status->objectForKey("level")->description(), "b1");
}

TEST_F(NetworkRoad, ParametersThatCannotBeWrittenFailTheRequestInsteadOfSendingItEmpty) {
    server.route("POST", "/api/feedback", Reply::json("{}"));
    auto client = examClient();
    auto outcome = std::make_shared<Outcome>();
    // Raw data has no JSON form, so writing the body fails in the Cocoa error domain before
    // anything is sent.
    client->postPath("feedback", ns::Dictionary::of({{"content", ns::Data::fromString("bytes")}}), recordInto(outcome));
    ASSERT_TRUE(runMainLoopUntil([&] { return outcome->calls == 1; }));
    ASSERT_TRUE(outcome->error);
    EXPECT_EQ(outcome->error->domain(), ns::kCocoaErrorDomain);
    // Extra loop time shows that no request went out later and the callback did not fire twice.
    runMainLoopFor(std::chrono::milliseconds(100));
    EXPECT_EQ(server.requestCount(), 0u);
    EXPECT_EQ(outcome->calls, 1);
}

}  // namespace
