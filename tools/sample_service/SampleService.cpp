/*
 * Runs the loopback HTTP server. Running binds the port, loads the fixtures, opens the store
 * (seeding it when new), builds each service and has it add its routes to one Router, then starts
 * httplib listening on a thread of its own. Every HTTP method funnels into Running::handle, which
 * turns the request into a Call, finds the route, applies any fault queued for that route name,
 * runs the handler under routeMutex, reshapes the reply as the fault asks and logs it.
 * SampleService edits orders under the same mutex. Its stop releases held answers, stops the
 * server, shuts lingering connections and joins the thread before closing the store.
 */
#include "tools/sample_service/SampleService.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <charconv>
#include <filesystem>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>

#include "tools/sample_service/CaptchaService.h"
#include "tools/sample_service/CourierService.h"
#include "tools/sample_service/ExamCatalog.h"
#include "tools/sample_service/ExamService.h"
#include "tools/sample_service/FaultTable.h"
#include "tools/sample_service/FaultReplies.h"
#include "tools/sample_service/Router.h"
#include "tools/sample_service/ShopService.h"
#include "tools/sample_service/StaticFiles.h"
#include "tools/sample_service/Store.h"
#include "tools/sample_service/StoreSeeding.h"

namespace sampleservice {
namespace {

// Only IPv4 addresses yield a port. Anything else gives -1, which matches no real port, so the
// caller skips such descriptors.
int portOf(const sockaddr_storage& address) {
    if (address.ss_family != AF_INET) return -1;
    return ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
}

// httplib hands neither a route nor its owner a socket, so connections are found by their ports
// among the process's descriptors: those accepted on the server's port, from one client port or
// from any. Shutting one down leaves its client with no answer at all.
void shutDownConnections(int serverPort, std::optional<int> clientPort) {
    // Each entry name is a descriptor number. Descriptors that are not sockets fail getsockname,
    // and the listening socket has no peer and fails getpeername, so only accepted connections
    // reach the port test.
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        int fd = std::stoi(entry.path().filename().string());
        sockaddr_storage local{}, peer{};
        socklen_t localSize = sizeof local, peerSize = sizeof peer;
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localSize) != 0) continue;
        if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerSize) != 0) continue;
        if (portOf(local) != serverPort || (clientPort && portOf(peer) != *clientPort)) continue;
        ::shutdown(fd, SHUT_RDWR);
        // With a client port given, there is only one connection to drop, so the scan ends at the
        // first match. Without one, every connection on the server port is shut.
        if (clientPort) return;
    }
}

// A JSON object answer keeps its members and gains the "error" object; any other answer stays.
Reply withErrorBeside(Reply reply, const Json& error) {
    // A body that is not JSON comes back discarded, which is not an object, so such a reply is
    // returned unchanged.
    Json body = Json::parse(reply.body, nullptr, false);
    if (!body.is_object()) return reply;
    body["error"] = error;
    Reply changed = Reply::json(body);
    // Reply::json builds a fresh reply, so the handler's status is copied over; a non-default
    // status such as 404 survives the rewrite.
    changed.status = reply.status;
    return changed;
}

}  // namespace

// State of one running server, built in the constructor and taken down by SampleService::stop.
struct SampleService::Running {
    explicit Running(const Options& options);
    void handle(const httplib::Request& request, std::string requestBody, httplib::Response& response);

    httplib::Server server;
    int port = 0;
    ServiceRoots roots;
    Fixtures fixtures;
    std::unique_ptr<Store> store;
    std::unique_ptr<ExamCatalog> catalog;
    std::unique_ptr<ExamService> exam;
    std::unique_ptr<CourierService> courier;
    std::unique_ptr<ShopService> shop;
    std::unique_ptr<CaptchaService> captcha;
    std::unique_ptr<StaticFiles> files;
    Router router;
    FaultTable faults;
    RequestLog log;
    // Routes run one at a time, so that the database sees one caller.
    std::mutex routeMutex;
    std::thread thread;
};

SampleService::Running::Running(const Options& options) {
    // A pool of 16 workers serves the connections. Any connection that a held answer or an idle
    // keep-alive occupies ties up one worker, which is why stop frees them before joining.
    server.new_task_queue = [] { return new httplib::ThreadPool(16); };
    server.set_keep_alive_timeout(1);
    server.set_tcp_nodelay(true);
    // Port 0 lets the system choose, and bind_to_any_port returns the chosen port. A requested
    // port is kept when binding succeeds and becomes -1 otherwise, so both failures reach the
    // throw below.
    port = options.port == 0 ? server.bind_to_any_port("127.0.0.1")
                             : (server.bind_to_port("127.0.0.1", options.port) ? options.port : -1);
    if (port <= 0) throw std::runtime_error("sample service cannot bind 127.0.0.1:" + std::to_string(options.port));
    roots.origin = "http://127.0.0.1:" + std::to_string(port);
    roots.exam = roots.origin + "/api/";
    roots.courier = roots.origin + "/customer/";
    roots.shop = roots.origin + "/json/";
    roots.captcha = roots.origin + "/";

    // The origin must be set before this line, because the fixtures and the store are both given
    // it. The store is seeded from the fixtures only when it reports that it is not yet seeded.
    fixtures = Fixtures::load(options.dataDirectory, roots.origin);
    store = std::make_unique<Store>(options.database, roots.origin);
    if (!store->seeded()) seedStore(*store, fixtures);
    catalog = std::make_unique<ExamCatalog>(fixtures.exam);
    exam = std::make_unique<ExamService>(*store, fixtures, *catalog);
    files = std::make_unique<StaticFiles>(*store, fixtures, options.dataDirectory / "static", options.mediaDirectory,
                                          roots.origin);
    courier = std::make_unique<CourierService>(*store, fixtures, roots.origin);
    // The Router tries routes in the order they are added here, so an earlier service's pattern
    // wins over a later overlapping one.
    exam->addRoutes(router);
    courier->addRoutes(router);
    shop = std::make_unique<ShopService>(fixtures, roots.origin);
    shop->addRoutes(router);
    captcha = std::make_unique<CaptchaService>(roots.origin);
    captcha->addRoutes(router);
    files->addRoutes(router);

    // No request of the application comes near the payload limit; a larger one is answered 413.
    // A body of announced length is refused unread; one sent in chunks is read only up to the
    // limit.
    server.set_payload_max_length(SampleService::kMaximumRequestBodyBytes);
    // GET, DELETE and OPTIONS carry no body worth streaming, so they take the body httplib has
    // already read.
    auto handler = [this](const httplib::Request& request, httplib::Response& response) {
        handle(request, request.body, response);
    };
    auto reading = [this](const httplib::Request& request, httplib::Response& response,
                          const httplib::ContentReader& read) {
        std::string body;
        const bool whole = read([&body](const char* data, std::size_t length) {
            // The receiver refuses the piece that would cross the limit. For example, with 16 MiB
            // minus 10 bytes already held, a 20-byte piece returns false, read reports false, and
            // the answer is 413 without the handler running.
            if (body.size() + length > SampleService::kMaximumRequestBodyBytes) return false;
            body.append(data, length);
            return true;
        });
        if (!whole) {
            response.status = 413;
            return;
        }
        handle(request, std::move(body), response);
    };
    // The ".*" pattern hands every path to handle, so unknown paths get the Router's not-found
    // reply rather than httplib's.
    server.Get(".*", handler);
    server.Post(".*", reading);
    server.Put(".*", reading);
    server.Patch(".*", reading);
    server.Delete(".*", handler);
    server.Options(".*", handler);
    // listen_after_bind blocks, so it runs on its own thread. The constructor then polls every
    // millisecond until the server runs, so a request sent right after construction finds it
    // listening.
    thread = std::thread([this] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void SampleService::Running::handle(const httplib::Request& request, std::string requestBody,
                                    httplib::Response& response) {
    Call call;
    call.method = request.method;
    call.path = request.path;
    // The query is taken raw from the target after the first '?', still percent-encoded, so routes
    // see exactly the bytes sent.
    if (auto question = request.target.find('?'); question != std::string::npos) {
        call.rawQuery = request.target.substr(question + 1);
    }
    for (const auto& [name, value] : request.headers) {
        // httplib adds these two itself; they were not sent.
        if (name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" || name == "LOCAL_PORT") continue;
        call.headers.emplace_back(name, value);
    }
    call.body = std::move(requestBody);

    // The entry is filled before routing. Route and status are added later, and status stays 0
    // when the connection is dropped before headers.
    LoggedRequest logged{call.method, call.path, call.rawQuery, call.headers, call.body, {}, 0};
    auto match = router.match(call.method, call.path);
    // Unrouted requests bypass faults and the mutex and are logged with the not-found status.
    if (!match.name) {
        Reply reply = Reply::notFound();
        logged.status = reply.status;
        log.append(std::move(logged));
        response.status = reply.status;
        response.set_content(reply.body, reply.contentType);
        return;
    }
    logged.route = *match.name;
    call.captures = std::move(match.captures);

    // A Captcha fault that is not yet answered is put back with set below, so it applies again to
    // the next call of this route.
    auto fault = faults.take(*match.name);
    if (fault && fault->kind == Fault::Kind::DropBeforeHeaders) {
        log.append(std::move(logged));
        // Passing this request's client port shuts only its own connection, so that client sees
        // the connection close with no status line.
        shutDownConnections(port, request.remote_port);
        return;
    }
    Reply reply;
    if (fault && fault->kind == Fault::Kind::Captcha) {
        // Stays until answered; the answered request runs the route.
        if (CaptchaService::isAnswered(call)) {
            fault.reset();
        } else {
            faults.set(*match.name, *fault);
        }
    }
    // A Captcha or answer-replacing fault decides the body instead of the handler. The
    // kind-specific rewrites below then act on whichever reply was chosen, each for its own kind
    // only.
    if (fault && fault->kind == Fault::Kind::Captcha) {
        reply = Reply::json(captcha->challengeError());
    } else if (fault && replacesAnswer(*fault)) {
        reply = faultReply(*fault, match.name->starts_with("GET /interface/"));
    } else {
        // Only handler runs take the lock. Fault replies and captcha challenges are produced
        // without waiting on it.
        std::lock_guard lock(routeMutex);
        try {
            reply = (*match.handler)(call);
        } catch (const std::exception& error) {
            reply = Reply::bytes("text/plain; charset=utf-8", std::string("sample service failure: ") + error.what());
            reply.status = 500;
        }
    }
    if (fault && fault->kind == Fault::Kind::WrongContentType) reply.contentType = "text/plain; charset=utf-8";
    if (fault && fault->kind == Fault::Kind::ErrorBesideAnswer)
        reply = withErrorBeside(std::move(reply), fault->members);
    if (fault && fault->kind == Fault::Kind::WrongTypes) reply = withWrongTypes(std::move(reply), *fault);
    if (fault && (fault->kind == Fault::Kind::HugeText || fault->kind == Fault::Kind::HugeList))
        reply = withHugeMembers(std::move(reply), *fault);
    if (fault && fault->kind == Fault::Kind::FileURLPicture) reply = withFileURLPictures(std::move(reply), *fault);
    if (fault && fault->kind == Fault::Kind::WrongValue) reply = withWrongValues(std::move(reply), *fault);
    logged.status = reply.status;
    log.append(std::move(logged));
    // keep runs after the entry is logged and before the response is written. stop releases holds
    // so that a held worker can finish.
    if (fault && fault->kind == Fault::Kind::Held && fault->hold) fault->hold->keep();

    response.status = reply.status;
    if (fault && fault->kind == Fault::Kind::DropMidBody) {
        // The bytes move into a shared_ptr because the provider runs after handle returns and must
        // own them.
        auto body = std::make_shared<std::string>(std::move(reply.body));
        response.set_content_provider(body->size(), reply.contentType,
                                      [body](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                          // The announced length is the full body, but only the
                                          // first half is written before the provider returns
                                          // false. For example, a 101-byte body sends 50 bytes. A
                                          // body of zero or one byte has half 0 and sends nothing.
                                          std::size_t half = body->size() / 2;
                                          if (offset > 0 || half == 0) return false;
                                          sink.write(body->data(), half);
                                          return true;
                                      });
        return;
    }
    // httplib cuts a ranged request's body to its range but keeps the status it is given: a player
    // seeking in a movie (GStreamer's http source) needs the 206 that says the range was served.
    if (response.status == 200 && !request.ranges.empty()) response.status = 206;
    response.set_content(reply.body, reply.contentType);
}

// Building Running binds and starts serving, so any throw from binding, fixtures or store leaves
// the constructor.
SampleService::SampleService(Options options) : running_(std::make_unique<Running>(options)) {}

SampleService::~SampleService() {
    stop();
}

const ServiceRoots& SampleService::roots() const {
    return running_->roots;
}

RequestLog& SampleService::log() {
    return running_->log;
}

void SampleService::setFault(const std::string& route, Fault fault) {
    running_->faults.set(route, std::move(fault));
}

void SampleService::clearFaults() {
    running_->faults.clear();
}

bool SampleService::setOrderStateAndRoute(const std::string& phone, const std::string& orderID, int status,
                                          const Json& route) {
    // Holding routeMutex keeps this edit from interleaving with a handler's use of the store.
    const std::lock_guard lock(running_->routeMutex);
    const auto account = running_->store->accountWithPhone(phone);
    std::int64_t id = 0;
    // The id must be a whole decimal integer: "12" passes, while "12a" stops short of the end and
    // "" fails to parse, and both are refused.
    const auto [end, failure] = std::from_chars(orderID.data(), orderID.data() + orderID.size(), id);
    if (!account || failure != std::errc() || end != orderID.data() + orderID.size()) return false;
    auto order = running_->store->order(account->id, id);
    if (!order) return false;
    (*order)["status"] = status;
    (*order)["routing_info"] = route;
    running_->store->updateOrder(account->id, id, *order);
    return true;
}

void SampleService::stop() {
    // This does nothing when the service was never started or was already stopped, because the
    // thread is no longer joinable after the join below.
    if (!running_ || !running_->thread.joinable()) return;
    // A held answer keeps its worker, and the stop waits for the workers.
    running_->faults.releaseHolds();
    running_->server.stop();
    // A client's idle keep-alive connection would hold its worker, and so the stop, until the
    // keep-alive timeout (a second); no request comes on it any more.
    shutDownConnections(running_->port, std::nullopt);
    running_->thread.join();
    // The store is closed only after the join, when no worker can still be using it.
    running_->store.reset();
}

}  // namespace sampleservice
