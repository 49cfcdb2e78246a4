#pragma once

#include "network/RVNetworkClient.h"

// The application's image client: image loads run as the application's image operation, and
// the loads of an owner that goes away are cancelled. It adds nothing else to the base client.
class LZNetworkImageClient final : public RVNetworkClient {
    NS_OBJECT(LZNetworkImageClient, RVNetworkClient)
public:
    LZNetworkImageClient() = default;
    void initWithBaseURL(const ns::Ref<ns::URL>& url) override;
    static ns::Ref<LZNetworkImageClient> sharedClient();
};
