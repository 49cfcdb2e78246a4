#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "tools/sample_service/ReplyHold.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace testsupport {

class SelfSignedCertificate;

// One request as the server received it.
struct RecordedRequest {
    std::string method;
    std::string path;
    std::string query;  // as sent, without "?"
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;

    // The first header of that name (any case), or nothing.
    std::optional<std::string> header(std::string_view name) const;
};

// What the server answers on a route.
struct Reply {
    int status = 200;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    // No Content-Type header at all when empty.
    std::string contentType = "text/plain";
    // Waits this long before answering.
    std::chrono::milliseconds delay{0};
    // Keeps the answer back until the hold is released; the server lets it go when it stops.
    std::shared_ptr<sampleservice::ReplyHold> hold;
    // With a hold, the body's first this many bytes go out before it keeps the rest back.
    std::size_t heldAfter = 0;
    // Sends the body in chunks of this size (chunked transfer encoding) with a pause between them.
    bool chunked = false;
    std::size_t chunkSize = 1024;
    std::chrono::milliseconds chunkDelay{0};
    // Closes the connection after this many body bytes, although the headers promised more.
    std::optional<std::size_t> dropAfter;

    static Reply text(std::string body, int status = 200) {
        Reply reply;
        reply.status = status;
        reply.body = std::move(body);
        return reply;
    }
    static Reply json(std::string body, int status = 200) {
        Reply reply = text(std::move(body), status);
        reply.contentType = "application/json";
        return reply;
    }
    static Reply redirect(std::string location, int status = 302) {
        Reply reply;
        reply.status = status;
        reply.headers.emplace_back("Location", std::move(location));
        return reply;
    }
};

// An HTTP (or HTTPS, with a self-signed certificate made at start) server on 127.0.0.1 and a free
// port, answering scripted replies per method and path and logging every request. Unknown routes
// answer 404.
class TestServer {
public:
    enum class Scheme { Http, Https };
    using Handler = std::function<Reply(const RecordedRequest&)>;

    explicit TestServer(Scheme scheme = Scheme::Http);
    ~TestServer();
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    void route(std::string method, std::string path, Reply reply);
    void route(std::string method, std::string path, Handler handler);

    int port() const { return port_; }
    // "http://127.0.0.1:<port>" followed by the path.
    std::string url(std::string_view path = "/") const;
    // The PEM file of the server's certificate (https only), for a client that chooses to trust it.
    const std::string& certificatePath() const { return certificatePath_; }

    std::vector<RecordedRequest> requests() const;
    std::size_t requestCount() const;
    // Waits (at most the timeout) until at least `count` requests have arrived.
    bool waitForRequests(std::size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;
    // Waits (at most the timeout) until a reply's body on `path` stopped short because its client
    // had closed the connection: the sign that a request cancelled under way let its connection
    // go. A held body shows it once let go after the cancel, since its rest then finds no reader.
    bool waitForHangUp(std::string_view path, std::chrono::milliseconds timeout = std::chrono::seconds(60)) const;

private:
    void handle(const httplib::Request& request, httplib::Response& response);

    Scheme scheme_;
    std::unique_ptr<SelfSignedCertificate> certificate_;
    std::string certificatePath_;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    mutable std::condition_variable arrived_;
    std::map<std::pair<std::string, std::string>, Handler> routes_;
    std::vector<RecordedRequest> log_;
    // The paths of the replies whose client went away before their body was all sent.
    std::vector<std::string> hungUp_;
    // The holds requests have met, let go when the server stops, and whether it is stopping.
    std::vector<std::shared_ptr<sampleservice::ReplyHold>> holds_;
    bool stopping_ = false;
};

// A route's handler answering the JSON body once the hold is let go.
inline TestServer::Handler heldJSON(std::shared_ptr<sampleservice::ReplyHold> hold, std::string body) {
    return [hold = std::move(hold), body = std::move(body)](const RecordedRequest&) {
        Reply reply = Reply::json(body);
        reply.hold = hold;
        return reply;
    };
}

}  // namespace testsupport
