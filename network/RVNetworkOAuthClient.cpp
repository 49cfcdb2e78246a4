/*
 * A `RVNetworkClient` subclass that signs every plain and multipart request right after the base
 * class builds it, so the URL and method are final when they are signed. Signing is skipped
 * entirely when `shouldNotBuildOAuthHeaders()` is true. Only POST requests sign their parameters
 * as body parameters.
 */
#include "network/RVNetworkOAuthClient.h"

NS_REGISTER_CLASS(RVNetworkOAuthClient);

void RVNetworkOAuthClient::buildAuthorizationHeaderForRequest(ns::MutableURLRequest& request,
                                                              const ns::Ref<ns::Dictionary>& postBodyParameters) {
    // A request without a URL gets no header, since the signature needs the URL.
    if (!request.URL()) return;
    RVOAuthPairs body;
    if (postBodyParameters) {
        // Each key and value become text through `description()`; a null value is signed as empty
        // text.
        for (const auto& [key, value] : *postBodyParameters) {
            body.emplace_back(key->description(), value ? value->description() : std::string());
        }
    }
    request.setValue(authorizationHeader(*request.URL(), request.HTTPMethod(), body), "Authorization");
}

void RVNetworkOAuthClient::sign(ns::MutableURLRequest& request, const std::string& method,
                                const ns::Ref<ns::Dictionary>& parameters) {
    if (shouldNotBuildOAuthHeaders()) return;
    // For GET and every other non-POST method, no body parameters are passed, so only the URL's
    // query and the protocol members are signed.
    buildAuthorizationHeaderForRequest(request, method == "POST" ? parameters : nullptr);
}

ns::Ref<ns::MutableURLRequest> RVNetworkOAuthClient::_requestWithMethod(const std::string& method,
                                                                        const std::string& path,
                                                                        const ns::Ref<ns::Dictionary>& parameters) {
    auto request = RVNetworkClient::_requestWithMethod(method, path, parameters);
    // The request is signed after the base class returns it, so the header covers the URL the base
    // class built.
    sign(*request, method, parameters);
    return request;
}

ns::Ref<ns::MutableURLRequest> RVNetworkOAuthClient::_multipartFormRequestWithMethod(
    const std::string& method, const std::string& path, const ns::Ref<ns::Dictionary>& parameters,
    const MultipartConstructingBlock& block) {
    auto request = RVNetworkClient::_multipartFormRequestWithMethod(method, path, parameters, block);
    sign(*request, method, parameters);
    return request;
}
