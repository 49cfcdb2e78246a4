#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/dispatch/RunLoop.h"
#include "platform/net/JSONRequestOperation.h"
#include "platform/net/NetworkActivityIndicatorManager.h"
#include "platform/net/OperationQueue.h"
#include "tests/support/ChildTest.h"
#include "tests/support/TestServer.h"

namespace {

using namespace std::chrono_literals;
using testsupport::Reply;
using testsupport::TestServer;

constexpr const char* kChildURL = "LZ_AT_EXIT_CHILD_URL";

// Registered before main, so it runs after every static made later has been destroyed: the
// child's reply arrives while the process is that far into its exit.
const bool kHoldsTheExit = [] {
    if (std::getenv(kChildURL)) std::atexit([] { std::this_thread::sleep_for(800ms); });
    return true;
}();

TEST(NetworkAtExit, ChildLeavingARequestInFlight) {
    const char* url = std::getenv(kChildURL);
    if (!url) GTEST_SKIP() << "run by AReplyArrivingAsTheProcessEndsTouchesNothingDestroyed";
    ASSERT_TRUE(kHoldsTheExit);
    net::NetworkActivityIndicatorManager::sharedManager()->setEnabled(true);
    auto operation = ns::make<net::JSONRequestOperation>(ns::URLRequest::withURL(ns::URL::withString(url)));
    operation->setCompletionBlockWithSuccess(
        [](const ns::Ref<net::HTTPRequestOperation>&, const ns::Id&) {},
        [](const ns::Ref<net::HTTPRequestOperation>&, const ns::Ref<ns::Error>&) {});
    ns::make<ns::OperationQueue>()->addOperation(operation);
    ns::RunLoop::main()->runUntil([] { return false; }, 100ms);
}

TEST(NetworkAtExit, AReplyArrivingAsTheProcessEndsTouchesNothingDestroyed) {
    if (std::getenv(kChildURL)) GTEST_SKIP();
    TestServer server;
    Reply late = Reply::json(R"({"late":true})");
    late.delay = 300ms;
    late.headers.emplace_back("Set-Cookie", "seen=1");
    server.route("GET", "/late", late);
    const int status = testsupport::runTestInChild("NetworkAtExit.ChildLeavingARequestInFlight",
                                                   std::string(kChildURL) + "=" + server.url("/late"));
    EXPECT_EQ(server.requestCount(), 1);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child wait status " << status;
}

}  // namespace
