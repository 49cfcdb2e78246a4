#pragma once

#include <vector>

#include "platform/net/FormDataRequest.h"
#include "platform/ns/WeakProtocol.h"

namespace net {

// What a network queue tells about its requests, on the main thread.
class NetworkQueueDelegate {
public:
    virtual ~NetworkQueueDelegate() = default;
    virtual void requestDidFinish(const ns::Ref<FormDataRequest>& /*request*/) {}
    virtual void requestDidFail(const ns::Ref<FormDataRequest>& /*request*/) {}
    // Asked before a redirect is followed; the request goes on only when this calls
    // `redirectToURL` on it, which the default does.
    virtual void requestWillRedirectToURL(const ns::Ref<FormDataRequest>& request, const ns::Ref<ns::URL>& url) {
        request->redirectToURL(url);
    }
};

// Starts form requests asynchronously once told to go, and tells its delegate of each one that
// finishes, fails or is redirected. A cancelled request tells nothing. Running requests keep the
// queue alive. Used from the main thread.
class NetworkQueue : public ns::Object {
    NS_OBJECT(NetworkQueue, ns::Object)
public:
    // Not retained; must implement NetworkQueueDelegate.
    void setDelegate(const ns::Id& delegate) { delegate_.setObject(delegate); }
    ns::Id delegate() const { return delegate_.object(); }

    // Starts the request at once when the queue goes, else when it is told to go.
    void addOperation(const ns::Ref<FormDataRequest>& request);
    void go();

private:
    void start(const ns::Ref<FormDataRequest>& request);

    ns::WeakProtocol<NetworkQueueDelegate> delegate_;
    bool suspended_ = true;
    std::vector<ns::Ref<FormDataRequest>> waiting_;
};

}  // namespace net
