/*
 * Runs JSON and XML request operations against a local test server while mocks are registered,
 * checking when the mock interceptor answers with a canned reply and when a request reaches the
 * server. A mock description is bound to each request, the operation or its client is given an
 * interceptor, and the main loop is spun until a completion block fills in an Answer. The server's
 * request count shows which replies came from the network. TearDown removes every mock so
 * registrations do not carry over between tests.
 */
#include "network/RVNetworkMockHooks.h"

#include <gtest/gtest.h>

#include <atomic>

#include "network/HTTPClient.h"
#include "network/RVXMLRequestOperation.h"
#include "platform/net/JSONRequestOperation.h"
#include "platform/ns/Number.h"
#include "platform/ns/String.h"
#include "tests/network/NetworkTestSupport.h"

using namespace networktest;
using testsupport::Reply;
using testsupport::TestServer;

namespace {

// Shared by both completion blocks through a shared_ptr, so it outlives the operation and is
// filled by whichever block runs.
struct Answer {
    bool done = false;
    ns::Id reply;
    ns::Ref<ns::Error> error;
};

// Counts what it is asked and leaves every operation to the network.
class CountingInterceptor final : public net::HTTPRequestInterceptor {
    NS_OBJECT(CountingInterceptor, net::HTTPRequestInterceptor)
public:
    // Counts the start, then hands the operation to its own network connection instead of
    // answering it.
    void startConnection(net::HTTPRequestOperation& operation) override {
        ++starts;
        operation.startConnection();
    }
    // Returning an empty Id gives no canned reply; the count only shows that the interceptor was
    // consulted.
    ns::Id replyObject(net::HTTPRequestOperation&) override {
        ++replies;
        return {};
    }

    std::atomic<int> starts = 0;
    std::atomic<int> replies = 0;
};

class MockedOperations : public ::testing::Test {
protected:
    // The real route answers "network", so any reply saying network came from the server.
    void SetUp() override { server.route("GET", "/q/list", Reply::json(R"({"from":"network"})")); }
    void TearDown() override { RVNetworkMock::removeAllMocks(); }

    // A request for the path, bound to a mock description with these parameters.
    ns::Ref<ns::MutableURLRequest> boundRequest(const char* parameter) {
        auto request = ns::MutableURLRequest::withURL(ns::URL::withString(server.url("/q/list")));
        // Binds a mock description with path q/list and parameter k; it has to match what mockFor
        // builds for a registered mock to answer.
        rvnetworkmock_bindRequest(
            *request, RVNetworkMockRequest::requestWithPath("q/list", ns::Dictionary::of({{"k", ns::str(parameter)}})));
        return request;
    }

    // Runs a started operation of the given kind for a bound request, holding the interceptor,
    // until its completion block answers.
    template <class Operation>
    std::shared_ptr<Answer> run(const char* parameter, const ns::Ref<net::HTTPRequestInterceptor>& interceptor =
                                                           rvnetworkmock_operationInterceptor()) {
        auto operation = ns::make<Operation>(boundRequest(parameter));
        // A null interceptor leaves the operation without one, so the request goes to the network.
        operation->setInterceptor(interceptor);
        auto answer = std::make_shared<Answer>();
        operation->setCompletionBlockWithSuccess(
            [answer](const auto&, const ns::Id& reply) {
                answer->done = true;
                answer->reply = reply;
            },
            [answer](const auto&, const ns::Ref<ns::Error>& error) {
                answer->done = true;
                answer->error = error;
            });
        operation->start();
        // The main loop is spun until either block has set done.
        EXPECT_TRUE(runMainLoopUntil([answer] { return answer->done; }));
        return answer;
    }

    // The same through a client's own operation and queue.
    std::shared_ptr<Answer> runThrough(HTTPClient& client, const char* parameter) {
        auto answer = std::make_shared<Answer>();
        // Here the client builds the operation, so the interceptor comes from the client and not
        // from this call.
        auto operation = client.HTTPRequestOperationWithRequest(
            boundRequest(parameter),
            [answer](const auto&, const ns::Id& reply) {
                answer->done = true;
                answer->reply = reply;
            },
            [answer](const auto&, const ns::Ref<ns::Error>& error) {
                answer->done = true;
                answer->error = error;
            });
        client.enqueueHTTPRequestOperation(operation);
        EXPECT_TRUE(runMainLoopUntil([answer] { return answer->done; }));
        return answer;
    }

    ns::Ref<HTTPClient> jsonClient(ns::Ref<net::HTTPRequestInterceptor> interceptor) {
        auto client = HTTPClient::clientWithBaseURL(ns::URL::withString(server.url("/")));
        // Registering the JSON operation class makes the client's operations JSON ones, so
        // textUnder finds a dictionary in the reply.
        client->registerHTTPOperationClass(net::JSONRequestOperation::staticClass());
        client->setRequestInterceptor(std::move(interceptor));
        return client;
    }

    TestServer server;
};

ns::Ref<RVNetworkMockRequest> mockFor(const char* parameter) {
    return RVNetworkMockRequest::requestWithPath("q/list", ns::Dictionary::of({{"k", ns::str(parameter)}}));
}

// Anything other than a dictionary holding a string under key yields an empty string.
std::string textUnder(const ns::Id& reply, const char* key) {
    auto dictionary = ns::cast<ns::Dictionary>(reply);
    auto text = dictionary ? ns::cast<ns::String>(dictionary->objectForKey(key)) : nullptr;
    return text ? text->str() : std::string();
}

TEST_F(MockedOperations, CannedTextObjectAndErrorAnswerWithoutTheNetwork) {
    // Short delays keep the test quick; the text is parsed like a real JSON reply, the object is
    // handed back as it is, and the error comes back marked as mocked.
    RVNetworkMock::mockRequestWithResponseString(mockFor("text"), R"({"from":"mock text"})", 0.01);
    RVNetworkMock::mockRequestWithResponseObject(mockFor("object"),
                                                 ns::Dictionary::of({{"from", ns::str("mock object")}}), 0.01);
    RVNetworkMock::mockRequestWithError(mockFor("error"), ns::Error::make("Test", 7), 0.01);

    auto text = run<net::JSONRequestOperation>("text");
    EXPECT_EQ(textUnder(text->reply, "from"), "mock text");
    EXPECT_EQ(textUnder(run<net::JSONRequestOperation>("object")->reply, "from"), "mock object");

    auto failed = run<net::JSONRequestOperation>("error");
    ASSERT_TRUE(failed->error);
    EXPECT_EQ(failed->error->code(), 7);
    EXPECT_TRUE(RVNetworkMock::isMockedError(failed->error));

    // The XML operation gets the same marked error.
    auto xmlFailed = run<RVXMLRequestOperation>("error");
    ASSERT_TRUE(xmlFailed->error);
    EXPECT_TRUE(RVNetworkMock::isMockedError(xmlFailed->error));

    // None of these reached the server.
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(MockedOperations, UnmatchedRequestsAndOperationsWithoutTheInterceptorReachTheNetwork) {
    RVNetworkMock::mockRequestWithResponseString(mockFor("text"), R"({"from":"mock text"})", 0.01);

    // A different k matches no mock, and a null interceptor bypasses the mock even for a match, so
    // both reach the server.
    EXPECT_EQ(textUnder(run<net::JSONRequestOperation>("other")->reply, "from"), "network");
    EXPECT_EQ(textUnder(run<net::JSONRequestOperation>("text", nullptr)->reply, "from"), "network");
    EXPECT_EQ(server.requestCount(), 2u);
}

TEST_F(MockedOperations, EachClientsOperationsAskOnlyThatClientsInterceptor) {
    RVNetworkMock::mockRequestWithResponseString(mockFor("text"), R"({"from":"mock text"})", 0.01);
    auto counting = ns::make<CountingInterceptor>();
    // The three clients differ only in their interceptor: the mock's, the counting one, or none.
    auto mocked = jsonClient(rvnetworkmock_operationInterceptor());
    auto counted = jsonClient(counting);
    auto plain = jsonClient(nullptr);

    EXPECT_EQ(textUnder(runThrough(*mocked, "text")->reply, "from"), "mock text");
    // The mocked client never consults another client's interceptor.
    EXPECT_EQ(counting->starts, 0);
    EXPECT_EQ(textUnder(runThrough(*counted, "text")->reply, "from"), "network");
    EXPECT_EQ(counting->starts, 1);
    EXPECT_GE(counting->replies, 1);
    EXPECT_EQ(textUnder(runThrough(*plain, "text")->reply, "from"), "network");
    // A copy keeps the mock interceptor of the client it came from and still leaves the counting
    // one untouched.
    EXPECT_EQ(textUnder(runThrough(*mocked->copy(), "text")->reply, "from"), "mock text");
    EXPECT_EQ(counting->starts, 1);
    // Only the counted and plain clients reached the server.
    EXPECT_EQ(server.requestCount(), 2u);
}

TEST_F(MockedOperations, AResponseWithoutADelayWaitsHalfASecond) {
    // No delay is given, so the default half second applies: the operation is unfinished at 300 ms
    // and finishes later.
    RVNetworkMock::mockRequestWithResponseString(mockFor("text"), R"({"from":"mock text"})");
    auto operation = ns::make<net::JSONRequestOperation>(boundRequest("text"));
    operation->setInterceptor(rvnetworkmock_operationInterceptor());
    operation->start();
    runMainLoopFor(std::chrono::milliseconds(300));
    EXPECT_FALSE(operation->isFinished());
    EXPECT_TRUE(runMainLoopUntil([operation] { return operation->isFinished(); }));
    EXPECT_EQ(textUnder(operation->responseJSON(), "from"), "mock text");
}

}  // namespace
