#pragma once

// The root of every network client: a base URL, default headers, a parameter encoding, the
// ordered operation classes and an operation queue of its own. It builds requests and hands them
// to operations; it never reads a reply itself.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/HTTPOperationClass.h"
#include "network/MultipartFormData.h"
#include "platform/net/HTTPRequestInterceptor.h"
#include "platform/net/HTTPRequestOperation.h"
#include "platform/net/NetworkReachability.h"
#include "platform/net/OperationQueue.h"
#include "platform/net/URL.h"
#include "platform/net/URLRequest.h"
#include "platform/ns/Array.h"
#include "platform/ns/Dictionary.h"
#include "platform/ns/Error.h"
#include "platform/ns/Object.h"

enum ParameterEncoding : std::int32_t {
    FormURLParameterEncoding = 0,
    JSONParameterEncoding = 1,
    PropertyListParameterEncoding = 2,
    OctetStreamParameterEncoding = 3,
};

enum NetworkReachabilityStatus : std::int32_t {
    NetworkReachabilityStatusUnknown = -1,
    NetworkReachabilityStatusNotReachable = 0,
    NetworkReachabilityStatusReachableViaWWAN = 1,
    NetworkReachabilityStatusReachableViaWiFi = 2,
};

inline constexpr const char* HTTPClientReachabilityDidChangeNotification =
    "HTTPClientReachabilityDidChangeNotification";
inline constexpr const char* HTTPClientReachabilityStatusKey = "HTTPClientReachabilityStatusKey";

// The request property that carries a body that could not be written; such a request is failed
// with this error instead of being sent.
inline constexpr const char* kHTTPClientBodySerializationErrorKey = "HTTPClientBodySerializationError";

class HTTPClient : public ns::Object {
    NS_OBJECT(HTTPClient, ns::Object)
public:
    using MultipartConstructingBlock = std::function<void(MultipartFormData&)>;

    // Clients are made in two steps so that every subclass's own set-up runs with its overrides:
    // HTTPClient::create<LZNetworkClient>(url).
    template <class T>
    static ns::Ref<T> create(const ns::Ref<ns::URL>& baseURL) {
        auto client = ns::make<T>();
        client->initWithBaseURL(baseURL);
        return client;
    }
    static ns::Ref<HTTPClient> clientWithBaseURL(const ns::Ref<ns::URL>& url) { return create<HTTPClient>(url); }

    HTTPClient() = default;
    ~HTTPClient() override;
    virtual void initWithBaseURL(const ns::Ref<ns::URL>& url);
    std::string description() const override;

    virtual ns::Ref<ns::URL> baseURL() const { return baseURL_; }
    ParameterEncoding parameterEncoding() const { return parameterEncoding_; }
    void setParameterEncoding(ParameterEncoding encoding) { parameterEncoding_ = encoding; }
    const ns::Ref<ns::MutableDictionary>& defaultHeaders() const { return defaultHeaders_; }

    // Headers.
    std::optional<std::string> defaultValueForHeader(std::string_view header) const;
    // No value removes the header.
    void setDefaultHeader(std::string_view header, std::optional<std::string> value);
    void setAuthorizationHeaderWithUsername(std::string_view username, std::string_view password);
    // The bare token in "HTTP-AUTHORIZATION"; no token removes it.
    void setAuthorizationHeaderWithToken(std::optional<std::string> token);
    // "CLIENT-VERSION"; no version removes it.
    void setHeaderWithVersion(std::optional<std::string> version);
    // Removes "Authorization" only.
    void clearAuthorizationHeader();

    // Requests. GET, HEAD and DELETE carry the parameters in the query, the other methods in a body
    // of the parameter encoding; nil parameters add neither.
    virtual ns::Ref<ns::MutableURLRequest> requestWithMethod(const std::string& method, const std::string& path,
                                                             const ns::Ref<ns::Dictionary>& parameters);
    virtual ns::Ref<ns::MutableURLRequest> multipartFormRequestWithMethod(const std::string& method,
                                                                          const std::string& path,
                                                                          const ns::Ref<ns::Dictionary>& parameters,
                                                                          const MultipartConstructingBlock& block);

    // Operations. Registering a class again moves it to the end of the candidates; candidates are
    // asked in registration order and the plain HTTP operation runs what none of them takes.
    // NO, changing nothing, for a class that is no registered HTTP operation class.
    bool registerHTTPOperationClass(const ns::ClassInfo& operationClass);
    void unregisterHTTPOperationClass(const ns::ClassInfo& operationClass);
    const std::vector<std::string>& registeredHTTPOperationClassNames() const { return registeredClassNames_; }
    // A new, unstarted operation for the request with the two blocks and the client's interceptor
    // installed.
    ns::Ref<net::HTTPRequestOperation> HTTPRequestOperationWithRequest(const ns::Ref<ns::URLRequest>& request,
                                                                       net::HTTPRequestOperation::SuccessBlock success,
                                                                       net::HTTPRequestOperation::FailureBlock failure);
    void enqueueHTTPRequestOperation(const ns::Ref<net::HTTPRequestOperation>& operation);
    // Cancels the queued HTTP operations of that method (any when none) whose URL path is `path`.
    void cancelAllHTTPOperationsWithMethod(const std::optional<std::string>& method, const std::string& path);
    const ns::Ref<ns::OperationQueue>& operationQueue() const { return operationQueue_; }
    // The stand-in for the network handed to every operation this client makes from now on; nil,
    // the default, sends requests to the network.
    const ns::Ref<net::HTTPRequestInterceptor>& requestInterceptor() const { return requestInterceptor_; }
    void setRequestInterceptor(ns::Ref<net::HTTPRequestInterceptor> interceptor) {
        requestInterceptor_ = std::move(interceptor);
    }

    // Batches. The progress block hears (finished members, members) on each member's success
    // callback queue; the completion block hears the members on the main queue once all are done.
    using BatchProgressBlock = std::function<void(std::size_t finished, std::size_t total)>;
    using BatchCompletionBlock = std::function<void(const std::vector<ns::Ref<net::HTTPRequestOperation>>& operations)>;
    void enqueueBatchOfHTTPRequestOperationsWithRequests(const std::vector<ns::Ref<ns::URLRequest>>& requests,
                                                         BatchProgressBlock progress, BatchCompletionBlock completion);
    void enqueueBatchOfHTTPRequestOperations(const std::vector<ns::Ref<net::HTTPRequestOperation>>& operations,
                                             BatchProgressBlock progress, BatchCompletionBlock completion);

    // The verbs: the request of that method, its operation with the two blocks, enqueued.
    void getPath(const std::string& path, const ns::Ref<ns::Dictionary>& parameters,
                 net::HTTPRequestOperation::SuccessBlock success, net::HTTPRequestOperation::FailureBlock failure);
    void postPath(const std::string& path, const ns::Ref<ns::Dictionary>& parameters,
                  net::HTTPRequestOperation::SuccessBlock success, net::HTTPRequestOperation::FailureBlock failure);
    void putPath(const std::string& path, const ns::Ref<ns::Dictionary>& parameters,
                 net::HTTPRequestOperation::SuccessBlock success, net::HTTPRequestOperation::FailureBlock failure);
    void deletePath(const std::string& path, const ns::Ref<ns::Dictionary>& parameters,
                    net::HTTPRequestOperation::SuccessBlock success, net::HTTPRequestOperation::FailureBlock failure);
    void patchPath(const std::string& path, const ns::Ref<ns::Dictionary>& parameters,
                   net::HTTPRequestOperation::SuccessBlock success, net::HTTPRequestOperation::FailureBlock failure);

    // Reachability of the base URL's host, watched from creation on.
    void startMonitoringNetworkReachability();
    void stopMonitoringNetworkReachability();
    NetworkReachabilityStatus networkReachabilityStatus() const { return reachabilityStatus_; }
    void setReachabilityStatusChangeBlock(std::function<void(NetworkReachabilityStatus)> block) {
        reachabilityStatusBlock_ = std::move(block);
    }

    // Archiving: the base URL, the parameter encoding, the operation class names and the default
    // headers as property-list values under "baseURL", "parameterEncoding",
    // "registeredHTTPOperationClassNames" and "defaultHeaders".
    ns::Ref<ns::Dictionary> encodeWithCoder() const;
    template <class T>
    static ns::Ref<T> createWithCoder(const ns::Ref<ns::Dictionary>& archive) {
        auto client = ns::make<T>();
        client->initWithCoder(archive);
        return client;
    }
    virtual void initWithCoder(const ns::Ref<ns::Dictionary>& archive);
    // A new client of the same class on the same base URL, with the same encoding, its own copies
    // of the class names and the default headers, and the same reachability block and request
    // interceptor.
    ns::Ref<HTTPClient> copy() const;

    // The serialisation error a request was marked with, or nil.
    static ns::Ref<ns::Error> bodySerializationErrorOfRequest(const ns::URLRequest& request);

protected:
    void setBaseURL(ns::Ref<ns::URL> url);

private:
    void enqueueRequest(const std::string& method, const std::string& path, const ns::Ref<ns::Dictionary>& parameters,
                        net::HTTPRequestOperation::SuccessBlock success,
                        net::HTTPRequestOperation::FailureBlock failure);
    void setBody(ns::MutableURLRequest& request, const ns::Ref<ns::Dictionary>& parameters) const;

    ns::Ref<ns::URL> baseURL_;
    ParameterEncoding parameterEncoding_ = JSONParameterEncoding;
    ns::Ref<ns::MutableDictionary> defaultHeaders_ = ns::make<ns::MutableDictionary>();
    std::vector<std::string> registeredClassNames_;  // newest first
    ns::Ref<ns::OperationQueue> operationQueue_ = ns::make<ns::OperationQueue>();
    ns::Ref<net::HTTPRequestInterceptor> requestInterceptor_;
    NetworkReachabilityStatus reachabilityStatus_ = NetworkReachabilityStatusUnknown;
    std::function<void(NetworkReachabilityStatus)> reachabilityStatusBlock_;
    ns::Ref<ns::NetworkReachability> reachability_;
};
