/*
 * Parses an HTTP reply body as JSON at most once and routes the result to the success or failure
 * block. The completion block checks the HTTP error first, then moves onto the shared serial
 * processing queue to parse through responseJSON, whose result and error are kept under
 * jsonMutex_. error() reports a JSON error ahead of the HTTP one, so a body that fails to parse
 * fails the operation.
 */
#include "platform/net/JSONRequestOperation.h"

#include "platform/ns/Json.h"
#include "platform/ns/NoDestructor.h"

namespace net {

NET_REGISTER_HTTP_OPERATION_CLASS(JSONRequestOperation);

std::set<std::string> JSONRequestOperation::acceptableContentTypes() {
    return {"application/json", "text/json", "text/javascript"};
}

const ns::Ref<dispatch::Queue>& JSONRequestOperation::processingQueue() {
    // Replies arriving while the process exits are still handed to it.
    static const ns::NoDestructor<ns::Ref<dispatch::Queue>> queue(
        dispatch::Queue::createSerial("net.json-request.processing"));
    return *queue;
}

ns::Id JSONRequestOperation::responseJSON() {
    if (auto hooked = interceptedReplyObject()) return hooked;
    auto data = responseData();
    std::lock_guard lock(jsonMutex_);
    // Before the operation finishes the body may be partial, so nothing is parsed. An empty body
    // leaves json_ unset with no error. A JSON error already set keeps the body from being parsed.
    if (!parsed_ && data->length() > 0 && isFinished() && !jsonError_) {
        parsed_ = true;
        ns::Ref<ns::Error> error;
        json_ = ns::JSONSerialization::JSONObjectWithData(*data, ns::JSONSerialization::FragmentsAllowed, &error);
        jsonError_ = error;
    }
    return json_;
}

ns::Ref<ns::Error> JSONRequestOperation::error() const {
    if (auto error = JSONError()) return error;
    return HTTPRequestOperation::error();
}

ns::Ref<ns::Error> JSONRequestOperation::JSONError() const {
    std::lock_guard lock(jsonMutex_);
    return jsonError_;
}

void JSONRequestOperation::setJSONError(ns::Ref<ns::Error> error) {
    std::lock_guard lock(jsonMutex_);
    jsonError_ = std::move(error);
}

void JSONRequestOperation::setCompletionBlockWithSuccess(SuccessBlock success, FailureBlock failure) {
    setCompletionBlock(
        [weak = ns::Weak<JSONRequestOperation>(this), success = std::move(success), failure = std::move(failure)] {
            auto operation = weak.lock();
            // The operation is held weakly, so a pending completion keeps nothing alive, and a
            // cancelled operation hears nothing.
            if (!operation || operation->isCancelled()) return;
            if (auto error = operation->HTTPRequestOperation::error()) {
                operation->dispatchFailure(failure, error);
                return;
            }
            // This task holds the operation strongly until parsing and dispatch are done.
            dispatch::async(processingQueue(), [operation, success, failure] {
                auto json = operation->responseJSON();
                if (auto error = operation->error()) {
                    operation->dispatchFailure(failure, error);
                } else {
                    operation->dispatchSuccess(success, json);
                }
            });
        });
}

}  // namespace net
