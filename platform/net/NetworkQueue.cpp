/*
 * Holds requests until go() and then starts each one asynchronously, with callbacks that forward
 * to the weakly held delegate. The queue begins suspended, so requests added before go() wait in
 * waiting_ and start in the order they came.
 */
#include "platform/net/NetworkQueue.h"

#include "platform/ns/Check.h"

namespace net {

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
    // A moved-from vector has no guaranteed contents, so it is emptied explicitly.
    waiting_.clear();
    for (const auto& request : waiting) start(request);
}

void NetworkQueue::start(const ns::Ref<FormDataRequest>& request) {
    auto self = ns::retained(this);
    FormDataRequest::Callbacks callbacks;
    callbacks.finished = [self](const ns::Ref<FormDataRequest>& finished) {
        if (auto delegate = self->delegate_.lock()) delegate->requestDidFinish(finished);
    };
    callbacks.failed = [self](const ns::Ref<FormDataRequest>& failed) {
        if (auto delegate = self->delegate_.lock()) delegate->requestDidFail(failed);
    };
    callbacks.willRedirect = [self](const ns::Ref<FormDataRequest>& redirected, const ns::Ref<ns::URL>& url) {
        if (auto delegate = self->delegate_.lock()) {
            delegate->requestWillRedirectToURL(redirected, url);
        } else {
            // With no delegate left, the redirect is followed as the default delegate would follow
            // it.
            redirected->redirectToURL(url);
        }
    };
    request->startAsynchronous(std::move(callbacks));
}

}  // namespace net
