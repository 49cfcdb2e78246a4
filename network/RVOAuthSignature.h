#pragma once

// OAuth 1.0 request signing (HMAC-SHA1, optionally with the xAuth extension), shared by the
// network client's signer and the form request's signer. Everything here is a pure function of
// its inputs, so the nonce and the timestamp are given by the caller.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Ordered name/value pairs; a later pair replaces an earlier one of the same name when merged.
using RVOAuthPairs = std::vector<std::pair<std::string, std::string>>;

struct RVOAuthCredentials {
    std::string consumerKey;
    std::string consumerSecret;
    std::optional<std::string> tokenKey;
    std::string tokenSecret;
    bool xAuth = false;
    std::string xAuthUsername;
    std::string xAuthPassword;
    std::string xAuthMode;
    std::optional<std::string> xAuthSource;
};

// The parts of the request URL that signing reads.
struct RVOAuthURLParts {
    std::string scheme;
    std::string host;
    std::optional<std::uint16_t> port;
    std::string path;
    std::string query;  // without the "?"
};

// RFC 3986 escaping: unreserved bytes stay, every other byte becomes %XX (upper-case hex).
std::string rvoauth_percentEncode(std::string_view text);

// "oauth_nonce", "oauth_timestamp", "oauth_signature_method", "oauth_version",
// "oauth_consumer_key", then "oauth_token" and the xAuth members when they apply.
RVOAuthPairs rvoauth_protocolParameters(const RVOAuthCredentials& credentials, std::string_view nonce,
                                        std::int64_t timestamp);

// The URL's query as name/value pairs: pieces of exactly one "=", values percent-decoded; a piece
// that does not decode is dropped.
RVOAuthPairs rvoauth_queryParameters(std::string_view query);

// "scheme://host[:port]path": the port is kept unless it is the scheme's default.
std::string rvoauth_baseURL(const RVOAuthURLParts& url);

// The sorted, encoded "name=value&..." text of the merged parameters.
std::string rvoauth_parameterString(const RVOAuthPairs& parameters);

std::string rvoauth_signatureBase(std::string_view method, const RVOAuthURLParts& url, const RVOAuthPairs& parameters);

// Base64 of HMAC-SHA1(base, encoded consumer secret & encoded token secret).
std::string rvoauth_signature(std::string_view signatureBase, std::string_view consumerSecret,
                              std::string_view tokenSecret);

// The whole "Authorization" value: protocol members, query and body parameters signed; the
// header lists the protocol members, the signature and, in xAuth mode, "source".
std::string rvoauth_authorizationHeader(const RVOAuthCredentials& credentials, std::string_view method,
                                        const RVOAuthURLParts& url, const RVOAuthPairs& bodyParameters,
                                        std::string_view nonce, std::int64_t timestamp);
