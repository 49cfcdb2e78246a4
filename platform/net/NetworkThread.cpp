#include "platform/net/NetworkThread.h"

#include <curl/curl.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "platform/dispatch/RunLoop.h"
#include "platform/net/URLError.h"
#include "platform/ns/Check.h"

namespace ns::detail {
namespace {

using SteadyClock = std::chrono::steady_clock;

// Transfers whose peers keep no more than this many connections open to one host, as the
// platform does; further requests wait for a free connection.
constexpr long kMaxConnectionsPerHost = 6;
constexpr std::size_t kMaxTransfersPerHost = static_cast<std::size_t>(kMaxConnectionsPerHost);
// Finished easy handles kept for the next transfers: a fresh handle costs allocations and
// setup on the network thread for every request. A kept handle keeps the options every transfer
// shares, so a plain GET sets only its own.
constexpr std::size_t kSpareHandles = 16;

int urlErrorFor(CURLcode code) {
    switch (code) {
        case CURLE_OK: return 0;
        case CURLE_OPERATION_TIMEDOUT: return URLErrorTimedOut;
        case CURLE_COULDNT_CONNECT: return URLErrorCannotConnectToHost;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY: return URLErrorCannotFindHost;
        case CURLE_URL_MALFORMAT: return URLErrorBadURL;
        case CURLE_UNSUPPORTED_PROTOCOL: return URLErrorUnsupportedURL;
        case CURLE_PARTIAL_FILE:
        case CURLE_RECV_ERROR:
        case CURLE_SEND_ERROR:
        case CURLE_GOT_NOTHING: return URLErrorNetworkConnectionLost;
        case CURLE_WEIRD_SERVER_REPLY:
        case CURLE_HTTP2:
        case CURLE_HTTP2_STREAM: return URLErrorBadServerResponse;
        case CURLE_BAD_CONTENT_ENCODING: return URLErrorCannotDecodeContentData;
        case CURLE_TOO_MANY_REDIRECTS: return URLErrorHTTPTooManyRedirects;
        case CURLE_PEER_FAILED_VERIFICATION: return URLErrorServerCertificateUntrusted;
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE: return URLErrorSecureConnectionFailed;
        default: return URLErrorUnknown;
    }
}

std::string_view trimLine(std::string_view text) {
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' ')) text.remove_suffix(1);
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    return text;
}

}  // namespace

struct Transfer {
    NetworkThread::TransferId id = 0;
    CURL* easy = nullptr;  // lent by the network thread's handle pool
    curl_slist* headerList = nullptr;
    Ref<Data> body;
    std::shared_ptr<TransferClient> client;
    int status = 0;
    HeaderFields headers;
    std::vector<std::string> setCookies;
    bool responseDelivered = false;
    std::int64_t lastUploadReported = 0;
    // A method or body set on the handle, which the next transfer must not inherit.
    bool setsMethod = false;
    // The host whose connections it takes (see TransferRequest); empty where curl places it.
    std::string connectionKey;
    // False while it waits here for one of its host's connections.
    bool inCurl = false;
    SteadyClock::duration idleTimeout{};
    SteadyClock::time_point lastActivity;

    ~Transfer() {
        if (headerList) curl_slist_free_all(headerList);
    }
};

struct NetworkThread::Impl {
    CURLM* multi = nullptr;
    // TLS sessions outlive the handle of one transfer, so that a new connection to a known
    // host resumes its session instead of a full handshake.
    CURLSH* share = nullptr;
    // Signalled by posts while the thread waits; a busy thread finds its tasks without it.
    int wakeFd = -1;
    std::thread::id threadId;
    std::mutex mutex;
    std::vector<std::function<void()>> tasks;
    // The storage of the last batch run, given back to `tasks`: a busy thread takes a batch on
    // every pass and would otherwise grow a new vector each time.
    std::vector<std::function<void()>> spareTasks;
    bool waiting = false;
    // Parsed once; every new TLS context gets them.
    std::vector<X509*> trustedCertificates;
    std::unordered_map<TransferId, std::unique_ptr<Transfer>> transfers;
    // The plain-HTTP transfers of one host: those curl runs, and those beyond the connection limit
    // waiting here in the order they came. Curl would hold them too, but it tries each one it
    // holds again whenever a transfer ends, parsing its URL and setting up a connection that it
    // then throws away.
    struct Host {
        std::size_t running = 0;
        std::deque<TransferId> waiting;
    };
    std::unordered_map<std::string, Host> hosts;
    std::vector<CURL*> spareHandles;
    TransferId nextId = 1;
    // Inside curl_multi_perform, where curl's callbacks run (the network thread's alone).
    bool performing = false;

    void run();
    void wait();
    void runTasks();
    CURL* takeHandle();
    void configure(CURL* easy);
    void recycle(CURL* easy, bool setsMethod);
    void add(TransferId id, TransferRequest request, std::shared_ptr<TransferClient> client);
    void admit(Transfer& transfer);
    void startInCurl(Transfer& transfer);
    void remove(TransferId id);
    void leaveHost(const Transfer& transfer);
    void finishCompleted();
    void expireIdle();
    long nextWaitMillis();
    static void deliverResponse(Transfer& transfer);

    static size_t onHeader(char* buffer, size_t size, size_t count, void* context);
    static size_t onData(char* buffer, size_t size, size_t count, void* context);
    static int onProgress(void* context, curl_off_t, curl_off_t, curl_off_t ultotal, curl_off_t ulnow);
    static CURLcode onSSLContext(CURL*, void* sslContext, void* context);
};

NetworkThread& NetworkThread::shared() {
    // Never destroyed: the thread runs for the life of the process.
    static NetworkThread* thread = new NetworkThread();
    return *thread;
}

NetworkThread::NetworkThread() : impl_(new Impl()) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    impl_->multi = curl_multi_init();
    curl_multi_setopt(impl_->multi, CURLMOPT_MAX_HOST_CONNECTIONS, kMaxConnectionsPerHost);
    // Only the network thread uses the share, so it needs no lock callbacks.
    impl_->share = curl_share_init();
    curl_share_setopt(impl_->share, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
    impl_->wakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    std::thread worker([impl = impl_] { impl->run(); });
    impl_->threadId = worker.get_id();
    worker.detach();
    queue_ = dispatch::Queue::createOnThread(
        "network", [this](dispatch::Task task) { post(std::move(task)); }, [this] { return isCurrent(); });
}

NetworkThread::TransferId NetworkThread::start(TransferRequest request, std::shared_ptr<TransferClient> client) {
    TransferId id;
    {
        std::lock_guard lock(impl_->mutex);
        id = impl_->nextId++;
    }
    // A transfer started by work on this thread (an operation begun as another ends) joins the
    // pass under way; no client hears from curl before the next perform. One started from inside
    // curl's own callbacks is posted: curl refuses a handle added from there.
    if (isCurrent() && !impl_->performing) {
        impl_->add(id, std::move(request), std::move(client));
        return id;
    }
    post([impl = impl_, id, request = std::move(request), client = std::move(client)]() mutable {
        impl->add(id, std::move(request), std::move(client));
    });
    return id;
}

void NetworkThread::cancel(TransferId id) {
    post([impl = impl_, id] { impl->remove(id); });
}

void NetworkThread::post(std::function<void()> task) {
    bool wake;
    {
        std::lock_guard lock(impl_->mutex);
        impl_->tasks.push_back(std::move(task));
        wake = impl_->waiting;
        impl_->waiting = false;
    }
    if (wake) {
        std::uint64_t one = 1;
        [[maybe_unused]] auto written = ::write(impl_->wakeFd, &one, sizeof one);
    }
}

bool NetworkThread::isCurrent() const {
    return std::this_thread::get_id() == impl_->threadId;
}

void NetworkThread::addTrustedCertificates(std::string pemPath) {
    std::vector<X509*> certificates;
    if (FILE* file = std::fopen(pemPath.c_str(), "r")) {
        while (X509* certificate = PEM_read_X509(file, nullptr, nullptr, nullptr)) certificates.push_back(certificate);
        std::fclose(file);
    }
    std::lock_guard lock(impl_->mutex);
    impl_->trustedCertificates.insert(impl_->trustedCertificates.end(), certificates.begin(), certificates.end());
}

void NetworkThread::Impl::run() {
    for (;;) {
        {
            // What a pass posts to the main loop (replies, notifications) wakes it once.
            RunLoop::HeldWakeUps held;
            runTasks();
            int running = 0;
            performing = true;
            curl_multi_perform(multi, &running);
            performing = false;
            finishCompleted();
            expireIdle();
        }
        wait();
    }
}

void NetworkThread::Impl::wait() {
    {
        std::lock_guard lock(mutex);
        if (!tasks.empty()) return;
        waiting = true;
    }
    curl_waitfd wake{wakeFd, CURL_WAIT_POLLIN, 0};
    curl_multi_poll(multi, &wake, 1, static_cast<int>(nextWaitMillis()), nullptr);
    {
        std::lock_guard lock(mutex);
        waiting = false;
    }
    if (wake.revents != 0) {
        std::uint64_t count;
        [[maybe_unused]] auto drained = ::read(wakeFd, &count, sizeof count);
    }
}

CURL* NetworkThread::Impl::takeHandle() {
    if (spareHandles.empty()) {
        CURL* easy = curl_easy_init();
        configure(easy);
        return easy;
    }
    CURL* easy = spareHandles.back();
    spareHandles.pop_back();
    return easy;
}

// The options of every transfer.
void NetworkThread::Impl::configure(CURL* easy) {
    curl_easy_setopt(easy, CURLOPT_SHARE, share);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    // Whatever URL reaches this thread, curl speaks nothing but HTTP: file, gopher, dict and the
    // rest would read local files or write the URL's bytes to any port.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Impl::onHeader);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Impl::onData);
}

void NetworkThread::Impl::recycle(CURL* easy, bool setsMethod) {
    if (spareHandles.size() >= kSpareHandles) {
        curl_easy_cleanup(easy);
        return;
    }
    if (setsMethod) {
        curl_easy_reset(easy);
        configure(easy);
    }
    spareHandles.push_back(easy);
}

void NetworkThread::Impl::runTasks() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex);
        batch.swap(tasks);
        tasks.swap(spareTasks);
    }
    for (auto& task : batch) task();
    batch.clear();
    std::lock_guard lock(mutex);
    if (spareTasks.capacity() < batch.capacity()) spareTasks.swap(batch);
}

void NetworkThread::Impl::add(TransferId id, TransferRequest request, std::shared_ptr<TransferClient> client) {
    auto transfer = std::make_unique<Transfer>();
    transfer->id = id;
    transfer->client = std::move(client);
    transfer->body = request.body;
    transfer->idleTimeout = std::chrono::duration_cast<SteadyClock::duration>(
        std::chrono::duration<double>(request.timeoutSeconds > 0 ? request.timeoutSeconds : 60.0));
    transfer->lastActivity = SteadyClock::now();
    CURL* easy = takeHandle();
    transfer->easy = easy;
    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(
        easy, CURLOPT_CONNECTTIMEOUT_MS,
        static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(transfer->idleTimeout).count()));
    curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    {
        std::lock_guard lock(mutex);
        if (!trustedCertificates.empty()) {
            curl_easy_setopt(easy, CURLOPT_SSL_CTX_FUNCTION, &Impl::onSSLContext);
            curl_easy_setopt(easy, CURLOPT_SSL_CTX_DATA, this);
        }
    }

    const std::string& method = request.method;
    bool hasBody = transfer->body && transfer->body->length() > 0;
    transfer->setsMethod = method != "GET" || hasBody;
    if (method == "HEAD") {
        curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
    } else if (transfer->setsMethod) {
        if (method != "POST") curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method.c_str());
        if (hasBody || method == "POST") {
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                             static_cast<curl_off_t>(hasBody ? transfer->body->length() : 0));
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS,
                             hasBody ? transfer->body->data() : reinterpret_cast<const std::uint8_t*>(""));
            curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &Impl::onProgress);
            curl_easy_setopt(easy, CURLOPT_XFERINFODATA, transfer.get());
            curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
        }
    }

    bool hasExpect = false;
    bool hasContentType = false;
    for (const auto& [name, value] : request.headers.fields()) {
        hasExpect = hasExpect || equalsIgnoringCase(name, "Expect");
        hasContentType = hasContentType || equalsIgnoringCase(name, "Content-Type");
        std::string line = value.empty() ? name + ";" : name + ": " + value;
        transfer->headerList = curl_slist_append(transfer->headerList, line.c_str());
    }
    // The platform sends bodies at once, without waiting for "100 Continue".
    if (!hasExpect) transfer->headerList = curl_slist_append(transfer->headerList, "Expect:");
    // curl would otherwise label every body as a form.
    if (hasBody && !hasContentType) transfer->headerList = curl_slist_append(transfer->headerList, "Content-Type:");
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headerList);

    transfer->connectionKey = std::move(request.connectionKey);
    admit(*transfers.emplace(id, std::move(transfer)).first->second);
}

void NetworkThread::Impl::admit(Transfer& transfer) {
    if (transfer.connectionKey.empty()) {
        startInCurl(transfer);
        return;
    }
    auto& host = hosts[transfer.connectionKey];
    if (host.running < kMaxTransfersPerHost) {
        ++host.running;
        startInCurl(transfer);
    } else {
        host.waiting.push_back(transfer.id);
    }
}

void NetworkThread::Impl::startInCurl(Transfer& transfer) {
    transfer.inCurl = true;
    curl_multi_add_handle(multi, transfer.easy);
}

void NetworkThread::Impl::remove(TransferId id) {
    auto it = transfers.find(id);
    if (it == transfers.end()) return;
    auto transfer = std::move(it->second);
    transfers.erase(it);
    if (transfer->inCurl) curl_multi_remove_handle(multi, transfer->easy);
    recycle(transfer->easy, transfer->setsMethod);
    if (!transfer->connectionKey.empty()) leaveHost(*transfer);
}

// Gives the connection a finished or cancelled transfer leaves to the next one waiting for it.
void NetworkThread::Impl::leaveHost(const Transfer& transfer) {
    auto found = hosts.find(transfer.connectionKey);
    NS_CHECK(found != hosts.end());
    Host& host = found->second;
    if (transfer.inCurl) {
        --host.running;
        if (!host.waiting.empty()) {
            auto next = transfers.find(host.waiting.front());
            host.waiting.pop_front();
            NS_CHECK(next != transfers.end());
            ++host.running;
            startInCurl(*next->second);
        }
    } else {
        auto place = std::find(host.waiting.begin(), host.waiting.end(), transfer.id);
        NS_CHECK(place != host.waiting.end());
        host.waiting.erase(place);
    }
    if (host.running == 0 && host.waiting.empty()) hosts.erase(found);
}

void NetworkThread::Impl::finishCompleted() {
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        Transfer* transfer = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
        int error = urlErrorFor(message->data.result);
        if (error == 0 && !transfer->responseDelivered) {
            if (transfer->status >= 200) {
                deliverResponse(*transfer);
            } else {
                error = URLErrorBadServerResponse;
            }
        }
        // The client hears first: putting the handle back for reuse can wait until it has.
        auto id = transfer->id;
        transfer->client->transferDidComplete(error);
        remove(id);
    }
}

void NetworkThread::Impl::expireIdle() {
    auto now = SteadyClock::now();
    std::vector<TransferId> expired;
    for (const auto& [id, transfer] : transfers) {
        if (now - transfer->lastActivity >= transfer->idleTimeout) expired.push_back(id);
    }
    for (auto id : expired) {
        auto client = transfers[id]->client;
        remove(id);
        client->transferDidComplete(URLErrorTimedOut);
    }
}

long NetworkThread::Impl::nextWaitMillis() {
    long wait = 1000;
    long curlWait = -1;
    curl_multi_timeout(multi, &curlWait);
    if (curlWait >= 0) wait = std::min(wait, curlWait);
    auto now = SteadyClock::now();
    for (const auto& [id, transfer] : transfers) {
        auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(transfer->lastActivity + transfer->idleTimeout - now);
        wait = std::min(wait, std::max<long>(1, static_cast<long>(left.count()) + 1));
    }
    return wait;
}

void NetworkThread::Impl::deliverResponse(Transfer& transfer) {
    transfer.responseDelivered = true;
    transfer.client->transferDidReceiveResponse(transfer.status, std::move(transfer.headers),
                                                std::move(transfer.setCookies));
}

size_t NetworkThread::Impl::onHeader(char* buffer, size_t size, size_t count, void* context) {
    auto* transfer = static_cast<Transfer*>(context);
    std::string_view line(buffer, size * count);
    transfer->lastActivity = SteadyClock::now();
    if (line.substr(0, 5) == "HTTP/") {
        auto space = line.find(' ');
        transfer->status =
            space == std::string_view::npos ? 0 : std::atoi(std::string(line.substr(space + 1, 3)).c_str());
        transfer->headers.clear();
        transfer->setCookies.clear();
    } else if (trimLine(line).empty()) {
        if (transfer->status >= 200 && !transfer->responseDelivered) {
            deliverResponse(*transfer);
        }
    } else if (auto colon = line.find(':'); colon != std::string_view::npos) {
        auto name = trimLine(line.substr(0, colon));
        auto value = trimLine(line.substr(colon + 1));
        if (equalsIgnoringCase(name, "Set-Cookie")) transfer->setCookies.emplace_back(value);
        transfer->headers.add(name, value);
    }
    return size * count;
}

size_t NetworkThread::Impl::onData(char* buffer, size_t size, size_t count, void* context) {
    auto* transfer = static_cast<Transfer*>(context);
    transfer->lastActivity = SteadyClock::now();
    if (!transfer->responseDelivered) deliverResponse(*transfer);
    transfer->client->transferDidReceiveData(buffer, size * count);
    return size * count;
}

int NetworkThread::Impl::onProgress(void* context, curl_off_t, curl_off_t, curl_off_t ultotal, curl_off_t ulnow) {
    auto* transfer = static_cast<Transfer*>(context);
    if (ulnow > transfer->lastUploadReported) {
        transfer->lastUploadReported = ulnow;
        transfer->lastActivity = SteadyClock::now();
        transfer->client->transferDidSendBodyData(ulnow, ultotal);
    }
    return 0;
}

CURLcode NetworkThread::Impl::onSSLContext(CURL*, void* sslContext, void* context) {
    auto* impl = static_cast<Impl*>(context);
    X509_STORE* store = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(sslContext));
    std::lock_guard lock(impl->mutex);
    for (X509* certificate : impl->trustedCertificates) X509_STORE_add_cert(store, certificate);
    return CURLE_OK;
}

}  // namespace ns::detail
