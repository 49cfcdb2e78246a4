#include "platform/net/URLConnection.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <vector>

#include "platform/net/AsciiLowercase.h"
#include "platform/net/HTTPCookieStorage.h"
#include "platform/net/NetworkThread.h"
#include "platform/net/URLError.h"

namespace ns {
namespace {

// The platform gives up after this many redirects of one load.
constexpr int kMaxRedirects = 16;

// The port a URL reaches, its scheme's default when it names none.
int effectivePort(const URL& url) {
    if (url.port()) return *url.port();
    return asciiLowercased(url.scheme()) == "https" ? 443 : 80;
}

bool sameOrigin(const URL& a, const URL& b) {
    return asciiLowercased(a.scheme()) == asciiLowercased(b.scheme()) &&
           asciiLowercased(a.host()) == asciiLowercased(b.host()) && effectivePort(a) == effectivePort(b);
}

// CR, LF or NUL in a method or header field would end the line early and let the rest of the
// text be read as further header lines or a second request.
bool breaksALine(std::string_view text) {
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

bool hasLineBreaks(const URLRequest& request) {
    if (breaksALine(request.HTTPMethod())) return true;
    for (const auto& [name, value] : request.headerFields().fields()) {
        if (breaksALine(name) || breaksALine(value)) return true;
    }
    return false;
}

bool isRedirect(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

Ref<Data> readBody(const URLRequest& request) {
    if (request.HTTPBody()) return request.HTTPBody();
    const auto& stream = request.HTTPBodyStream();
    if (!stream) return {};
    auto data = make<MutableData>();
    stream->open();
    std::uint8_t buffer[16384];
    for (;;) {
        auto count = stream->read(buffer, sizeof buffer);
        if (count <= 0) break;
        data->append(buffer, static_cast<std::size_t>(count));
    }
    stream->close();
    return data;
}

// The request a redirect leads to: 303, and 301/302 after a POST, continue as a GET without body.
// Credentials stay with the origin they were given for: another scheme, host or port gets none, and
// its cookies are chosen afresh from the store.
Ref<MutableURLRequest> redirectedRequest(const URLRequest& request, const Ref<URL>& target, int status) {
    auto next = request.mutableCopy();
    next->setURL(target);
    if (!sameOrigin(*request.URL(), *target)) {
        for (const char* field : {"Authorization", "HTTP-AUTHORIZATION", "Proxy-Authorization", "Cookie"}) {
            next->setValue(std::nullopt, field);
        }
    }
    const auto& method = request.HTTPMethod();
    if ((status == 303 && method != "HEAD") || ((status == 301 || status == 302) && method == "POST")) {
        next->setHTTPMethod("GET");
        next->setHTTPBody({});
        next->setValue(std::nullopt, "Content-Type");
        next->setValue(std::nullopt, "Content-Length");
    }
    return next;
}

struct FileLoad {
    Ref<URLResponse> response;
    Ref<Data> data;
    int error = 0;
};

int fileRefusal(const struct stat& info) {
    if (S_ISDIR(info.st_mode)) return URLErrorFileIsDirectory;
    if (!S_ISREG(info.st_mode)) return URLErrorUnsupportedURL;
    if (info.st_size > kMaximumInMemoryBodyLength) return URLErrorDataLengthExceedsMaximum;
    return 0;
}

// What a file yields past the size it states is read in pieces of this length.
constexpr std::size_t kFilePieceLength = 64 * 1024;

// Reads the open file to its end into `bytes`; an error code when it cannot, or when it yields
// more than the bound. The first piece is as long as the file states, the others
// kFilePieceLength: a file that yields more than it states (a /proc file states 0 and may never
// end) holds at most the bound and one piece before it is refused, where a buffer grown by
// doubling would hold twice the bound and copy it.
int readWholeFile(int fd, std::size_t statedLength, std::vector<std::uint8_t>& bytes) {
    constexpr auto kBound = static_cast<std::size_t>(kMaximumInMemoryBodyLength);
    std::vector<std::vector<std::uint8_t>> pieces(1);
    pieces.back().reserve(statedLength);
    std::size_t total = 0;
    // A file that grows past the bound while it is read is refused as well.
    while (total <= kBound) {
        if (pieces.back().size() == pieces.back().capacity()) {
            pieces.emplace_back().reserve(kFilePieceLength);
            continue;
        }
        std::vector<std::uint8_t>& piece = pieces.back();
        const std::size_t start = piece.size();
        piece.resize(piece.capacity());
        const ssize_t count = ::read(fd, piece.data() + start, piece.size() - start);
        piece.resize(start + static_cast<std::size_t>(std::max<ssize_t>(count, 0)));
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) return URLErrorNoPermissionsToReadFile;
        if (count == 0) break;
        total += static_cast<std::size_t>(count);
    }
    if (total > kBound) return URLErrorDataLengthExceedsMaximum;
    // A file as long as it states (the piece found empty at its end aside) is kept as read.
    if (pieces.size() > 1 && pieces.back().empty()) pieces.pop_back();
    if (pieces.size() == 1) {
        bytes = std::move(pieces.front());
        return 0;
    }
    bytes.reserve(total);
    for (auto& piece : pieces) {
        bytes.insert(bytes.end(), piece.begin(), piece.end());
        piece = {};
    }
    return 0;
}

FileLoad loadFileAt(const Ref<URL>& url) {
    FileLoad load;
    std::string path = url->path();
    // An escaped NUL would cut the path short of the name the type is guessed from.
    if (path.find('\0') != std::string::npos) {
        load.error = URLErrorBadURL;
        return load;
    }
    // Only a regular file has an end to read to: a device or FIFO is refused before it is opened,
    // since opening one may wait or act. The open file is checked again, in case the name was
    // replaced meanwhile.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        load.error = URLErrorFileDoesNotExist;
        return load;
    }
    load.error = fileRefusal(info);
    if (load.error != 0) return load;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        load.error = URLErrorNoPermissionsToReadFile;
        return load;
    }
    load.error = ::fstat(fd, &info) != 0 ? URLErrorNoPermissionsToReadFile : fileRefusal(info);
    std::vector<std::uint8_t> bytes;
    if (load.error == 0) load.error = readWholeFile(fd, static_cast<std::size_t>(info.st_size), bytes);
    ::close(fd);
    if (load.error != 0) return load;
    load.response =
        make<URLResponse>(url, mimeTypeForFileName(path), static_cast<std::int64_t>(bytes.size()), std::nullopt);
    load.data = make<Data>(std::move(bytes));
    return load;
}

}  // namespace

// Turns the network thread's events of one transfer into delegate messages.
class URLConnection::Loader final : public detail::TransferClient {
public:
    Loader(Ref<URLConnection> connection, Ref<URLRequest> request)
        : connection_(std::move(connection)), request_(std::move(request)) {}

    void transferDidReceiveResponse(int status, HeaderFields headers, std::vector<std::string> setCookies) override {
        const auto& url = request_->URL();
        if (request_->HTTPShouldHandleCookies() && !setCookies.empty()) {
            HTTPCookieStorage::sharedHTTPCookieStorage()->setCookiesFromResponse(setCookies, *url,
                                                                                 request_->mainDocumentURL().get());
        }
        auto location = headers.value("Location");
        auto response = make<HTTPURLResponse>(url, status, std::move(headers));
        if (isRedirect(status) && location) {
            if (auto target = URL::withString(*location, url)) {
                // Only the network may be reached through a redirect: never a local file, nor
                // another protocol that would write the URL's bytes to some port.
                if (!target->isHTTPURL()) {
                    redirectRefused_ = true;
                    return;
                }
                redirect_ = redirectedRequest(*request_, target, status);
                redirectResponse_ = response;
                redirectBody_ = make<MutableData>();
                return;
            }
        }
        connection_->deliver([connection = connection_.get(), response](URLConnectionDelegate& delegate) {
            delegate.connectionDidReceiveResponse(*connection, response);
        });
    }

    void transferDidReceiveData(const char* bytes, std::size_t length) override {
        if (redirectRefused_) return;
        if (redirect_) {
            redirectBody_->append(bytes, length);
            return;
        }
        // As bytes, not chars: a copy between different element types goes byte by byte.
        const auto* first = reinterpret_cast<const std::uint8_t*>(bytes);
        auto data = make<Data>(std::vector<std::uint8_t>(first, first + length));
        connection_->deliver([connection = connection_.get(), data](URLConnectionDelegate& delegate) {
            delegate.connectionDidReceiveData(*connection, data);
        });
    }

    void transferDidSendBodyData(std::int64_t sent, std::int64_t total) override {
        std::int64_t written = sent - sent_;
        sent_ = sent;
        connection_->deliver([connection = connection_.get(), written, sent, total](URLConnectionDelegate& delegate) {
            delegate.connectionDidSendBodyData(*connection, written, sent, total);
        });
    }

    void transferDidComplete(int urlErrorCode) override {
        if (urlErrorCode != 0) {
            connection_->fail(urlErrorCode);
        } else if (redirectRefused_) {
            connection_->fail(URLErrorUnsupportedURL);
        } else if (redirect_) {
            followRedirect();
        } else {
            connection_->deliver(
                [connection = connection_.get()](URLConnectionDelegate& delegate) {
                    delegate.connectionDidFinishLoading(*connection);
                },
                true);
        }
    }

private:
    void followRedirect() {
        bool tooMany;
        {
            std::lock_guard lock(connection_->mutex_);
            tooMany = ++connection_->redirects_ > kMaxRedirects;
        }
        if (tooMany) {
            connection_->fail(URLErrorHTTPTooManyRedirects);
            return;
        }
        connection_->deliver([connection = connection_, request = Ref<URLRequest>(redirect_),
                              response = redirectResponse_, body = redirectBody_](URLConnectionDelegate& delegate) {
            auto next = delegate.connectionWillSendRequest(*connection, request, response);
            if (next) {
                connection->beginTransfer(next);
                return;
            }
            delegate.connectionDidReceiveResponse(*connection, response);
            if (body->length() > 0) delegate.connectionDidReceiveData(*connection, body);
            connection->deliver([connection = connection.get()](
                                    URLConnectionDelegate& d) { d.connectionDidFinishLoading(*connection); },
                                true);
        });
    }

    Ref<URLConnection> connection_;
    Ref<URLRequest> request_;
    std::int64_t sent_ = 0;
    Ref<MutableURLRequest> redirect_;
    Ref<HTTPURLResponse> redirectResponse_;
    Ref<MutableData> redirectBody_;
    bool redirectRefused_ = false;
};

URLConnection::URLConnection(Ref<URLRequest> request, WeakProtocol<URLConnectionDelegate> delegate)
    : original_(request ? request->copy() : make<URLRequest>()),
      current_(original_),
      delegate_(std::move(delegate)),
      delegateHold_(delegate_.object()) {}

void URLConnection::setDelegateQueue(const Ref<dispatch::Queue>& queue) {
    std::lock_guard lock(mutex_);
    delegateQueue_ = queue;
}

const Ref<dispatch::Queue>& URLConnection::networkThreadQueue() {
    return detail::NetworkThread::shared().queue();
}

Ref<URLRequest> URLConnection::currentRequest() const {
    std::lock_guard lock(mutex_);
    return current_;
}

bool URLConnection::canHandleRequest(const URLRequest& request) {
    if (!request.URL()) return false;
    auto scheme = asciiLowercased(request.URL()->scheme());
    return scheme == "http" || scheme == "https" || scheme == "file";
}

void URLConnection::start() {
    {
        std::lock_guard lock(mutex_);
        if (started_ || cancelled_) return;
        started_ = true;
        if (!delegateQueue_) delegateQueue_ = dispatch::queueOf(RunLoop::current());
    }
    if (!original_->URL()) {
        fail(URLErrorBadURL);
    } else if (!canHandleRequest(*original_)) {
        fail(URLErrorUnsupportedURL);
    } else if (original_->URL()->isFileURL()) {
        // Not on the network thread: a slow disk must not hold up every other request.
        dispatch::async(dispatch::globalQueue(), [self = retained(this)] { self->loadFile(); });
    } else {
        beginTransfer(original_);
    }
}

void URLConnection::beginTransfer(const Ref<URLRequest>& request) {
    int refusal = 0;
    std::optional<std::string> reason;
    if (!request->URL()->isHTTPURL()) {
        refusal = URLErrorUnsupportedURL;
    } else if (request->URL()->host().empty()) {
        refusal = URLErrorBadURL;
    } else if (hasLineBreaks(*request)) {
        refusal = URLErrorBadURL;
        reason = "The request's method or a header field holds a line break or NUL.";
    }
    if (refusal != 0) {
        {
            std::lock_guard lock(mutex_);
            current_ = request;
        }
        fail(refusal, std::move(reason));
        return;
    }
    detail::TransferRequest transfer;
    transfer.url = request->URL()->absoluteString();
    if (auto hash = transfer.url.find('#'); hash != std::string::npos) transfer.url.erase(hash);
    transfer.method = request->HTTPMethod();
    transfer.headers = request->headerFields();
    if (request->HTTPShouldHandleCookies() && !transfer.headers.value("Cookie")) {
        if (auto cookies = HTTPCookieStorage::sharedHTTPCookieStorage()->cookieHeaderForURL(*request->URL())) {
            transfer.headers.set("Cookie", *cookies);
        }
    }
    transfer.body = readBody(*request);
    transfer.timeoutSeconds = request->timeoutInterval();
    const auto& url = *request->URL();
    if (asciiLowercased(url.scheme()) == "http") {
        transfer.connectionKey = asciiLowercased(url.host()) + ":" + std::to_string(effectivePort(url));
    }
    std::lock_guard lock(mutex_);
    if (cancelled_) return;
    current_ = request;
    transfer_ =
        detail::NetworkThread::shared().start(std::move(transfer), std::make_shared<Loader>(retained(this), request));
}

void URLConnection::loadFile() {
    auto load = loadFileAt(original_->URL());
    if (load.error != 0) {
        fail(load.error);
        return;
    }
    deliver([response = load.response, data = load.data, self = this](URLConnectionDelegate& delegate) {
        delegate.connectionDidReceiveResponse(*self, response);
        if (data->length() > 0) delegate.connectionDidReceiveData(*self, data);
    });
    deliver([self = this](URLConnectionDelegate& delegate) { delegate.connectionDidFinishLoading(*self); }, true);
}

void URLConnection::fail(int code, std::optional<std::string> description) {
    auto url = currentRequest()->URL();
    auto error = description ? makeURLError(code, url, std::move(*description)) : makeURLError(code, url);
    deliver(
        [error, self = this](URLConnectionDelegate& delegate) { delegate.connectionDidFailWithError(*self, error); },
        true);
}

void URLConnection::cancel() {
    std::uint64_t transfer;
    Id owner;
    {
        std::lock_guard lock(mutex_);
        if (cancelled_) return;
        cancelled_ = true;
        transfer = transfer_;
        owner = std::move(delegateHold_);
        delegateHold_.reset();
    }
    if (transfer != 0) detail::NetworkThread::shared().cancel(transfer);
}

void URLConnection::deliver(std::function<void(URLConnectionDelegate&)> message, bool last) {
    Ref<dispatch::Queue> queue;
    bool startDrain;
    {
        std::lock_guard lock(mutex_);
        pending_.push_back({std::move(message), last});
        startDrain = !draining_;
        draining_ = true;
        queue = delegateQueue_;
    }
    if (!startDrain) return;
    dispatch::async(queue, [self = retained(this)] { self->drain(); });
}

void URLConnection::drain() {
    for (;;) {
        Message message;
        WeakProtocol<URLConnectionDelegate>::Locked delegate;
        {
            std::lock_guard lock(mutex_);
            if (pending_.empty()) {
                draining_ = false;
                return;
            }
            message = std::move(pending_.front());
            pending_.pop_front();
            if (cancelled_ || !delegateHold_) continue;
            delegate = delegate_.lock();
            if (message.last) delegateHold_.reset();
        }
        if (delegate) message.send(*delegate);
    }
}

namespace {

// Collects one load for sendSynchronousRequest.
// Its body is held in memory as the operations' is, so it stops at the same length.
class SynchronousLoad : public Object, public URLConnectionDelegate {
public:
    void connectionDidReceiveResponse(URLConnection& connection, const Ref<URLResponse>& response) override {
        response_ = response;
        if (response->expectedContentLength() > kMaximumInMemoryBodyLength) refuseOversizedBody(connection);
    }
    void connectionDidReceiveData(URLConnection& connection, const Ref<Data>& data) override {
        if (static_cast<std::int64_t>(data_->length() + data->length()) > kMaximumInMemoryBodyLength) {
            refuseOversizedBody(connection);
            return;
        }
        data_->append(data->data(), data->length());
    }
    void connectionDidFinishLoading(URLConnection&) override { finish({}); }
    void connectionDidFailWithError(URLConnection&, const Ref<Error>& error) override { finish(error); }

    void wait() {
        std::unique_lock lock(mutex_);
        done_.wait(lock, [this] { return finished_; });
    }

    Ref<URLResponse> response_;
    Ref<MutableData> data_ = make<MutableData>();
    Ref<Error> error_;

private:
    void refuseOversizedBody(URLConnection& connection) {
        connection.cancel();
        data_ = make<MutableData>();
        finish(makeURLError(URLErrorDataLengthExceedsMaximum, connection.originalRequest()->URL()));
    }
    void finish(Ref<Error> error) {
        std::lock_guard lock(mutex_);
        error_ = std::move(error);
        finished_ = true;
        done_.notify_all();
    }
    std::mutex mutex_;
    std::condition_variable done_;
    bool finished_ = false;
};

}  // namespace

Ref<Data> URLConnection::sendSynchronousRequest(const Ref<URLRequest>& request, Ref<URLResponse>* response,
                                                Ref<Error>* error) {
    if (request && request->URL() && request->URL()->isFileURL()) {
        auto load = loadFileAt(request->URL());
        if (response) *response = load.response;
        if (error) *error = load.error ? makeURLError(load.error, request->URL()) : Ref<Error>();
        return load.data;
    }
    auto collector = make<SynchronousLoad>();
    auto connection = withRequest(request, collector, false);
    connection->setDelegateQueue(networkThreadQueue());
    connection->start();
    collector->wait();
    if (response) *response = collector->response_;
    if (error) *error = collector->error_;
    if (collector->error_) return {};
    return collector->data_;
}

}  // namespace ns
