/*
 * Builds requests for the client and chooses the operations that run them. A request resolves its
 * path against the base URL, takes the default headers, and carries its parameters either in the
 * query or in a body of the chosen encoding; a body that cannot be written is recorded on the
 * request as an error. Operations come from the registered operation classes, asked earliest
 * registration first, with the plain HTTP operation as fallback. They run on the client's own
 * queue, where they can also be cancelled by method and path.
 */
#include "network/HTTPClient.h"

#include <cstdio>

#include "network/HTTPClientDefaultHeaders.h"
#include "network/HTTPQueryString.h"
#include "network/HTTPParametersInQuery.h"
#include "network/LZMultipartFormData.h"
#include "network/NSData+RVNetworkingBase64.h"
#include "platform/ns/Json.h"
#include "platform/ns/PropertyList.h"
#include "platform/ns/String.h"

NS_REGISTER_CLASS(HTTPClient);

namespace {

ns::Ref<ns::URL> withTrailingSlash(const ns::Ref<ns::URL>& url) {
    if (!url || url->path().empty() || url->absoluteString().ends_with('/')) return url;
    auto slashed = ns::URL::withString(url->absoluteString() + "/");
    return slashed ? slashed : url;
}

}  // namespace

// The base URL is stored before reachability monitoring starts, since monitoring watches the base
// URL's host; the two identity headers go into a fresh dictionary that replaces the
// member-initialised one.
void HTTPClient::initWithBaseURL(const ns::Ref<ns::URL>& url) {
    baseURL_ = withTrailingSlash(url);
    parameterEncoding_ = JSONParameterEncoding;
    defaultHeaders_ = ns::make<ns::MutableDictionary>();
    setDefaultHeader("Accept-Language", HTTPClientAcceptLanguage());
    setDefaultHeader("User-Agent", HTTPClientUserAgent());
    reachabilityStatus_ = NetworkReachabilityStatusUnknown;
    startMonitoringNetworkReachability();
    operationQueue_ = ns::make<ns::OperationQueue>();
}

HTTPClient::~HTTPClient() {
    // Pairs with the monitoring started in initWithBaseURL.
    stopMonitoringNetworkReachability();
}

std::string HTTPClient::description() const {
    char address[32];
    std::snprintf(address, sizeof address, "%p", static_cast<const void*>(this));
    std::string classes;
    // Class names are listed as stored, newest registration first.
    for (const auto& name : registeredClassNames_) classes += (classes.empty() ? "" : ", ") + name;
    return "<" + className() + ": " + address + ", baseURL: " + (baseURL_ ? baseURL_->absoluteString() : "(null)") +
           ", defaultHeaders: " + defaultHeaders_->description() + ", registeredOperationClasses: (" + classes +
           "), operationQueue: " + operationQueue_->description() + ">";
}

// Unlike initWithBaseURL, this adds no trailing slash, so a base without one resolves paths beside
// its last segment.
void HTTPClient::setBaseURL(ns::Ref<ns::URL> url) {
    baseURL_ = std::move(url);
}

std::optional<std::string> HTTPClient::defaultValueForHeader(std::string_view header) const {
    // Any stored object is turned into text through its description.
    if (auto value = defaultHeaders_->objectForKey(header)) return value->description();
    return std::nullopt;
}

void HTTPClient::setDefaultHeader(std::string_view header, std::optional<std::string> value) {
    if (value) {
        defaultHeaders_->setObject(ns::str(std::move(*value)), header);
    } else {
        defaultHeaders_->removeObjectForKey(header);
    }
}

void HTTPClient::setAuthorizationHeaderWithUsername(std::string_view username, std::string_view password) {
    // Basic credentials are "username:password" encoded in base64.
    std::string credentials = std::string(username) + ":" + std::string(password);
    setDefaultHeader("Authorization", "Basic " + rvnetworking_base64EncodedString(credentials));
}

void HTTPClient::setAuthorizationHeaderWithToken(std::optional<std::string> token) {
    setDefaultHeader("HTTP-AUTHORIZATION", std::move(token));
}

void HTTPClient::setHeaderWithVersion(std::optional<std::string> version) {
    setDefaultHeader("CLIENT-VERSION", std::move(version));
}

void HTTPClient::clearAuthorizationHeader() {
    defaultHeaders_->removeObjectForKey("Authorization");
}

ns::Ref<ns::MutableURLRequest> HTTPClient::requestWithMethod(const std::string& method, const std::string& path,
                                                             const ns::Ref<ns::Dictionary>& parameters) {
    // baseURL() is virtual, so a subclass's base is used here; the default headers are applied to
    // each request as it is built.
    auto request = ns::MutableURLRequest::withURL(ns::URL::withString(path, baseURL()));
    request->setHTTPMethod(method);
    request->setAllHTTPHeaderFields(defaultHeaders_.get());
    if (method == "GET" || method == "HEAD") request->setHTTPShouldUsePipelining(true);
    // With nil parameters there is no query, no body and no Content-Type.
    if (!parameters) return request;

    if (carriesParametersInQuery(method)) {
        // If the path did not form a URL, the parameters are not added.
        if (request->URL()) {
            // The separator looks at the path as given, so "items?page=2" gets "&" before the new
            // pairs.
            std::string separator = path.find('?') == std::string::npos ? "?" : "&";
            request->setURL(ns::URL::withString(request->URL()->absoluteString() + separator +
                                                HTTPQueryStringFromParameters(*parameters)));
        }
    } else {
        setBody(*request, parameters);
    }
    return request;
}

void HTTPClient::setBody(ns::MutableURLRequest& request, const ns::Ref<ns::Dictionary>& parameters) const {
    ns::Ref<ns::Error> error;
    // Content-Type is set before serialising and stays even when serialising fails.
    switch (parameterEncoding_) {
        case FormURLParameterEncoding:
            request.setValue("application/x-www-form-urlencoded; charset=utf-8", "Content-Type");
            request.setHTTPBody(ns::Data::fromString(HTTPQueryStringFromParameters(*parameters)));
            return;
        case JSONParameterEncoding:
            request.setValue("application/json; charset=utf-8", "Content-Type");
            // Success returns at once; a failure breaks out of the switch to the marking step
            // below.
            if (auto body = ns::JSONSerialization::dataWithJSONObject(parameters, &error)) {
                request.setHTTPBody(body);
                return;
            }
            break;
        case PropertyListParameterEncoding:
            request.setValue("application/x-plist; charset=utf-8", "Content-Type");
            if (auto body = ns::PropertyListSerialization::dataWithPropertyList(parameters, &error)) {
                request.setHTTPBody(body);
                return;
            }
            break;
        case OctetStreamParameterEncoding:
            request.setValue("application/octet-stream; charset=utf-8", "Content-Type");
            // The first ns::Data value in the dictionary's iteration order becomes the body and
            // other values are ignored; with none, the request has no body and no error.
            for (const auto& [key, value] : *parameters) {
                if (auto data = ns::cast<ns::Data>(value)) {
                    request.setHTTPBody(data);
                    break;
                }
            }
            return;
    }
    // Parameters that cannot be written must not leave as a request without a body: the request
    // is marked, and whoever runs it fails it with this error.
    if (error) request.setProperty(error, kHTTPClientBodySerializationErrorKey);
}

ns::Ref<ns::Error> HTTPClient::bodySerializationErrorOfRequest(const ns::URLRequest& request) {
    // Nil when the property is absent or is not an error.
    return ns::cast<ns::Error>(request.propertyForKey(kHTTPClientBodySerializationErrorKey));
}

ns::Ref<ns::MutableURLRequest> HTTPClient::multipartFormRequestWithMethod(const std::string& method,
                                                                          const std::string& path,
                                                                          const ns::Ref<ns::Dictionary>& parameters,
                                                                          const MultipartConstructingBlock& block) {
    // Built without parameters, so none go into the query or a body; they become form parts
    // instead.
    auto request = requestWithMethod(method, path, nullptr);
    auto form = ns::make<LZMultipartFormData>(request);
    if (parameters) {
        for (const auto& pair : HTTPQueryStringPairsFromDictionary(*parameters)) {
            // Data values go in as raw parts, any other value as its description's text, and a
            // null value as the text "(null)".
            if (auto data = ns::cast<ns::Data>(pair.value)) {
                form->appendPartWithFormData(*data, pair.field);
            } else {
                form->appendPartWithFormData(*ns::Data::fromString(pair.value ? pair.value->description() : "(null)"),
                                             pair.field);
            }
        }
    }
    // The block runs after the parameter parts, so its parts follow them.
    if (block) block(*form);
    return form->requestByFinalizingMultipartFormData();
}

// Removing an existing entry before inserting at the front keeps one entry per name, newest
// registration first. The lookup walks from the back, so earlier registrations are asked first and
// a re-registered class is asked last.
bool HTTPClient::registerHTTPOperationClass(const ns::ClassInfo& operationClass) {
    if (!operationClass.isSubclassOf(net::HTTPRequestOperation::staticClass())) return false;
    // The class must also be known by name to the operation class registry, because operations are
    // later made through it.
    if (!net::HTTPOperationClass::named(operationClass.name())) return false;
    std::erase(registeredClassNames_, operationClass.name());
    registeredClassNames_.insert(registeredClassNames_.begin(), operationClass.name());
    return true;
}

void HTTPClient::unregisterHTTPOperationClass(const ns::ClassInfo& operationClass) {
    std::erase(registeredClassNames_, operationClass.name());
}

ns::Ref<net::HTTPRequestOperation> HTTPClient::HTTPRequestOperationWithRequest(
    const ns::Ref<ns::URLRequest>& request, net::HTTPRequestOperation::SuccessBlock success,
    net::HTTPRequestOperation::FailureBlock failure) {
    ns::Ref<net::HTTPRequestOperation> operation;
    // Walks from the oldest entry and stops at the first class that accepts the request; a name
    // the registry no longer knows is skipped.
    for (auto name = registeredClassNames_.rbegin(); name != registeredClassNames_.rend() && !operation; ++name) {
        const net::HTTPOperationClass* operationClass = net::HTTPOperationClass::named(*name);
        if (operationClass && operationClass->canProcessRequest(*request)) {
            operation = operationClass->makeOperation(request);
        }
    }
    if (!operation) operation = ns::make<net::HTTPRequestOperation>(request);
    // Installed even when nil.
    operation->setInterceptor(requestInterceptor_);
    operation->setCompletionBlockWithSuccess(std::move(success), std::move(failure));
    return operation;
}

void HTTPClient::enqueueHTTPRequestOperation(const ns::Ref<net::HTTPRequestOperation>& operation) {
    operationQueue_->addOperation(operation);
}

void HTTPClient::cancelAllHTTPOperationsWithMethod(const std::optional<std::string>& method, const std::string& path) {
    // Only HTTP request operations that have a request are considered; anything else on the queue,
    // such as a batch's completion operation, is skipped.
    for (const auto& queued : operationQueue_->operations()) {
        auto operation = ns::cast<net::HTTPRequestOperation>(queued);
        if (!operation || !operation->request()) continue;
        if (method && operation->request()->HTTPMethod() != *method) continue;
        // Compared with the request URL's full path, so `path` must be given as it appears there,
        // such as "/v1/users" rather than "users".
        if (operation->request()->URL() && operation->request()->URL()->path() == path) operation->cancel();
    }
}
