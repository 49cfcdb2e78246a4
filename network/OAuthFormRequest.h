#pragma once

// A form POST that signs itself (OAuth 1.0, HMAC-SHA1, optionally xAuth) in an "Authorization"
// header once its body is built, and reads the token pair of a token reply.

#include <functional>
#include <optional>
#include <string>

#include "platform/net/FormDataRequest.h"
#include "platform/ns/Number.h"

class OAuthFormRequest : public net::FormDataRequest {
    NS_OBJECT(OAuthFormRequest, net::FormDataRequest)
public:
    explicit OAuthFormRequest(ns::Ref<ns::URL> url) : net::FormDataRequest(std::move(url)) {}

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
    bool shouldNotIncludePostValuesWhileBuildOAuthHeaders() const { return shouldNotIncludePostValues_; }
    void setShouldNotIncludePostValuesWhileBuildOAuthHeaders(bool skip) { shouldNotIncludePostValues_ = skip; }

    const std::optional<std::string>& returnedTokenKey() const { return returnedTokenKey_; }
    const std::optional<std::string>& returnedTokenSecret() const { return returnedTokenSecret_; }
    const ns::Ref<ns::Number>& returnedUserID() const { return returnedUserID_; }

    void buildPostBody() override;
    // Sets the "Authorization" header, replacing any earlier one.
    void buildAuthorizationHeader();
    // Reads "oauth_token", "oauth_token_secret" and "user_id" from the reply text, as they stand.
    void parseReturnedToken();

    // Where nonces come from (tests fix them).
    void setNonceSource(std::function<std::string()> source) { nonceSource_ = std::move(source); }

private:
    std::optional<std::string> consumerKey_;
    std::optional<std::string> consumerSecret_;
    std::optional<std::string> tokenKey_;
    std::optional<std::string> tokenSecret_ = std::string();
    bool xAuth_ = false;
    std::optional<std::string> xAuthUsername_;
    std::optional<std::string> xAuthPassword_;
    std::optional<std::string> xAuthMode_;
    std::optional<std::string> xAuthSource_;
    bool shouldNotBuildOAuthHeaders_ = false;
    bool shouldNotIncludePostValues_ = false;
    std::optional<std::string> returnedTokenKey_;
    std::optional<std::string> returnedTokenSecret_;
    ns::Ref<ns::Number> returnedUserID_;
    std::function<std::string()> nonceSource_;
};

// Tags a request with a monitoring key; a nil key changes nothing.
void setMonitoringKey(net::FormDataRequest& request, const ns::Id& key);
ns::Id getMonitoringKey(const net::FormDataRequest& request);
