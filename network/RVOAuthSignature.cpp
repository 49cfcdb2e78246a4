/*
 * Builds an OAuth 1.0 "Authorization" value from pure steps: escaping, the protocol members, query
 * parsing, the base URL, the sorted parameter text, the signature base and the HMAC-SHA1
 * signature. `rvoauth_authorizationHeader` runs them in order. The protocol members come first,
 * then the decoded query pairs and then the body pairs are merged in, with a later name replacing
 * an earlier one. The merged set is sorted and signed with the escaped secrets. The header itself
 * lists only the protocol members, the signature and the optional source.
 */
#include "network/RVOAuthSignature.h"

#include <algorithm>
#include <array>

#include "network/NSData+RVNetworkingBase64.h"
#include "platform/net/QueryString.h"
#include "platform/ns/Digest.h"
#include "platform/ns/Text.h"

namespace {

bool isUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

// Gives -1 for anything that is not a hex digit, which `percentDecode` treats as a malformed
// escape.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Percent-decoding as the platform does it: a malformed escape fails the whole text.
std::optional<std::string> percentDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out.push_back(text[i]);
            continue;
        }
        // Two characters must follow the "%". For "ab%4" (size 4) with i at 2, i + 2 is 4, which
        // is not below 4, so the whole text fails.
        if (i + 2 >= text.size()) return std::nullopt;
        int high = hexValue(text[i + 1]);
        int low = hexValue(text[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        // "%41" gives 4 * 16 + 1 = 65, and i then skips both hex digits.
        out.push_back(static_cast<char>(high * 16 + low));
        i += 2;
    }
    return out;
}

// A name already present keeps its position and takes the new value. Duplicates inside `from`
// therefore collapse: the query "a=1&a=2" merges to one pair, a=2.
void mergePairs(RVOAuthPairs& into, const RVOAuthPairs& from) {
    for (const auto& pair : from) {
        auto found = std::find_if(into.begin(), into.end(), [&](const auto& p) { return p.first == pair.first; });
        if (found != into.end()) {
            found->second = pair.second;
        } else {
            into.push_back(pair);
        }
    }
}

}  // namespace

std::string rvoauth_percentEncode(std::string_view text) {
    static constexpr std::array<char, 16> digits{'0', '1', '2', '3', '4', '5', '6', '7',
                                                 '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'};
    std::string out;
    // Reserves for the worst case, where every byte becomes three characters.
    out.reserve(text.size() * 3);
    for (char ch : text) {
        // The unsigned cast keeps bytes of 0x80 and above non-negative, so shifting them indexes
        // the table correctly. For example, byte 0xC3 becomes "%C3".
        auto c = static_cast<unsigned char>(ch);
        if (isUnreserved(c)) {
            out.push_back(ch);
        } else {
            out.push_back('%');
            // The high nibble, then the low one: "/" (0x2F) becomes "%2F", and a space becomes
            // "%20".
            out.push_back(digits[c >> 4]);
            out.push_back(digits[c & 0xF]);
        }
    }
    return out;
}

RVOAuthPairs rvoauth_protocolParameters(const RVOAuthCredentials& credentials, std::string_view nonce,
                                        std::int64_t timestamp) {
    RVOAuthPairs pairs{{"oauth_nonce", std::string(nonce)},
                       {"oauth_timestamp", std::to_string(timestamp)},
                       {"oauth_signature_method", "HMAC-SHA1"},
                       {"oauth_version", "1.0"},
                       {"oauth_consumer_key", credentials.consumerKey}};
    // The token is added only when present. The token secret is still part of the signing key,
    // even when it is empty.
    if (credentials.tokenKey) pairs.emplace_back("oauth_token", *credentials.tokenKey);
    if (credentials.xAuth) {
        pairs.emplace_back("x_auth_username", credentials.xAuthUsername);
        pairs.emplace_back("x_auth_password", credentials.xAuthPassword);
        pairs.emplace_back("x_auth_mode", credentials.xAuthMode);
    }
    return pairs;
}

RVOAuthPairs rvoauth_queryParameters(std::string_view query) {
    RVOAuthPairs pairs;
    for (const auto& [name, escapedValue] : ns::queryPairs(query)) {
        // Names are taken as written, and only values are decoded. A piece whose value has a
        // malformed escape is dropped, not kept raw.
        if (auto value = percentDecode(escapedValue)) pairs.emplace_back(std::string(name), std::move(*value));
    }
    return pairs;
}

std::string rvoauth_baseURL(const RVOAuthURLParts& url) {
    std::string base = url.scheme + "://" + url.host;
    if (url.port) {
        // URL schemes are case-insensitive: "HTTP" on 80 is as default as "http".
        bool defaultPort = (ns::caseInsensitiveCompare(url.scheme, "http") == 0 && *url.port == 80) ||
                           (ns::caseInsensitiveCompare(url.scheme, "https") == 0 && *url.port == 443);
        if (!defaultPort) base += ":" + std::to_string(*url.port);
    }
    return base + url.path;
}

std::string rvoauth_parameterString(const RVOAuthPairs& parameters) {
    RVOAuthPairs encoded;
    encoded.reserve(parameters.size());
    for (const auto& [name, value] : parameters) {
        encoded.emplace_back(rvoauth_percentEncode(name), rvoauth_percentEncode(value));
    }
    // Sorting happens after escaping, comparing names and then values byte by byte. So "b=1, a=2,
    // a=1" becomes "a=1&a=2&b=1".
    std::sort(encoded.begin(), encoded.end());
    std::string text;
    for (const auto& [name, value] : encoded) {
        if (!text.empty()) text += '&';
        text += name + "=" + value;
    }
    return text;
}

std::string rvoauth_signatureBase(std::string_view method, const RVOAuthURLParts& url, const RVOAuthPairs& parameters) {
    // Escaping all three parts turns the "&" and "=" inside the parameter text into %26 and %3D,
    // so only the two joining "&" stay literal.
    return rvoauth_percentEncode(method) + "&" + rvoauth_percentEncode(rvoauth_baseURL(url)) + "&" +
           rvoauth_percentEncode(rvoauth_parameterString(parameters));
}

std::string rvoauth_signature(std::string_view signatureBase, std::string_view consumerSecret,
                              std::string_view tokenSecret) {
    // The key is the two escaped secrets joined by "&"; an empty token secret leaves the key
    // ending in "&".
    std::string key = rvoauth_percentEncode(consumerSecret) + "&" + rvoauth_percentEncode(tokenSecret);
    std::vector<std::uint8_t> digest = ns::hmacSha1(key, signatureBase);
    return rvnetworking_base64EncodedString(
        std::string_view(reinterpret_cast<const char*>(digest.data()), digest.size()));
}

std::string rvoauth_authorizationHeader(const RVOAuthCredentials& credentials, std::string_view method,
                                        const RVOAuthURLParts& url, const RVOAuthPairs& bodyParameters,
                                        std::string_view nonce, std::int64_t timestamp) {
    RVOAuthPairs protocol = rvoauth_protocolParameters(credentials, nonce, timestamp);
    // The members are copied so that `protocol` still holds them alone for the header after query
    // and body pairs are merged in.
    RVOAuthPairs all = protocol;
    mergePairs(all, rvoauth_queryParameters(url.query));
    mergePairs(all, bodyParameters);
    std::string signature =
        rvoauth_signature(rvoauth_signatureBase(method, url, all), credentials.consumerSecret, credentials.tokenSecret);

    // Query and body parameters are signed but not listed in the header.
    RVOAuthPairs header = std::move(protocol);
    header.emplace_back("oauth_signature", signature);
    // "source" is added after the signature is computed, so it is sent without being signed.
    if (credentials.xAuth && credentials.xAuthSource) header.emplace_back("source", *credentials.xAuthSource);
    std::string value = "OAuth ";
    for (std::size_t i = 0; i < header.size(); ++i) {
        if (i) value += ", ";
        // Each name and value is escaped, each value is quoted, and members are joined by ", ",
        // for example: OAuth oauth_nonce="n", oauth_version="1.0".
        value += rvoauth_percentEncode(header[i].first) + "=\"" + rvoauth_percentEncode(header[i].second) + "\"";
    }
    return value;
}
