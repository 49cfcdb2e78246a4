#include <gtest/gtest.h>

#include "network/HTTPClient.h"
#include "platform/net/URLError.h"
#include "platform/ns/String.h"
#include "tests/network/NetworkTestSupport.h"

using namespace networktest;
using testsupport::Reply;
using testsupport::TestServer;

namespace {

class HTTPClientOperations : public ::testing::Test {
protected:
    TestServer server;
    ns::Ref<HTTPClient> client = HTTPClient::clientWithBaseURL(ns::URL::withString(server.url("/api/")));
};

TEST_F(HTTPClientOperations, EachVerbSendsItsMethodWithParametersInTheQueryOrTheBody) {
    struct Case {
        const char* method;
        void (HTTPClient::*send)(const std::string&, const ns::Ref<ns::Dictionary>&,
                                 net::HTTPRequestOperation::SuccessBlock, net::HTTPRequestOperation::FailureBlock);
        const char* query;
        const char* body;
    };
    const Case cases[] = {
        {"GET", &HTTPClient::getPath, "q=1", ""},
        {"DELETE", &HTTPClient::deletePath, "q=1", ""},
        {"POST", &HTTPClient::postPath, "", R"({"q":"1"})"},
        {"PUT", &HTTPClient::putPath, "", R"({"q":"1"})"},
        {"PATCH", &HTTPClient::patchPath, "", R"({"q":"1"})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method);
        server.route(c.method, "/api/item", Reply::text("done"));
        std::string reply;
        int calls = 0;
        (client.get()->*c.send)(
            "item", ns::Dictionary::of({{"q", ns::str("1")}}),
            [&](const auto&, const ns::Id& object) {
                ++calls;
                auto data = ns::cast<ns::Data>(object);
                reply = data ? std::string(data->view()) : "";
            },
            [&](const auto&, const ns::Ref<ns::Error>&) { ++calls; });
        ASSERT_TRUE(runMainLoopUntil([&] { return calls > 0; }));
        EXPECT_EQ(reply, "done");
        auto sent = server.requests().back();
        EXPECT_EQ(sent.method, c.method);
        EXPECT_EQ(sent.query, c.query);
        EXPECT_EQ(sent.body, c.body);
    }
}

TEST_F(HTTPClientOperations, AFailingVerbCallsOnlyTheFailureBlock) {
    server.route("GET", "/api/missing", Reply::text("no", 404));
    int successes = 0;
    ns::Ref<ns::Error> error;
    client->getPath(
        "missing", nullptr, [&](const auto&, const ns::Id&) { ++successes; },
        [&](const auto&, const ns::Ref<ns::Error>& failure) { error = failure; });
    ASSERT_TRUE(runMainLoopUntil([&] { return error != nullptr; }));
    EXPECT_EQ(successes, 0);
}

TEST_F(HTTPClientOperations, ATokenWithALineBreakFailsTheRequestUnsent) {
    server.route("GET", "/api/item", Reply::text("done"));
    client->setAuthorizationHeaderWithToken("t\r\nX-Injected: 1");
    int successes = 0;
    ns::Ref<ns::Error> error;
    client->getPath(
        "item", nullptr, [&](const auto&, const ns::Id&) { ++successes; },
        [&](const auto&, const ns::Ref<ns::Error>& failure) { error = failure; });
    ASSERT_TRUE(runMainLoopUntil([&] { return error != nullptr; }));
    EXPECT_EQ(successes, 0);
    EXPECT_EQ(error->code(), ns::URLErrorBadURL);
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(HTTPClientOperations, ABatchReportsProgressForEachMemberThenCompletesAfterTheirOwnBlocks) {
    for (const char* path : {"/api/a", "/api/b", "/api/c"}) server.route("GET", path, Reply::text(path));
    std::vector<ns::Ref<net::HTTPRequestOperation>> operations;
    int ownBlocks = 0;
    for (const char* path : {"a", "b", "c"}) {
        operations.push_back(client->HTTPRequestOperationWithRequest(
            client->requestWithMethod("GET", path, nullptr), [&](const auto&, const ns::Id&) { ++ownBlocks; },
            nullptr));
    }
    std::vector<std::pair<std::size_t, std::size_t>> progress;
    std::vector<ns::Ref<net::HTTPRequestOperation>> completed;
    int ownBlocksAtCompletion = -1;
    client->enqueueBatchOfHTTPRequestOperations(
        operations, [&](std::size_t finished, std::size_t total) { progress.emplace_back(finished, total); },
        [&](const auto& members) {
            completed = members;
            ownBlocksAtCompletion = ownBlocks;
        });
    ASSERT_TRUE(runMainLoopUntil([&] { return !completed.empty(); }));
    ASSERT_EQ(progress.size(), 3u);
    for (std::size_t i = 0; i < progress.size(); ++i) {
        EXPECT_EQ(progress[i].second, 3u);
        EXPECT_GE(progress[i].first, i + 1);
    }
    EXPECT_EQ(ownBlocksAtCompletion, 3);
    ASSERT_EQ(completed.size(), 3u);
    for (const auto& operation : completed) EXPECT_TRUE(operation->isFinished());
}

TEST_F(HTTPClientOperations, ABatchOfRequestsAndAnEmptyBatchBothComplete) {
    server.route("GET", "/api/a", Reply::text("a"));
    std::size_t members = 99;
    client->enqueueBatchOfHTTPRequestOperationsWithRequests(
        {client->requestWithMethod("GET", "a", nullptr), client->requestWithMethod("GET", "a", nullptr)}, nullptr,
        [&](const auto& operations) { members = operations.size(); });
    ASSERT_TRUE(runMainLoopUntil([&] { return members != 99; }));
    EXPECT_EQ(members, 2u);
    EXPECT_EQ(server.requestCount(), 2u);

    bool emptyDone = false;
    client->enqueueBatchOfHTTPRequestOperations({}, nullptr,
                                                [&](const auto& operations) { emptyDone = operations.empty(); });
    EXPECT_TRUE(runMainLoopUntil([&] { return emptyDone; }));
}

}  // namespace
