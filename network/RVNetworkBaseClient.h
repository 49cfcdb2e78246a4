/*
 * Declares the base client that HTTPClient-derived network clients build on. Callers build a
 * request with requestWithMethod or its multipart counterpart, optionally merging in default
 * parameters. They then pass it to enqueueOperationWithRequest, which returns the wrapper that
 * later cancelling, resending and response handling work through. Wrappers can be cancelled one at
 * a time, by identifier, by tag or all together. Default body and query parameters live in two
 * mutable dictionaries that are filled one key at a time.
 */
#pragma once

// The networking base client: every request gets a wrapper; running operations and owners are
// mapped to their wrappers, so an owner's end cancels its requests and replies reach only owners
// that still live. Replies pass an optional validator and the registered error handler first.

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "network/HTTPClient.h"
#include "network/RVConfiguableRequestOperation.h"
#include "network/RVHTTPRequestOperationWrapper.h"
#include "network/RVNetworkErrorHandler.h"
#include "platform/ns/Notification.h"

class RVNetworkBaseClient : public HTTPClient {
    NS_OBJECT(RVNetworkBaseClient, HTTPClient)
public:
    using RequestConfigBlock = std::function<void(ns::MutableURLRequest&)>;

    // Leaves every member at its default: no config block, no error handler, dealloc observing off
    // and both maps empty; the initWithBaseURL overloads take over from there.
    RVNetworkBaseClient() = default;
    ~RVNetworkBaseClient() override;
    void initWithBaseURL(const ns::Ref<ns::URL>& url) override;
    // The extra block receives a mutable request, so it can change headers or other request
    // settings beyond what the one-argument overload sets.
    void initWithBaseURL(const ns::Ref<ns::URL>& url, RequestConfigBlock configBlock);

    // Only forwards to HTTPClient's setBaseURL, moving the by-value argument through without
    // another copy.
    void resetBaseURL(ns::Ref<ns::URL> url) { setBaseURL(std::move(url)); }

    // Cancelling.
    void cancelAllRequests();
    // Cancels by a single wrapper; the identifier and tag variants below select every wrapper that
    // matches.
    void cancelWrapper(const ns::Ref<RVHTTPRequestOperationWrapper>& wrapper);
    void cancelAllWrappersWithIdentifier(const std::string& identifier);
    void cancelAllWrappersWithTag(std::int64_t tag);
    void handleSafeBlockObjectDidDeallocNotification(const ns::Notification& notification);
    // A query despite its verb-like name: it reports observesOwnerDealloc_, which stays false
    // until setHandleSafeBlockObjectDeallocNotification changes it.
    bool handleSafeBlockObjectDeallocNotification() const { return observesOwnerDealloc_; }
    void setHandleSafeBlockObjectDeallocNotification(bool handle);

    // The error handler every failure passes (the application's, or none).
    void registerErrorHandler(std::shared_ptr<RVNetworkErrorHandler> handler) { errorHandler_ = std::move(handler); }
    // After this call errorHandler() returns a reference to an empty pointer, so readers must test
    // it before use.
    void clearErrorHandler() { errorHandler_.reset(); }
    const std::shared_ptr<RVNetworkErrorHandler>& errorHandler() const { return errorHandler_; }

    // Wrappers and the map.
    virtual ns::Ref<RVHTTPRequestOperationWrapper> wrapperWithRequest(ns::Ref<ns::MutableURLRequest> request,
                                                                      RVWrapperSuccessBlock success,
                                                                      RVWrapperFailureBlock failure);
    // Looks up by raw operation pointer, so it answers only while the operation is still mapped,
    // that is, between wrapOperation and unwrapOperation.
    ns::Ref<RVHTTPRequestOperationWrapper> wrapperOfOperation(const ns::Operation* operation) const;
    void bindingWrapperToSafeBlockObject(const ns::Ref<RVHTTPRequestOperationWrapper>& wrapper);
    void wrapOperation(const ns::Ref<net::HTTPRequestOperation>& operation,
                       const ns::Ref<RVHTTPRequestOperationWrapper>& wrapper);
    void unwrapOperation(const ns::Operation* operation);

    // The full form; the settings dictionary may be null, as the shorter overload below passes.
    ns::Ref<RVHTTPRequestOperationWrapper> enqueueOperationWithRequest(ns::Ref<ns::MutableURLRequest> request,
                                                                       ns::Ref<ns::Dictionary> settings,
                                                                       RVWrapperSuccessBlock success,
                                                                       RVWrapperFailureBlock failure);
    ns::Ref<RVHTTPRequestOperationWrapper> enqueueOperationWithRequest(ns::Ref<ns::MutableURLRequest> request,
                                                                       RVWrapperSuccessBlock success,
                                                                       RVWrapperFailureBlock failure) {
        // Sends nullptr as settings, so callers with no per-request settings need not build an
        // empty dictionary.
        return enqueueOperationWithRequest(std::move(request), nullptr, std::move(success), std::move(failure));
    }
    // Both hooks are virtual and receive the wrapper, so subclasses can add their own reply or
    // failure handling on top of the base behaviour.
    virtual void handleResponse(const ns::Id& responseObject, const ns::Ref<RVHTTPRequestOperationWrapper>& wrapper);
    virtual void handleError(const ns::Ref<ns::Error>& error, const ns::Ref<RVHTTPRequestOperationWrapper>& wrapper);
    // Runs the wrapper's request again, 0.2 s from now on the main queue, with the properties merged.
    void resendOperationWithWrapper(const ns::Ref<RVHTTPRequestOperationWrapper>& wrapper,
                                    const ns::Ref<ns::Dictionary>& properties);
    // The operation of a request, mapped to the wrapper and configured, not yet enqueued.
    ns::Ref<net::HTTPRequestOperation> HTTPRequestOperationWithRequest(
        const ns::Ref<ns::MutableURLRequest>& request, const ns::Ref<RVHTTPRequestOperationWrapper>& wrapper);

    // Default parameters.
    virtual ns::Ref<ns::Dictionary> toAppendDefaultQueryParametersWithParameters(
        const ns::Ref<ns::Dictionary>& parameters);
    // Unlike its neighbours this is not virtual and returns a plain string, so it works on a path
    // before any request exists.
    std::string pathByAppendDefaultQueryParameters(const std::string& path, const ns::Ref<ns::Dictionary>& parameters);
    virtual ns::Ref<ns::Dictionary> parametersByAppendDefaultParameters(const ns::Ref<ns::Dictionary>& parameters);
    // Each call sets one key; calling again with the same key replaces the earlier value in the
    // dictionary.
    void setDefaultParameter(const std::string& key, ns::Id value);
    void setDefaultQueryParameter(const std::string& key, ns::Id value);

    // Building.
    virtual ns::Ref<ns::MutableURLRequest> _requestWithMethod(const std::string& method, const std::string& path,
                                                              const ns::Ref<ns::Dictionary>& parameters);
    // Declaring this name in the class hides every HTTPClient overload of requestWithMethod, which
    // is why the using-declaration right after brings them back.
    ns::Ref<ns::MutableURLRequest> requestWithMethod(const std::string& method, const std::string& path,
                                                     const ns::Ref<ns::Dictionary>& parameters,
                                                     const std::optional<std::string>& tag,
                                                     bool appendDefaultParameters);
    using HTTPClient::requestWithMethod;
    // The shorthand used by the verb methods: it always tags the request "normal" and always
    // appends the default parameters.
    ns::Ref<ns::MutableURLRequest> normalRequestWithMethod(const std::string& method, const std::string& path,
                                                           const ns::Ref<ns::Dictionary>& parameters) {
        return requestWithMethod(method, path, parameters, "normal", true);
    }
    // The underscored form is the virtual building step; the public multipart override below is
    // what HTTPClient callers reach.
    virtual ns::Ref<ns::MutableURLRequest> _multipartFormRequestWithMethod(const std::string& method,
                                                                           const std::string& path,
                                                                           const ns::Ref<ns::Dictionary>& parameters,
                                                                           const MultipartConstructingBlock& block);
    ns::Ref<ns::MutableURLRequest> multipartFormRequestWithMethod(const std::string& method, const std::string& path,
                                                                  const ns::Ref<ns::Dictionary>& parameters,
                                                                  const MultipartConstructingBlock& block) override;

protected:
    // Subclasses get references to the stored Refs themselves, so they read the same dictionaries
    // the setters fill, not copies.
    const ns::Ref<ns::MutableDictionary>& defaultParameters() const { return defaultParameters_; }
    const ns::Ref<ns::MutableDictionary>& defaultQueryParameters() const { return defaultQueryParameters_; }

private:
    void enqueueOrFail(const ns::Ref<net::HTTPRequestOperation>& operation,
                       const ns::Ref<RVHTTPRequestOperationWrapper>& wrapper);
    // Returns the wrappers as a vector by value, so the caller can walk the result without holding
    // on to either map.
    std::vector<ns::Ref<RVHTTPRequestOperationWrapper>> snapshotOfWrappers() const;

    // Set through the two-argument initWithBaseURL; an empty std::function means no extra request
    // configuration.
    RequestConfigBlock requestConfigBlock_;
    // Shared ownership lets the registrant keep its own pointer to the same handler.
    std::shared_ptr<RVNetworkErrorHandler> errorHandler_;
    ns::Ref<ns::MutableDictionary> defaultParameters_;
    ns::Ref<ns::MutableDictionary> defaultQueryParameters_;
    // Backs the getter and setter above; false until changed.
    bool observesOwnerDealloc_ = false;
    // Running operations and owners to their wrappers, guarded by the one lock all clients share.
    std::unordered_map<const ns::Operation*, ns::Ref<RVHTTPRequestOperationWrapper>> operationWrappers_;
    // Each key can hold several wrappers in its vector, so one owner may have many requests in
    // flight at once.
    std::unordered_map<std::string, std::vector<ns::Ref<RVHTTPRequestOperationWrapper>>> ownerWrappers_;
};
