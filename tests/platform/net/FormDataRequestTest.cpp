/*
 * Runs FormDataRequest against a local TestServer whose routes script each reply's body, pieces,
 * drops, holds and redirects. The fixture points the application home at a fresh TemporaryFolder
 * for each test, and runAsynchronously starts a request and turns the main RunLoop until its
 * finish or failure block has run. Tests then check where a download landed, the counts and
 * headers, retries, redirect handling and cancellation. Every test that sets a download
 * destination also checks that ns::TemporaryDirectory is empty afterwards, so neither success nor
 * failure leaves partial files behind.
 */
#include "platform/net/FormDataRequest.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/dispatch/Queue.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/net/URLConnection.h"
#include "platform/net/URLError.h"
#include "platform/ns/Paths.h"
#include "tests/platform/ns/TemporaryFolder.h"
#include "tests/support/TestServer.h"

namespace {

using namespace std::chrono_literals;
using testsupport::RecordedRequest;
using testsupport::Reply;
using testsupport::TestServer;

// Sums the byte counts passed to each call and notes the request's totalBytesRead at each call, so
// after the last one total and readWhenTold can both be compared with the body size.
class ProgressRecorder : public ns::Object, public net::FormDataRequestProgressDelegate {
public:
    void requestDidReceiveBytes(net::FormDataRequest& request, std::int64_t bytes) override {
        total += bytes;
        readWhenTold = request.totalBytesRead();
        ++calls;
    }
    std::int64_t total = 0;
    std::uint64_t readWhenTold = 0;
    int calls = 0;
};

// Reads the whole file as bytes; a path that cannot be opened yields an empty string.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class FormDataRequestTest : public testing::Test {
protected:
    void SetUp() override { ns::setApplicationHomeDirectory(home.path()); }
    void TearDown() override { ns::setApplicationHomeDirectory(std::nullopt); }

    ns::Ref<net::FormDataRequest> getRequest(const std::string& path) {
        auto request = ns::make<net::FormDataRequest>(ns::URL::withString(server.url(path)));
        // GET is set explicitly; the first test checks that such a request sends no Content-Type.
        request->setRequestMethod("GET");
        return request;
    }
    // Runs the request on the main loop and answers whether it finished (rather than failed).
    bool runAsynchronously(const ns::Ref<net::FormDataRequest>& request,
                           net::FormDataRequest::RedirectBlock redirect = nullptr) {
        // 0 while pending, 1 after the finish block, 2 after the failure block.
        int outcome = 0;
        request->startAsynchronous(net::FormDataRequest::Callbacks{
            [&outcome](const auto&) { outcome = 1; }, [&outcome](const auto&) { outcome = 2; }, std::move(redirect)});
        // If the twenty seconds pass, outcome stays 0 and the method answers false as for a
        // failure, with the timeout recorded by this EXPECT.
        EXPECT_TRUE(ns::RunLoop::main()->runUntil([&] { return outcome != 0; }, 20s));
        return outcome == 1;
    }
    bool temporaryFolderIsEmpty() const { return std::filesystem::is_empty(ns::TemporaryDirectory()); }

    TemporaryFolder home;
    TestServer server;
};

TEST_F(FormDataRequestTest, ADownloadLandsAtItsDestinationWithCountsHeadersAndProgress) {
    const std::string body(100000, 'x');
    Reply reply = Reply::text(body);
    reply.contentType = "image/png";
    // 100000 bytes in 8192-byte pieces go out as twelve full pieces and one of 1696, and the
    // delegate's sum must still come to exactly 100000.
    reply.chunkSize = 8192;
    server.route("GET", "/file", reply);
    auto request = getRequest("/file");
    const std::string destination = home / "file.bin";
    request->setDownloadDestinationPath(destination);
    auto progress = ns::make<ProgressRecorder>();
    request->setDownloadProgressDelegate(progress);

    ASSERT_TRUE(runAsynchronously(request));
    EXPECT_EQ(readFile(destination), body);
    EXPECT_EQ(request->responseStatusCode(), 200);
    EXPECT_EQ(request->responseHeader("content-type"), "image/png");
    EXPECT_EQ(request->totalBytesRead(), body.size());
    EXPECT_EQ(request->contentLength(), body.size());
    // The body went to the file, so the request holds no response string.
    EXPECT_FALSE(request->responseString());
    EXPECT_EQ(progress->total, static_cast<std::int64_t>(body.size()));
    EXPECT_EQ(progress->readWhenTold, body.size());
    EXPECT_TRUE(temporaryFolderIsEmpty());
    // A GET carries no form body.
    auto sent = server.requests().front();
    EXPECT_EQ(sent.method, "GET");
    EXPECT_FALSE(sent.header("Content-Type"));
}

TEST_F(FormDataRequestTest, ABrokenDownloadLeavesNothingAtTheDestinationOrBehind) {
    const std::string destination = home / "broken.bin";
    // An older file at the destination lets the test see that a failed download neither truncates
    // nor replaces it.
    std::ofstream(destination) << "an older complete file";
    Reply reply = Reply::text(std::string(50000, 'y'));
    // The server hangs up after 20000 of the 50000 bytes.
    reply.dropAfter = 20000;
    server.route("GET", "/broken", reply);
    auto request = getRequest("/broken");
    request->setDownloadDestinationPath(destination);

    EXPECT_FALSE(runAsynchronously(request));
    ASSERT_TRUE(request->error());
    EXPECT_EQ(request->error()->domain(), ns::kURLErrorDomain);
    // The older file is kept: only a whole body replaces it.
    EXPECT_EQ(readFile(destination), "an older complete file");
    EXPECT_TRUE(temporaryFolderIsEmpty());
}

TEST_F(FormDataRequestTest, ADownloadThatCannotBeMovedToItsDestinationFails) {
    server.route("GET", "/file", Reply::text("body"));
    auto request = getRequest("/file");
    // missing-folder does not exist under the home folder, so the finished body cannot be moved
    // there and the request fails.
    request->setDownloadDestinationPath(home / "missing-folder/file.bin");
    EXPECT_FALSE(runAsynchronously(request));
    EXPECT_TRUE(request->error());
    EXPECT_TRUE(temporaryFolderIsEmpty());
}

TEST_F(FormDataRequestTest, TimedOutAttemptsAreMadeAgainUpToTheRetryCount) {
    // The first two attempts are never answered (until the server goes); the time-out is long
    // enough that the answered attempt is surely in before it on a busy machine.
    std::atomic<int> arrivals = 0;
    auto never = std::make_shared<sampleservice::ReplyHold>();
    server.route("GET", "/slow", [&arrivals, never](const RecordedRequest&) {
        Reply reply = Reply::text("late");
        // arrivals counts the attempts of both requests, which is why it is set back to 0 before
        // the second one.
        if (++arrivals <= 2) reply.hold = never;
        return reply;
    });
    auto retried = getRequest("/slow");
    retried->setTimeOutSeconds(2);
    retried->setNumberOfTimesToRetryOnTimeout(2);
    ASSERT_TRUE(runAsynchronously(retried));
    // With two retries allowed, attempts one and two are held and each times out after 2 seconds,
    // the third is answered, so retryCount is 2 and the body is "late".
    EXPECT_EQ(retried->retryCount(), 2);
    EXPECT_EQ(retried->responseString(), "late");

    arrivals = 0;
    auto given = getRequest("/slow");
    given->setTimeOutSeconds(2);
    given->setNumberOfTimesToRetryOnTimeout(1);
    EXPECT_FALSE(runAsynchronously(given));
    ASSERT_TRUE(given->error());
    EXPECT_EQ(given->error()->code(), ns::URLErrorTimedOut);
    // With one retry allowed, both attempts are held again after the reset, so the retry times out
    // too and the request fails with URLErrorTimedOut once retryCount reaches 1.
    EXPECT_EQ(given->retryCount(), 1);
}

TEST_F(FormDataRequestTest, ARedirectGoesOnOnlyWhenTheHookSaysSo) {
    server.route("GET", "/old", Reply::redirect("/new"));
    server.route("GET", "/new", Reply::text("moved here"));

    auto followed = getRequest("/old");
    ns::Ref<ns::URL> announced;
    ASSERT_TRUE(runAsynchronously(
        followed, [&announced](const ns::Ref<net::FormDataRequest>& request, const ns::Ref<ns::URL>& url) {
            announced = url;
            // Calling redirectToURL is what goes on to the new URL, and the request's URL becomes
            // it.
            request->redirectToURL(url);
        }));
    ASSERT_TRUE(announced);
    EXPECT_EQ(announced->absoluteString(), server.url("/new"));
    EXPECT_EQ(followed->URL()->absoluteString(), server.url("/new"));
    EXPECT_EQ(followed->responseString(), "moved here");

    auto held = getRequest("/old");
    // A hook that does nothing leaves the 302 reply as the result, counted as finished, with the
    // URL unchanged.
    ASSERT_TRUE(runAsynchronously(held, [](const auto&, const auto&) {}));
    EXPECT_EQ(held->responseStatusCode(), 302);
    EXPECT_EQ(held->URL()->absoluteString(), server.url("/old"));

    // Without a hook redirects are simply followed.
    auto plain = getRequest("/old");
    ASSERT_TRUE(runAsynchronously(plain));
    EXPECT_EQ(plain->responseString(), "moved here");
}

TEST_F(FormDataRequestTest, CompressedBodiesAreRefusedWhenNotAllowed) {
    server.route("GET", "/plain", Reply::text("x"));
    auto request = getRequest("/plain");
    request->setAllowCompressedResponse(false);
    // startSynchronous returns only once the reply is in, so the server's record and the response
    // string are checked straight after.
    request->startSynchronous();
    ASSERT_EQ(server.requestCount(), 1u);
    // With compressed responses disallowed, the request asks for identity encoding only.
    EXPECT_EQ(server.requests().front().header("Accept-Encoding"), "identity");
    EXPECT_EQ(request->responseString(), "x");
}

TEST_F(FormDataRequestTest, ACancelledRequestTellsNothingAndLeavesNoFile) {
    // The body's first piece goes out; the rest waits until the request has been cancelled.
    Reply reply = Reply::text(std::string(40000, 'z'));
    reply.chunked = true;
    reply.chunkSize = 1000;
    reply.hold = std::make_shared<sampleservice::ReplyHold>();
    reply.heldAfter = reply.chunkSize;
    server.route("GET", "/long", reply);
    auto request = getRequest("/long");
    const std::string destination = home / "long.bin";
    request->setDownloadDestinationPath(destination);
    bool told = false;
    request->startAsynchronous([&told](const auto&) { told = true; });
    // Waiting until some bytes are read makes the cancel land mid-body rather than before the
    // connection.
    ASSERT_TRUE(ns::RunLoop::main()->runUntil([&] { return request->totalBytesRead() > 0; }, 10s));
    request->cancel();
    // The rest goes out once the cancel has closed the connection on the network thread.
    dispatch::sync(ns::URLConnection::networkThreadQueue(), [] {});
    reply.hold->release();
    // Once the connection is closed, whatever it had read is on the main loop, before this mark.
    ASSERT_TRUE(server.waitForHangUp("/long"));
    bool passed = false;
    ns::RunLoop::main()->perform([&passed] { passed = true; });
    ASSERT_TRUE(ns::RunLoop::main()->runUntil([&] { return passed; }, 10s));
    // After the cancel neither block runs and no file appears at the destination, though part of
    // the body had been read.
    EXPECT_FALSE(told);
    EXPECT_TRUE(request->isCancelled());
    EXPECT_FALSE(std::filesystem::exists(destination));
    EXPECT_TRUE(temporaryFolderIsEmpty());
}

}  // namespace
