#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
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

// The file a process of the test makes once it is that far into its exit: the server answers the
// child's request only then. Named after the test's process, the child's parent.
std::string exitingMark(pid_t test) {
    return (std::filesystem::temp_directory_path() / ("at-exit-" + std::to_string(test))).string();
}

// What the child's exit uses: the mark's path, and the request, which the exit waits for. Made
// before the exit's hook is registered, they are destroyed only after it has run.
char exitingPath[4096];
ns::Ref<net::JSONRequestOperation> inFlight;

// Registered before main, so it runs after every static made later has been destroyed: it says
// so, and the child's reply, let go then, arrives while the process is that far into its exit.
// Beyond the system's calls it touches only what was made before it.
const bool kHoldsTheExit = [] {
    if (std::getenv(kChildURL)) {
        std::atexit([] {
            const int file = ::open(exitingPath, O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
            if (file >= 0) ::close(file);
            const auto limit = std::chrono::steady_clock::now() + 60s;
            while (inFlight && !inFlight->isFinished() && std::chrono::steady_clock::now() < limit)
                std::this_thread::sleep_for(1ms);
        });
    }
    return true;
}();

TEST(NetworkAtExit, ChildLeavingARequestInFlight) {
    const char* url = std::getenv(kChildURL);
    if (!url) GTEST_SKIP() << "run by AReplyArrivingAsTheProcessEndsTouchesNothingDestroyed";
    ASSERT_TRUE(kHoldsTheExit);
    const auto mark = exitingMark(::getppid());
    ASSERT_LT(mark.size(), sizeof exitingPath);
    mark.copy(exitingPath, mark.size());
    net::NetworkActivityIndicatorManager::sharedManager()->setEnabled(true);
    auto operation = ns::make<net::JSONRequestOperation>(ns::URLRequest::withURL(ns::URL::withString(url)));
    operation->setCompletionBlockWithSuccess(
        [](const ns::Ref<net::HTTPRequestOperation>&, const ns::Id&) {},
        [](const ns::Ref<net::HTTPRequestOperation>&, const ns::Ref<ns::Error>&) {});
    ns::make<ns::OperationQueue>()->addOperation(operation);
    inFlight = operation;
    ASSERT_TRUE(ns::RunLoop::main()->runUntil([&] { return operation->isExecuting(); }, 60s));
}

TEST(NetworkAtExit, AReplyArrivingAsTheProcessEndsTouchesNothingDestroyed) {
    if (std::getenv(kChildURL)) GTEST_SKIP();
    const auto exiting = exitingMark(::getpid());
    TestServer server;
    server.route("GET", "/late", [&](const testsupport::RecordedRequest&) {
        const auto limit = std::chrono::steady_clock::now() + 60s;
        while (!std::filesystem::exists(exiting) && std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(1ms);
        Reply late = Reply::json(R"({"late":true})");
        late.headers.emplace_back("Set-Cookie", "seen=1");
        return late;
    });
    const int status = testsupport::runTestInChild("NetworkAtExit.ChildLeavingARequestInFlight",
                                                   std::string(kChildURL) + "=" + server.url("/late"));
    EXPECT_EQ(server.requestCount(), 1);
    EXPECT_TRUE(std::filesystem::exists(exiting)) << "the child reached its exit";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child wait status " << status;
    std::filesystem::remove(exiting);
}

}  // namespace
