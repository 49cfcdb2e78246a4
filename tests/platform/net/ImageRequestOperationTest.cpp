/*
 * Runs ImageRequestOperation against a local TestServer on an OperationQueue and checks four
 * things: image replies are decoded, other content types and error statuses fail, a subclass's
 * responseImage runs once on the processing queue before the success block, and cancellation skips
 * both the image step and the blocks. ImageOutcome records which completion block ran and what it
 * got. passCallbackQueues drains the processing and main queues, so a late second call would be
 * counted before the checks.
 */
#include "platform/net/ImageRequestOperation.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/cg/UIImage.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/dispatch/Thread.h"
#include "platform/net/OperationQueue.h"
#include "platform/net/URLError.h"
#include "platform/ns/String.h"
#include "tests/support/TestServer.h"

namespace {

using namespace std::chrono_literals;
using testsupport::Reply;
using testsupport::TestServer;

// Encodes a uniformly filled image of the given size as PNG, so that the reply decodes back to
// width by height, for example 6 by 4 in the first test.
std::string pngBytes(int width, int height) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0xFF336699u);
    auto image = ui::Image::withCGImage(cg::Image::create(width, height, std::move(pixels), true));
    return std::string(ui::pngRepresentation(*image)->view());
}

// Starts from a text reply and swaps its content type, so the same PNG bytes can be served as an
// image or, as with "/page", as text/html.
Reply imageReply(std::string body, std::string contentType = "image/png") {
    Reply reply = Reply::text(std::move(body));
    reply.contentType = std::move(contentType);
    return reply;
}

// The counters are atomic because the completion blocks may write them on another thread than the
// test reads them from.
struct ImageOutcome {
    std::atomic<int> successes{0};
    std::atomic<int> failures{0};
    ns::Id object;
    ns::Ref<ns::Error> error;

    void install(net::HTTPRequestOperation& operation) {
        operation.setCompletionBlockWithSuccess(
            [this](const ns::Ref<net::HTTPRequestOperation>&, const ns::Id& response) {
                object = response;
                ++successes;
            },
            [this](const ns::Ref<net::HTTPRequestOperation>&, const ns::Ref<ns::Error>& e) {
                error = e;
                ++failures;
            });
    }
    // The sum lets a test require that exactly one of the two blocks ran, and only once.
    int calls() const { return successes + failures; }
};

// Answers an object of its own and notes where and how often it was asked.
class NotingImageOperation : public net::ImageRequestOperation {
public:
    using ImageRequestOperation::ImageRequestOperation;
    // Returns a string, not an image, so the test can tell this object apart from a decoded one,
    // and it counts each call.
    ns::Id responseImage() override {
        ++computations;
        onProcessingQueue = processingQueue()->isCurrent();
        return ns::str("made by the subclass");
    }
    std::atomic<int> computations{0};
    std::atomic<bool> onProcessingQueue{false};
};

class ImageRequestOperationTest : public ::testing::Test {
protected:
    ns::Ref<ns::URLRequest> get(const std::string& path) {
        return ns::URLRequest::withURL(ns::URL::withString(server.url(path)));
    }
    bool runMainUntil(const std::function<bool()>& done) { return ns::RunLoop::main()->runUntil(done, 10s); }
    // Runs what a finished operation queued for its blocks: the image's decoding on the processing
    // queue, then the main queue, where a block would be called by the time this returns.
    void passCallbackQueues() {
        // The empty synchronous block returns only once the processing queue has reached it.
        dispatch::sync(net::ImageRequestOperation::processingQueue(), [] {});
        bool passed = false;
        // The flag is set only when the main queue runs this block, and the main run loop is
        // turned until then.
        dispatch::async(dispatch::mainQueue(), [&passed] { passed = true; });
        ASSERT_TRUE(runMainUntil([&] { return passed; }));
    }

    TestServer server;
    ns::Ref<ns::OperationQueue> queue = ns::make<ns::OperationQueue>();
};

TEST_F(ImageRequestOperationTest, DecodesImageRepliesAndRefusesOtherContentTypes) {
    server.route("GET", "/png", imageReply(pngBytes(6, 4)));
    server.route("GET", "/garbage", imageReply("not an image"));
    server.route("GET", "/page", imageReply(pngBytes(6, 4), "text/html"));
    server.route("GET", "/missing", Reply::text("gone", 404));
    struct Case {
        const char* path;
        bool decoded;
        int errorCode;  // 0: success
    };
    // Each case gives the served path, whether an image should come back, and the expected error
    // code in kHTTPOperationErrorDomain.
    const Case cases[] = {
        {"/png", true, 0},
        // An image type whose body is no image still succeeds, without an image.
        {"/garbage", false, 0},
        {"/page", false, ns::URLErrorCannotDecodeContentData},
        {"/missing", false, ns::URLErrorBadServerResponse},
    };
    for (const auto& c : cases) {
        auto operation = ns::make<net::ImageRequestOperation>(get(c.path));
        ImageOutcome outcome;
        outcome.install(*operation);
        queue->addOperation(operation);
        // Waiting for the first block, then for the operation to finish and for both callback
        // queues, gives a duplicate call the chance to show up in calls().
        ASSERT_TRUE(runMainUntil([&] { return outcome.calls() > 0; })) << c.path;
        operation->waitUntilFinished();
        passCallbackQueues();
        EXPECT_EQ(outcome.calls(), 1) << c.path;
        if (c.errorCode != 0) {
            ASSERT_TRUE(outcome.error) << c.path;
            EXPECT_EQ(outcome.error->domain(), net::kHTTPOperationErrorDomain) << c.path;
            EXPECT_EQ(outcome.error->code(), c.errorCode) << c.path;
            continue;
        }
        // ns::cast gives null when the object is no image, which is what the "/garbage" case
        // expects.
        auto image = ns::cast<ui::Image>(outcome.object);
        EXPECT_EQ(bool(image), c.decoded) << c.path;
        if (image) {
            EXPECT_EQ(image->size().width, 6);
            EXPECT_EQ(image->size().height, 4);
            // Decoded once: later asks answer the same image.
            EXPECT_EQ(operation->responseImage().get(), image.get());
        }
    }
}

TEST_F(ImageRequestOperationTest, HandsOnTheSubclassObjectMadeOnTheProcessingQueueBeforeTheCallback) {
    server.route("GET", "/png", imageReply(pngBytes(2, 2)));
    auto operation = ns::make<NotingImageOperation>(get("/png"));
    std::atomic<int> computationsSeenByCallback{-1};
    ns::Id received;
    operation->setCompletionBlockWithSuccess(
        [&](const ns::Ref<net::HTTPRequestOperation>&, const ns::Id& response) {
            // Reading the count inside the block shows whether responseImage had already run when
            // the callback began; 1 means it ran exactly once, before the callback.
            computationsSeenByCallback = operation->computations.load();
            received = response;
        },
        nullptr);
    queue->addOperation(operation);
    // The success block runs on the main queue, so the main run loop is turned until it has set
    // received.
    ASSERT_TRUE(runMainUntil([&] { return received != nullptr; }));
    EXPECT_EQ(received->description(), "made by the subclass");
    EXPECT_EQ(computationsSeenByCallback, 1);
    EXPECT_TRUE(operation->onProcessingQueue);
}

TEST_F(ImageRequestOperationTest, CancelledOperationComputesAndCallsNothing) {
    // Held until the operation under way has been cancelled.
    Reply slow = imageReply(pngBytes(2, 2));
    // The hold keeps the server from answering until it is released, so `during` can be cancelled
    // while its request is under way.
    slow.hold = std::make_shared<sampleservice::ReplyHold>();
    server.route("GET", "/slow", slow);

    auto beforeStart = ns::make<NotingImageOperation>(get("/slow"));
    ImageOutcome early;
    early.install(*beforeStart);
    // This one is cancelled before it is ever queued.
    beforeStart->cancel();

    auto during = ns::make<NotingImageOperation>(get("/slow"));
    ImageOutcome late;
    late.install(*during);
    queue->addOperations({beforeStart, during}, false);
    // Waits for the server to receive a request, so that the next cancel lands while the reply is
    // still held back.
    ASSERT_TRUE(server.waitForRequests(1));
    during->cancel();
    // The reply is let go only after the cancel, so it reaches an operation that is already
    // cancelled.
    slow.hold->release();

    queue->waitUntilAllOperationsAreFinished();
    passCallbackQueues();
    EXPECT_EQ(early.calls() + late.calls(), 0);
    // Neither operation may run the image step, whether it was cancelled before starting or while
    // under way.
    EXPECT_EQ(beforeStart->computations + during->computations, 0);
}

}  // namespace
