#pragma once

// A client of the networking base library that signs every request it builds (OAuth 1.0,
// HMAC-SHA1, optionally xAuth) in an "Authorization" header.

#include "network/OAuthSigningProperties.h"
#include "network/RVNetworkClient.h"

class RVNetworkOAuthClient : public RVNetworkClient, public OAuthSigningProperties {
    NS_OBJECT(RVNetworkOAuthClient, RVNetworkClient)
public:
    RVNetworkOAuthClient() : OAuthSigningProperties(std::nullopt) {}

    // Adds the "Authorization" header; the body parameters are signed with the URL's query.
    void buildAuthorizationHeaderForRequest(ns::MutableURLRequest& request,
                                            const ns::Ref<ns::Dictionary>& postBodyParameters);

    ns::Ref<ns::MutableURLRequest> _requestWithMethod(const std::string& method, const std::string& path,
                                                      const ns::Ref<ns::Dictionary>& parameters) override;
    ns::Ref<ns::MutableURLRequest> _multipartFormRequestWithMethod(const std::string& method, const std::string& path,
                                                                   const ns::Ref<ns::Dictionary>& parameters,
                                                                   const MultipartConstructingBlock& block) override;

private:
    void sign(ns::MutableURLRequest& request, const std::string& method, const ns::Ref<ns::Dictionary>& parameters);
};
