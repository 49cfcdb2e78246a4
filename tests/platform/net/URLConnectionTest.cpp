/*
 * Exercises URL loading end to end: each test routes canned replies on a local test server (or
 * prepares files, sockets and FIFOs), starts a connection, and checks what it reports to its
 * delegate or returns from a synchronous load. Recorder is the delegate most tests use; it logs
 * events under its mutex from whatever thread delivers them, and waitForEnd spins the caller's run
 * loop until a finish or failure is recorded. load ties the two together, so a test reads an ended
 * recorder. Gate and ConnectionCounter hold replies back and detect connections that must not
 * happen, and residentMemory reads /proc to bound what a file load holds.
 */
#include "platform/net/URLConnection.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cinttypes>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/net/HTTPCookieStorage.h"
#include "platform/net/NetworkThread.h"
#include "platform/net/URLError.h"
#include "tests/support/TestServer.h"

namespace {

using namespace std::chrono_literals;
using testsupport::Reply;
using testsupport::TestServer;

// Records what a connection tells its delegate.
class Recorder : public ns::Object, public ns::URLConnectionDelegate {
public:
    // Each call is logged, so redirects.size() counts the redirects the connection asked about;
    // FollowsRedirectsUnlessTheDelegateStops expects one entry for one 302. Returning an empty
    // request when followRedirects is false tells the connection not to follow, and that test then
    // expects it to finish with the 302 as its response.
    ns::Ref<ns::URLRequest> connectionWillSendRequest(ns::URLConnection&, ns::Ref<ns::URLRequest> request,
                                                      const ns::Ref<ns::URLResponse>& redirect) override {
        std::lock_guard lock(mutex);
        redirects.push_back(ns::cast<ns::HTTPURLResponse>(redirect));
        return followRedirects ? request : ns::Ref<ns::URLRequest>();
    }
    // Only the latest response is kept, while events logs each one, so a second response would
    // show as a second "response" entry.
    void connectionDidReceiveResponse(ns::URLConnection&, const ns::Ref<ns::URLResponse>& r) override {
        std::lock_guard lock(mutex);
        events.push_back("response");
        response = r;
    }
    void connectionDidReceiveData(ns::URLConnection& connection, const ns::Ref<ns::Data>& data) override {
        std::lock_guard lock(mutex);
        // Consecutive data callbacks collapse into one "data" event, so a body arriving in many
        // pieces still yields response, data, finish; body keeps every piece in arrival order.
        if (events.empty() || events.back() != "data") events.push_back("data");
        body.append(data->view());
        // Cancelling from inside the callback is what CancelDuringTransferSilencesTheDelegate
        // relies on: after it, no finish or fail may be recorded.
        if (cancelAfterFirstData) connection.cancel();
    }
    // Keeps the running total and the expected size from the latest progress call; the per-call
    // byte count is not needed because the last total is what tests compare.
    void connectionDidSendBodyData(ns::URLConnection&, std::int64_t, std::int64_t total,
                                   std::int64_t expected) override {
        std::lock_guard lock(mutex);
        uploaded = total;
        uploadExpected = expected;
    }
    // Finish and failure both go through end, so finished is set by whichever ends the load and
    // error tells them apart.
    void connectionDidFinishLoading(ns::URLConnection&) override { end("finish", {}); }
    void connectionDidFailWithError(ns::URLConnection&, const ns::Ref<ns::Error>& e) override { end("fail", e); }

    // Runs the calling thread's loop, where the messages arrive unless told otherwise.
    bool waitForEnd(std::chrono::milliseconds timeout = 10s) {
        // runUntil returns whether the predicate became true before the timeout, so a load that
        // never ends fails load's EXPECT_TRUE instead of hanging. When messages go to another
        // queue, they still flip finished under the mutex, which the predicate polls.
        return ns::RunLoop::current()->runUntil(
            [this] {
                std::lock_guard lock(mutex);
                return finished;
            },
            timeout);
    }
    // Tests that need status codes or headers go through this cast; ones that read only MIME type,
    // length or encoding use response directly.
    ns::Ref<ns::HTTPURLResponse> httpResponse() const { return ns::cast<ns::HTTPURLResponse>(response); }

    // Guards every field below, since delegate calls may run on a thread other than the test's;
    // tests read the fields after the load has ended.
    std::mutex mutex;
    bool finished = false;
    bool followRedirects = true;
    bool cancelAfterFirstData = false;
    std::vector<std::string> events;
    std::vector<ns::Ref<ns::HTTPURLResponse>> redirects;
    ns::Ref<ns::URLResponse> response;
    std::string body;
    ns::Ref<ns::Error> error;
    std::int64_t uploaded = 0;
    std::int64_t uploadExpected = 0;
    // The thread that ran end, which LoadsSizedAndChunkedBodiesWhole compares with the test thread
    // when no delegate queue is set.
    std::thread::id endThread;

private:
    // The error is moved in and is empty for a finish, so a test can assert it is false after a
    // successful load.
    void end(const char* what, ns::Ref<ns::Error> e) {
        std::lock_guard lock(mutex);
        events.push_back(what);
        error = std::move(e);
        finished = true;
        endThread = std::this_thread::get_id();
    }
};

// Returns a mutable request so callers can set method, headers, body and timeout before handing it
// to load as a plain request.
ns::Ref<ns::MutableURLRequest> requestFor(const std::string& url) {
    return ns::MutableURLRequest::withURL(ns::URL::withString(url));
}

// Uses a fresh Recorder each time, starts the connection at once and pumps this thread's loop
// until it ends; if that times out, the failure is recorded but the recorder is still returned so
// later checks show what did arrive.
ns::Ref<Recorder> load(const ns::Ref<ns::URLRequest>& request, bool follow = true) {
    auto recorder = ns::make<Recorder>();
    recorder->followRedirects = follow;
    ns::URLConnection::withRequest(request, recorder);
    EXPECT_TRUE(recorder->waitForEnd());
    return recorder;
}

// Cycles through a..z so a truncated, doubled or shifted body almost never compares equal, which a
// run of one letter would hide; size 28 gives the alphabet followed by "ab".
std::string bigBody(std::size_t size) {
    std::string body(size, 'x');
    for (std::size_t i = 0; i < size; ++i) body[i] = static_cast<char>('a' + i % 26);
    return body;
}

// A bare TCP port on loopback that only counts who connects, for protocols a test server cannot
// speak.
class ConnectionCounter {
public:
    // Binds port 0 on loopback so the kernel picks a free port, then reads the chosen one back
    // with getsockname; the socket is non-blocking so accepted() never waits.
    ConnectionCounter() {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        EXPECT_EQ(::bind(fd_, reinterpret_cast<sockaddr*>(&address), length), 0);
        EXPECT_EQ(::listen(fd_, 8), 0);
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
    }
    ~ConnectionCounter() { ::close(fd_); }
    int port() const { return port_; }
    // Drains the pending queue: accept on the non-blocking socket returns -1 once nothing waits,
    // so the count covers connections made before the call, each closed at once.
    int accepted() {
        int count = 0;
        for (int client; (client = ::accept(fd_, nullptr, nullptr)) >= 0; ++count) ::close(client);
        return count;
    }

private:
    int fd_ = -1;
    int port_ = 0;
};

// gtest builds a new fixture for each test, so every test has its own server with its own routes
// and request log.
class URLConnectionTest : public ::testing::Test {
protected:
    TestServer server;
};

TEST_F(URLConnectionTest, LoadsSizedAndChunkedBodiesWhole) {
    // 200000 bytes is large enough to arrive in several data callbacks, which the Recorder folds
    // into one event while keeping the whole text.
    auto body = bigBody(200000);
    Reply sized = Reply::json(body);
    sized.headers.emplace_back("X-Answer", "42");
    server.route("GET", "/sized", sized);
    Reply chunked = Reply::text(body);
    chunked.chunked = true;
    // 7000-byte chunks give 28 full chunks and a last one of 4000 bytes, so the decoder must join
    // many chunk boundaries inside the body.
    chunked.chunkSize = 7000;
    // The charset parameter must be split off: MIMEType comes back without it and textEncodingName
    // carries it.
    chunked.contentType = "text/plain; charset=ISO-8859-1";
    server.route("GET", "/chunked", chunked);

    auto first = load(requestFor(server.url("/sized")));
    EXPECT_EQ(first->events, (std::vector<std::string>{"response", "data", "finish"}));
    EXPECT_EQ(first->body, body);
    // No delegate queue was set, so the end message must come on the thread that started the load.
    EXPECT_EQ(first->endThread, std::this_thread::get_id());
    auto response = first->httpResponse();
    ASSERT_TRUE(response);
    EXPECT_EQ(response->statusCode(), 200);
    EXPECT_EQ(response->MIMEType(), "application/json");
    EXPECT_EQ(response->expectedContentLength(), 200000);
    // The lookup uses a lower-case name for the X-Answer header the reply set, so header names
    // must match regardless of case.
    EXPECT_EQ(response->valueForHTTPHeaderField("x-answer"), "42");

    auto second = load(requestFor(server.url("/chunked")));
    EXPECT_EQ(second->events, (std::vector<std::string>{"response", "data", "finish"}));
    EXPECT_EQ(second->body, body);
    // -1 stands for no announced length, as a chunked reply carries none.
    EXPECT_EQ(second->response->expectedContentLength(), -1);
    EXPECT_EQ(second->response->MIMEType(), "text/plain");
    EXPECT_EQ(second->response->textEncodingName(), "ISO-8859-1");
}

// A synchronous load keeps the body in memory as the operations do, so an endless reply stops at
// the same length, announced or streamed, with an error rather than a cut body.
TEST_F(URLConnectionTest, ASynchronousLoadStopsAnOverlongBody) {
    // The smallest body the bound refuses: one byte more than kMaximumInMemoryBodyLength, sent
    // with its length announced.
    Reply announced = Reply::text(std::string(static_cast<std::size_t>(ns::kMaximumInMemoryBodyLength) + 1, 'x'));
    server.route("GET", "/announced", announced);
    // The same body sent in 1 MiB chunks with no length announced, so the limit has to be enforced
    // while data streams in.
    Reply streamed = announced;
    streamed.chunked = true;
    streamed.chunkSize = 1 << 20;
    server.route("GET", "/streamed", streamed);
    server.route("GET", "/small", Reply::text("fine"));

    for (const char* path : {"/announced", "/streamed"}) {
        ns::Ref<ns::URLResponse> response;
        ns::Ref<ns::Error> error;
        // A null result means failure, and error must then say why.
        EXPECT_FALSE(ns::URLConnection::sendSynchronousRequest(requestFor(server.url(path)), &response, &error))
            << path;
        ASSERT_TRUE(error) << path;
        EXPECT_EQ(error->code(), ns::URLErrorDataLengthExceedsMaximum) << path;
    }
    ns::Ref<ns::Error> error;
    // A null response pointer is accepted when the caller does not want the response.
    auto data = ns::URLConnection::sendSynchronousRequest(requestFor(server.url("/small")), nullptr, &error);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->view(), "fine");
    EXPECT_FALSE(error);
}

TEST_F(URLConnectionTest, AResponseWithoutContentTypeIsAnOctetStream) {
    Reply reply = Reply::text("raw");
    // With no content type given, the response must fall back to the generic MIME type and report
    // no encoding name.
    reply.contentType.clear();
    server.route("GET", "/raw", reply);
    auto recorder = load(requestFor(server.url("/raw")));
    EXPECT_EQ(recorder->response->MIMEType(), "application/octet-stream");
    EXPECT_FALSE(recorder->response->textEncodingName());
}

TEST_F(URLConnectionTest, AConnectionDroppedMidBodyFails) {
    Reply sized = Reply::text(bigBody(50000));
    // The server stops sending partway through the 50000 bytes; the load must end in a failure,
    // not a finish with a short body, whether the length was announced or chunks were being
    // decoded.
    sized.dropAfter = 10000;
    server.route("GET", "/sized", sized);
    Reply chunked = sized;
    chunked.chunked = true;
    server.route("GET", "/chunked", chunked);

    for (const char* path : {"/sized", "/chunked"}) {
        auto recorder = load(requestFor(server.url(path)));
        EXPECT_EQ(recorder->events.back(), "fail") << path;
        ASSERT_TRUE(recorder->error) << path;
        EXPECT_EQ(recorder->error->domain(), ns::kURLErrorDomain);
        EXPECT_EQ(recorder->error->code(), ns::URLErrorNetworkConnectionLost) << path;
        EXPECT_LT(recorder->body.size(), 50000u);
    }
}

TEST_F(URLConnectionTest, FailuresCarryTheirCodeAndFailingURL) {
    // Never answered (until the server goes), so that the request surely times out.
    Reply slow = Reply::text("late");
    slow.hold = std::make_shared<sampleservice::ReplyHold>();
    server.route("GET", "/slow", slow);
    auto timedOutRequest = requestFor(server.url("/slow"));
    timedOutRequest->setTimeoutInterval(0.2);

    int closedPort;
    {
        TestServer gone;
        closedPort = gone.port();
    }
    struct Case {
        ns::Ref<ns::URLRequest> request;
        int code;
    };
    const Case cases[] = {
        {timedOutRequest, ns::URLErrorTimedOut},
        {requestFor("http://127.0.0.1:" + std::to_string(closedPort) + "/x"), ns::URLErrorCannotConnectToHost},
        {requestFor("ftp://127.0.0.1/x"), ns::URLErrorUnsupportedURL},
        {ns::URLRequest::withURL(nullptr), ns::URLErrorBadURL},
    };
    for (const auto& c : cases) {
        auto recorder = load(c.request);
        ASSERT_TRUE(recorder->error) << c.code;
        // Each failure must come alone, with no response or data reported before it.
        EXPECT_EQ(recorder->events, (std::vector<std::string>{"fail"}));
        // Compared as a literal string here and with kURLErrorDomain elsewhere, so the domain
        // constant must keep this value.
        EXPECT_EQ(recorder->error->domain(), "NSURLErrorDomain");
        EXPECT_EQ(recorder->error->code(), c.code);
        if (c.request->URL()) {
            auto failing = recorder->error->userInfo()->objectForKey(ns::kURLErrorFailingURLStringErrorKey);
            ASSERT_TRUE(failing);
            EXPECT_EQ(failing->description(), c.request->URL()->absoluteString());
            EXPECT_TRUE(recorder->error->userInfo()->objectForKey(ns::kURLErrorFailingURLErrorKey));
        }
    }
}

TEST_F(URLConnectionTest, CancelDuringTransferSilencesTheDelegate) {
    // The body's first piece goes out; the rest waits until the delegate has cancelled.
    Reply slow = Reply::text(bigBody(100000));
    slow.chunked = true;
    slow.chunkSize = 1000;
    slow.hold = std::make_shared<sampleservice::ReplyHold>();
    slow.heldAfter = slow.chunkSize;
    server.route("GET", "/slow", slow);
    auto recorder = ns::make<Recorder>();
    recorder->cancelAfterFirstData = true;
    ns::URLConnection::withRequest(ns::Ref<ns::URLRequest>(requestFor(server.url("/slow"))), recorder);
    auto loop = ns::RunLoop::current();
    // Runs the loop until the first data arrives; that callback has already cancelled the
    // connection.
    ASSERT_TRUE(loop->runUntil(
        [&] {
            std::lock_guard lock(recorder->mutex);
            return !recorder->body.empty();
        },
        10s));
    // The rest goes out once the cancel has closed the connection on the network thread.
    dispatch::sync(ns::URLConnection::networkThreadQueue(), [] {});
    slow.hold->release();
    // Once the connection is closed, whatever it had read is on the loop, before this mark.
    ASSERT_TRUE(server.waitForHangUp("/slow"));
    bool passed = false;
    // Reaching this block shows the loop has handled every message queued before it, so the events
    // checked below are final.
    loop->perform([&passed] { passed = true; });
    ASSERT_TRUE(loop->runUntil([&] { return passed; }, 10s));
    std::lock_guard lock(recorder->mutex);
    // Neither finish nor fail: after the cancel the delegate hears nothing more, and the body
    // stays short of the 100000 bytes.
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"response", "data"}));
    EXPECT_FALSE(recorder->finished);
    EXPECT_LT(recorder->body.size(), 100000u);
}

TEST_F(URLConnectionTest, FollowsRedirectsUnlessTheDelegateStops) {
    // A 302 answering a POST: the follow-up must go out as a GET with no body, as the log checks.
    server.route("POST", "/old", Reply::redirect("/new", 302));
    server.route("GET", "/new", Reply::text("moved here"));
    auto post = requestFor(server.url("/old"));
    post->setHTTPMethod("POST");
    post->setHTTPBody(ns::Data::fromString("payload"));

    auto followed = load(post);
    EXPECT_EQ(followed->body, "moved here");
    ASSERT_EQ(followed->redirects.size(), 1u);
    EXPECT_EQ(followed->redirects[0]->statusCode(), 302);
    EXPECT_EQ(followed->response->URL()->absoluteString(), server.url("/new"));
    auto log = server.requests();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1].method, "GET");
    EXPECT_EQ(log[1].body, "");

    // The same request again with followRedirects off; the delegate returns an empty request and
    // the load finishes with the 302 itself.
    auto stopped = load(post, false);
    EXPECT_EQ(stopped->events.back(), "finish");
    EXPECT_EQ(stopped->httpResponse()->statusCode(), 302);
    // Three requests in all: the POST and GET of the first load and one POST of the second, which
    // never asked for /new.
    EXPECT_EQ(server.requestCount(), 3u);
}

TEST_F(URLConnectionTest, SendsMethodHeadersAndBodyAndReportsUpload) {
    server.route("PUT", "/items", Reply::text("ok"));
    // The escaped space must reach the server still escaped in the query string.
    auto request = requestFor(server.url("/items?a=1&b=%20"));
    request->setHTTPMethod("PUT");
    request->setValue("application/json; charset=utf-8", "Content-Type");
    request->setValue("token", "HTTP-AUTHORIZATION");
    auto body = bigBody(300000);
    // Streamed rather than set as bytes; upload progress still has to report the full 300000 both
    // as sent and as expected.
    request->setHTTPBodyStream(ns::InputStream::withData(ns::Data::fromString(body)));

    auto recorder = load(request);
    EXPECT_EQ(recorder->events.back(), "finish");
    EXPECT_EQ(recorder->uploaded, 300000);
    EXPECT_EQ(recorder->uploadExpected, 300000);
    auto log = server.requests();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].method, "PUT");
    EXPECT_EQ(log[0].path, "/items");
    EXPECT_EQ(log[0].query, "a=1&b=%20");
    EXPECT_EQ(log[0].header("content-type"), "application/json; charset=utf-8");
    EXPECT_EQ(log[0].header("HTTP-AUTHORIZATION"), "token");
    // Never set on the request, so the connection adds this header itself.
    EXPECT_TRUE(log[0].header("Accept-Encoding"));
    EXPECT_EQ(log[0].body, body);
}

TEST_F(URLConnectionTest, EachRequestSendsItsOwnMethodAndBodyWhateverCameBefore) {
    // One after another, so that each may go out on the handle the one before used.
    struct Step {
        const char* method;
        const char* body;
    };
    // Methods that send a body, a HEAD whose reply has no body, and custom verbs alternate with
    // plain GETs, so anything one request leaves on a reused handle would show in the next.
    const Step steps[] = {{"POST", "first"}, {"GET", ""},        {"HEAD", ""}, {"GET", ""},  {"PUT", "second"},
                          {"GET", ""},       {"DELETE", ""},     {"GET", ""},  {"POST", ""}, {"GET", ""},
                          {"OPTIONS", ""},   {"PATCH", "third"}, {"GET", ""}};
    for (const char* method : {"GET", "HEAD", "POST", "PUT", "DELETE", "PATCH", "OPTIONS"}) {
        // One echo route per method, answering with the method received, so a request sent under
        // the wrong method shows in its body.
        server.route(method, "/echo", [](const testsupport::RecordedRequest& r) { return Reply::text(r.method); });
    }
    for (const auto& step : steps) {
        auto request = requestFor(server.url("/echo"));
        request->setHTTPMethod(step.method);
        // An empty body string leaves the request without a body, e.g. the POST with "" sends
        // none.
        if (*step.body) request->setHTTPBody(ns::Data::fromString(step.body));
        auto recorder = load(request);
        EXPECT_EQ(recorder->events.back(), "finish") << step.method;
        // A HEAD reply carries no body, so its expected body is empty rather than the method name.
        EXPECT_EQ(recorder->body, std::string_view(step.method) == "HEAD" ? "" : step.method) << step.method;
    }
    auto log = server.requests();
    // One logged request per step, in order, so methods and bodies can be compared by index.
    ASSERT_EQ(log.size(), std::size(steps));
    for (std::size_t i = 0; i < log.size(); ++i) {
        EXPECT_EQ(log[i].method, steps[i].method) << i;
        EXPECT_EQ(log[i].body, steps[i].body) << i;
    }
}

TEST_F(URLConnectionTest, DeliversOnTheDelegateQueueInOrder) {
    Reply reply = Reply::text(bigBody(100000));
    reply.chunked = true;
    // 500-byte chunks make 200 pieces, all of which must arrive in order for the body to match.
    reply.chunkSize = 500;
    server.route("GET", "/x", reply);
    auto queue = dispatch::Queue::createSerial("connection.delegate");
    auto recorder = ns::make<Recorder>();
    auto connection =
        ns::URLConnection::withRequest(ns::Ref<ns::URLRequest>(requestFor(server.url("/x"))), recorder, false);
    connection->setDelegateQueue(queue);
    connection->start();
    // waitForEnd still ends: end runs on the queue's thread and sets finished under the mutex,
    // which this thread's loop polls.
    ASSERT_TRUE(recorder->waitForEnd());
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"response", "data", "finish"}));
    EXPECT_EQ(recorder->body, reply.body);
}

// Replies that wait until the test lets them go.
class Gate {
public:
    // Blocks until open() has been called; an opened gate stays open, so later waits return at
    // once.
    void wait() {
        std::unique_lock lock(mutex_);
        opened_.wait(lock, [this] { return open_; });
    }
    // Sets the flag under the lock and notifies after releasing it, so a woken waiter finds open_
    // true when it rechecks.
    void open() {
        {
            std::lock_guard lock(mutex_);
            open_ = true;
        }
        opened_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = false;
};

TEST_F(URLConnectionTest, RequestsBeyondAHostsSixConnectionsWaitTheirTurn) {
    auto gate = std::make_shared<Gate>();
    // Declared after the server, so the held replies go before it stops, whatever fails.
    std::unique_ptr<Gate, void (*)(Gate*)> openAtEnd(gate.get(), [](Gate* g) { g->open(); });
    // The handler holds its own shared pointer to the gate, so a request still inside the handler
    // keeps it alive.
    server.route("GET", "/held", [gate](const testsupport::RecordedRequest&) {
        gate->wait();
        return Reply::text("ok");
    });
    TestServer otherHost;
    otherHost.route("GET", "/free", Reply::text("free"));

    std::vector<ns::Ref<Recorder>> recorders;
    std::vector<ns::Ref<ns::URLConnection>> connections;
    // Nine requests to one host: six fit its connections, leaving n=6, 7 and 8 queued.
    for (int i = 0; i < 9; ++i) {
        auto request = requestFor(server.url("/held?n=" + std::to_string(i)));
        // Only the queued n=7 gets a short timeout, so it fails while still waiting for a
        // connection.
        if (i == 7) request->setTimeoutInterval(0.3);
        recorders.push_back(ns::make<Recorder>());
        connections.push_back(ns::URLConnection::withRequest(ns::Ref<ns::URLRequest>(request), recorders.back()));
    }
    // Six requests are held in the handler before the queued three are tested.
    ASSERT_TRUE(server.waitForRequests(6));

    // A busy host holds up no other; a waiting request can be cancelled and times out unsent.
    EXPECT_EQ(load(requestFor(otherHost.url("/free")))->body, "free");
    // The queued n=8 is cancelled, so it never reaches the server and its recorder stays empty.
    connections[8]->cancel();
    ASSERT_TRUE(recorders[7]->waitForEnd());
    ASSERT_TRUE(recorders[7]->error);
    EXPECT_EQ(recorders[7]->error->code(), ns::URLErrorTimedOut);
    // Still six: neither the timed-out nor the cancelled request was sent.
    EXPECT_EQ(server.requestCount(), 6u);

    gate->open();
    // Opening the gate lets the six held replies finish, and n=6 then takes a freed connection;
    // seven requests reach the server, the last being n=6.
    for (int i = 0; i < 7; ++i) {
        ASSERT_TRUE(recorders[i]->waitForEnd()) << i;
        EXPECT_EQ(recorders[i]->events.back(), "finish") << i;
        EXPECT_EQ(recorders[i]->body, "ok") << i;
    }
    auto log = server.requests();
    ASSERT_EQ(log.size(), 7u);
    EXPECT_EQ(log.back().query, "n=6");
    EXPECT_TRUE(recorders[8]->events.empty());
}

TEST(HTTPSConnectionTest, ASelfSignedServerIsRefusedUnlessTrusted) {
    TestServer untrusted(TestServer::Scheme::Https);
    TestServer trusted(TestServer::Scheme::Https);
    untrusted.route("GET", "/", Reply::text("secret"));
    trusted.route("GET", "/", Reply::text("welcome"));
    // Trust is added on the shared network thread, so it lasts for the rest of the process; only
    // the trusted server's certificate is added, leaving the other refused.
    ns::detail::NetworkThread::shared().addTrustedCertificates(trusted.certificatePath());

    auto refused = load(requestFor(untrusted.url("/")));
    ASSERT_TRUE(refused->error);
    EXPECT_EQ(refused->error->code(), ns::URLErrorServerCertificateUntrusted);
    EXPECT_TRUE(refused->body.empty());
    // The refusal comes during the handshake, before any request is read.
    EXPECT_EQ(untrusted.requestCount(), 0u);

    auto accepted = load(requestFor(trusted.url("/")));
    EXPECT_FALSE(accepted->error);
    EXPECT_EQ(accepted->body, "welcome");
}

TEST(FileURLTest, LoadsFilesSynchronouslyAndAsynchronously) {
    auto dir = std::filesystem::temp_directory_path() / ("net-file-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto path = dir / "photo.png";
    // Seven bytes, which expectedContentLength must report for the file.
    std::ofstream(path, std::ios::binary) << "PNGDATA";

    ns::Ref<ns::URLResponse> response;
    ns::Ref<ns::Error> error;
    auto request = ns::URLRequest::withURL(ns::URL::fileURLWithPath(path.string()));
    auto data = ns::URLConnection::sendSynchronousRequest(request, &response, &error);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->view(), "PNGDATA");
    EXPECT_FALSE(error);
    // The file response carries a MIME type for the .png name and the file's last path component
    // as the suggested name.
    EXPECT_EQ(response->MIMEType(), "image/png");
    EXPECT_EQ(response->suggestedFilename(), "photo.png");
    EXPECT_EQ(response->expectedContentLength(), 7);

    // The same request through an asynchronous connection, which must read the file too.
    auto recorder = load(request);
    EXPECT_EQ(recorder->body, "PNGDATA");
    EXPECT_EQ(recorder->events.back(), "finish");

    auto missing = ns::URLRequest::withURL(ns::URL::fileURLWithPath((dir / "none.png").string()));
    EXPECT_FALSE(ns::URLConnection::sendSynchronousRequest(missing, &response, &error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), ns::URLErrorFileDoesNotExist);
    std::filesystem::remove_all(dir);
}

TEST_F(URLConnectionTest, KeepsAndSendsCookiesAsThePolicyAllows) {
    auto storage = ns::HTTPCookieStorage::sharedHTTPCookieStorage();
    // The storage is shared across the process, so it is emptied before the policy cases.
    storage->deleteAllCookies();
    Reply login = Reply::text("in");
    login.headers.emplace_back("Set-Cookie", "session=abc; Path=/; HttpOnly");
    login.headers.emplace_back("Set-Cookie", "theme=dark; Expires=Wed, 09 Jun 2100 10:18:14 GMT");
    server.route("GET", "/login", login);
    server.route("GET", "/page", Reply::text("page"));

    // Under Never, both Set-Cookie headers are dropped and nothing is stored.
    storage->setCookieAcceptPolicy(ns::HTTPCookieAcceptPolicy::Never);
    load(requestFor(server.url("/login")));
    EXPECT_TRUE(storage->cookies().empty());

    storage->setCookieAcceptPolicy(ns::HTTPCookieAcceptPolicy::Always);
    load(requestFor(server.url("/login")));
    // This load of /page sends both stored cookies, joined by "; " in one Cookie header.
    load(requestFor(server.url("/page")));
    auto withoutCookies = requestFor(server.url("/page"));
    // With cookie handling off for this request, stored cookies are not sent.
    withoutCookies->setHTTPShouldHandleCookies(false);
    load(withoutCookies);
    auto log = server.requests();
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[2].header("Cookie"), "session=abc; theme=dark");
    EXPECT_FALSE(log[3].header("Cookie"));

    auto url = ns::URL::withString(server.url("/page"));
    EXPECT_EQ(storage->cookiesForURL(*url).size(), 2u);
    storage->deleteCookiesForURL(*url);
    EXPECT_TRUE(storage->cookies().empty());
    // Leaves the policy at OnlyFromMainDocumentDomain for whatever runs next in the process.
    storage->setCookieAcceptPolicy(ns::HTTPCookieAcceptPolicy::OnlyFromMainDocumentDomain);
}

TEST_F(URLConnectionTest, RedirectsLeadOnlyToHTTPAndHTTPS) {
    auto dir = std::filesystem::temp_directory_path() / ("net-redirect-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto secret = dir / "secret.json";
    std::ofstream(secret, std::ios::binary) << "SECRET";
    // Had a redirect reached one of the non-HTTP schemes below, it would connect here; the accept
    // count shows none did.
    ConnectionCounter listener;
    auto port = std::to_string(listener.port());
    // file in both letter cases and schemes aimed at the local listener; each redirect must be
    // refused as unsupported.
    const std::string targets[] = {
        "file://" + secret.string(),
        "FILE://" + secret.string(),
        "gopher://127.0.0.1:" + port + "/_SET%20x%0D%0A",
        "dict://127.0.0.1:" + port + "/x",
        "ftp://127.0.0.1:" + port + "/x",
    };
    for (const auto& target : targets) {
        server.route("GET", "/hop", Reply::redirect(target));
        auto recorder = load(requestFor(server.url("/hop")));
        ASSERT_TRUE(recorder->error) << target;
        EXPECT_EQ(recorder->error->code(), ns::URLErrorUnsupportedURL) << target;
        // The failure is the only event: no response or data is reported for the redirect.
        EXPECT_EQ(recorder->events, std::vector<std::string>{"fail"}) << target;
        EXPECT_EQ(recorder->body.find("SECRET"), std::string::npos) << target;
    }
    // The non-blocking accept counts only connections already made, which by now covers every case
    // above.
    EXPECT_EQ(listener.accepted(), 0);

    // A delegate that answers a redirect with a file request of its own does not reach the file
    // through the network either.
    server.route("GET", "/hop", Reply::redirect(server.url("/next")));
    // Swapper ignores the proposed request and returns one for the secret file, so a request the
    // delegate supplies is checked as well.
    struct Swapper : Recorder {
        ns::Ref<ns::URLRequest> connectionWillSendRequest(ns::URLConnection&, ns::Ref<ns::URLRequest>,
                                                          const ns::Ref<ns::URLResponse>&) override {
            return ns::URLRequest::withURL(ns::URL::fileURLWithPath(file));
        }
        std::string file;
    };
    auto swapper = ns::make<Swapper>();
    swapper->file = secret.string();
    ns::URLConnection::withRequest(ns::Ref<ns::URLRequest>(requestFor(server.url("/hop"))), swapper);
    ASSERT_TRUE(swapper->waitForEnd());
    ASSERT_TRUE(swapper->error);
    EXPECT_EQ(swapper->error->code(), ns::URLErrorUnsupportedURL);
    EXPECT_TRUE(swapper->body.empty());
    std::filesystem::remove_all(dir);
}

TEST_F(URLConnectionTest, CredentialsStayWithTheirOrigin) {
    // Cookies are cleared so that any Cookie header seen comes from the request itself.
    ns::HTTPCookieStorage::sharedHTTPCookieStorage()->deleteAllCookies();
    TestServer other;
    server.route("GET", "/next", Reply::text("same origin"));
    other.route("GET", "/next", Reply::text("other origin"));
    const char* credentials[] = {"Authorization", "HTTP-AUTHORIZATION", "Proxy-Authorization", "Cookie"};
    struct Case {
        std::string target;
        bool keeps;
    };
    // A relative target resolves against the /hop origin and keeps the credentials, just as the
    // absolute same-origin URL does.
    const Case cases[] = {
        {server.url("/next"), true},
        {"/next", true},
        {other.url("/next"), false},                                             // another port
        {"http://localhost:" + std::to_string(server.port()) + "/next", false},  // another host
    };
    for (const auto& c : cases) {
        server.route("GET", "/hop", Reply::redirect(c.target));
        auto request = requestFor(server.url("/hop"));
        request->setValue("Basic dXNlcjpwYXNz", "Authorization");
        request->setValue("token", "HTTP-AUTHORIZATION");
        request->setValue("Basic cHJveHk=", "Proxy-Authorization");
        request->setValue("session=abc", "Cookie");
        // A plain header as a control: it must follow every redirect, whatever happens to the
        // credentials.
        request->setValue("kept", "X-Plain");
        auto recorder = load(request);
        ASSERT_FALSE(recorder->error) << c.target;
        // Picks the server whose port appears in the target; the relative and localhost targets
        // land on server.
        auto& target = c.target.find("127.0.0.1:" + std::to_string(other.port())) != std::string::npos ? other : server;
        auto log = target.requests();
        ASSERT_FALSE(log.empty()) << c.target;
        const auto& received = log.back();
        EXPECT_EQ(received.path, "/next");
        for (const char* field : credentials)
            EXPECT_EQ(received.header(field).has_value(), c.keeps) << c.target << " " << field;
        EXPECT_EQ(received.header("X-Plain"), "kept") << c.target;
    }
}

TEST_F(URLConnectionTest, LineBreaksInTheMethodOrHeadersFailTheRequestUnsent) {
    server.route("GET", "/x", Reply::text("ok"));
    using Change = std::function<void(ns::MutableURLRequest&)>;
    // Each case puts CR, LF or NUL into a header name, value or the method; every one must fail as
    // a bad URL whose description mentions line breaks.
    const std::pair<const char*, Change> cases[] = {
        {"CR LF in a value", [](auto& r) { r.setValue("v\r\nX-Injected: 1", "X-Test"); }},
        {"bare LF in a value", [](auto& r) { r.setValue("v\nX-Injected: 1", "X-Test"); }},
        {"NUL in a value", [](auto& r) { r.setValue(std::string("v\0w", 3), "X-Test"); }},
        {"LF in a name", [](auto& r) { r.setValue("1", "X-Injected: 1\nX-Test"); }},
        {"request line in the method", [](auto& r) { r.setHTTPMethod("GET /x HTTP/1.1\r\nX-Injected: 1\r\nX-Pad:"); }},
    };
    for (const auto& [what, change] : cases) {
        auto request = requestFor(server.url("/x"));
        change(*request);
        auto recorder = load(request);
        ASSERT_TRUE(recorder->error) << what;
        EXPECT_EQ(recorder->error->code(), ns::URLErrorBadURL) << what;
        EXPECT_NE(recorder->error->localizedDescription().find("line break"), std::string::npos) << what;
    }
    // None of the cases reached the server.
    EXPECT_EQ(server.requestCount(), 0u);

    // The same refusal when a redirect carries the field on.
    server.route("GET", "/hop", Reply::redirect("/x"));
    // Injector copies the redirected request and adds a value with a line break, so the check must
    // also run on a request the delegate returns.
    struct Injector : Recorder {
        ns::Ref<ns::URLRequest> connectionWillSendRequest(ns::URLConnection&, ns::Ref<ns::URLRequest> request,
                                                          const ns::Ref<ns::URLResponse>&) override {
            auto next = request->mutableCopy();
            next->setValue("v\r\nX-Injected: 1", "X-Test");
            return next;
        }
    };
    auto injector = ns::make<Injector>();
    ns::URLConnection::withRequest(ns::Ref<ns::URLRequest>(requestFor(server.url("/hop"))), injector);
    ASSERT_TRUE(injector->waitForEnd());
    ASSERT_TRUE(injector->error);
    EXPECT_EQ(injector->error->code(), ns::URLErrorBadURL);
    // One request only: the /hop that answered with the redirect; the altered follow-up was never
    // sent.
    EXPECT_EQ(server.requestCount(), 1u);
}

TEST(FileURLTest, AnEscapedNULInThePathIsRefused) {
    auto dir = std::filesystem::temp_directory_path() / ("net-nul-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "page.html", std::ios::binary) << "<html>";
    // An escaped NUL after the real file name; a path cut at the NUL would name page.html.
    auto request = ns::URLRequest::withURL(ns::URL::withString("file://" + (dir / "page.html").string() + "%00.png"));
    // The URL itself parses, so the refusal has to come from loading.
    ASSERT_TRUE(request->URL());
    ns::Ref<ns::URLResponse> response;
    ns::Ref<ns::Error> error;
    EXPECT_FALSE(ns::URLConnection::sendSynchronousRequest(request, &response, &error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), ns::URLErrorBadURL);
    EXPECT_FALSE(response);

    auto recorder = load(request);
    ASSERT_TRUE(recorder->error);
    EXPECT_EQ(recorder->error->code(), ns::URLErrorBadURL);
    EXPECT_TRUE(recorder->body.empty());
    std::filesystem::remove_all(dir);
}

// Only a regular file within the in-memory bound is read: a device or FIFO has no end (and a FIFO
// would wait for a writer), a larger file would be held whole.
TEST(FileURLTest, OnlyARegularFileWithinTheBoundIsRead) {
    auto dir = std::filesystem::temp_directory_path() / ("net-kinds-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto oversized = dir / "large.png";
    // An empty file resized to one byte past the bound, so its stated size alone must trigger the
    // refusal.
    std::ofstream(oversized, std::ios::binary).close();
    std::filesystem::resize_file(oversized, static_cast<std::uintmax_t>(ns::kMaximumInMemoryBodyLength) + 1);
    const auto fifo = dir / "fifo.png";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::string path;
        int code;
    };
    for (const Case& c :
         {Case{oversized.string(), ns::URLErrorDataLengthExceedsMaximum}, Case{"/dev/zero", ns::URLErrorUnsupportedURL},
          Case{fifo.string(), ns::URLErrorUnsupportedURL}, Case{dir.string(), ns::URLErrorFileIsDirectory}}) {
        auto request = ns::URLRequest::withURL(ns::URL::fileURLWithPath(c.path));
        ns::Ref<ns::URLResponse> response;
        ns::Ref<ns::Error> error;
        EXPECT_FALSE(ns::URLConnection::sendSynchronousRequest(request, &response, &error)) << c.path;
        ASSERT_TRUE(error) << c.path;
        EXPECT_EQ(error->code(), c.code) << c.path;
        EXPECT_FALSE(response) << c.path;

        auto recorder = load(request);
        ASSERT_TRUE(recorder->error) << c.path;
        EXPECT_EQ(recorder->error->code(), c.code) << c.path;
        // The asynchronous load fails with the same code and reports nothing before the failure.
        EXPECT_EQ(recorder->events, std::vector<std::string>{"fail"}) << c.path;
    }
    std::filesystem::remove_all(dir);
}

// The process's resident memory and its peak since the last reset, in bytes.
struct ResidentMemory {
    std::int64_t now = 0;
    std::int64_t peak = 0;
};

// Reads VmRSS and VmHWM, which /proc reports in kibibytes, and scales them to bytes; a field that
// is not found stays 0.
ResidentMemory residentMemory() {
    std::ifstream status("/proc/self/status");
    ResidentMemory memory;
    for (std::string line; std::getline(status, line);) {
        std::int64_t kibibytes = 0;
        // Each line is tried against both patterns; at most one can match.
        if (std::sscanf(line.c_str(), "VmRSS: %" SCNd64, &kibibytes) == 1) memory.now = kibibytes * 1024;
        if (std::sscanf(line.c_str(), "VmHWM: %" SCNd64, &kibibytes) == 1) memory.peak = kibibytes * 1024;
    }
    return memory;
}

// A /proc file states its size as 0: one is read whole, and one that yields without end is read
// in pieces up to the bound, never growing a buffer by doubling to twice the bound (and copying
// it) first.
TEST(FileURLTest, AFileOfUnstatedSizeIsReadWholeOrRefusedAtTheBound) {
    std::ifstream versionFile("/proc/version");
    // Read with a plain stream as the content the load must return.
    const std::string version((std::istreambuf_iterator<char>(versionFile)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(version.empty());
    ns::Ref<ns::Error> versionError;
    const auto read = ns::URLConnection::sendSynchronousRequest(
        ns::URLRequest::withURL(ns::URL::fileURLWithPath("/proc/version")), nullptr, &versionError);
    ASSERT_TRUE(read) << (versionError ? versionError->localizedDescription() : "");
    EXPECT_EQ(read->view(), version);

    // The asserts confirm what the test needs: a regular file that states its size as 0.
    const char* endless = "/proc/self/pagemap";
    struct stat info {};
    ASSERT_EQ(::stat(endless, &info), 0);
    ASSERT_TRUE(S_ISREG(info.st_mode));
    ASSERT_EQ(info.st_size, 0);
    // The peak starts again from what the process holds now.
    std::ofstream("/proc/self/clear_refs") << "5";
    const ResidentMemory before = residentMemory();
    // If the reset did not take, the peak would include earlier tests and the growth below would
    // mean nothing.
    ASSERT_EQ(before.peak, before.now) << "the peak could not be reset";

    auto request = ns::URLRequest::withURL(ns::URL::fileURLWithPath(endless));
    ns::Ref<ns::URLResponse> response;
    ns::Ref<ns::Error> error;
    EXPECT_FALSE(ns::URLConnection::sendSynchronousRequest(request, &response, &error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), ns::URLErrorDataLengthExceedsMaximum);
    EXPECT_FALSE(response);

    // The bound and one piece, with the allocator's own books: the address sanitizer's shadow and
    // size classes add a quarter at most. A buffer grown by doubling holds twice the bound and
    // more. Memory an earlier test of the process freed and the allocator kept is reused without
    // raising the peak: the measure can fall short of what the load held. The thread sanitizer
    // keeps several bytes of its own for each byte written (352 MiB for the pieces, 673 for the
    // doubling buffer): under it the peak measures its books, and only the refusal is checked.
#ifndef __SANITIZE_THREAD__
    const std::int64_t growth = residentMemory().peak - before.now;
    EXPECT_LT(growth, ns::kMaximumInMemoryBodyLength + ns::kMaximumInMemoryBodyLength / 2)
        << "the load held " << growth / (1024 * 1024) << " MiB at its peak";
#endif
}

// A file is read off the network thread: a load of one is answered while that thread is busy.
TEST(FileURLTest, AFileLoadDoesNotWaitForTheNetworkThread) {
    auto dir = std::filesystem::temp_directory_path() / ("net-thread-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto path = dir / "photo.png";
    std::ofstream(path, std::ios::binary) << "PNGDATA";

    // Shared with the block, which may still be leaving the lock when the test ends.
    auto gate = std::make_shared<Gate>();
    // The block occupies the network queue until the gate opens, so only a load served off that
    // thread can end before open() below.
    dispatch::async(ns::URLConnection::networkThreadQueue(), [gate] { gate->wait(); });
    auto recorder = ns::make<Recorder>();
    ns::URLConnection::withRequest(ns::URLRequest::withURL(ns::URL::fileURLWithPath(path.string())), recorder);
    // Waits for the end while the network queue is still blocked.
    EXPECT_TRUE(recorder->waitForEnd());
    gate->open();
    EXPECT_EQ(recorder->body, "PNGDATA");
    std::filesystem::remove_all(dir);
}

}  // namespace
