#pragma once

// A client of the networking base library that signs every request it builds (OAuth 1.0,
// HMAC-SHA1, optionally xAuth) in an "Authorization" header.

#include <functional>
#include <optional>
#include <string>

#include "network/RVNetworkClient.h"
#include "network/RVOAuthSignature.h"

class RVNetworkOAuthClient : public RVNetworkClient {
    NS_OBJECT(RVNetworkOAuthClient, RVNetworkClient)
public:
    RVNetworkOAuthClient() = default;

    const std::optional<std::string>& consumerKey() const { return consumerKey_; }
    void setConsumerKey(std::optional<std::string> key) { consumerKey_ = std::move(key); }
    const std::optional<std::string>& consumerSecret() const { return consumerSecret_; }
    void setConsumerSecret(std::optional<std::string> secret) { consumerSecret_ = std::move(secret); }
    const std::optional<std::string>& tokenKey() const { return tokenKey_; }
    void setTokenKey(std::optional<std::string> key) { tokenKey_ = std::move(key); }
    const std::optional<std::string>& tokenSecret() const { return tokenSecret_; }
    void setTokenSecret(std::optional<std::string> secret) { tokenSecret_ = std::move(secret); }
    bool isXAuth() const { return xAuth_; }
    void setXAuth(bool xAuth) { xAuth_ = xAuth; }
    const std::optional<std::string>& xAuthUsername() const { return xAuthUsername_; }
    void setXAuthUsername(std::optional<std::string> name) { xAuthUsername_ = std::move(name); }
    const std::optional<std::string>& xAuthPassword() const { return xAuthPassword_; }
    void setXAuthPassword(std::optional<std::string> password) { xAuthPassword_ = std::move(password); }
    const std::optional<std::string>& xAuthMode() const { return xAuthMode_; }
    void setXAuthMode(std::optional<std::string> mode) { xAuthMode_ = std::move(mode); }
    const std::optional<std::string>& xAuthSource() const { return xAuthSource_; }
    void setXAuthSource(std::optional<std::string> source) { xAuthSource_ = std::move(source); }
    bool shouldNotBuildOAuthHeaders() const { return shouldNotBuildOAuthHeaders_; }
    void setShouldNotBuildOAuthHeaders(bool skip) { shouldNotBuildOAuthHeaders_ = skip; }

    // Adds the "Authorization" header; the body parameters are signed with the URL's query.
    void buildAuthorizationHeaderForRequest(ns::MutableURLRequest& request,
                                            const ns::Ref<ns::Dictionary>& postBodyParameters);

    ns::Ref<ns::MutableURLRequest> _requestWithMethod(const std::string& method, const std::string& path,
                                                      const ns::Ref<ns::Dictionary>& parameters) override;
    ns::Ref<ns::MutableURLRequest> _multipartFormRequestWithMethod(const std::string& method, const std::string& path,
                                                                   const ns::Ref<ns::Dictionary>& parameters,
                                                                   const MultipartConstructingBlock& block) override;

    // Where nonces and timestamps come from (tests fix them).
    using NonceSource = std::function<std::string()>;
    void setNonceSource(NonceSource source) { nonceSource_ = std::move(source); }

private:
    void sign(ns::MutableURLRequest& request, const std::string& method, const ns::Ref<ns::Dictionary>& parameters);

    std::optional<std::string> consumerKey_;
    std::optional<std::string> consumerSecret_;
    std::optional<std::string> tokenKey_;
    std::optional<std::string> tokenSecret_;
    bool xAuth_ = false;
    std::optional<std::string> xAuthUsername_;
    std::optional<std::string> xAuthPassword_;
    std::optional<std::string> xAuthMode_;
    std::optional<std::string> xAuthSource_;
    bool shouldNotBuildOAuthHeaders_ = false;
    NonceSource nonceSource_;
};
