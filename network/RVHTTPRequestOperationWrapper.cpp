/*
 * Implements the request handle. Cancelling, resending and image loads all go through the
 * wrapper's client, which wraps and unwraps operations. With no client they do nothing. Failures
 * pass through the resend counter before the failure block runs. requestWithResendProperties turns
 * the stored request plus extra properties into the next request, according to the client's
 * parameter encoding or the stored multipart recipe. Callback and timing reads pass through to the
 * current operation and fall back to nil or 0 when there is none.
 */
#include "network/RVHTTPRequestOperationWrapper.h"

#include "network/HTTPQueryString.h"
#include "network/HTTPParametersInQuery.h"
#include "network/RVNetworkBaseClient.h"
#include "network/RVNetworkClient.h"
#include "platform/net/PercentEncoding.h"
#include "platform/net/QueryString.h"
#include "platform/ns/Json.h"
#include "platform/ns/String.h"

NS_REGISTER_CLASS(RVHTTPRequestOperationWrapper);

namespace {

// For example, "a?x=1" and "y=2" give "a?x=1&y=2", and "a" and "y=2" give "a?y=2".
std::string withQuery(const std::string& text, const std::string& query) {
    return text + (text.find('?') == std::string::npos ? "?" : "&") + query;
}

// The URL's query as a dictionary: pairs of exactly one "=", values percent-decoded.
ns::Ref<ns::MutableDictionary> dictionaryOfQuery(const std::optional<std::string>& query) {
    auto dictionary = ns::make<ns::MutableDictionary>();
    if (!query) return dictionary;
    for (const auto& [name, escapedValue] : ns::queryPairs(*query)) {
        // Pairs whose value fails to percent-decode are left out.
        if (auto value = ns::percentDecode(escapedValue)) dictionary->setObject(ns::str(std::move(*value)), name);
    }
    return dictionary;
}

}  // namespace

RVHTTPRequestOperationWrapper::RVHTTPRequestOperationWrapper() = default;
RVHTTPRequestOperationWrapper::~RVHTTPRequestOperationWrapper() = default;

RVHTTPRequestOperationWrapper::RVHTTPRequestOperationWrapper(ns::Ref<ns::MutableURLRequest> request,
                                                             RVWrapperSuccessBlock success,
                                                             RVWrapperFailureBlock failure)
    : request_(std::move(request)), successBlock_(std::move(success)), failureBlock_(std::move(failure)) {}

void RVHTTPRequestOperationWrapper::cancel() {
    // Without a client, nothing is stopped.
    if (client_) client_->cancelWrapper(ns::retained(this));
}

void RVHTTPRequestOperationWrapper::drop() {
    // The cancel runs while the client is still set; clearing the fields first would leave the
    // running operation alive.
    cancel();
    settings_.reset();
    request_.reset();
    successBlock_ = nullptr;
    failureBlock_ = nullptr;
    uploadProgressBlock_ = nullptr;
    downloadProgressBlock_ = nullptr;
    resendPropertiesBuildBlock_ = nullptr;
    responseValidator_ = nullptr;
}

void RVHTTPRequestOperationWrapper::setSafeBlockObjectIdentifier(std::optional<std::string> identifier) {
    safeBlockObjectIdentifier_ = std::move(identifier);
    // The wrapper joins its owner's set now only if it already has a client; otherwise
    // wrapOperation binds it later.
    if (client_) client_->bindingWrapperToSafeBlockObject(ns::retained(this));
}

void RVHTTPRequestOperationWrapper::setResendWithMaxTimes(std::uint64_t maxTimes, RVResendConditionBlock condition,
                                                          RVResendPropertiesBuildBlock properties) {
    // A count of 0 returns early and leaves any earlier configuration in place.
    if (maxTimes == 0) return;
    clearResendConfiguration();
    maxResendTimes_ = maxTimes;
    resendTime_ = 0;
    resendConditionBlock_ = std::move(condition);
    resendPropertiesBuildBlock_ = std::move(properties);
}

void RVHTTPRequestOperationWrapper::clearResendConfiguration() {
    maxResendTimes_ = 0;
    resendTime_ = 0;
    resendConditionBlock_ = nullptr;
    resendPropertiesBuildBlock_ = nullptr;
}

double RVHTTPRequestOperationWrapper::startTime() const {
    // Each timing reads 0 while no operation is attached, so connectionRoundTripTime is 0 then
    // too.
    return operation_ ? operation_->connectionStartTime() : 0;
}

double RVHTTPRequestOperationWrapper::responseReceiveTime() const {
    return operation_ ? operation_->responseReceiveTime() : 0;
}

double RVHTTPRequestOperationWrapper::responseFinishTime() const {
    return operation_ ? operation_->responseFinishTime() : 0;
}

ns::Ref<RVNetworkBaseClient> RVHTTPRequestOperationWrapper::client() const {
    return client_;
}

void RVHTTPRequestOperationWrapper::setClient(const ns::Ref<RVNetworkBaseClient>& client) {
    client_ = client;
}

void RVHTTPRequestOperationWrapper::resendWithProperties(const ns::Ref<ns::Dictionary>& properties) {
    // The current operation's blocks are cleared before the resend, so its own completion cannot
    // reach this wrapper again.
    cancel();
    if (client_) client_->resendOperationWithWrapper(ns::retained(this), properties);
}

void RVHTTPRequestOperationWrapper::loadImageWithPath(const std::optional<std::string>& path, bool encodeAsImage) {
    cancel();
    // Image loads need the full RVNetworkClient; with only a base client, the cancel still happens
    // and nothing is loaded.
    if (auto client = ns::cast<RVNetworkClient>(client_)) {
        client->loadImageWithWrapper(ns::retained(this), path, encodeAsImage);
    }
}

void RVHTTPRequestOperationWrapper::loadImageFileWithPath(const std::optional<std::string>& path, bool encodeAsImage) {
    cancel();
    if (auto client = ns::cast<RVNetworkClient>(client_)) {
        client->loadImageFileWithWrapper(ns::retained(this), path, encodeAsImage);
    }
}

ns::Ref<ns::MutableURLRequest> RVHTTPRequestOperationWrapper::requestWithResendProperties(
    const ns::Ref<ns::Dictionary>& properties) {
    // A dropped wrapper has no request, so a resend builds nothing.
    if (!request_) return {};
    // An upload is built again from its parts, tagged or not: a resend must not replace the
    // multipart stream by a body of the properties alone.
    if (multipartValues_ && client_) {
        std::string path = multipartValues_->path;
        // The properties travel in the query of the rebuilt upload; the client's multipart builder
        // then adds its default parameters again.
        if (properties) path = withQuery(path, HTTPQueryStringFromParameters(*properties));
        return client_->multipartFormRequestWithMethod(request_->HTTPMethod(), path, multipartValues_->parameters,
                                                       multipartValues_->constructingBodyBlock);
    }

    auto copy = request_->mutableCopy();
    // Without properties or a client, the resend is an unchanged copy.
    if (!properties || !client_) return copy;
    const std::string query = HTTPQueryStringFromParameters(*properties);

    if (carriesParametersInQuery(copy->HTTPMethod())) {
        if (copy->URL()) copy->setURL(ns::URL::withString(withQuery(copy->URL()->absoluteString(), query)));
        return copy;
    }
    switch (client_->parameterEncoding()) {
        case FormURLParameterEncoding: {
            std::string body(copy->HTTPBody() ? copy->HTTPBody()->view() : std::string_view());
            // An empty body becomes "b=2", and a body "a=1" becomes "a=1&b=2".
            copy->setHTTPBody(ns::Data::fromString(body.empty() ? query : body + "&" + query));
            break;
        }
        case JSONParameterEncoding: {
            auto merged = properties->mutableCopy();
            if (copy->HTTPBody() && copy->HTTPBody()->length() != 0) {
                // The old JSON body is added onto the properties, so on a shared key the old
                // body's value is kept; a body that is not a JSON object is dropped.
                auto old = ns::cast<ns::Dictionary>(ns::JSONSerialization::JSONObjectWithData(*copy->HTTPBody()));
                if (old) merged->addEntriesFromDictionary(*old);
            }
            // If the merged object fails to serialize, the old body stays.
            if (auto body = ns::JSONSerialization::dataWithJSONObject(merged)) copy->setHTTPBody(body);
            break;
        }
        case OctetStreamParameterEncoding: {
            if (!copy->URL()) break;
            // The URL's own query pairs are merged with the properties, and the URL is rebuilt
            // from its text before "?" plus the new query.
            auto merged = dictionaryOfQuery(copy->URL()->query());
            merged->addEntriesFromDictionary(*properties);
            const std::string& text = copy->URL()->absoluteString();
            copy->setURL(
                ns::URL::withString(text.substr(0, text.find('?')) + "?" + HTTPQueryStringFromParameters(*merged)));
            break;
        }
        // Property-list requests are resent unchanged.
        case PropertyListParameterEncoding: break;
    }
    return copy;
}

ns::Ref<ns::HTTPURLResponse> RVHTTPRequestOperationWrapper::response() const {
    return operation_ ? operation_->response() : nullptr;
}

ns::Ref<ns::Data> RVHTTPRequestOperationWrapper::responseData() const {
    return operation_ ? operation_->responseData() : nullptr;
}

std::optional<std::string> RVHTTPRequestOperationWrapper::responseString() const {
    return operation_ ? operation_->responseString() : std::nullopt;
}

ns::Ref<ns::Error> RVHTTPRequestOperationWrapper::validateResponse(const ns::Id& responseObject) {
    // With no validator, or with a validator that returns no message, the response counts as
    // valid.
    if (!responseValidator_) return {};
    auto message = responseValidator_(ns::retained(this), responseObject);
    if (!message) return {};
    return ns::Error::withDescription(RVNetworkErrorDomain, RVNetworkValidationErrorCode, *message);
}

void RVHTTPRequestOperationWrapper::callbackSuccessBlockWithResponseObject(const ns::Id& responseObject) {
    if (successBlock_) successBlock_(ns::retained(this), responseObject);
}

void RVHTTPRequestOperationWrapper::callbackFailureBlockWithError(const ns::Ref<ns::Error>& error) {
    // Worked example with a maximum of 2: the first failure asks the condition with 1 and resends;
    // the second asks with 2 and resends; the third has resendTime 2, which is not below 2, and
    // reaches the failure block.
    if (resendTime_ < maxResendTimes_) {
        auto self = ns::retained(this);
        // A condition that declines ends the retries without counting an attempt.
        if (resendConditionBlock_ && !resendConditionBlock_(self, error, resendTime_ + 1)) {
            if (failureBlock_) failureBlock_(self, error);
            return;
        }
        ++resendTime_;
        // With no properties block, the resend carries no extra properties.
        auto properties = resendPropertiesBuildBlock_ ? resendPropertiesBuildBlock_(self, error, resendTime_) : nullptr;
        resendWithProperties(properties);
        return;
    }
    if (failureBlock_) failureBlock_(ns::retained(this), error);
}

void RVHTTPRequestOperationWrapper::callbackSuccessBlockInSuccessQueueWithResponseObject(const ns::Id& responseObject) {
    if (!successBlock_) return;
    // The queue is read from the current operation, which a resend may have replaced.
    auto queue =
        operation_ && operation_->successCallbackQueue() ? operation_->successCallbackQueue() : dispatch::mainQueue();
    dispatch::async(queue, [self = ns::retained(this), responseObject] {
        // The block is checked again on the queue, because drop may have cleared it in the
        // meantime; the retained self keeps the wrapper alive until then.
        if (self->successBlock_) self->successBlock_(self, responseObject);
    });
}

void RVHTTPRequestOperationWrapper::callbackFailureBlockInFailureQueueWithError(const ns::Ref<ns::Error>& error) {
    if (!failureBlock_) return;
    auto queue =
        operation_ && operation_->failureCallbackQueue() ? operation_->failureCallbackQueue() : dispatch::mainQueue();
    dispatch::async(queue, [self = ns::retained(this), error] {
        // As with success, a failure block cleared before the queue runs is skipped.
        if (self->failureBlock_) self->failureBlock_(self, error);
    });
}
