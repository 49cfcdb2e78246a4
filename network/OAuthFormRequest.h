#pragma once

// A form POST that signs itself (OAuth 1.0, HMAC-SHA1, optionally xAuth) in an "Authorization"
// header once its body is built, and reads the token pair of a token reply.

#include <optional>
#include <string>

#include "network/OAuthSigningProperties.h"
#include "platform/net/FormDataRequest.h"
#include "platform/ns/Number.h"

class OAuthFormRequest : public net::FormDataRequest, public OAuthSigningProperties {
    NS_OBJECT(OAuthFormRequest, net::FormDataRequest)
public:
    // The token secret starts empty rather than unset.
    explicit OAuthFormRequest(ns::Ref<ns::URL> url)
        : net::FormDataRequest(std::move(url)), OAuthSigningProperties(std::string()) {}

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

private:
    bool shouldNotIncludePostValues_ = false;
    std::optional<std::string> returnedTokenKey_;
    std::optional<std::string> returnedTokenSecret_;
    ns::Ref<ns::Number> returnedUserID_;
};

// Tags a request with a monitoring key; a nil key changes nothing.
void setMonitoringKey(net::FormDataRequest& request, const ns::Id& key);
ns::Id getMonitoringKey(const net::FormDataRequest& request);
