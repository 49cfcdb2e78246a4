/*
 * Holds the OAuth settings that a signing request or client copies into each signature. Each
 * setting is a plain field with a getter and a setter. The shared authorizationHeader step reads
 * all of the settings at signing time, so a change takes effect at the next signature. The class
 * can only be built, copied or destroyed through a subclass.
 */
#pragma once

// The OAuth 1.0 settings (HMAC-SHA1, optionally xAuth) that a signing form request and a signing
// client both carry, and the signing step they share.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "network/RVOAuthSignature.h"
#include "platform/net/URL.h"

class OAuthSigningProperties {
public:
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
    // OAuthFormRequest::buildPostBody checks this flag and builds no Authorization header while it
    // is set.
    bool shouldNotBuildOAuthHeaders() const { return shouldNotBuildOAuthHeaders_; }
    void setShouldNotBuildOAuthHeaders(bool skip) { shouldNotBuildOAuthHeaders_ = skip; }

    // Where nonces come from (tests fix them).
    using NonceSource = std::function<std::string()>;
    // When no source is set, each signature takes a new UUID string as its nonce.
    void setNonceSource(NonceSource source) { nonceSource_ = std::move(source); }

protected:
    // A subclass chooses the starting token secret: the form request passes an empty string, and
    // std::nullopt leaves it unset.
    explicit OAuthSigningProperties(std::optional<std::string> tokenSecret) : tokenSecret_(std::move(tokenSecret)) {}
    // The destructor is protected and not virtual, so the object can only be destroyed as part of
    // a derived object, never through a base pointer.
    ~OAuthSigningProperties() = default;
    // Copying is protected as well, so only a derived object can copy these settings along with
    // itself.
    OAuthSigningProperties(const OAuthSigningProperties&) = default;
    OAuthSigningProperties& operator=(const OAuthSigningProperties&) = default;

    // The "Authorization" header of a request of the method to the URL, signing the body's form
    // values with the URL's query, a fresh nonce and the current time.
    std::string authorizationHeader(const ns::URL& url, std::string_view method, const RVOAuthPairs& body) const;

private:
    std::optional<std::string> consumerKey_;
    std::optional<std::string> consumerSecret_;
    // The token key stays optional through signing, while the other text settings are flattened to
    // empty strings.
    std::optional<std::string> tokenKey_;
    std::optional<std::string> tokenSecret_;
    // xAuth is off by default; the xAuth fields below are passed to the signer whether it is on or
    // not.
    bool xAuth_ = false;
    std::optional<std::string> xAuthUsername_;
    std::optional<std::string> xAuthPassword_;
    std::optional<std::string> xAuthMode_;
    std::optional<std::string> xAuthSource_;
    bool shouldNotBuildOAuthHeaders_ = false;
    // This is empty until setNonceSource is called.
    NonceSource nonceSource_;
};
