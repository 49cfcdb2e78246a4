/*
 * Declares a client whose request calls each hand back an RVHTTPRequestOperationWrapper, the
 * handle that carries the request and the caller's blocks. The calls come in three groups:
 * separate success and failure blocks, one completion block, and forms that also take array query
 * paths. The image calls all lead to two private-in-spirit helpers, one starting from a path and
 * one from an existing wrapper. Both consult the shared image cache first and otherwise build the
 * same image GET through imageOperationForWrapper. The public image calls differ only in the two
 * flags they pass: whether the reply is decoded and whether success waits for the file. Only the
 * get, post and upload calls of the separate-block and array-path groups are virtual, so a
 * subclass can reroute them; put, delete and every completion-block call are not.
 */
#pragma once

// The verbs of the networking base library, with separate blocks or one completion block, and
// the XML forms that pass the paths whose elements always convert to lists, and image loads
// that answer from the network image cache before they make a request.

#include <vector>

#include "network/RVNetworkBaseClient.h"

// The key's text is its own name, so code that reads it back as a string sees the same word the
// constant is called by.
inline constexpr const char* RVXMLResponseArrayQueryPathsKey = "RVXMLResponseArrayQueryPathsKey";

// (wrapper, reply, nil) on success, (wrapper, nil, error) on failure.
using NetworkCompletionBlock =
    std::function<void(const ns::Ref<RVHTTPRequestOperationWrapper>&, const ns::Id&, const ns::Ref<ns::Error>&)>;
using RVArrayQueryPaths = std::optional<std::vector<std::string>>;

// Adds nothing to construct beyond its base: every call here either builds a request and hands it
// to the base's queue, or answers from the image cache without one.
class RVNetworkClient : public RVNetworkBaseClient {
    NS_OBJECT(RVNetworkClient, RVNetworkBaseClient)
public:
    RVNetworkClient() = default;

    // Virtual so that a subclass can change how a GET is made; the completion-block getPath below
    // is not virtual.
    virtual ns::Ref<RVHTTPRequestOperationWrapper> getPath(const std::string& path,
                                                           const ns::Ref<ns::Dictionary>& parameters,
                                                           RVWrapperSuccessBlock success,
                                                           RVWrapperFailureBlock failure);
    // Virtual like getPath, while putPath and deletePath in this group are not, so overriding only
    // these two leaves PUT and DELETE on the base behaviour.
    virtual ns::Ref<RVHTTPRequestOperationWrapper> postPath(const std::string& path,
                                                            const ns::Ref<ns::Dictionary>& parameters,
                                                            RVWrapperSuccessBlock success,
                                                            RVWrapperFailureBlock failure);
    // Non-virtual, so a subclass cannot change it by overriding.
    ns::Ref<RVHTTPRequestOperationWrapper> putPath(const std::string& path, const ns::Ref<ns::Dictionary>& parameters,
                                                   RVWrapperSuccessBlock success, RVWrapperFailureBlock failure);
    ns::Ref<RVHTTPRequestOperationWrapper> deletePath(const std::string& path,
                                                      const ns::Ref<ns::Dictionary>& parameters,
                                                      RVWrapperSuccessBlock success, RVWrapperFailureBlock failure);
    // A POST multipart upload; the wrapper keeps how to build it again.
    virtual ns::Ref<RVHTTPRequestOperationWrapper> uploadPath(const std::string& path,
                                                              const ns::Ref<ns::Dictionary>& parameters,
                                                              const MultipartConstructingBlock& block,
                                                              RVWrapperSuccessBlock success,
                                                              RVWrapperFailureBlock failure);

    // One completion block for both outcomes; it may be empty.
    ns::Ref<RVHTTPRequestOperationWrapper> getPath(const std::string& path, const ns::Ref<ns::Dictionary>& parameters,
                                                   const NetworkCompletionBlock& completion);
    // Both outcomes reach the one block, told apart by which of the reply and the error is nil.
    ns::Ref<RVHTTPRequestOperationWrapper> postPath(const std::string& path, const ns::Ref<ns::Dictionary>& parameters,
                                                    const NetworkCompletionBlock& completion);
    ns::Ref<RVHTTPRequestOperationWrapper> putPath(const std::string& path, const ns::Ref<ns::Dictionary>& parameters,
                                                   const NetworkCompletionBlock& completion);
    ns::Ref<RVHTTPRequestOperationWrapper> deletePath(const std::string& path,
                                                      const ns::Ref<ns::Dictionary>& parameters,
                                                      const NetworkCompletionBlock& completion);
    ns::Ref<RVHTTPRequestOperationWrapper> uploadPath(const std::string& path,
                                                      const ns::Ref<ns::Dictionary>& parameters,
                                                      const MultipartConstructingBlock& block,
                                                      const NetworkCompletionBlock& completion);

    // XML forms.
    ns::Ref<RVHTTPRequestOperationWrapper> enqueueOperationWithRequest(ns::Ref<ns::MutableURLRequest> request,
                                                                       const RVArrayQueryPaths& arrayQueryPaths,
                                                                       RVWrapperSuccessBlock success,
                                                                       RVWrapperFailureBlock failure);
    using RVNetworkBaseClient::enqueueOperationWithRequest;
    // RVArrayQueryPaths is optional: std::nullopt means no paths were given at all, which the type
    // keeps apart from an engaged but empty list.
    virtual ns::Ref<RVHTTPRequestOperationWrapper> getPath(const std::string& path,
                                                           const ns::Ref<ns::Dictionary>& parameters,
                                                           const RVArrayQueryPaths& arrayQueryPaths,
                                                           RVWrapperSuccessBlock success,
                                                           RVWrapperFailureBlock failure);
    virtual ns::Ref<RVHTTPRequestOperationWrapper> postPath(const std::string& path,
                                                            const ns::Ref<ns::Dictionary>& parameters,
                                                            const RVArrayQueryPaths& arrayQueryPaths,
                                                            RVWrapperSuccessBlock success,
                                                            RVWrapperFailureBlock failure);
    ns::Ref<RVHTTPRequestOperationWrapper> putPath(const std::string& path, const ns::Ref<ns::Dictionary>& parameters,
                                                   const RVArrayQueryPaths& arrayQueryPaths,
                                                   RVWrapperSuccessBlock success, RVWrapperFailureBlock failure);
    ns::Ref<RVHTTPRequestOperationWrapper> deletePath(const std::string& path,
                                                      const ns::Ref<ns::Dictionary>& parameters,
                                                      const RVArrayQueryPaths& arrayQueryPaths,
                                                      RVWrapperSuccessBlock success, RVWrapperFailureBlock failure);
    // Virtual like the other upload, so an override of one signature does not cover the other.
    virtual ns::Ref<RVHTTPRequestOperationWrapper> uploadPath(
        const std::string& path, const ns::Ref<ns::Dictionary>& parameters, const RVArrayQueryPaths& arrayQueryPaths,
        const MultipartConstructingBlock& block, RVWrapperSuccessBlock success, RVWrapperFailureBlock failure);
    // The array paths travel with the request exactly as in the separate-block form; only the
    // delivery of the outcome differs.
    ns::Ref<RVHTTPRequestOperationWrapper> getPath(const std::string& path, const ns::Ref<ns::Dictionary>& parameters,
                                                   const RVArrayQueryPaths& arrayQueryPaths,
                                                   const NetworkCompletionBlock& completion);
    ns::Ref<RVHTTPRequestOperationWrapper> postPath(const std::string& path, const ns::Ref<ns::Dictionary>& parameters,
                                                    const RVArrayQueryPaths& arrayQueryPaths,
                                                    const NetworkCompletionBlock& completion);
    ns::Ref<RVHTTPRequestOperationWrapper> putPath(const std::string& path, const ns::Ref<ns::Dictionary>& parameters,
                                                   const RVArrayQueryPaths& arrayQueryPaths,
                                                   const NetworkCompletionBlock& completion);
    ns::Ref<RVHTTPRequestOperationWrapper> deletePath(const std::string& path,
                                                      const ns::Ref<ns::Dictionary>& parameters,
                                                      const RVArrayQueryPaths& arrayQueryPaths,
                                                      const NetworkCompletionBlock& completion);
    ns::Ref<RVHTTPRequestOperationWrapper> uploadPath(const std::string& path,
                                                      const ns::Ref<ns::Dictionary>& parameters,
                                                      const RVArrayQueryPaths& arrayQueryPaths,
                                                      const MultipartConstructingBlock& block,
                                                      const NetworkCompletionBlock& completion);
    // Image loads. The success block receives a decoded image (`encodeAsImage`) or the data.
    // A path the shared network image cache holds is answered at once, on the calling thread,
    // with a nil wrapper, and no request is made; otherwise (also when the cached entry no longer
    // reads) a GET of kind "image" runs and its reply is stored in the cache under the path.
    ns::Id cachedImageResponseObjectOfPath(const std::string& path, bool encodeAsImage);
    // Returns nil in three cases, and in each no request is made: the path is std::nullopt (no
    // block is called); the path is cached but success is empty (failure is not called either); or
    // the cached object was handed to success. Otherwise the wrapper is made with no request, and
    // imageOperationForWrapper sets the GET on it before the operation is queued.
    ns::Ref<RVHTTPRequestOperationWrapper> _loadImageWithPath(const std::optional<std::string>& path,
                                                              bool callbackAfterImageFileSaved, bool encodeAsImage,
                                                              RVWrapperSuccessBlock success,
                                                              RVWrapperFailureBlock failure);
    // The success block is called only once the file is written.
    ns::Ref<RVHTTPRequestOperationWrapper> loadImageFileWithPath(const std::optional<std::string>& path,
                                                                 bool encodeAsImage, RVWrapperSuccessBlock success,
                                                                 RVWrapperFailureBlock failure) {
        // Passes true for callbackAfterImageFileSaved; that flag only takes effect when the base
        // makes an RVImageRequestOperation for the request.
        return _loadImageWithPath(path, true, encodeAsImage, std::move(success), std::move(failure));
    }
    ns::Ref<RVHTTPRequestOperationWrapper> loadImageWithPath(const std::optional<std::string>& path, bool encodeAsImage,
                                                             RVWrapperSuccessBlock success,
                                                             RVWrapperFailureBlock failure) {
        // Passes false, so success may run before the reply has been written to a file.
        return _loadImageWithPath(path, false, encodeAsImage, std::move(success), std::move(failure));
    }
    // The completion form of loadImageWithPath, with no file-saved variant.
    ns::Ref<RVHTTPRequestOperationWrapper> loadImageWithPath(const std::optional<std::string>& path, bool encodeAsImage,
                                                             const NetworkCompletionBlock& completion);
    // The same through an existing wrapper, whose blocks receive the outcome; a cached path
    // answers asynchronously through the wrapper.
    void _loadImageWithWrapper(const ns::Ref<RVHTTPRequestOperationWrapper>& wrapper,
                               const std::optional<std::string>& path, bool callbackAfterImageFileSaved,
                               bool encodeAsImage);
    // Does nothing when the wrapper is nil or the path is std::nullopt, and the wrapper's blocks
    // are then not called.
    void loadImageFileWithWrapper(const ns::Ref<RVHTTPRequestOperationWrapper>& wrapper,
                                  const std::optional<std::string>& path, bool encodeAsImage) {
        _loadImageWithWrapper(wrapper, path, true, encodeAsImage);
    }
    // Same as loadImageFileWithWrapper, but with success not held back until the file is written.
    void loadImageWithWrapper(const ns::Ref<RVHTTPRequestOperationWrapper>& wrapper,
                              const std::optional<std::string>& path, bool encodeAsImage) {
        _loadImageWithWrapper(wrapper, path, false, encodeAsImage);
    }

private:
    // The "image" request of a path, its operation made for the wrapper and configured.
    ns::Ref<net::HTTPRequestOperation> imageOperationForWrapper(const ns::Ref<RVHTTPRequestOperationWrapper>& wrapper,
                                                                const std::string& path,
                                                                bool callbackAfterImageFileSaved, bool encodeAsImage);
};
