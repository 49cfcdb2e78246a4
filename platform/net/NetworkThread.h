#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/dispatch/Queue.h"
#include "platform/net/HeaderFields.h"
#include "platform/ns/Data.h"

namespace ns::detail {

// What one HTTP exchange sends.
struct TransferRequest {
    std::string url;
    std::string method = "GET";
    HeaderFields headers;
    Ref<Data> body;
    double timeoutSeconds = 60.0;
    // "host:port" for plain HTTP, where each transfer takes a connection of its own: transfers
    // beyond the host's connections wait in the network thread for one to be free. Empty over
    // TLS, where one connection may carry many transfers and only curl knows which.
    std::string connectionKey;
};

// Receives the events of one transfer, on the network thread, in this order: at most one
// response, data, upload progress in between, then exactly one completion.
class TransferClient {
public:
    virtual ~TransferClient() = default;
    // The final (non-1xx) status and header fields; `setCookies` keeps every Set-Cookie line apart.
    virtual void transferDidReceiveResponse(int status, HeaderFields headers, std::vector<std::string> setCookies) = 0;
    virtual void transferDidReceiveData(const char* bytes, std::size_t length) = 0;
    virtual void transferDidSendBodyData(std::int64_t sent, std::int64_t total) = 0;
    // 0 on success, else the URL error code.
    virtual void transferDidComplete(int urlErrorCode) = 0;
};

// The one thread that runs every HTTP exchange of the process over libcurl's multi interface.
class NetworkThread {
public:
    using TransferId = std::uint64_t;

    static NetworkThread& shared();

    // Starts a transfer; the client is held until it completes or is cancelled.
    TransferId start(TransferRequest request, std::shared_ptr<TransferClient> client);
    // Stops a transfer; its client hears nothing more once the network thread has taken the
    // cancel (callers guard against a callback already on its way).
    void cancel(TransferId id);
    // The network thread as a serial queue. Its work must not block: it holds up every transfer.
    const Ref<dispatch::Queue>& queue() const { return queue_; }
    bool isCurrent() const;

    // Certificates (a PEM file) trusted in addition to the system's store, for servers made by
    // tests. Verification itself is never turned off.
    void addTrustedCertificates(std::string pemPath);

    struct Impl;

private:
    NetworkThread();
    void post(std::function<void()> task);

    Impl* impl_;
    Ref<dispatch::Queue> queue_;
};

}  // namespace ns::detail
