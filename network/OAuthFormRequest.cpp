/*
 * Signs a form POST with OAuth 1.0 after its body is built and reads the token reply.
 * buildPostBody lets the base class write the body, then buildAuthorizationHeader signs the URL,
 * the method and, unless told to skip them, the form values. parseReturnedToken reads the token
 * key, secret and user id from a query-style reply.
 */
#include "network/OAuthFormRequest.h"

#include <cstdlib>

#include "platform/net/QueryString.h"

NS_REGISTER_CLASS(OAuthFormRequest);

namespace {

// The association key is the address of this text.
constexpr char kMonitoringKey[] = "HTTPRequestMonitoringKey";

}  // namespace

// The base class runs first, so the form values are final before they are signed.
void OAuthFormRequest::buildPostBody() {
    net::FormDataRequest::buildPostBody();
    if (!shouldNotBuildOAuthHeaders()) buildAuthorizationHeader();
}

void OAuthFormRequest::buildAuthorizationHeader() {
    if (!URL()) return;
    RVOAuthPairs body;
    // When post values are skipped, only the URL's query and the OAuth values are signed.
    if (!shouldNotIncludePostValues_) body.assign(postData().begin(), postData().end());
    addRequestHeader("Authorization", authorizationHeader(*URL(), requestMethod(), body));
}

void OAuthFormRequest::parseReturnedToken() {
    // The user id is not reset here, so it keeps an earlier value when a reply has no "user_id".
    returnedTokenKey_.reset();
    returnedTokenSecret_.reset();
    const std::string text = responseString().value_or("");
    for (const auto& [name, value] : ns::queryPairs(text)) {
        if (name == "oauth_token") {
            returnedTokenKey_ = std::string(value);
        } else if (name == "oauth_token_secret") {
            returnedTokenSecret_ = std::string(value);
        } else if (name == "user_id") {
            // A value that is not a number parses as 0.
            returnedUserID_ = ns::Number::withInt(std::strtoll(std::string(value).c_str(), nullptr, 10));
        }
    }
}

void setMonitoringKey(net::FormDataRequest& request, const ns::Id& key) {
    if (key) request.setAssociatedObject(kMonitoringKey, key);
}

ns::Id getMonitoringKey(const net::FormDataRequest& request) {
    return request.associatedObject(kMonitoringKey);
}
