#pragma once

#include "network/RVNetworkOAuthClient.h"

// The application's signing client: JSON replies checked, the application's error handler, and
// requests of an owner that goes away cancelled. It keeps the base wrapper (no http retry).
class LZNetworkOAuthClient final : public RVNetworkOAuthClient {
    NS_OBJECT(LZNetworkOAuthClient, RVNetworkOAuthClient)
public:
    LZNetworkOAuthClient() = default;
    void initWithBaseURL(const ns::Ref<ns::URL>& url) override;
    static ns::Ref<LZNetworkOAuthClient> sharedClient();
};
