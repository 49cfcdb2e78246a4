#include "network/RVNetworkMockHooks.h"

#include <gtest/gtest.h>

#include "network/RVXMLRequestOperation.h"
#include "platform/net/JSONRequestOperation.h"
#include "platform/ns/Number.h"
#include "platform/ns/String.h"
#include "tests/network/NetworkTestSupport.h"

using namespace networktest;
using testsupport::Reply;
using testsupport::TestServer;

namespace {

struct Answer {
    bool done = false;
    ns::Id reply;
    ns::Ref<ns::Error> error;
};

class MockedOperations : public ::testing::Test {
protected:
    void SetUp() override {
        server.route("GET", "/q/list", Reply::json(R"({"from":"network"})"));
        rvnetworkmock_installOperationHooks();
    }
    void TearDown() override {
        rvnetworkmock_removeOperationHooks();
        RVNetworkMock::removeAllMocks();
    }

    // Runs a started operation of the given kind for the path, bound to a mock description with
    // these parameters, until its completion block answers.
    template <class Operation>
    std::shared_ptr<Answer> run(const char* parameter) {
        auto request = ns::MutableURLRequest::withURL(ns::URL::withString(server.url("/q/list")));
        rvnetworkmock_bindRequest(
            *request, RVNetworkMockRequest::requestWithPath("q/list", ns::Dictionary::of({{"k", ns::str(parameter)}})));
        auto operation = ns::make<Operation>(request);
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
        EXPECT_TRUE(runMainLoopUntil([answer] { return answer->done; }));
        return answer;
    }

    TestServer server;
};

ns::Ref<RVNetworkMockRequest> mockFor(const char* parameter) {
    return RVNetworkMockRequest::requestWithPath("q/list", ns::Dictionary::of({{"k", ns::str(parameter)}}));
}

std::string textUnder(const ns::Id& reply, const char* key) {
    auto dictionary = ns::cast<ns::Dictionary>(reply);
    auto text = dictionary ? ns::cast<ns::String>(dictionary->objectForKey(key)) : nullptr;
    return text ? text->str() : std::string();
}

}  // namespace

TEST_F(MockedOperations, CannedTextObjectAndErrorAnswerWithoutTheNetwork) {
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

    auto xmlFailed = run<RVXMLRequestOperation>("error");
    ASSERT_TRUE(xmlFailed->error);
    EXPECT_TRUE(RVNetworkMock::isMockedError(xmlFailed->error));

    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(MockedOperations, UnmatchedRequestsAndRemovedHooksReachTheNetwork) {
    RVNetworkMock::mockRequestWithResponseString(mockFor("text"), R"({"from":"mock text"})", 0.01);

    EXPECT_EQ(textUnder(run<net::JSONRequestOperation>("other")->reply, "from"), "network");
    rvnetworkmock_removeOperationHooks();
    EXPECT_EQ(textUnder(run<net::JSONRequestOperation>("text")->reply, "from"), "network");
    EXPECT_EQ(server.requestCount(), 2u);
}

TEST_F(MockedOperations, AResponseWithoutADelayWaitsHalfASecond) {
    RVNetworkMock::mockRequestWithResponseString(mockFor("text"), R"({"from":"mock text"})");
    auto request = ns::MutableURLRequest::withURL(ns::URL::withString(server.url("/q/list")));
    rvnetworkmock_bindRequest(*request, mockFor("text"));
    auto operation = ns::make<net::JSONRequestOperation>(request);
    operation->start();
    runMainLoopFor(std::chrono::milliseconds(300));
    EXPECT_FALSE(operation->isFinished());
    EXPECT_TRUE(runMainLoopUntil([operation] { return operation->isFinished(); }));
    EXPECT_EQ(textUnder(operation->responseJSON(), "from"), "mock text");
}
