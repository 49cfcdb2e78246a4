#include "tests/support/TestServer.h"

#include <httplib.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "tests/support/SelfSignedCertificate.h"

namespace testsupport {
namespace {

bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// The Accept-Encoding of the request the calling server thread is answering.
thread_local std::optional<std::string> acceptEncoding;

// Marks a reply that must go out without Content-Type, which the server would otherwise add.
constexpr const char* kNoContentType = "X-Test-No-Content-Type";

std::string writeTemporaryFile(const std::string& contents) {
    static std::atomic<int> counter{0};
    auto path = std::filesystem::temp_directory_path() /
                ("test-server-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".pem");
    std::ofstream(path) << contents;
    return path.string();
}

// Writes the reply's body (or its first `dropAfter` bytes) in pieces of `chunkSize`, pausing
// between them and keeping the pieces from `heldAfter` on back until its hold is released; false
// once the limit cut it short (`dropped` then says so), which makes the server drop the
// connection, and once the client has gone.
bool writeBody(const Reply& reply, std::size_t offset, httplib::DataSink& sink, bool& dropped) {
    const std::string& body = reply.body;
    std::size_t end = std::min(body.size(), reply.dropAfter.value_or(body.size()));
    if (offset >= end) {
        dropped = true;
        return false;
    }
    std::size_t size = std::min(reply.chunkSize, end - offset);
    if (offset > 0 && reply.chunkDelay.count() > 0) std::this_thread::sleep_for(reply.chunkDelay);
    if (reply.hold && reply.heldAfter > 0 && offset >= reply.heldAfter) reply.hold->keep();
    return sink.write(body.data() + offset, size);
}

}  // namespace

std::optional<std::string> RecordedRequest::header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        if (sameName(key, name)) return value;
    }
    return std::nullopt;
}

TestServer::TestServer(Scheme scheme) : scheme_(scheme) {
    if (scheme == Scheme::Https) {
        certificate_ = std::make_unique<SelfSignedCertificate>();
        certificatePath_ = writeTemporaryFile(certificate_->pem());
        server_ = std::make_unique<httplib::SSLServer>(certificate_->certificate(), certificate_->key());
    } else {
        server_ = std::make_unique<httplib::Server>();
    }
    // Enough workers for every connection a client keeps open to one host, and idle connections
    // released soon so that the server stops quickly.
    server_->new_task_queue = [] { return new httplib::ThreadPool(32); };
    server_->set_keep_alive_timeout(1);
    // A client of a loaded machine may take seconds to read a piece of a large reply or to send
    // one of its body: the library's own five seconds would cut the connection under it.
    server_->set_read_timeout(60, 0);
    server_->set_write_timeout(60, 0);
    // Headers and body leave in separate writes; without this each reply waits for a delayed ACK.
    server_->set_tcp_nodelay(true);
    auto handler = [this](const httplib::Request& request, httplib::Response& response) { handle(request, response); };
    server_->set_post_routing_handler([](const httplib::Request&, httplib::Response& response) {
        if (response.has_header(kNoContentType)) {
            response.headers.erase(kNoContentType);
            response.headers.erase("Content-Type");
        }
    });
    server_->set_pre_routing_handler([](const httplib::Request& request, httplib::Response&) {
        // Replies go out exactly as scripted: paced chunks and bodies cut short must reach the
        // client as written, not gathered into one compressed piece. The log still shows the field.
        auto& headers = const_cast<httplib::Request&>(request).headers;
        acceptEncoding.reset();
        if (auto it = headers.find("Accept-Encoding"); it != headers.end()) acceptEncoding = it->second;
        headers.erase("Accept-Encoding");
        return httplib::Server::HandlerResponse::Unhandled;
    });
    server_->Get(".*", handler);
    server_->Post(".*", handler);
    server_->Put(".*", handler);
    server_->Patch(".*", handler);
    server_->Delete(".*", handler);
    server_->Options(".*", handler);
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("test server cannot bind");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TestServer::~TestServer() {
    std::vector<std::shared_ptr<sampleservice::ReplyHold>> holds;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        holds.swap(holds_);
    }
    // A held answer keeps its worker, and the stop waits for the workers.
    for (const auto& hold : holds) hold->release();
    server_->stop();
    thread_.join();
    if (!certificatePath_.empty()) std::filesystem::remove(certificatePath_);
}

void TestServer::route(std::string method, std::string path, Reply reply) {
    // Shared, so that the handler the server copies for each request does not copy a large body.
    route(std::move(method), std::move(path),
          [reply = std::make_shared<const Reply>(std::move(reply))](const RecordedRequest&) { return *reply; });
}

void TestServer::route(std::string method, std::string path, Handler handler) {
    std::lock_guard lock(mutex_);
    routes_[{std::move(method), std::move(path)}] = std::move(handler);
}

std::string TestServer::url(std::string_view path) const {
    return std::string(scheme_ == Scheme::Https ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) +
           std::string(path);
}

std::vector<RecordedRequest> TestServer::requests() const {
    std::lock_guard lock(mutex_);
    return log_;
}

std::size_t TestServer::requestCount() const {
    std::lock_guard lock(mutex_);
    return log_.size();
}

bool TestServer::waitForRequests(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return arrived_.wait_for(lock, timeout, [&] { return log_.size() >= count; });
}

bool TestServer::waitForHangUp(std::string_view path, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return arrived_.wait_for(lock, timeout,
                             [&] { return std::find(hungUp_.begin(), hungUp_.end(), path) != hungUp_.end(); });
}

void TestServer::handle(const httplib::Request& request, httplib::Response& response) {
    RecordedRequest recorded;
    recorded.method = request.method;
    recorded.path = request.path;
    if (auto question = request.target.find('?'); question != std::string::npos)
        recorded.query = request.target.substr(question + 1);
    for (const auto& [name, value] : request.headers) recorded.headers.emplace_back(name, value);
    if (acceptEncoding) recorded.headers.emplace_back("Accept-Encoding", *acceptEncoding);
    recorded.body = request.body;
    Handler handler;
    {
        std::lock_guard lock(mutex_);
        log_.push_back(recorded);
        // HEAD is answered by the GET route, as servers do.
        auto method = request.method == "HEAD" ? std::string("GET") : request.method;
        if (auto it = routes_.find({method, request.path}); it != routes_.end()) handler = it->second;
    }
    arrived_.notify_all();
    Reply reply = handler ? handler(recorded) : Reply::text("not found", 404);
    if (reply.delay.count() > 0) std::this_thread::sleep_for(reply.delay);
    if (reply.hold) {
        {
            std::lock_guard lock(mutex_);
            if (stopping_) {
                reply.hold->release();
            } else {
                holds_.push_back(reply.hold);
            }
        }
        if (reply.heldAfter == 0) reply.hold->keep();
    }
    response.status = reply.status;
    for (const auto& [name, value] : reply.headers) response.headers.emplace(name, value);
    // The server says whether the whole body went out once it stops writing it: short of a limit
    // of the reply's own, the client went away.
    auto dropped = std::make_shared<bool>(false);
    auto ended = [this, path = recorded.path, dropped](bool whole) {
        if (whole || *dropped) return;
        {
            std::lock_guard lock(mutex_);
            hungUp_.push_back(path);
        }
        arrived_.notify_all();
    };
    if (reply.contentType.empty()) response.set_header(kNoContentType, "1");
    // Shared by the providers, which the server copies: a body of many megabytes is not.
    auto sent = std::make_shared<const Reply>(std::move(reply));
    if (sent->chunked) {
        auto offset = std::make_shared<std::size_t>(0);
        response.set_chunked_content_provider(
            sent->contentType,
            [sent, offset, dropped](std::size_t, httplib::DataSink& sink) {
                if (*offset >= sent->body.size()) {
                    sink.done();
                    return true;
                }
                if (!writeBody(*sent, *offset, sink, *dropped)) return false;
                *offset += std::min(sent->chunkSize, sent->body.size() - *offset);
                return true;
            },
            ended);
    } else if (!sent->body.empty()) {
        // Written through a provider so that the body goes out as scripted, never compressed.
        response.set_content_provider(
            sent->body.size(), sent->contentType,
            [sent, dropped](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                return writeBody(*sent, offset, sink, *dropped);
            },
            ended);
    }
}

}  // namespace testsupport
