/*
 * Runs every request through an HTTPRequestOperationWrapper. Two maps, guarded by one lock shared
 * by all clients, link operations to wrappers and owner identifiers to their wrappers. When an
 * operation finishes, its handler looks up the wrapper and unwraps it. It then clears the
 * operation's blocks and sends the result through validation, the error handler and the
 * owner-liveness check to the wrapper's blocks. Cancelling clears an operation's blocks and
 * unwraps it, and the wrapper keeps what a resend needs. A resend builds a new operation for the
 * same wrapper and enqueues it after 0.2 s. Default parameters are merged into the parameters, and
 * default query parameters are appended to the path.
 */
#include "network/RVNetworkBaseClient.h"

#include <algorithm>

#include "network/HTTPQueryString.h"
#include "platform/net/NetworkActivityIndicatorManager.h"
#include "foundation/SafeBlockObjectHandler.h"
#include "platform/net/PercentEncoding.h"
#include "platform/ns/NotificationCenter.h"
#include "platform/ns/String.h"

NS_REGISTER_CLASS(RVNetworkBaseClient);

namespace {

// One lock for the wrapper maps of every client: replies finish on several queues at once.
std::mutex& wrapperLock() {
    static std::mutex lock;
    return lock;
}

// Nothing of a finished or cancelled operation calls back any more, and what its blocks held
// (the client among them) is let go.
void clearBlocksAfterComplete(const ns::Ref<net::HTTPRequestOperation>& operation) {
    operation->setUploadProgressBlock(nullptr);
    operation->setDownloadProgressBlock(nullptr);
    operation->setCompletionBlock(nullptr);
}

}  // namespace

void RVNetworkBaseClient::initWithBaseURL(const ns::Ref<ns::URL>& url) {
    HTTPClient::initWithBaseURL(url);
    // Every client turns the shared network activity indicator on.
    net::NetworkActivityIndicatorManager::sharedManager()->setEnabled(true);
}

void RVNetworkBaseClient::initWithBaseURL(const ns::Ref<ns::URL>& url, RequestConfigBlock configBlock) {
    // The block is stored first, so it is in place before the base URL is set up.
    requestConfigBlock_ = std::move(configBlock);
    initWithBaseURL(url);
}

RVNetworkBaseClient::~RVNetworkBaseClient() {
    // The observer is removed only when it was added through
    // setHandleSafeBlockObjectDeallocNotification.
    cancelAllRequests();
    if (observesOwnerDealloc_) ns::NotificationCenter::defaultCenter()->removeObserver(this);
}

void RVNetworkBaseClient::cancelAllRequests() {
    // The wrappers come from a snapshot because cancelWrapper calls unwrapOperation, which takes
    // the same lock; taking a std::mutex twice on one thread would deadlock.
    operationQueue()->cancelAllOperations();
    for (const auto& wrapper : snapshotOfWrappers()) cancelWrapper(wrapper);
    std::lock_guard lock(wrapperLock());
    // Clearing both maps afterwards also drops owner entries for wrappers that have no operation
    // to unwrap.
    operationWrappers_.clear();
    ownerWrappers_.clear();
}

std::vector<ns::Ref<RVHTTPRequestOperationWrapper>> RVNetworkBaseClient::snapshotOfWrappers() const {
    std::lock_guard lock(wrapperLock());
    std::vector<ns::Ref<RVHTTPRequestOperationWrapper>> wrappers;
    for (const auto& [operation, wrapper] : operationWrappers_) wrappers.push_back(wrapper);
    // A wrapper in both maps appears twice; cancelling it again only meets an empty operation.
    for (const auto& [owner, set] : ownerWrappers_) wrappers.insert(wrappers.end(), set.begin(), set.end());
    return wrappers;
}

void RVNetworkBaseClient::cancelWrapper(const ns::Ref<RVHTTPRequestOperationWrapper>& wrapper) {
    if (!wrapper) return;
    if (auto operation = wrapper->operation()) {
        // The blocks are cleared before the cancel, so the cancelled operation's completion cannot
        // call the wrapper back; the wrapper keeps its own blocks.
        clearBlocksAfterComplete(operation);
        operation->cancel();
        unwrapOperation(operation.get());
    }
    wrapper->setOperation(nullptr);
}

void RVNetworkBaseClient::cancelAllWrappersWithIdentifier(const std::string& identifier) {
    std::vector<ns::Ref<RVHTTPRequestOperationWrapper>> wrappers;
    {
        std::lock_guard lock(wrapperLock());
        auto found = ownerWrappers_.find(identifier);
        if (found == ownerWrappers_.end()) return;
        // The owner's set is taken out under the lock and its wrappers are cancelled outside it,
        // for the same reason as in cancelAllRequests.
        wrappers = std::move(found->second);
        ownerWrappers_.erase(found);
    }
    for (const auto& wrapper : wrappers) cancelWrapper(wrapper);
}

void RVNetworkBaseClient::cancelAllWrappersWithTag(std::int64_t tag) {
    for (const auto& wrapper : snapshotOfWrappers()) {
        // Matching is by tag equality; every wrapper still starts at tag 0.
        if (wrapper->tag() == tag) cancelWrapper(wrapper);
    }
}

void RVNetworkBaseClient::handleSafeBlockObjectDidDeallocNotification(const ns::Notification& notification) {
    auto info = notification.userInfo();
    auto identifier = info ? ns::cast<ns::String>(info->objectForKey(kSafeBlockObjectIdentifierKey)) : nullptr;
    // A notification without a string identifier is ignored.
    if (identifier) cancelAllWrappersWithIdentifier(identifier->str());
}

void RVNetworkBaseClient::setHandleSafeBlockObjectDeallocNotification(bool handle) {
    // Repeating the current value does nothing, so the observer is never registered twice.
    if (handle == observesOwnerDealloc_) return;
    observesOwnerDealloc_ = handle;
    auto center = ns::NotificationCenter::defaultCenter();
    if (handle) {
        // The handler captures the raw client; the destructor removes it while the flag is on.
        center->addObserver(this, SafeBlockObjectDidDeallocNotification, nullptr,
                            [this](const ns::Ref<ns::Notification>& notification) {
                                handleSafeBlockObjectDidDeallocNotification(*notification);
                            });
    } else {
        center->removeObserver(this, SafeBlockObjectDidDeallocNotification, nullptr);
    }
}

ns::Ref<RVHTTPRequestOperationWrapper> RVNetworkBaseClient::wrapperWithRequest(ns::Ref<ns::MutableURLRequest> request,
                                                                               RVWrapperSuccessBlock success,
                                                                               RVWrapperFailureBlock failure) {
    // Each wrapper this client makes comes from here, holding the request and the caller's two
    // blocks.
    return ns::make<RVHTTPRequestOperationWrapper>(std::move(request), std::move(success), std::move(failure));
}

ns::Ref<RVHTTPRequestOperationWrapper> RVNetworkBaseClient::wrapperOfOperation(const ns::Operation* operation) const {
    if (!operation) return {};
    std::lock_guard lock(wrapperLock());
    auto found = operationWrappers_.find(operation);
    // The operation is matched by its address.
    return found == operationWrappers_.end() ? nullptr : found->second;
}

void RVNetworkBaseClient::bindingWrapperToSafeBlockObject(const ns::Ref<RVHTTPRequestOperationWrapper>& wrapper) {
    if (!wrapper || !wrapper->safeBlockObjectIdentifier()) return;
    std::lock_guard lock(wrapperLock());
    // The first wrapper for an identifier creates its set; the find keeps any wrapper from being
    // listed twice.
    auto& set = ownerWrappers_[*wrapper->safeBlockObjectIdentifier()];
    if (std::find(set.begin(), set.end(), wrapper) == set.end()) set.push_back(wrapper);
}

void RVNetworkBaseClient::wrapOperation(const ns::Ref<net::HTTPRequestOperation>& operation,
                                        const ns::Ref<RVHTTPRequestOperationWrapper>& wrapper) {
    // The client is set even when the operation is unchanged, so a wrapper always belongs to the
    // last client that wrapped it.
    wrapper->setClient(ns::retained(this));
    if (wrapper->operation() == operation) return;
    // A previous operation is unwrapped first, so the map never holds two operations for one
    // wrapper.
    if (auto previous = wrapper->operation()) unwrapOperation(previous.get());
    wrapper->setOperation(operation);
    {
        std::lock_guard lock(wrapperLock());
        operationWrappers_[operation.get()] = wrapper;
    }
    // The owner binding happens outside the lock because bindingWrapperToSafeBlockObject takes the
    // lock itself.
    bindingWrapperToSafeBlockObject(wrapper);
}

void RVNetworkBaseClient::unwrapOperation(const ns::Operation* operation) {
    if (!operation) return;
    // Locals are destroyed in reverse order, so this reference outlives the lock_guard declared
    // after it and is released only after the lock is.
    ns::Ref<RVHTTPRequestOperationWrapper> released;  // let go outside the lock
    std::lock_guard lock(wrapperLock());
    auto found = operationWrappers_.find(operation);
    if (found == operationWrappers_.end()) return;
    released = found->second;
    if (const auto& identifier = released->safeBlockObjectIdentifier()) {
        auto owner = ownerWrappers_.find(*identifier);
        if (owner != ownerWrappers_.end()) {
            std::erase(owner->second, released);
            // An owner entry is removed once its last wrapper leaves.
            if (owner->second.empty()) ownerWrappers_.erase(owner);
        }
    }
    operationWrappers_.erase(found);
}

ns::Ref<RVHTTPRequestOperationWrapper> RVNetworkBaseClient::enqueueOperationWithRequest(
    ns::Ref<ns::MutableURLRequest> request, ns::Ref<ns::Dictionary> settings, RVWrapperSuccessBlock success,
    RVWrapperFailureBlock failure) {
    auto wrapper = wrapperWithRequest(request, std::move(success), std::move(failure));
    wrapper->setSettings(std::move(settings));
    // Building the operation also wraps it, so the wrapper can already be cancelled when the
    // enqueue happens.
    enqueueOrFail(HTTPRequestOperationWithRequest(request, wrapper), wrapper);
    return wrapper;
}

void RVNetworkBaseClient::enqueueOrFail(const ns::Ref<net::HTTPRequestOperation>& operation,
                                        const ns::Ref<RVHTTPRequestOperationWrapper>& wrapper) {
    // The request's body serialization error is checked before anything is sent.
    auto error = bodySerializationErrorOfRequest(*operation->request());
    if (!error) {
        enqueueHTTPRequestOperation(operation);
        return;
    }
    // A body that could not be written fails the request instead of sending it without one.
    cancelWrapper(wrapper);
    // The failure is delivered later on the current queue, after this call has returned.
    dispatch::async(dispatch::currentQueue(),
                    [self = ns::retained(this), error, wrapper] { self->handleError(error, wrapper); });
}

void RVNetworkBaseClient::handleResponse(const ns::Id& responseObject,
                                         const ns::Ref<RVHTTPRequestOperationWrapper>& wrapper) {
    // A validation message goes through the error path, so the error handler and the resend logic
    // see it too.
    if (auto error = wrapper->validateResponse(responseObject)) {
        handleError(error, wrapper);
        return;
    }
    // The success block runs only while isSafeBlockObjectAlive accepts the wrapper's owner
    // identifier.
    if (isSafeBlockObjectAlive(wrapper->safeBlockObjectIdentifier())) {
        wrapper->callbackSuccessBlockWithResponseObject(responseObject);
    }
}

void RVNetworkBaseClient::handleError(const ns::Ref<ns::Error>& error,
                                      const ns::Ref<RVHTTPRequestOperationWrapper>& wrapper) {
    ns::Ref<ns::Error> reported = error;
    // The error handler may replace the error or swallow it by returning nil, in which case no
    // failure block runs.
    if (errorHandler_) reported = errorHandler_->handleError(error, wrapper);
    if (reported && isSafeBlockObjectAlive(wrapper->safeBlockObjectIdentifier())) {
        wrapper->callbackFailureBlockWithError(reported);
    }
}

ns::Ref<net::HTTPRequestOperation> RVNetworkBaseClient::HTTPRequestOperationWithRequest(
    const ns::Ref<ns::MutableURLRequest>& request, const ns::Ref<RVHTTPRequestOperationWrapper>& wrapper) {
    // The handlers hold the client until they are cleared: a client lives while its requests run.
    auto self = ns::retained(this);
    auto finish = [self](net::HTTPRequestOperation& operation,
                         const std::function<void(const ns::Ref<RVHTTPRequestOperationWrapper>&)>& handle) {
        // An operation whose wrapper was cancelled or unwrapped finishes silently.
        auto current = self->wrapperOfOperation(&operation);
        if (!current) return;
        // The retained reference keeps the operation alive while its own blocks are being cleared.
        auto held = ns::retained(&operation);
        // The operation is unwrapped before the handler runs, so a resend started inside the
        // handler can wrap its new operation cleanly.
        self->unwrapOperation(&operation);
        clearBlocksAfterComplete(held);
        handle(current);
        // A resend inside the handler has already set a new operation, so the field is cleared
        // only if it still holds this one.
        if (current->operation() == held) current->setOperation(nullptr);
    };
    auto operation = HTTPClient::HTTPRequestOperationWithRequest(
        request,
        [self, finish](const ns::Ref<net::HTTPRequestOperation>& op, const ns::Id& responseObject) {
            finish(*op, [&](const auto& current) { self->handleResponse(responseObject, current); });
        },
        [self, finish](const ns::Ref<net::HTTPRequestOperation>& op, const ns::Ref<ns::Error>& error) {
            finish(*op, [&](const auto& current) { self->handleError(error, current); });
        });

    auto queue = dispatch::currentQueue();
    // Both callbacks, and the wrapper's queue callbacks, use the queue that built the operation.
    operation->setSuccessCallbackQueue(queue);
    operation->setFailureCallbackQueue(queue);
    wrapOperation(operation, wrapper);
    if (wrapper->settings()) {
        // Settings reach only operations that implement RVConfiguableRequestOperation, such as the
        // image operation.
        if (auto configurable = dynamic_cast<RVConfiguableRequestOperation*>(operation.get())) {
            configurable->configWithSettings(wrapper->settings());
        }
    }

    auto progress = [self](const ns::Operation* op, bool upload) {
        return [self, op, upload](std::uint64_t, std::int64_t done, std::int64_t expected) {
            // The wrapper is looked up by the operation's address on each report, so progress
            // stops once the operation is unwrapped.
            auto current = self->wrapperOfOperation(op);
            if (!current) return;
            const auto& block = upload ? current->uploadProgressBlock() : current->downloadProgressBlock();
            if (!block) return;
            dispatch::async(dispatch::mainQueue(), [block, done, expected] {
                // For example, 50 of 200 bytes reports 0.25; an unknown or zero total reports 0.
                block(expected, done, expected > 0 ? double(done) / double(expected) : 0.0);
            });
        };
    };
    operation->setUploadProgressBlock(progress(operation.get(), true));
    operation->setDownloadProgressBlock(progress(operation.get(), false));
    return operation;
}

void RVNetworkBaseClient::resendOperationWithWrapper(const ns::Ref<RVHTTPRequestOperationWrapper>& wrapper,
                                                     const ns::Ref<ns::Dictionary>& properties) {
    // A dropped wrapper yields no request, and nothing is resent.
    auto request = wrapper->requestWithResendProperties(properties);
    if (!request) return;
    auto operation = HTTPRequestOperationWithRequest(request, wrapper);
    // The new operation is wrapped at once but only enqueued 0.2 s later on the main queue; a
    // cancel in between unwraps it.
    dispatch::after(0.2, dispatch::mainQueue(),
                    [self = ns::retained(this), operation, wrapper] { self->enqueueOrFail(operation, wrapper); });
}

ns::Ref<ns::Dictionary> RVNetworkBaseClient::toAppendDefaultQueryParametersWithParameters(
    const ns::Ref<ns::Dictionary>& parameters) {
    auto result = ns::make<ns::MutableDictionary>();
    if (!defaultQueryParameters_) return result;
    // Only keys of the default query parameters are used, and a caller's value replaces a default:
    // defaults {v:1} with parameters {v:2, q:x} give {v:2}.
    for (const auto& [key, value] : *defaultQueryParameters_) {
        ns::Id given = parameters ? parameters->objectForKey(key) : ns::Id();
        result->setObject(given ? given : value, key);
    }
    return result;
}

std::string RVNetworkBaseClient::pathByAppendDefaultQueryParameters(const std::string& path,
                                                                    const ns::Ref<ns::Dictionary>& parameters) {
    auto query = toAppendDefaultQueryParametersWithParameters(parameters);
    // With no defaults, the path is returned unchanged.
    if (query->empty()) return path;
    // The separator is "&" when the path already has a query, otherwise "?".
    return path + (path.find('?') == std::string::npos ? "?" : "&") + HTTPQueryStringFromParameters(*query);
}

ns::Ref<ns::Dictionary> RVNetworkBaseClient::parametersByAppendDefaultParameters(
    const ns::Ref<ns::Dictionary>& parameters) {
    // With no defaults, the caller's parameters are returned as they are, even when nil.
    if (!defaultParameters_ || defaultParameters_->empty()) return parameters;
    auto merged = defaultParameters_->mutableCopy();
    // A caller's value replaces a default value under the same key.
    if (parameters) merged->addEntriesFromDictionary(*parameters);
    return merged;
}

void RVNetworkBaseClient::setDefaultParameter(const std::string& key, ns::Id value) {
    // The dictionary is created on the first default that is set.
    if (!defaultParameters_) defaultParameters_ = ns::make<ns::MutableDictionary>();
    defaultParameters_->setObject(std::move(value), key);
}

void RVNetworkBaseClient::setDefaultQueryParameter(const std::string& key, ns::Id value) {
    if (!defaultQueryParameters_) defaultQueryParameters_ = ns::make<ns::MutableDictionary>();
    defaultQueryParameters_->setObject(std::move(value), key);
}

ns::Ref<ns::MutableURLRequest> RVNetworkBaseClient::_requestWithMethod(const std::string& method,
                                                                       const std::string& path,
                                                                       const ns::Ref<ns::Dictionary>& parameters) {
    return requestWithMethod(method, path, parameters);
}

ns::Ref<ns::MutableURLRequest> RVNetworkBaseClient::requestWithMethod(const std::string& method,
                                                                      const std::string& path,
                                                                      const ns::Ref<ns::Dictionary>& parameters,
                                                                      const std::optional<std::string>& tag,
                                                                      bool appendDefaultParameters) {
    // The path is escaped before the default query is appended, so the appended query, which
    // HTTPQueryStringFromParameters builds, is not escaped again.
    std::string escaped = ns::percentEscape(path, ns::PercentEscaping::URLString);
    ns::Ref<ns::Dictionary> merged = parameters;
    if (appendDefaultParameters) {
        // The default query takes its values from the merged parameters, which include the
        // defaults and the caller's own values.
        merged = parametersByAppendDefaultParameters(parameters);
        escaped = pathByAppendDefaultQueryParameters(escaped, merged);
    }
    auto request = _requestWithMethod(method, escaped, merged);
    // The tag header is what RVImageRequestOperation::canProcessRequest looks for.
    if (tag) request->setValue(*tag, kRVNetworkingRequestTagHeader);
    // The config block runs last, on the finished request.
    if (requestConfigBlock_) requestConfigBlock_(*request);
    return request;
}

ns::Ref<ns::MutableURLRequest> RVNetworkBaseClient::_multipartFormRequestWithMethod(
    const std::string& method, const std::string& path, const ns::Ref<ns::Dictionary>& parameters,
    const MultipartConstructingBlock& block) {
    return HTTPClient::multipartFormRequestWithMethod(method, path, parameters, block);
}

ns::Ref<ns::MutableURLRequest> RVNetworkBaseClient::multipartFormRequestWithMethod(
    const std::string& method, const std::string& path, const ns::Ref<ns::Dictionary>& parameters,
    const MultipartConstructingBlock& block) {
    std::string escaped = ns::percentEscape(path, ns::PercentEscaping::URLString);
    // Unlike requestWithMethod, an upload always gets the default parameters.
    auto merged = parametersByAppendDefaultParameters(parameters);
    escaped = pathByAppendDefaultQueryParameters(escaped, merged);
    return _multipartFormRequestWithMethod(method, escaped, merged, block);
}
