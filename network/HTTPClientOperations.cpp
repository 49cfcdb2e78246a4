/*
 * Implements the verb shortcuts and batches. Each verb builds its request, wraps it in an
 * operation and enqueues it at once. A batch wraps each member's completion block so that it also
 * reports progress and leaves a dispatch group. A completion operation depends on every member and
 * then waits on the group, so the completion block hears the members only after each wrapper has
 * run.
 */
#include <atomic>
#include <memory>

#include "network/HTTPClient.h"
#include "platform/dispatch/Group.h"

void HTTPClient::enqueueRequest(const std::string& method, const std::string& path,
                                const ns::Ref<ns::Dictionary>& parameters,
                                net::HTTPRequestOperation::SuccessBlock success,
                                net::HTTPRequestOperation::FailureBlock failure) {
    auto request = requestWithMethod(method, path, parameters);
    enqueueHTTPRequestOperation(HTTPRequestOperationWithRequest(request, std::move(success), std::move(failure)));
}

void HTTPClient::getPath(const std::string& path, const ns::Ref<ns::Dictionary>& parameters,
                         net::HTTPRequestOperation::SuccessBlock success,
                         net::HTTPRequestOperation::FailureBlock failure) {
    enqueueRequest("GET", path, parameters, std::move(success), std::move(failure));
}

void HTTPClient::postPath(const std::string& path, const ns::Ref<ns::Dictionary>& parameters,
                          net::HTTPRequestOperation::SuccessBlock success,
                          net::HTTPRequestOperation::FailureBlock failure) {
    enqueueRequest("POST", path, parameters, std::move(success), std::move(failure));
}

void HTTPClient::putPath(const std::string& path, const ns::Ref<ns::Dictionary>& parameters,
                         net::HTTPRequestOperation::SuccessBlock success,
                         net::HTTPRequestOperation::FailureBlock failure) {
    enqueueRequest("PUT", path, parameters, std::move(success), std::move(failure));
}

void HTTPClient::deletePath(const std::string& path, const ns::Ref<ns::Dictionary>& parameters,
                            net::HTTPRequestOperation::SuccessBlock success,
                            net::HTTPRequestOperation::FailureBlock failure) {
    enqueueRequest("DELETE", path, parameters, std::move(success), std::move(failure));
}

void HTTPClient::patchPath(const std::string& path, const ns::Ref<ns::Dictionary>& parameters,
                           net::HTTPRequestOperation::SuccessBlock success,
                           net::HTTPRequestOperation::FailureBlock failure) {
    enqueueRequest("PATCH", path, parameters, std::move(success), std::move(failure));
}

void HTTPClient::enqueueBatchOfHTTPRequestOperationsWithRequests(const std::vector<ns::Ref<ns::URLRequest>>& requests,
                                                                 BatchProgressBlock progress,
                                                                 BatchCompletionBlock completion) {
    std::vector<ns::Ref<net::HTTPRequestOperation>> operations;
    operations.reserve(requests.size());
    for (const auto& request : requests)
        operations.push_back(HTTPRequestOperationWithRequest(request, nullptr, nullptr));
    enqueueBatchOfHTTPRequestOperations(operations, std::move(progress), std::move(completion));
}

void HTTPClient::enqueueBatchOfHTTPRequestOperations(const std::vector<ns::Ref<net::HTTPRequestOperation>>& operations,
                                                     BatchProgressBlock progress, BatchCompletionBlock completion) {
    auto group = ns::make<dispatch::Group>();
    // Members are held weakly by the blocks they carry, so that no member keeps itself alive.
    std::vector<ns::Weak<net::HTTPRequestOperation>> members(operations.begin(), operations.end());
    // The block holds the operations strongly, so the completion block still receives them. The
    // dependencies make it run once every member has finished, but member wrappers may still be
    // pending on their queues, hence the wait on the group.
    auto batch = ns::BlockOperation::withBlock([group, operations, completion] {
        group->notify(dispatch::mainQueue(), [operations, completion] {
            if (completion) completion(operations);
        });
    });
    for (const auto& operation : operations) {
        // The member's existing completion block is kept and runs first inside the wrapper, so it
        // is not lost.
        auto kept = operation->completionBlock();
        operation->setCompletionBlock(
            [group, members, progress, kept, weak = ns::Weak<net::HTTPRequestOperation>(operation)] {
                auto self = weak.lock();
                // A member that is gone, or that has no success callback queue, reports on the
                // main queue.
                auto queue = self ? self->successCallbackQueue() : nullptr;
                group->async(queue ? queue : dispatch::mainQueue(), [group, members, progress, kept] {
                    if (kept) kept();
                    // Counts the members finished at this moment, so three members give (2, 3)
                    // when two report isFinished; members already freed do not count.
                    std::size_t finished = 0;
                    for (const auto& member : members) {
                        auto strong = member.lock();
                        if (strong && strong->isFinished()) ++finished;
                    }
                    if (progress) progress(finished, members.size());
                    group->leave();
                });
            });
        // Entered before the operation is enqueued, so the group cannot notify before this
        // member's wrapper leaves it; the matching leave is the wrapper's last step.
        group->enter();
        batch->addDependency(operation);
        enqueueHTTPRequestOperation(operation);
    }
    // Added last, after all its dependencies are in place; with no members it has none and runs at
    // once, and completion hears an empty list.
    operationQueue()->addOperation(batch);
}
