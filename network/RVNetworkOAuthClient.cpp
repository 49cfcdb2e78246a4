#include "network/RVNetworkOAuthClient.h"

#include <cmath>

#include "platform/ns/Clock.h"
#include "platform/ns/Uuid.h"

NS_REGISTER_CLASS(RVNetworkOAuthClient);

void RVNetworkOAuthClient::buildAuthorizationHeaderForRequest(ns::MutableURLRequest& request,
                                                              const ns::Ref<ns::Dictionary>& postBodyParameters) {
    if (!request.URL()) return;
    RVOAuthCredentials credentials;
    credentials.consumerKey = consumerKey_.value_or("");
    credentials.consumerSecret = consumerSecret_.value_or("");
    credentials.tokenKey = tokenKey_;
    credentials.tokenSecret = tokenSecret_.value_or("");
    credentials.xAuth = xAuth_;
    credentials.xAuthUsername = xAuthUsername_.value_or("");
    credentials.xAuthPassword = xAuthPassword_.value_or("");
    credentials.xAuthMode = xAuthMode_.value_or("");
    credentials.xAuthSource = xAuthSource_;

    const auto& url = *request.URL();
    RVOAuthURLParts parts{url.scheme(), url.host(), std::nullopt, url.path(), url.query().value_or("")};
    if (url.port()) parts.port = static_cast<std::uint16_t>(*url.port());

    RVOAuthPairs body;
    if (postBodyParameters) {
        for (const auto& [key, value] : *postBodyParameters) {
            body.emplace_back(key->description(), value ? value->description() : std::string());
        }
    }
    std::string nonce = nonceSource_ ? nonceSource_() : ns::newUUIDString();
    auto timestamp = static_cast<std::int64_t>(std::floor(ns::Clock::current().wallSeconds()));
    request.setValue(rvoauth_authorizationHeader(credentials, request.HTTPMethod(), parts, body, nonce, timestamp),
                     "Authorization");
}

void RVNetworkOAuthClient::sign(ns::MutableURLRequest& request, const std::string& method,
                                const ns::Ref<ns::Dictionary>& parameters) {
    if (shouldNotBuildOAuthHeaders_) return;
    buildAuthorizationHeaderForRequest(request, method == "POST" ? parameters : nullptr);
}

ns::Ref<ns::MutableURLRequest> RVNetworkOAuthClient::_requestWithMethod(const std::string& method,
                                                                        const std::string& path,
                                                                        const ns::Ref<ns::Dictionary>& parameters) {
    auto request = RVNetworkClient::_requestWithMethod(method, path, parameters);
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
