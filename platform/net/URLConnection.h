#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "platform/dispatch/Queue.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/net/URLRequest.h"
#include "platform/net/URLResponse.h"
#include "platform/ns/Data.h"
#include "platform/ns/Error.h"
#include "platform/ns/WeakProtocol.h"

namespace ns {

class URLConnection;

// What a connection tells about its load. After `connectionDidFinishLoading` or
// `connectionDidFailWithError`, and after `cancel`, nothing more is said.
class URLConnectionDelegate {
public:
    virtual ~URLConnectionDelegate() = default;
    // Asked before a redirect is followed: answer the request to send (the given one by default),
    // or empty to end the load with the redirect response itself.
    virtual Ref<URLRequest> connectionWillSendRequest(URLConnection&, Ref<URLRequest> request,
                                                      const Ref<URLResponse>& /*redirectResponse*/) {
        return request;
    }
    virtual void connectionDidReceiveResponse(URLConnection&, const Ref<URLResponse>&) {}
    virtual void connectionDidReceiveData(URLConnection&, const Ref<Data>&) {}
    virtual void connectionDidSendBodyData(URLConnection&, std::int64_t /*bytesWritten*/,
                                           std::int64_t /*totalBytesWritten*/,
                                           std::int64_t /*totalBytesExpectedToWrite*/) {}
    virtual void connectionDidFinishLoading(URLConnection&) {}
    virtual void connectionDidFailWithError(URLConnection&, const Ref<Error>&) {}
};

// Loaders that keep a whole body in memory stop a reply past this many bytes, failing with
// URLErrorDataLengthExceedsMaximum, so that an endless reply cannot exhaust memory.
inline constexpr std::int64_t kMaximumInMemoryBodyLength = 64ll * 1024 * 1024;

// One load of a URL request: http and https over the shared network thread, file URLs from disk
// on a global queue (a regular file of at most kMaximumInMemoryBodyLength bytes; a device, FIFO
// or socket is refused unopened). The connection keeps itself and its delegate alive until the
// load ends.
class URLConnection : public Object {
    NS_OBJECT_NAMED(URLConnection, "NSURLConnection", Object)
public:
    template <class D>
    static Ref<URLConnection> withRequest(Ref<URLRequest> request, const Ref<D>& delegate,
                                          bool startImmediately = true) {
        WeakProtocol<URLConnectionDelegate> held;
        held.set(delegate);
        auto connection = make<URLConnection>(std::move(request), std::move(held));
        if (startImmediately) connection->start();
        return connection;
    }
    // For make(); use withRequest.
    URLConnection(Ref<URLRequest> request, WeakProtocol<URLConnectionDelegate> delegate);

    // Where delegate messages run, one at a time and in order; set before `start`. Without a
    // choice (or with nil) they go to the run loop of the thread that starts the connection.
    void setDelegateQueue(const Ref<dispatch::Queue>& queue);
    void scheduleInRunLoop(const Ref<RunLoop>& runLoop) { setDelegateQueue(dispatch::queueOf(runLoop)); }
    // The network thread itself: suits delegates that only hand work on, and must not block.
    static const Ref<dispatch::Queue>& networkThreadQueue();

    void start();
    // Stops the load; the delegate hears nothing more and is let go.
    void cancel();

    const Ref<URLRequest>& originalRequest() const { return original_; }
    Ref<URLRequest> currentRequest() const;

    static bool canHandleRequest(const URLRequest& request);
    // Loads at once and answers the body; on failure answers empty and sets the error. Never
    // call it on the network thread.
    static Ref<Data> sendSynchronousRequest(const Ref<URLRequest>& request, Ref<URLResponse>* response,
                                            Ref<Error>* error);

    class Loader;

private:
    friend class Loader;
    void beginTransfer(const Ref<URLRequest>& request);
    void loadFile();
    void deliver(std::function<void(URLConnectionDelegate&)> message, bool last = false);
    void drain();
    void fail(int code, std::optional<std::string> description = std::nullopt);

    Ref<URLRequest> original_;
    mutable std::mutex mutex_;
    Ref<URLRequest> current_;
    WeakProtocol<URLConnectionDelegate> delegate_;
    // The load keeps its delegate alive until it ends or is cancelled.
    Id delegateHold_;
    Ref<dispatch::Queue> delegateQueue_;
    std::uint64_t transfer_ = 0;
    int redirects_ = 0;
    bool started_ = false;
    bool cancelled_ = false;
    struct Message {
        std::function<void(URLConnectionDelegate&)> send;
        // The load's last message lets the delegate go.
        bool last = false;
    };
    std::deque<Message> pending_;
    bool draining_ = false;
};

}  // namespace ns
