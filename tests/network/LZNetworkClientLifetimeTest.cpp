/*
 * Exercises how LZNetworkClient requests behave when their owner, their client or a pending resend
 * goes away. The fixture points the KVNService root at a local TestServer and builds clients from
 * that root. The tests tie requests to an owner object through safe-block identifiers and check
 * that releasing the owner cancels the operations and suppresses their callbacks. They also check
 * that a wrapper kept by an error handler keeps its client alive for a resend, and that
 * cancelAllRequests drops a resend still waiting for its delay.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

#include "foundation/ObjectSafeBlock.h"
#include "network/LZHTTPRequestOperationWrapper.h"
#include "network/LZNetworkClient.h"
#include "network/LZServiceRoots.h"
#include "platform/ns/String.h"
#include "tests/network/NetworkTestSupport.h"

using namespace networktest;
using testsupport::Reply;
using testsupport::TestServer;

namespace {

class NetworkLifetime : public ::testing::Test {
protected:
    TestServer server;
    // Overrides the root for the fixture's lifetime, so kKVNServiceBaseURL() used by examClient
    // leads to the local server.
    ServiceRootOverride examRoot{LZServiceRoots::KVNService, server.url("/api/")};

    ns::Ref<LZNetworkClient> examClient() {
        return HTTPClient::create<LZNetworkClient>(ns::URL::withString(kKVNServiceBaseURL()));
    }
};

// Takes every failure over, as the captcha sheet does.
class HoldingHandler : public RVNetworkErrorHandler {
public:
    ns::Ref<ns::Error> handleError(const ns::Ref<ns::Error>&,
                                   const ns::Ref<RVHTTPRequestOperationWrapper>& wrapper) override {
        held = wrapper;
        // Returning no error means the handler has taken the failure over; the second test shows
        // the caller's callback then does not run.
        return nullptr;
    }
    ns::Ref<RVHTTPRequestOperationWrapper> held;
};

TEST_F(NetworkLifetime, AnOwnerThatGoesBeforeTheReplyCancelsItsRequestsAndHearsNothing) {
    // Both replies are held until the owner has gone.
    auto hold = std::make_shared<sampleservice::ReplyHold>();
    server.route("POST", "/api/feedback", testsupport::heldJSON(hold, R"({"ok":1})"));
    server.route("GET", "/api/other", testsupport::heldJSON(hold, "{}"));

    auto client = examClient();
    auto owner = ns::str("screen");
    auto gone = std::make_shared<Outcome>();
    auto first = client->postPath("feedback", ns::Dictionary::of({{"content", ns::str("c")}}), recordInto(gone));
    auto second = client->getPath("other", nullptr, recordInto(gone));
    first->setSafeBlockObjectIdentifier(safeBlockIdentifier(*owner));
    second->setSafeBlockObjectIdentifier(safeBlockIdentifier(*owner));
    // Both requests must be parked on the hold at the server before the owner is released, so the
    // cancel is tested on requests already in flight.
    ASSERT_TRUE(hold->waitUntilWaiting(2, std::chrono::seconds(60)));
    const std::vector<ns::Ref<net::HTTPRequestOperation>> operations = {first->operation(), second->operation()};

    // Dropping the last reference to the owner is what triggers the cancel: both wrappers lose
    // their operations and each operation reports cancelled.
    owner.reset();
    EXPECT_FALSE(first->operation());
    EXPECT_FALSE(second->operation());
    for (const auto& operation : operations) EXPECT_TRUE(operation->isCancelled());
    hold->release();

    // A request without an owner always calls back. Sent once the cancelled ones have ended, its
    // answer takes the same queues after anything of theirs.
    for (const auto& operation : operations) operation->waitUntilFinished();
    auto unowned = std::make_shared<Outcome>();
    client->getPath("other", nullptr, recordInto(unowned));
    // Waiting for the unowned reply also gives any stray callback from the cancelled requests time
    // to arrive before gone is checked.
    EXPECT_TRUE(runMainLoopUntil([&] { return unowned->calls == 1; }));
    EXPECT_EQ(gone->calls, 0);
}

TEST_F(NetworkLifetime, AWrapperKeepsItsClientForALaterResend) {
    server.route("GET", "/api/captcha", Reply::json(R"({"errno":5,"annotations":{"cpt":"c1"}})"));
    auto handler = std::make_shared<HoldingHandler>();
    auto outcome = std::make_shared<Outcome>();
    {
        auto client = examClient();
        client->registerErrorHandler(handler);
        // The errno reply is a business error, which goes to the registered handler; the handler
        // keeps the wrapper and the caller's callback stays pending.
        client->getPath("captcha", nullptr, recordInto(outcome));
    }
    ASSERT_TRUE(runMainLoopUntil([&] { return bool(handler->held); }));
    EXPECT_EQ(outcome->calls, 0);

    // The client is no longer referenced by anybody but the wrapper the handler kept.
    server.route("GET", "/api/captcha", Reply::json(R"({"ok":1})"));
    ns::cast<LZHTTPRequestOperationWrapper>(handler->held)
        ->resendWithCaptchaInfo(ns::Dictionary::of({{"cptcode", ns::str("42")}, {"cpt", ns::str("c1")}}));
    ASSERT_TRUE(runMainLoopUntil([&] { return outcome->calls == 1; }));
    EXPECT_FALSE(outcome->error);
    ASSERT_EQ(server.requestCount(), 2u);
    // The captcha values reach the resend as query parameters, in the order they were given.
    EXPECT_EQ(server.requests()[1].query, "cptcode=42&cpt=c1");
    // Releases the last reference to the wrapper, and with it the client it kept.
    handler->held.reset();
}

TEST_F(NetworkLifetime, CancellingDuringTheResendDelaySendsNothing) {
    server.route("GET", "/api/x", Reply::json("{}"));
    auto client = examClient();
    auto outcome = std::make_shared<Outcome>();
    auto wrapper = client->getPath("x", nullptr, recordInto(outcome));
    ASSERT_TRUE(runMainLoopUntil([&] { return outcome->calls == 1; }));

    // The resend waits before it is sent, so cancelAllRequests here catches it while still
    // pending; 500 ms of main loop is longer than that wait, which shows nothing was sent and no
    // second callback came.
    wrapper->resendWithProperties(ns::Dictionary::of({{"a", ns::str("1")}}));
    client->cancelAllRequests();
    runMainLoopFor(std::chrono::milliseconds(500));
    EXPECT_EQ(server.requestCount(), 1u);
    EXPECT_EQ(outcome->calls, 1);
}

}  // namespace
