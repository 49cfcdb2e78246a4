#include "platform/net/FormDataRequest.h"

#include <algorithm>

#include "platform/dispatch/Queue.h"
#include "platform/net/PercentEncoding.h"
#include "platform/net/URLConnection.h"

namespace net {

FormDataRequest::FormDataRequest(ns::Ref<ns::URL> url)
    : url_(std::move(url)), request_(ns::MutableURLRequest::withURL(url_)) {}

void FormDataRequest::addPostValue(std::string value, std::string key) {
    postData_.emplace_back(std::move(key), std::move(value));
}

void FormDataRequest::setPostValue(std::string value, const std::string& key) {
    std::erase_if(postData_, [&key](const auto& pair) { return pair.first == key; });
    addPostValue(std::move(value), key);
}

void FormDataRequest::addRequestHeader(std::string_view header, std::string value) {
    request_->setValue(std::move(value), header);
}

std::optional<std::string> FormDataRequest::requestHeader(std::string_view header) const {
    return request_->valueForHTTPHeaderField(header);
}

void FormDataRequest::buildPostBody() {
    std::string body;
    for (const auto& [key, value] : postData_) {
        if (!body.empty()) body += '&';
        body += ns::percentEscape(key, ns::PercentEscaping::QueryComponent) + "=" +
                ns::percentEscape(value, ns::PercentEscaping::QueryComponent);
    }
    postBody_ = ns::Data::fromString(body);
    request_->setHTTPMethod(method_);
    request_->setValue("application/x-www-form-urlencoded; charset=utf-8", "Content-Type");
    request_->setHTTPBody(postBody_);
}

void FormDataRequest::startSynchronous() {
    buildPostBody();
    ns::Ref<ns::URLResponse> response;
    ns::Ref<ns::Error> error;
    auto data = ns::URLConnection::sendSynchronousRequest(request_, &response, &error);
    std::lock_guard lock(mutex_);
    response_ = response;
    responseData_ = data;
    error_ = error;
}

void FormDataRequest::startAsynchronous(CompletionBlock completion) {
    dispatch::async(dispatch::globalQueue(), [self = ns::retained(this), completion = std::move(completion)] {
        self->startSynchronous();
        if (completion) dispatch::async(dispatch::mainQueue(), [self, completion] { completion(self); });
    });
}

int FormDataRequest::responseStatusCode() const {
    std::lock_guard lock(mutex_);
    auto http = ns::cast<ns::HTTPURLResponse>(response_);
    return http ? http->statusCode() : 0;
}

std::optional<std::string> FormDataRequest::responseString() const {
    std::lock_guard lock(mutex_);
    if (!responseData_) return std::nullopt;
    return std::string(responseData_->view());
}

ns::Ref<ns::Error> FormDataRequest::error() const {
    std::lock_guard lock(mutex_);
    return error_;
}

}  // namespace net
