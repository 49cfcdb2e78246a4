#include "platform/net/NetworkQueue.h"

#include "platform/ns/Check.h"

namespace net {
namespace {

// The queue's delegate of the moment, held for the call.
template <class Message>
void tell(const ns::Ref<NetworkQueue>& queue, Message message) {
    ns::Id holder = queue->delegate();
    if (auto* delegate = dynamic_cast<NetworkQueueDelegate*>(holder.get())) message(*delegate);
}

}  // namespace

void NetworkQueue::addOperation(const ns::Ref<FormDataRequest>& request) {
    NS_ASSERT_MAIN_THREAD();
    if (!request) return;
    if (suspended_) {
        waiting_.push_back(request);
    } else {
        start(request);
    }
}

void NetworkQueue::go() {
    NS_ASSERT_MAIN_THREAD();
    if (!suspended_) return;
    suspended_ = false;
    auto waiting = std::move(waiting_);
    waiting_.clear();
    for (const auto& request : waiting) start(request);
}

void NetworkQueue::start(const ns::Ref<FormDataRequest>& request) {
    auto self = ns::retained(this);
    FormDataRequest::Callbacks callbacks;
    callbacks.finished = [self](const ns::Ref<FormDataRequest>& finished) {
        tell(self, [&](NetworkQueueDelegate& delegate) { delegate.requestDidFinish(finished); });
    };
    callbacks.failed = [self](const ns::Ref<FormDataRequest>& failed) {
        tell(self, [&](NetworkQueueDelegate& delegate) { delegate.requestDidFail(failed); });
    };
    callbacks.willRedirect = [self](const ns::Ref<FormDataRequest>& redirected, const ns::Ref<ns::URL>& url) {
        ns::Id holder = self->delegate();
        if (auto* delegate = dynamic_cast<NetworkQueueDelegate*>(holder.get())) {
            delegate->requestWillRedirectToURL(redirected, url);
        } else {
            redirected->redirectToURL(url);
        }
    };
    request->startAsynchronous(std::move(callbacks));
}

}  // namespace net
