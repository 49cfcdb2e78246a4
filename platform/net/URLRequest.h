/*
 * Describes a load: the URL, the main document URL and the method (GET unless set), the header
 * fields, and either a body or a body stream. It also holds the cache policy, a 60 second timeout,
 * cookie and pipelining flags, and properties kept for the caller. URLRequest only reads these
 * protected fields, and MutableURLRequest adds setters over the same fields. Both copy forms pass
 * through copyInto, so either class can yield the other.
 */
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/net/HeaderFields.h"
#include "platform/net/InputStream.h"
#include "platform/net/URL.h"
#include "platform/ns/Data.h"
#include "platform/ns/Dictionary.h"

namespace ns {

enum class URLRequestCachePolicy {
    UseProtocolCachePolicy = 0,
    ReloadIgnoringLocalCacheData = 1,
    ReturnCacheDataElseLoad = 2,
    ReturnCacheDataDontLoad = 3,
};

// Declared ahead because URLRequest::mutableCopy returns it before its class is defined.
class MutableURLRequest;

// What to load and how. Copies keep everything, custom request properties included.
class URLRequest : public Object {
    NS_OBJECT_NAMED(URLRequest, "NSURLRequest", Object)
public:
    static constexpr double kDefaultTimeoutInterval = 60.0;

    URLRequest() = default;
    // Fields not given here keep their defaults: method GET, cookies handled, no pipelining, no
    // body.
    explicit URLRequest(Ref<ns::URL> url,
                        URLRequestCachePolicy cachePolicy = URLRequestCachePolicy::UseProtocolCachePolicy,
                        double timeoutInterval = kDefaultTimeoutInterval)
        : url_(std::move(url)), cachePolicy_(cachePolicy), timeoutInterval_(timeoutInterval) {}
    static Ref<URLRequest> withURL(Ref<ns::URL> url) { return make<URLRequest>(std::move(url)); }

    const Ref<ns::URL>& URL() const { return url_; }
    const Ref<ns::URL>& mainDocumentURL() const { return mainDocumentURL_; }
    const std::string& HTTPMethod() const { return method_; }
    std::optional<std::string> valueForHTTPHeaderField(std::string_view name) const { return headers_.value(name); }
    Ref<Dictionary> allHTTPHeaderFields() const { return headers_.dictionary(); }
    const HeaderFields& headerFields() const { return headers_; }
    const Ref<Data>& HTTPBody() const { return body_; }
    const Ref<InputStream>& HTTPBodyStream() const { return bodyStream_; }
    double timeoutInterval() const { return timeoutInterval_; }
    URLRequestCachePolicy cachePolicy() const { return cachePolicy_; }
    bool HTTPShouldHandleCookies() const { return shouldHandleCookies_; }
    bool HTTPShouldUsePipelining() const { return shouldUsePipelining_; }

    // Values attached to the request by the code that made it; they never travel to the server.
    Id propertyForKey(std::string_view key) const { return properties_ ? properties_->objectForKey(key) : Id(); }

    Ref<URLRequest> copy() const;
    Ref<MutableURLRequest> mutableCopy() const;
    std::string description() const override;

protected:
    // Copies every field, the properties included, into an already made request of either class;
    // copy and mutableCopy make the target and then call this.
    void copyInto(URLRequest& other) const;

    Ref<ns::URL> url_;
    Ref<ns::URL> mainDocumentURL_;
    std::string method_ = "GET";
    HeaderFields headers_;
    Ref<Data> body_;
    Ref<InputStream> bodyStream_;
    URLRequestCachePolicy cachePolicy_ = URLRequestCachePolicy::UseProtocolCachePolicy;
    double timeoutInterval_ = kDefaultTimeoutInterval;
    bool shouldHandleCookies_ = true;
    bool shouldUsePipelining_ = false;
    // Stays null until the first setProperty on a mutable request, and propertyForKey then answers
    // an empty Id.
    Ref<MutableDictionary> properties_;
};

class MutableURLRequest : public URLRequest {
    NS_OBJECT_NAMED(MutableURLRequest, "NSMutableURLRequest", URLRequest)
public:
    using URLRequest::URLRequest;
    // Hides the base withURL so that the result is typed as the mutable class.
    static Ref<MutableURLRequest> withURL(Ref<ns::URL> url) { return make<MutableURLRequest>(std::move(url)); }

    void setURL(Ref<ns::URL> url) { url_ = std::move(url); }
    void setMainDocumentURL(Ref<ns::URL> url) { mainDocumentURL_ = std::move(url); }
    void setHTTPMethod(std::string method) { method_ = std::move(method); }
    // An empty value removes the field.
    void setValue(std::optional<std::string> value, std::string_view field) { headers_.set(field, std::move(value)); }
    void addValue(std::string_view value, std::string_view field) { headers_.add(field, value); }
    // Replaces the whole header set, so fields added earlier that are absent from the dictionary
    // are gone.
    void setAllHTTPHeaderFields(const Dictionary* fields) { headers_ = HeaderFields::fromDictionary(fields); }
    // A body replaces a body stream and the other way round.
    void setHTTPBody(Ref<Data> body) {
        body_ = std::move(body);
        bodyStream_.reset();
    }
    void setHTTPBodyStream(Ref<InputStream> stream) {
        bodyStream_ = std::move(stream);
        body_.reset();
    }
    // Stored as given, in seconds; no range is checked here.
    void setTimeoutInterval(double seconds) { timeoutInterval_ = seconds; }
    void setCachePolicy(URLRequestCachePolicy policy) { cachePolicy_ = policy; }
    void setHTTPShouldHandleCookies(bool handle) { shouldHandleCookies_ = handle; }
    void setHTTPShouldUsePipelining(bool use) { shouldUsePipelining_ = use; }
    // An empty value removes the property.
    void setProperty(Id value, std::string_view key);
};

}  // namespace ns
