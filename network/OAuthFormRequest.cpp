#include "network/OAuthFormRequest.h"

#include <cstdlib>

NS_REGISTER_CLASS(OAuthFormRequest);

namespace {

// The association key is the address of this text.
constexpr char kMonitoringKey[] = "HTTPRequestMonitoringKey";

}  // namespace

void OAuthFormRequest::buildPostBody() {
    net::FormDataRequest::buildPostBody();
    if (!shouldNotBuildOAuthHeaders()) buildAuthorizationHeader();
}

void OAuthFormRequest::buildAuthorizationHeader() {
    if (!URL()) return;
    RVOAuthPairs body;
    if (!shouldNotIncludePostValues_) body.assign(postData().begin(), postData().end());
    addRequestHeader("Authorization", authorizationHeader(*URL(), requestMethod(), body));
}

void OAuthFormRequest::parseReturnedToken() {
    returnedTokenKey_.reset();
    returnedTokenSecret_.reset();
    std::string text = responseString().value_or("");
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('&', start);
        if (end == std::string::npos) end = text.size();
        std::string piece = text.substr(start, end - start);
        std::size_t equals = piece.find('=');
        if (equals != std::string::npos && piece.find('=', equals + 1) == std::string::npos) {
            std::string name = piece.substr(0, equals);
            std::string value = piece.substr(equals + 1);
            if (name == "oauth_token") {
                returnedTokenKey_ = value;
            } else if (name == "oauth_token_secret") {
                returnedTokenSecret_ = value;
            } else if (name == "user_id") {
                returnedUserID_ = ns::Number::withInt(std::strtoll(value.c_str(), nullptr, 10));
            }
        }
        start = end + 1;
    }
}

void setMonitoringKey(net::FormDataRequest& request, const ns::Id& key) {
    if (key) request.setAssociatedObject(kMonitoringKey, key);
}

ns::Id getMonitoringKey(const net::FormDataRequest& request) { return request.associatedObject(kMonitoringKey); }
