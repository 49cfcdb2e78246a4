#pragma once

// The download request of the attachment store: an OAuth form request that carries the key of
// the cache file it fills.

#include <string>

#include "network/OAuthFormRequest.h"

class LZFileRequest final : public OAuthFormRequest {
    NS_OBJECT(LZFileRequest, OAuthFormRequest)
public:
    LZFileRequest(ns::Ref<ns::URL> url, std::string key) : OAuthFormRequest(std::move(url)), key_(std::move(key)) {}

    const std::string& key() const { return key_; }
    void setKey(std::string key) { key_ = std::move(key); }
    const ns::Ref<ns::URL>& initialURL() const { return initialURL_; }
    void setInitialURL(ns::Ref<ns::URL> url) { initialURL_ = std::move(url); }

private:
    std::string key_;
    ns::Ref<ns::URL> initialURL_;
};
