/*
 * Gives RVNetworkClient verb-named entry points: GET, POST, PUT, DELETE, and a multipart POST
 * upload. Each entry point builds a request through the base client and enqueues it, returning the
 * wrapper. There are three families: separate success and failure blocks, a single completion
 * block split apart by successOf and failureOf, and variants that also take array query paths,
 * which become a settings dictionary. Each verb method finally reaches the base
 * enqueueOperationWithRequest with a request, optional settings and the two blocks. Only the plain
 * upload records its construction values on the wrapper.
 */
#include "network/RVNetworkClient.h"

#include "platform/ns/Array.h"
#include "platform/ns/String.h"

NS_REGISTER_CLASS(RVNetworkClient);

namespace {

// Captures a copy of the completion, so the returned block stays valid after the caller's block
// goes away; it passes nullptr as the error, and an empty completion makes the block a no-op.
RVWrapperSuccessBlock successOf(const NetworkCompletionBlock& completion) {
    return [completion](const ns::Ref<RVHTTPRequestOperationWrapper>& wrapper, const ns::Id& response) {
        if (completion) completion(wrapper, response, nullptr);
    };
}

// The mirror of successOf: the error goes through and the response slot is nullptr, so a single
// completion can tell outcomes apart by which argument is set.
RVWrapperFailureBlock failureOf(const NetworkCompletionBlock& completion) {
    return [completion](const ns::Ref<RVHTTPRequestOperationWrapper>& wrapper, const ns::Ref<ns::Error>& error) {
        if (completion) completion(wrapper, nullptr, error);
    };
}

}  // namespace

// normalRequestWithMethod tags the request "normal" and merges in the default parameters, and the
// short enqueue overload supplies no settings.
ns::Ref<RVHTTPRequestOperationWrapper> RVNetworkClient::getPath(const std::string& path,
                                                                const ns::Ref<ns::Dictionary>& parameters,
                                                                RVWrapperSuccessBlock success,
                                                                RVWrapperFailureBlock failure) {
    return enqueueOperationWithRequest(normalRequestWithMethod("GET", path, parameters), std::move(success),
                                       std::move(failure));
}

// Same path as getPath, with POST as the method; parameters still go through
// normalRequestWithMethod, so the defaults are merged here too.
ns::Ref<RVHTTPRequestOperationWrapper> RVNetworkClient::postPath(const std::string& path,
                                                                 const ns::Ref<ns::Dictionary>& parameters,
                                                                 RVWrapperSuccessBlock success,
                                                                 RVWrapperFailureBlock failure) {
    return enqueueOperationWithRequest(normalRequestWithMethod("POST", path, parameters), std::move(success),
                                       std::move(failure));
}

// PUT counterpart of the two above, with the same "normal" tag and defaults.
ns::Ref<RVHTTPRequestOperationWrapper> RVNetworkClient::putPath(const std::string& path,
                                                                const ns::Ref<ns::Dictionary>& parameters,
                                                                RVWrapperSuccessBlock success,
                                                                RVWrapperFailureBlock failure) {
    return enqueueOperationWithRequest(normalRequestWithMethod("PUT", path, parameters), std::move(success),
                                       std::move(failure));
}

// DELETE counterpart; its parameters are merged with the defaults like every other verb.
ns::Ref<RVHTTPRequestOperationWrapper> RVNetworkClient::deletePath(const std::string& path,
                                                                   const ns::Ref<ns::Dictionary>& parameters,
                                                                   RVWrapperSuccessBlock success,
                                                                   RVWrapperFailureBlock failure) {
    return enqueueOperationWithRequest(normalRequestWithMethod("DELETE", path, parameters), std::move(success),
                                       std::move(failure));
}

// Builds a multipart POST through the base client's override; the block fills in the form parts.
ns::Ref<RVHTTPRequestOperationWrapper> RVNetworkClient::uploadPath(const std::string& path,
                                                                   const ns::Ref<ns::Dictionary>& parameters,
                                                                   const MultipartConstructingBlock& block,
                                                                   RVWrapperSuccessBlock success,
                                                                   RVWrapperFailureBlock failure) {
    auto wrapper = enqueueOperationWithRequest(multipartFormRequestWithMethod("POST", path, parameters, block),
                                               std::move(success), std::move(failure));
    // Runs after enqueueing and dereferences the returned wrapper directly, so
    // enqueueOperationWithRequest must give back a non-null wrapper here; the upload variant that
    // takes array query paths does not record these values.
    wrapper->setMultipartFormRequestConstructingValues(RVMultipartConstructingValues{path, parameters, block});
    return wrapper;
}

// The completion-block variants below each copy the same completion into both adapters, so it runs
// on success and on failure alike.
ns::Ref<RVHTTPRequestOperationWrapper> RVNetworkClient::getPath(const std::string& path,
                                                                const ns::Ref<ns::Dictionary>& parameters,
                                                                const NetworkCompletionBlock& completion) {
    return getPath(path, parameters, successOf(completion), failureOf(completion));
}

ns::Ref<RVHTTPRequestOperationWrapper> RVNetworkClient::postPath(const std::string& path,
                                                                 const ns::Ref<ns::Dictionary>& parameters,
                                                                 const NetworkCompletionBlock& completion) {
    return postPath(path, parameters, successOf(completion), failureOf(completion));
}

ns::Ref<RVHTTPRequestOperationWrapper> RVNetworkClient::putPath(const std::string& path,
                                                                const ns::Ref<ns::Dictionary>& parameters,
                                                                const NetworkCompletionBlock& completion) {
    return putPath(path, parameters, successOf(completion), failureOf(completion));
}

ns::Ref<RVHTTPRequestOperationWrapper> RVNetworkClient::deletePath(const std::string& path,
                                                                   const ns::Ref<ns::Dictionary>& parameters,
                                                                   const NetworkCompletionBlock& completion) {
    return deletePath(path, parameters, successOf(completion), failureOf(completion));
}

ns::Ref<RVHTTPRequestOperationWrapper> RVNetworkClient::uploadPath(const std::string& path,
                                                                   const ns::Ref<ns::Dictionary>& parameters,
                                                                   const MultipartConstructingBlock& block,
                                                                   const NetworkCompletionBlock& completion) {
    // The multipart block is passed through unchanged, so this variant also records its
    // construction values on the wrapper.
    return uploadPath(path, parameters, block, successOf(completion), failureOf(completion));
}

// The path is optional, and an unset path is handed as-is to the block-based overload, which
// decides what that means.
ns::Ref<RVHTTPRequestOperationWrapper> RVNetworkClient::loadImageWithPath(const std::optional<std::string>& path,
                                                                          bool encodeAsImage,
                                                                          const NetworkCompletionBlock& completion) {
    return loadImageWithPath(path, encodeAsImage, successOf(completion), failureOf(completion));
}

// Converts array query paths into a settings dictionary before handing off to the base enqueue.
ns::Ref<RVHTTPRequestOperationWrapper> RVNetworkClient::enqueueOperationWithRequest(
    ns::Ref<ns::MutableURLRequest> request, const RVArrayQueryPaths& arrayQueryPaths, RVWrapperSuccessBlock success,
    RVWrapperFailureBlock failure) {
    ns::Ref<ns::Dictionary> settings;
    // With no paths set, settings stays default-constructed and nothing is added; a set but empty
    // list still yields a dictionary holding an empty array.
    if (arrayQueryPaths) {
        auto paths = ns::make<ns::MutableArray>();
        // Each std::string becomes an ns string in order; for example, paths {"list.item", "a.b"}
        // give the array ["list.item", "a.b"].
        for (const auto& path : *arrayQueryPaths) paths->addObject(ns::str(path));
        // The dictionary holds exactly one entry, under RVXMLResponseArrayQueryPathsKey, so the
        // paths are the only settings these variants pass.
        settings = ns::Dictionary::of({{RVXMLResponseArrayQueryPathsKey, paths}});
    }
    return enqueueOperationWithRequest(std::move(request), settings, std::move(success), std::move(failure));
}

// Like the plain getPath, but routed through the array-query-paths enqueue so the paths ride along
// as settings.
ns::Ref<RVHTTPRequestOperationWrapper> RVNetworkClient::getPath(const std::string& path,
                                                                const ns::Ref<ns::Dictionary>& parameters,
                                                                const RVArrayQueryPaths& arrayQueryPaths,
                                                                RVWrapperSuccessBlock success,
                                                                RVWrapperFailureBlock failure) {
    return enqueueOperationWithRequest(normalRequestWithMethod("GET", path, parameters), arrayQueryPaths,
                                       std::move(success), std::move(failure));
}

// POST with array query paths; the request is built exactly as in the plain postPath.
ns::Ref<RVHTTPRequestOperationWrapper> RVNetworkClient::postPath(const std::string& path,
                                                                 const ns::Ref<ns::Dictionary>& parameters,
                                                                 const RVArrayQueryPaths& arrayQueryPaths,
                                                                 RVWrapperSuccessBlock success,
                                                                 RVWrapperFailureBlock failure) {
    return enqueueOperationWithRequest(normalRequestWithMethod("POST", path, parameters), arrayQueryPaths,
                                       std::move(success), std::move(failure));
}

// PUT with array query paths, built the same way as the plain putPath.
ns::Ref<RVHTTPRequestOperationWrapper> RVNetworkClient::putPath(const std::string& path,
                                                                const ns::Ref<ns::Dictionary>& parameters,
                                                                const RVArrayQueryPaths& arrayQueryPaths,
                                                                RVWrapperSuccessBlock success,
                                                                RVWrapperFailureBlock failure) {
    return enqueueOperationWithRequest(normalRequestWithMethod("PUT", path, parameters), arrayQueryPaths,
                                       std::move(success), std::move(failure));
}

// DELETE with array query paths, built the same way as the plain deletePath.
ns::Ref<RVHTTPRequestOperationWrapper> RVNetworkClient::deletePath(const std::string& path,
                                                                   const ns::Ref<ns::Dictionary>& parameters,
                                                                   const RVArrayQueryPaths& arrayQueryPaths,
                                                                   RVWrapperSuccessBlock success,
                                                                   RVWrapperFailureBlock failure) {
    return enqueueOperationWithRequest(normalRequestWithMethod("DELETE", path, parameters), arrayQueryPaths,
                                       std::move(success), std::move(failure));
}

// Multipart upload with array query paths; unlike the plain uploadPath, it returns the wrapper
// without storing path, parameters and block on it.
ns::Ref<RVHTTPRequestOperationWrapper> RVNetworkClient::uploadPath(
    const std::string& path, const ns::Ref<ns::Dictionary>& parameters, const RVArrayQueryPaths& arrayQueryPaths,
    const MultipartConstructingBlock& block, RVWrapperSuccessBlock success, RVWrapperFailureBlock failure) {
    return enqueueOperationWithRequest(multipartFormRequestWithMethod("POST", path, parameters, block), arrayQueryPaths,
                                       std::move(success), std::move(failure));
}

// Completion-block forms of the array-query-paths variants; the paths pass through untouched while
// the completion is split into success and failure.
ns::Ref<RVHTTPRequestOperationWrapper> RVNetworkClient::getPath(const std::string& path,
                                                                const ns::Ref<ns::Dictionary>& parameters,
                                                                const RVArrayQueryPaths& arrayQueryPaths,
                                                                const NetworkCompletionBlock& completion) {
    return getPath(path, parameters, arrayQueryPaths, successOf(completion), failureOf(completion));
}

ns::Ref<RVHTTPRequestOperationWrapper> RVNetworkClient::postPath(const std::string& path,
                                                                 const ns::Ref<ns::Dictionary>& parameters,
                                                                 const RVArrayQueryPaths& arrayQueryPaths,
                                                                 const NetworkCompletionBlock& completion) {
    return postPath(path, parameters, arrayQueryPaths, successOf(completion), failureOf(completion));
}

ns::Ref<RVHTTPRequestOperationWrapper> RVNetworkClient::putPath(const std::string& path,
                                                                const ns::Ref<ns::Dictionary>& parameters,
                                                                const RVArrayQueryPaths& arrayQueryPaths,
                                                                const NetworkCompletionBlock& completion) {
    return putPath(path, parameters, arrayQueryPaths, successOf(completion), failureOf(completion));
}

ns::Ref<RVHTTPRequestOperationWrapper> RVNetworkClient::deletePath(const std::string& path,
                                                                   const ns::Ref<ns::Dictionary>& parameters,
                                                                   const RVArrayQueryPaths& arrayQueryPaths,
                                                                   const NetworkCompletionBlock& completion) {
    return deletePath(path, parameters, arrayQueryPaths, successOf(completion), failureOf(completion));
}

// Keeps the argument order of the block-based upload, with paths before the multipart block, when
// forwarding.
ns::Ref<RVHTTPRequestOperationWrapper> RVNetworkClient::uploadPath(const std::string& path,
                                                                   const ns::Ref<ns::Dictionary>& parameters,
                                                                   const RVArrayQueryPaths& arrayQueryPaths,
                                                                   const MultipartConstructingBlock& block,
                                                                   const NetworkCompletionBlock& completion) {
    return uploadPath(path, parameters, arrayQueryPaths, block, successOf(completion), failureOf(completion));
}
