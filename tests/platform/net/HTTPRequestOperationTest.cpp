/*
 * Runs HTTPRequestOperation, JSONRequestOperation and registered subclasses on an OperationQueue
 * against a local TestServer. Tests cover how a reply is judged from status, content type and
 * body, where JSON is parsed and on which queues the blocks run, cancellation, dropped
 * connections, the body length limit, two hundred requests on the one network thread, progress,
 * the activity notifications and counter, and the class registry. Blocks reach the test through
 * the JSON processing queue and then a callback queue, so several tests wait on the main RunLoop
 * for the first block and then call passCallbackQueues before counting, which lets a second block
 * show up.
 */
#include "platform/net/HTTPRequestOperation.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <thread>

#include "platform/dispatch/Thread.h"
#include "platform/ns/Array.h"
#include "platform/net/JSONRequestOperation.h"
#include "platform/net/NetworkActivityIndicatorManager.h"
#include "platform/net/NetworkThread.h"
#include "platform/net/OperationQueue.h"
#include "platform/net/URLConnection.h"
#include "platform/net/URLError.h"
#include "platform/ns/Clock.h"
#include "platform/ns/NotificationCenter.h"
#include "tests/support/TestServer.h"

namespace {

using namespace std::chrono_literals;
using testsupport::Reply;
using testsupport::TestServer;

// What the success and failure blocks of one operation saw.
struct Outcome {
    // Kept apart so that a test can tell which block ran and that only one did.
    std::atomic<int> successes{0};
    std::atomic<int> failures{0};
    ns::Id object;
    ns::Ref<ns::Error> error;
    // Holds the thread of whichever block ran last.
    std::atomic<bool> onMainThread{false};

    void install(net::HTTPRequestOperation& operation) {
        operation.setCompletionBlockWithSuccess(
            [this](const ns::Ref<net::HTTPRequestOperation>&, const ns::Id& response) {
                object = response;
                onMainThread = ns::Thread::isMainThread();
                // The counter goes last, so a test that sees it change also finds the payload
                // already stored.
                ++successes;
            },
            [this](const ns::Ref<net::HTTPRequestOperation>&, const ns::Ref<ns::Error>& e) {
                error = e;
                onMainThread = ns::Thread::isMainThread();
                ++failures;
            });
    }
    int calls() const { return successes + failures; }
};

// Turns the main RunLoop until done answers true, for ten seconds by default, and answers false on
// timeout.
bool runMainUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = 10s) {
    return ns::RunLoop::main()->runUntil(done, timeout);
}

// Runs what a finished operation queued for its blocks: a JSON body's parsing on the processing
// queue, then the main queue, where a block would be called by the time this returns.
void passCallbackQueues() {
    dispatch::sync(net::JSONRequestOperation::processingQueue(), [] {});
    bool passed = false;
    dispatch::async(dispatch::mainQueue(), [&passed] { passed = true; });
    // An ASSERT in this helper returns only from the helper; gtest still marks the test failed,
    // and the test carries on.
    ASSERT_TRUE(runMainUntil([&] { return passed; }));
}

ns::Ref<ns::URLRequest> get(const TestServer& server, const std::string& path) {
    return ns::URLRequest::withURL(ns::URL::withString(server.url(path)));
}

class HTTPRequestOperationTest : public ::testing::Test {
protected:
    TestServer server;
    // Each test gets its own queue and server, so operations and routes of different tests do not
    // mix.
    ns::Ref<ns::OperationQueue> queue = ns::make<ns::OperationQueue>();
};

TEST_F(HTTPRequestOperationTest, JudgesRepliesByStatusContentTypeAndBody) {
    Reply noType = Reply::text("{\"a\":1}");
    // Emptied so that the /untyped reply names no content type.
    noType.contentType.clear();
    server.route("GET", "/json", Reply::json("{\"a\":[1,true]}"));
    server.route("GET", "/plain", Reply::text("{\"a\":1}"));
    server.route("GET", "/empty", Reply::json(""));
    server.route("GET", "/broken", Reply::json("{\"a\":"));
    server.route("GET", "/error", Reply::json("{\"a\":1}", 500));
    server.route("GET", "/untyped", noType);
    struct Case {
        const char* path;
        bool json;
        const char* domain;  // empty for success
        int code;
    };
    // JSON operations accept a JSON reply, even an empty one, refuse text or untyped replies as
    // undecodable, report a broken body with the parser's own domain and code, and fail a 500 as a
    // bad server response; a plain operation fails the unrouted path the same way but takes the
    // text reply.
    const Case cases[] = {
        {"/json", true, "", 0},
        {"/empty", true, "", 0},
        {"/plain", true, net::kHTTPOperationErrorDomain, ns::URLErrorCannotDecodeContentData},
        {"/untyped", true, net::kHTTPOperationErrorDomain, ns::URLErrorCannotDecodeContentData},
        {"/broken", true, "NSCocoaErrorDomain", 3840},
        {"/error", true, net::kHTTPOperationErrorDomain, ns::URLErrorBadServerResponse},
        {"/missing", false, net::kHTTPOperationErrorDomain, ns::URLErrorBadServerResponse},
        {"/plain", false, "", 0},
    };
    for (const auto& c : cases) {
        auto request = get(server, c.path);
        ns::Ref<net::HTTPRequestOperation> operation =
            c.json ? ns::Ref<net::HTTPRequestOperation>(ns::make<net::JSONRequestOperation>(request))
                   : ns::make<net::HTTPRequestOperation>(request);
        Outcome outcome;
        outcome.install(*operation);
        queue->addOperation(operation);
        ASSERT_TRUE(runMainUntil([&] { return outcome.calls() > 0; })) << c.path;
        // Waiting for the operation and passing the callback queues after the first block lets the
        // count below catch a second one.
        operation->waitUntilFinished();
        passCallbackQueues();
        EXPECT_EQ(outcome.calls(), 1) << c.path;
        EXPECT_TRUE(outcome.onMainThread) << c.path;
        // An empty domain marks the cases expected to succeed.
        if (*c.domain == '\0') {
            EXPECT_EQ(outcome.successes, 1) << c.path;
            EXPECT_FALSE(outcome.error);
        } else {
            ASSERT_TRUE(outcome.error) << c.path;
            EXPECT_EQ(outcome.error->domain(), c.domain) << c.path;
            EXPECT_EQ(outcome.error->code(), c.code) << c.path;
            // The operation keeps the same error code the failure block received.
            EXPECT_EQ(operation->error()->code(), c.code);
        }
    }
}

TEST_F(HTTPRequestOperationTest, HandsOnParsedJSONOrTheBody) {
    server.route("GET", "/json", Reply::json("{\"a\":[1,true]}"));
    auto json = ns::make<net::JSONRequestOperation>(get(server, "/json"));
    Outcome parsed;
    parsed.install(*json);
    auto plain = ns::make<net::HTTPRequestOperation>(get(server, "/json"));
    Outcome raw;
    raw.install(*plain);
    // false returns without waiting; the blocks arrive as the main loop runs.
    queue->addOperations({json, plain}, false);
    ASSERT_TRUE(runMainUntil([&] { return parsed.calls() + raw.calls() == 2; }));
    auto dictionary = ns::cast<ns::Dictionary>(parsed.object);
    ASSERT_TRUE(dictionary);
    // The block received the same dictionary that responseJSON answers, compared by description.
    EXPECT_EQ(dictionary->description(), ns::cast<ns::Dictionary>(json->responseJSON())->description());
    EXPECT_TRUE(ns::cast<ns::Array>(dictionary->objectForKey("a")));
    auto data = ns::cast<ns::Data>(raw.object);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->view(), "{\"a\":[1,true]}");
    EXPECT_EQ(plain->responseString(), "{\"a\":[1,true]}");
    EXPECT_EQ(plain->response()->statusCode(), 200);
    // The timestamps must run connection start, response, finish in that order, with the start
    // above zero.
    EXPECT_LE(plain->connectionStartTime(), plain->responseReceiveTime());
    EXPECT_LE(plain->responseReceiveTime(), plain->responseFinishTime());
    EXPECT_GT(plain->connectionStartTime(), 0);
}

// Records where the JSON body is parsed.
class ThreadNotingJSONOperation : public net::JSONRequestOperation {
public:
    using JSONRequestOperation::JSONRequestOperation;
    // Notes at each call whether it runs on the main thread or on the processing queue, so the
    // last call decides.
    ns::Id responseJSON() override {
        parsedOnMain = ns::Thread::isMainThread();
        parsedOnProcessingQueue = processingQueue()->isCurrent();
        return JSONRequestOperation::responseJSON();
    }
    // Starts true, so it stays true for an operation whose responseJSON is never called.
    std::atomic<bool> parsedOnMain{true};
    std::atomic<bool> parsedOnProcessingQueue{false};
};

TEST_F(HTTPRequestOperationTest, ParsesOffTheMainThreadAndCallsBackOnTheChosenQueues) {
    server.route("GET", "/json", Reply::json("[1]"));
    server.route("GET", "/bad", Reply::json("[1]", 404));
    auto callbacks = dispatch::Queue::createSerial("callbacks");

    auto good = ns::make<ThreadNotingJSONOperation>(get(server, "/json"));
    auto bad = ns::make<ThreadNotingJSONOperation>(get(server, "/bad"));
    std::atomic<bool> successOnQueue{false};
    std::atomic<bool> failureOnQueue{false};
    std::atomic<int> calls{0};
    // Each operation has only one of the two queues set, and the checks expect the block of that
    // kind to run on it.
    good->setSuccessCallbackQueue(callbacks);
    bad->setFailureCallbackQueue(callbacks);
    auto install = [&](net::HTTPRequestOperation& op) {
        op.setCompletionBlockWithSuccess(
            [&](const auto&, const auto&) {
                successOnQueue = callbacks->isCurrent();
                ++calls;
            },
            [&](const auto&, const auto&) {
                failureOnQueue = callbacks->isCurrent();
                ++calls;
            });
    };
    install(*good);
    install(*bad);
    // true waits for both operations, but their blocks may still be pending on the callbacks
    // queue, hence the wait for two calls.
    queue->addOperations({good, bad}, true);
    ASSERT_TRUE(runMainUntil([&] { return calls == 2; }));
    EXPECT_TRUE(successOnQueue);
    EXPECT_TRUE(failureOnQueue);
    EXPECT_FALSE(good->parsedOnMain);
    EXPECT_TRUE(good->parsedOnProcessingQueue);
    // An HTTP error fails before any parsing.
    EXPECT_TRUE(bad->parsedOnMain);
}

TEST_F(HTTPRequestOperationTest, CancelledOperationsCallNeitherBlock) {
    // The body's first piece goes out; the rest waits until the operation has been cancelled.
    Reply slow = Reply::json(std::string(200000, ' '));
    slow.chunked = true;
    slow.chunkSize = 1000;
    slow.hold = std::make_shared<sampleservice::ReplyHold>();
    slow.heldAfter = slow.chunkSize;
    server.route("GET", "/slow", slow);

    // Cancelled before being queued, this one never connects, so the server sees only the other
    // operation's request.
    auto beforeStart = ns::make<net::JSONRequestOperation>(get(server, "/slow"));
    Outcome early;
    early.install(*beforeStart);
    beforeStart->cancel();
    queue->addOperation(beforeStart);

    auto during = ns::make<net::JSONRequestOperation>(get(server, "/slow"));
    Outcome late;
    late.install(*during);
    std::atomic<std::int64_t> received{0};
    during->setDownloadProgressBlock([&](std::uint64_t, std::int64_t total, std::int64_t) { received = total; });
    queue->addOperation(during);
    // The progress block reports bytes received, so the cancel arrives mid-body.
    ASSERT_TRUE(runMainUntil([&] { return received > 0; }));
    during->cancel();
    // The rest goes out once the cancel has closed the connection on the network thread.
    dispatch::sync(ns::URLConnection::networkThreadQueue(), [] {});
    slow.hold->release();
    EXPECT_TRUE(server.waitForHangUp("/slow")) << "the cancel closed the connection";

    queue->waitUntilAllOperationsAreFinished();
    passCallbackQueues();
    EXPECT_TRUE(beforeStart->isFinished());
    EXPECT_TRUE(during->isFinished());
    EXPECT_EQ(early.calls(), 0);
    EXPECT_EQ(late.calls(), 0);
    // The cancelled operation records URLErrorCancelled yet calls no block, and it kept less than
    // the 200000-byte body.
    EXPECT_EQ(during->error()->code(), ns::URLErrorCancelled);
    EXPECT_LT(during->responseData()->length(), 200000u);
    EXPECT_EQ(server.requestCount(), 1u);
}

TEST_F(HTTPRequestOperationTest, ADroppedConnectionFailsAndNeverSucceedsShort) {
    Reply dropped = Reply::json(std::string(30000, ' '));
    // The server hangs up after 5000 of 30000 bytes; the short body must fail with
    // URLErrorNetworkConnectionLost and never pass as a success.
    dropped.dropAfter = 5000;
    server.route("GET", "/dropped", dropped);
    auto operation = ns::make<net::HTTPRequestOperation>(get(server, "/dropped"));
    Outcome outcome;
    outcome.install(*operation);
    queue->addOperation(operation);
    ASSERT_TRUE(runMainUntil([&] { return outcome.calls() > 0; }));
    operation->waitUntilFinished();
    passCallbackQueues();
    EXPECT_EQ(outcome.successes, 0);
    ASSERT_EQ(outcome.failures, 1);
    EXPECT_EQ(outcome.error->domain(), ns::kURLErrorDomain);
    EXPECT_EQ(outcome.error->code(), ns::URLErrorNetworkConnectionLost);
}

TEST_F(HTTPRequestOperationTest, ABodyPastTheLimitFailsInsteadOfFillingMemory) {
    Reply announced = Reply::text(std::string(300000, 'a'));
    server.route("GET", "/announced", announced);
    Reply streamed = announced;
    streamed.chunked = true;
    // /streamed sends the same 300000 bytes without announcing a length, in 16384-byte pieces: six
    // make 98304, within 100000, and a seventh would make 114688, so the limit is crossed
    // mid-stream rather than judged from a header.
    streamed.chunkSize = 16384;
    server.route("GET", "/streamed", streamed);
    server.route("GET", "/small", Reply::text(std::string(100000, 'b')));
    // The default limit is 64 MiB, that is 67108864 bytes.
    EXPECT_EQ(ns::make<net::HTTPRequestOperation>(get(server, "/small"))->maximumBodyLength(), 64ll * 1024 * 1024);

    for (const char* path : {"/announced", "/streamed", "/small"}) {
        auto operation = ns::make<net::HTTPRequestOperation>(get(server, path));
        operation->setMaximumBodyLength(100000);
        Outcome outcome;
        outcome.install(*operation);
        queue->addOperation(operation);
        ASSERT_TRUE(runMainUntil([&] { return outcome.calls() > 0; })) << path;
        operation->waitUntilFinished();
        passCallbackQueues();
        EXPECT_EQ(outcome.calls(), 1) << path;
        // /small holds exactly 100000 bytes, equal to the limit, and succeeds, so a body of the
        // limit's own length is accepted.
        if (std::string_view(path) == "/small") {
            EXPECT_EQ(outcome.successes, 1);
            EXPECT_EQ(operation->responseData()->length(), 100000u);
            continue;
        }
        ASSERT_EQ(outcome.failures, 1) << path;
        EXPECT_EQ(outcome.error->domain(), ns::kURLErrorDomain);
        EXPECT_EQ(outcome.error->code(), ns::URLErrorDataLengthExceedsMaximum) << path;
        EXPECT_EQ(outcome.error->localizedDescription(), "resource exceeds maximum size");
        // Whatever body was kept stays within the limit, so bytes past it are not held.
        EXPECT_LE(operation->responseData()->length(), 100000u) << path;
    }
}

TEST_F(HTTPRequestOperationTest, TwoHundredConcurrentRequestsShareTheNetworkThread) {
    server.route("GET", "/item", [](const testsupport::RecordedRequest& request) {
        // The reply echoes the request's query, which the success block checks against its own
        // index.
        Reply reply = Reply::json("{\"q\":\"" + request.query + "\"}");
        reply.delay = 5ms;
        return reply;
    });
    std::mutex mutex;
    std::set<std::thread::id> networkThreads;
    std::atomic<int> successes{0};
    std::atomic<int> failures{0};
    std::vector<ns::Ref<ns::Operation>> operations;
    for (int i = 0; i < 200; ++i) {
        auto operation = ns::make<net::JSONRequestOperation>(get(server, "/item?n=" + std::to_string(i)));
        operation->setDownloadProgressBlock([&](std::uint64_t, std::int64_t, std::int64_t) {
            std::lock_guard lock(mutex);
            // Every progress block adds its thread to the set; one entry at the end means all two
            // hundred ran on the shared network thread.
            networkThreads.insert(std::this_thread::get_id());
            EXPECT_TRUE(ns::detail::NetworkThread::shared().isCurrent());
        });
        operation->setCompletionBlockWithSuccess(
            [&, i](const auto&, const ns::Id& json) {
                auto dictionary = ns::cast<ns::Dictionary>(json);
                // Counted only when the echoed query matches this operation's index, so a reply
                // handed to the wrong operation shows up as a shortfall.
                if (dictionary && dictionary->objectForKey("q")->description() == "n=" + std::to_string(i)) ++successes;
            },
            [&](const auto&, const auto&) { ++failures; });
        operations.push_back(operation);
    }
    queue->addOperations(operations, false);
    ASSERT_TRUE(runMainUntil([&] { return successes + failures == 200; }, 60s));
    EXPECT_EQ(successes, 200);
    EXPECT_EQ(networkThreads.size(), 1u);
    EXPECT_EQ(server.requestCount(), 200u);
}

TEST_F(HTTPRequestOperationTest, ReportsUploadAndDownloadProgress) {
    server.route("POST", "/upload", Reply::text(std::string(50000, 'r')));
    auto request = ns::MutableURLRequest::withURL(ns::URL::withString(server.url("/upload")));
    request->setHTTPMethod("POST");
    request->setHTTPBody(ns::Data::fromString(std::string(100000, 'u')));
    auto operation = ns::make<net::HTTPRequestOperation>(request);
    std::atomic<std::int64_t> sent{0};
    std::atomic<std::int64_t> sentExpected{0};
    std::atomic<std::int64_t> read{0};
    std::atomic<std::int64_t> readExpected{0};
    operation->setUploadProgressBlock([&](std::uint64_t, std::int64_t total, std::int64_t expected) {
        sent = total;
        sentExpected = expected;
    });
    operation->setDownloadProgressBlock([&](std::uint64_t, std::int64_t total, std::int64_t expected) {
        read = total;
        readExpected = expected;
    });
    queue->addOperations({operation}, true);
    // With 100000 bytes sent and 50000 received, each progress block's final total equals its
    // expected size.
    EXPECT_EQ(sent, 100000);
    EXPECT_EQ(sentExpected, 100000);
    EXPECT_EQ(read, 50000);
    EXPECT_EQ(readExpected, 50000);
    EXPECT_EQ(server.requests().at(0).body.size(), 100000u);
}

TEST_F(HTTPRequestOperationTest, AnnouncesStartAndFinishToTheActivityCounter) {
    server.route("GET", "/x", Reply::text("x"));
    auto manager = net::NetworkActivityIndicatorManager::sharedManager();
    manager->setEnabled(true);
    auto operation = ns::make<net::HTTPRequestOperation>(get(server, "/x"));
    auto cancelled = ns::make<net::HTTPRequestOperation>(get(server, "/x"));
    cancelled->cancel();
    std::vector<std::string> seen;
    auto center = ns::NotificationCenter::defaultCenter();
    auto record = [&](const char* what) {
        return [&, what](const ns::Ref<ns::Notification>& n) {
            if (n->object() == operation || n->object() == cancelled) seen.push_back(what);
        };
    };
    // Each observer sees every operation's notifications; record keeps only those about the two
    // operations here.
    auto onStart = center->addObserverForName(net::kHTTPOperationDidStartNotification, {}, record("start"));
    auto onFinish = center->addObserverForName(net::kHTTPOperationDidFinishNotification, {}, record("finish"));
    queue->addOperations({operation, cancelled}, true);
    passCallbackQueues();
    // The operation cancelled before queueing announces neither start nor finish, so the one pair
    // comes from the other operation.
    EXPECT_EQ(seen, (std::vector<std::string>{"start", "finish"}));
    EXPECT_EQ(manager->activityCount(), 0);
    EXPECT_FALSE(manager->isNetworkActivityIndicatorVisible());
    manager->incrementActivityCount();
    EXPECT_TRUE(manager->isNetworkActivityIndicatorVisible());
    // Disabling hides the indicator though the count is still 1.
    manager->setEnabled(false);
    EXPECT_FALSE(manager->isNetworkActivityIndicatorVisible());
    manager->decrementActivityCount();
    manager->decrementActivityCount();
    // Two decrements from 1 end at 0, not -1, because the counter stops at zero.
    EXPECT_EQ(manager->activityCount(), 0);
    // Removed so that later notifications cannot reach record's captured locals after this test
    // ends.
    center->removeObserver(onStart);
    center->removeObserver(onFinish);
}

// A clock that, read on another thread while armed (the connection's start takes its start time
// under the operation's lock), tells the test and waits a moment, so that a cancel sent from the
// main thread then meets the connection's start at that lock.
class StartMeetingClock : public ns::Clock {
public:
    Duration monotonic() const override { return real_.monotonic(); }
    double wallSeconds() const override {
        // Only the first read off the main thread after arm counts: exchange clears armed_, so
        // each arm pauses one read by 20 ms.
        if (std::this_thread::get_id() != mainThread_ && armed_.exchange(false)) {
            reached_ = true;
            std::this_thread::sleep_for(20ms);
        }
        return real_.wallSeconds();
    }
    void arm() {
        reached_ = false;
        armed_ = true;
    }
    bool reached() const { return reached_; }

private:
    ns::RealClock real_;
    // Taken when the clock is made, on the test's own thread.
    std::thread::id mainThread_ = std::this_thread::get_id();
    // mutable because wallSeconds is const yet clears armed_ and sets reached_.
    mutable std::atomic<bool> armed_{false};
    mutable std::atomic<bool> reached_{false};
};

// A cancel from the main thread while the connection starts: the finish is announced after the
// start, so the counter (which never goes below zero) ends at zero. Announced the other way round,
// the start stays counted and the indicator spins for good. The clock's pause can only make the
// two meet less often, never fail an operation that announces in order.
TEST_F(HTTPRequestOperationTest, ACancelAsTheConnectionStartsLeavesNoActivityCounted) {
    server.route("GET", "/x", Reply::text("x"));
    auto manager = net::NetworkActivityIndicatorManager::sharedManager();
    // The shared manager's count must start at zero for the final check to mean anything.
    ASSERT_EQ(manager->activityCount(), 0);
    auto clock = std::make_shared<StartMeetingClock>();
    ns::Clock::install(clock);
    for (int i = 0; i < 100; ++i) {
        auto operation = ns::make<net::HTTPRequestOperation>(get(server, "/x"));
        clock->arm();
        queue->addOperation(operation);
        while (!clock->reached()) std::this_thread::yield();
        operation->cancel();
        queue->waitUntilAllOperationsAreFinished();
    }
    // Uninstalled before the checks, so no later code reads this clock.
    ns::Clock::install(nullptr);
    passCallbackQueues();
    EXPECT_EQ(manager->activityCount(), 0);
}

// A class that takes only requests of one kind, with content types of its own.
class TaggedOperation : public net::HTTPRequestOperation {
    NS_OBJECT(TaggedOperation, net::HTTPRequestOperation)
public:
    using HTTPRequestOperation::HTTPRequestOperation;
    // Only requests carrying X-Kind: tagged are claimed by this class.
    static bool canProcessRequest(const ns::URLRequest& request) {
        return request.valueForHTTPHeaderField("X-Kind") == "tagged";
    }
    static std::set<std::string> acceptableContentTypes() { return {"text/xml"}; }
};
// Enters TaggedOperation into the registry under its class name; PlainSubclass below is not
// entered.
NET_REGISTER_HTTP_OPERATION_CLASS(TaggedOperation);

// Registered nowhere: answers as its superclass does.
class PlainSubclass : public TaggedOperation {
    NS_OBJECT(PlainSubclass, TaggedOperation)
public:
    using TaggedOperation::TaggedOperation;
};

TEST_F(HTTPRequestOperationTest, ClassesAnswerThroughTheRegistry) {
    auto tagged = ns::MutableURLRequest::withURL(ns::URL::withString(server.url("/t")));
    tagged->setValue("tagged", "X-Kind");
    auto other = get(server, "/t");

    auto* entry = net::HTTPOperationClass::named("TaggedOperation");
    ASSERT_TRUE(entry);
    EXPECT_TRUE(entry->canProcessRequest(*tagged));
    EXPECT_FALSE(entry->canProcessRequest(*other));
    EXPECT_TRUE(entry->info->isSubclassOf(net::HTTPRequestOperation::staticClass()));
    auto operation = entry->makeOperation(tagged);
    EXPECT_EQ(operation->className(), "TaggedOperation");
    // makeOperation builds an operation without starting it: neither executing nor finished, and
    // no request has reached the server.
    EXPECT_FALSE(operation->isExecuting());
    EXPECT_FALSE(operation->isFinished());
    EXPECT_EQ(server.requestCount(), 0u);

    auto* json = net::HTTPOperationClass::named("JSONRequestOperation");
    ASSERT_TRUE(json);
    // The JSON entry takes a request without the X-Kind header, accepts text/json, and accepts
    // statuses up to 299 but not 300.
    EXPECT_TRUE(json->canProcessRequest(*other));
    EXPECT_EQ(json->acceptableContentTypes().count("text/json"), 1u);
    EXPECT_EQ(json->acceptableStatusCodes().count(299), 1u);
    EXPECT_EQ(json->acceptableStatusCodes().count(300), 0u);
    // Names of classes that are not registered operations, or of no class at all, find no entry.
    EXPECT_FALSE(net::HTTPOperationClass::named("NSString"));
    EXPECT_FALSE(net::HTTPOperationClass::named("NoSuchClass"));
    // forClass on the unregistered subclass finds its superclass's entry.
    EXPECT_EQ(net::HTTPOperationClass::forClass(PlainSubclass::staticClass()), entry);

    server.route("GET", "/t", Reply::text("<x/>"));
    auto plain = ns::make<PlainSubclass>(other);
    queue->addOperations({plain}, true);
    // The text reply's content type is not text/xml, the only type the superclass lists, so the
    // run fails as undecodable.
    EXPECT_FALSE(plain->hasAcceptableContentType());
    EXPECT_EQ(plain->error()->code(), ns::URLErrorCannotDecodeContentData);
}

}  // namespace
