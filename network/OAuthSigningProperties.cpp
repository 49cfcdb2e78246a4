/*
 * Copies the stored OAuth settings into one credentials value, splits the URL into parts, and
 * signs these with a fresh nonce and the current whole second.
 */
#include "network/OAuthSigningProperties.h"

#include <cmath>

#include "platform/ns/Clock.h"
#include "platform/ns/Uuid.h"

std::string OAuthSigningProperties::authorizationHeader(const ns::URL& url, std::string_view method,
                                                        const RVOAuthPairs& body) const {
    // Unset text settings become empty strings; tokenKey and xAuthSource keep their optional
    // state, so "unset" still reaches the signer.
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

    RVOAuthURLParts parts{url.scheme(), url.host(), std::nullopt, url.path(), url.query().value_or("")};
    // The port is set only when the URL names one.
    if (url.port()) parts.port = static_cast<std::uint16_t>(*url.port());

    std::string nonce = nonceSource_ ? nonceSource_() : ns::newUUIDString();
    // Fractions of a second are dropped: for example, 1700000000.9 seconds signs as 1700000000.
    auto timestamp = static_cast<std::int64_t>(std::floor(ns::Clock::current().wallSeconds()));
    return rvoauth_authorizationHeader(credentials, method, parts, body, nonce, timestamp);
}
