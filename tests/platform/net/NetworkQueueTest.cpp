/*
 * Checks NetworkQueue with FormDataRequest against a local TestServer. Queued requests do not
 * start until go(). The QueueRecorder delegate hears every finish, fail and redirect on the main
 * thread, and it decides whether a redirect is followed. A request cancelled while under way is
 * never reported. SetUp points the application home at a temporary folder and sets the delegate,
 * and TearDown clears the home again.
 */
#include "platform/net/NetworkQueue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "platform/dispatch/RunLoop.h"
#include "platform/dispatch/Thread.h"
#include "platform/ns/Paths.h"
#include "tests/platform/ns/TemporaryFolder.h"
#include "tests/support/TestServer.h"

namespace {

using namespace std::chrono_literals;
using testsupport::Reply;
using testsupport::TestServer;

// Turns each delegate call into a string of the event, then the request's current URL path. onMain
// stays true only if every call came on the main thread.
class QueueRecorder : public ns::Object, public net::NetworkQueueDelegate {
public:
    void requestDidFinish(const ns::Ref<net::FormDataRequest>& request) override { record("finish", request); }
    void requestDidFail(const ns::Ref<net::FormDataRequest>& request) override { record("fail", request); }
    // The event names the target path and then the request's current path, e.g. "redirect /new
    // /old". Calling redirectToURL follows the redirect; leaving it out keeps the request at the
    // 302.
    void requestWillRedirectToURL(const ns::Ref<net::FormDataRequest>& request, const ns::Ref<ns::URL>& url) override {
        record("redirect " + url->path(), request);
        if (follow) request->redirectToURL(url);
    }

    void record(const std::string& what, const ns::Ref<net::FormDataRequest>& request) {
        events.push_back(what + " " + request->URL()->path());
        onMain = onMain && ns::Thread::isMainThread();
    }
    std::vector<std::string> events;
    bool follow = true;
    bool onMain = true;
};

class NetworkQueueTest : public testing::Test {
protected:
    void SetUp() override {
        ns::setApplicationHomeDirectory(home.path());
        queue->setDelegate(recorder);
    }
    void TearDown() override { ns::setApplicationHomeDirectory(std::nullopt); }

    ns::Ref<net::FormDataRequest> get(const std::string& path) {
        auto request = ns::make<net::FormDataRequest>(ns::URL::withString(server.url(path)));
        request->setRequestMethod("GET");
        return request;
    }
    // Delegate calls arrive on the main thread, so the main run loop must be turned while waiting,
    // for at most 10 seconds.
    bool waitForEvents(std::size_t count) {
        return ns::RunLoop::main()->runUntil([&] { return recorder->events.size() >= count; }, 10s);
    }

    TemporaryFolder home;
    TestServer server;
    ns::Ref<QueueRecorder> recorder = ns::make<QueueRecorder>();
    ns::Ref<net::NetworkQueue> queue = ns::make<net::NetworkQueue>();
};

TEST_F(NetworkQueueTest, RequestsWaitForGoAndTheDelegateHearsEachOutcomeOnTheMainThread) {
    server.route("GET", "/ok", Reply::text("fine"));
    queue->addOperation(get("/ok"));
    queue->addOperation(get("/unrouted-but-answered-404"));
    // Nothing is expected to answer on this loopback port, so this request produces the one
    // transport failure.
    auto unreachable = ns::make<net::FormDataRequest>(ns::URL::withString("http://127.0.0.1:1/closed"));
    unreachable->setRequestMethod("GET");
    queue->addOperation(unreachable);
    // The predicate is never true, so this simply turns the loop for 300 ms to show that nothing
    // is sent before go().
    ns::RunLoop::main()->runUntil([] { return false; }, 300ms);
    EXPECT_EQ(server.requestCount(), 0u);
    EXPECT_TRUE(recorder->events.empty());

    queue->go();
    ASSERT_TRUE(waitForEvents(3));
    // Sorted because the three requests may finish in any order.
    std::sort(recorder->events.begin(), recorder->events.end());
    // A reply of any status is a finished request; only the transport fails one.
    EXPECT_EQ(recorder->events,
              (std::vector<std::string>{"fail /closed", "finish /ok", "finish /unrouted-but-answered-404"}));
    EXPECT_TRUE(recorder->onMain);
}

TEST_F(NetworkQueueTest, TheDelegateDecidesWhetherARedirectIsFollowed) {
    server.route("GET", "/old", Reply::redirect("/new"));
    server.route("GET", "/new", Reply::text("here"));
    queue->go();
    queue->addOperation(get("/old"));
    ASSERT_TRUE(waitForEvents(2));
    // The redirect is reported while the request is still at /old, and the finish comes once it is
    // at /new.
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"redirect /new /old", "finish /new"}));

    recorder->events.clear();
    recorder->follow = false;
    auto held = get("/old");
    queue->addOperation(held);
    ASSERT_TRUE(waitForEvents(2));
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"redirect /new /old", "finish /old"}));
    // Not followed, the request finishes with the redirect's own status.
    EXPECT_EQ(held->responseStatusCode(), 302);
}

TEST_F(NetworkQueueTest, ACancelledRequestIsNotReported) {
    // Never answered (until the server goes), so that the request is surely cancelled under way.
    Reply slow = Reply::text("late");
    slow.hold = std::make_shared<sampleservice::ReplyHold>();
    server.route("GET", "/slow", slow);
    server.route("GET", "/ok", Reply::text("fine"));
    queue->go();
    auto cancelled = get("/slow");
    queue->addOperation(cancelled);
    // Cancelled straight after being queued; the server holds its reply, so it cannot have
    // finished first.
    cancelled->cancel();
    queue->addOperation(get("/ok"));
    ASSERT_TRUE(waitForEvents(1));
    // After /ok is reported, the loop keeps turning for 800 ms so that a late report of the
    // cancelled request would be caught.
    ns::RunLoop::main()->runUntil([] { return false; }, 800ms);
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"finish /ok"}));
}

}  // namespace
