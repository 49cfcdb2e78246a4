/*
 * Checks that an application-wide error handler, set through setLZApplicationErrorHandler, also
 * reaches clients that existed before it was set, whether they are shared clients or a freshly
 * created one. A helper builds a GET wrapper on a client, passes a failure through the client's
 * handleError, and captures what the wrapper's failure callback receives. With no handler
 * installed, the failure arrives unchanged. With a RewritingHandler installed, the handler sees
 * the original error and the caller gets the handler's replacement.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "network/LZNetworkClient.h"
#include "network/LZNetworkOAuthClient.h"
#include "network/LZUniversalNetworkClient.h"

namespace {

// Rewrites every failure, so the caller can tell whether it passed through.
class RewritingHandler : public RVNetworkErrorHandler {
public:
    // Records the incoming error and answers with a new error in domain "handled" with code 7, so
    // the test can tell the two apart.
    ns::Ref<ns::Error> handleError(const ns::Ref<ns::Error>& error,
                                   const ns::Ref<RVHTTPRequestOperationWrapper>&) override {
        seen = error;
        return ns::Error::make("handled", 7);
    }
    ns::Ref<ns::Error> seen;
};

// Installs a handler for the life of the object and removes it after.
class InstalledHandler {
public:
    explicit InstalledHandler(std::shared_ptr<RVNetworkErrorHandler> handler) {
        setLZApplicationErrorHandler(std::move(handler));
    }
    // Clearing the handler on destruction means each loop iteration starts its first check with no
    // handler installed.
    ~InstalledHandler() { setLZApplicationErrorHandler(nullptr); }
    InstalledHandler(const InstalledHandler&) = delete;
    InstalledHandler& operator=(const InstalledHandler&) = delete;
};

// The error a failure reaches the caller with.
ns::Ref<ns::Error> reportedFailure(RVNetworkBaseClient& client, const ns::Ref<ns::Error>& failure) {
    ns::Ref<ns::Error> reported;
    auto request = client.requestWithMethod("GET", "p", nullptr);
    auto wrapper = client.wrapperWithRequest(
        request, nullptr,
        [&](const ns::Ref<RVHTTPRequestOperationWrapper>&, const ns::Ref<ns::Error>& error) { reported = error; });
    client.handleError(failure, wrapper);
    return reported;
}

}  // namespace

TEST(LZApplicationErrorHandler, ClientsMadeBeforeTheHandlerIsInstalledUseIt) {
    const std::function<ns::Ref<RVNetworkBaseClient>()> makers[] = {
        [] { return ns::Ref<RVNetworkBaseClient>(LZNetworkClient::sharedClient()); },
        [] { return ns::Ref<RVNetworkBaseClient>(LZNetworkOAuthClient::sharedClient()); },
        [] {
            return ns::Ref<RVNetworkBaseClient>(
                HTTPClient::create<LZNetworkClient>(ns::URL::withString("http://127.0.0.1:9/a/")));
        },
    };
    for (const auto& make : makers) {
        auto client = make();
        auto failure = ns::Error::make("transport", -1004);
        // Before any handler is installed, the very same error object reaches the caller.
        EXPECT_EQ(reportedFailure(*client, failure), failure);

        auto handler = std::make_shared<RewritingHandler>();
        // Scoped to this iteration, so the next maker's first check runs without a handler again.
        InstalledHandler installed(handler);
        auto reported = reportedFailure(*client, failure);
        EXPECT_EQ(handler->seen, failure);
        ASSERT_TRUE(reported);
        EXPECT_EQ(reported->domain(), "handled");
    }
}
