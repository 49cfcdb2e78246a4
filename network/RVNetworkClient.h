#pragma once

// The verbs of the networking base library, with separate blocks or one completion block, and
// the XML forms that pass the paths whose elements always convert to lists.

#include <vector>

#include "network/RVNetworkBaseClient.h"

inline constexpr const char* RVXMLResponseArrayQueryPathsKey = "RVXMLResponseArrayQueryPathsKey";

// (wrapper, reply, nil) on success, (wrapper, nil, error) on failure.
using NetworkCompletionBlock = std::function<void(const ns::Ref<RVHTTPRequestOperationWrapper>&, const ns::Id&,
                                                  const ns::Ref<ns::Error>&)>;
using RVArrayQueryPaths = std::optional<std::vector<std::string>>;

class RVNetworkClient : public RVNetworkBaseClient {
    NS_OBJECT(RVNetworkClient, RVNetworkBaseClient)
public:
    RVNetworkClient() = default;

    virtual ns::Ref<RVHTTPRequestOperationWrapper> getPath(const std::string& path, const ns::Ref<ns::Dictionary>& parameters,
                                                           RVWrapperSuccessBlock success, RVWrapperFailureBlock failure);
    virtual ns::Ref<RVHTTPRequestOperationWrapper> postPath(const std::string& path, const ns::Ref<ns::Dictionary>& parameters,
                                                            RVWrapperSuccessBlock success, RVWrapperFailureBlock failure);
    ns::Ref<RVHTTPRequestOperationWrapper> putPath(const std::string& path, const ns::Ref<ns::Dictionary>& parameters,
                                                   RVWrapperSuccessBlock success, RVWrapperFailureBlock failure);
    ns::Ref<RVHTTPRequestOperationWrapper> deletePath(const std::string& path, const ns::Ref<ns::Dictionary>& parameters,
                                                      RVWrapperSuccessBlock success, RVWrapperFailureBlock failure);
    // A POST multipart upload; the wrapper keeps how to build it again.
    virtual ns::Ref<RVHTTPRequestOperationWrapper> uploadPath(const std::string& path,
                                                              const ns::Ref<ns::Dictionary>& parameters,
                                                              const MultipartConstructingBlock& block,
                                                              RVWrapperSuccessBlock success, RVWrapperFailureBlock failure);

    // One completion block for both outcomes; it may be empty.
    ns::Ref<RVHTTPRequestOperationWrapper> getPath(const std::string& path, const ns::Ref<ns::Dictionary>& parameters,
                                                   const NetworkCompletionBlock& completion);
    ns::Ref<RVHTTPRequestOperationWrapper> postPath(const std::string& path, const ns::Ref<ns::Dictionary>& parameters,
                                                    const NetworkCompletionBlock& completion);
    ns::Ref<RVHTTPRequestOperationWrapper> putPath(const std::string& path, const ns::Ref<ns::Dictionary>& parameters,
                                                   const NetworkCompletionBlock& completion);
    ns::Ref<RVHTTPRequestOperationWrapper> deletePath(const std::string& path, const ns::Ref<ns::Dictionary>& parameters,
                                                      const NetworkCompletionBlock& completion);
    ns::Ref<RVHTTPRequestOperationWrapper> uploadPath(const std::string& path, const ns::Ref<ns::Dictionary>& parameters,
                                                      const MultipartConstructingBlock& block,
                                                      const NetworkCompletionBlock& completion);

    // XML forms.
    ns::Ref<RVHTTPRequestOperationWrapper> enqueueOperationWithRequest(ns::Ref<ns::MutableURLRequest> request,
                                                                       const RVArrayQueryPaths& arrayQueryPaths,
                                                                       RVWrapperSuccessBlock success,
                                                                       RVWrapperFailureBlock failure);
    using RVNetworkBaseClient::enqueueOperationWithRequest;
    virtual ns::Ref<RVHTTPRequestOperationWrapper> getPath(const std::string& path, const ns::Ref<ns::Dictionary>& parameters,
                                                           const RVArrayQueryPaths& arrayQueryPaths,
                                                           RVWrapperSuccessBlock success, RVWrapperFailureBlock failure);
    virtual ns::Ref<RVHTTPRequestOperationWrapper> postPath(const std::string& path, const ns::Ref<ns::Dictionary>& parameters,
                                                            const RVArrayQueryPaths& arrayQueryPaths,
                                                            RVWrapperSuccessBlock success, RVWrapperFailureBlock failure);
    ns::Ref<RVHTTPRequestOperationWrapper> putPath(const std::string& path, const ns::Ref<ns::Dictionary>& parameters,
                                                   const RVArrayQueryPaths& arrayQueryPaths, RVWrapperSuccessBlock success,
                                                   RVWrapperFailureBlock failure);
    ns::Ref<RVHTTPRequestOperationWrapper> deletePath(const std::string& path, const ns::Ref<ns::Dictionary>& parameters,
                                                      const RVArrayQueryPaths& arrayQueryPaths,
                                                      RVWrapperSuccessBlock success, RVWrapperFailureBlock failure);
    virtual ns::Ref<RVHTTPRequestOperationWrapper> uploadPath(const std::string& path,
                                                              const ns::Ref<ns::Dictionary>& parameters,
                                                              const RVArrayQueryPaths& arrayQueryPaths,
                                                              const MultipartConstructingBlock& block,
                                                              RVWrapperSuccessBlock success, RVWrapperFailureBlock failure);
    ns::Ref<RVHTTPRequestOperationWrapper> getPath(const std::string& path, const ns::Ref<ns::Dictionary>& parameters,
                                                   const RVArrayQueryPaths& arrayQueryPaths,
                                                   const NetworkCompletionBlock& completion);
    ns::Ref<RVHTTPRequestOperationWrapper> postPath(const std::string& path, const ns::Ref<ns::Dictionary>& parameters,
                                                    const RVArrayQueryPaths& arrayQueryPaths,
                                                    const NetworkCompletionBlock& completion);
    ns::Ref<RVHTTPRequestOperationWrapper> putPath(const std::string& path, const ns::Ref<ns::Dictionary>& parameters,
                                                   const RVArrayQueryPaths& arrayQueryPaths,
                                                   const NetworkCompletionBlock& completion);
    ns::Ref<RVHTTPRequestOperationWrapper> deletePath(const std::string& path, const ns::Ref<ns::Dictionary>& parameters,
                                                      const RVArrayQueryPaths& arrayQueryPaths,
                                                      const NetworkCompletionBlock& completion);
    ns::Ref<RVHTTPRequestOperationWrapper> uploadPath(const std::string& path, const ns::Ref<ns::Dictionary>& parameters,
                                                      const RVArrayQueryPaths& arrayQueryPaths,
                                                      const MultipartConstructingBlock& block,
                                                      const NetworkCompletionBlock& completion);
};
