/*
 * Copies a request into either class through one shared field copy, and gives the description and
 * the property dictionary that is made on first use.
 */
#include "platform/net/URLRequest.h"

namespace ns {

void URLRequest::copyInto(URLRequest& other) const {
    other.url_ = url_;
    other.mainDocumentURL_ = mainDocumentURL_;
    other.method_ = method_;
    other.headers_ = headers_;
    other.body_ = body_;
    other.bodyStream_ = bodyStream_;
    other.cachePolicy_ = cachePolicy_;
    other.timeoutInterval_ = timeoutInterval_;
    other.shouldHandleCookies_ = shouldHandleCookies_;
    other.shouldUsePipelining_ = shouldUsePipelining_;
    // The properties go through mutableCopy instead of plain assignment; a request with no
    // properties gives a copy with none.
    other.properties_ = properties_ ? properties_->mutableCopy() : Ref<MutableDictionary>();
}

Ref<URLRequest> URLRequest::copy() const {
    auto request = make<URLRequest>();
    copyInto(*request);
    return request;
}

Ref<MutableURLRequest> URLRequest::mutableCopy() const {
    auto request = make<MutableURLRequest>();
    copyInto(*request);
    return request;
}

std::string URLRequest::description() const {
    // A request without a URL shows "(null)" in place of its address.
    return "<" + className() + " " + (url_ ? url_->absoluteString() : std::string("(null)")) + ">";
}

void MutableURLRequest::setProperty(Id value, std::string_view key) {
    // The dictionary is made on the first property set, so requests that never set one keep it
    // null.
    if (!properties_) properties_ = make<MutableDictionary>();
    properties_->setObject(std::move(value), key);
}

}  // namespace ns
