#include "network/LZNetworkOAuthClient.h"

#include "network/LZJSONRequestOperation.h"
#include "network/LZUniversalNetworkClient.h"

NS_REGISTER_CLASS(LZNetworkOAuthClient);

void LZNetworkOAuthClient::initWithBaseURL(const ns::Ref<ns::URL>& url) {
    RVNetworkOAuthClient::initWithBaseURL(url);
    registerHTTPOperationClass(LZJSONRequestOperation::registeredClass());
    registerErrorHandler(LZApplicationErrorHandler());
    setHandleSafeBlockObjectDeallocNotification(true);
}

ns::Ref<LZNetworkOAuthClient> LZNetworkOAuthClient::sharedClient() {
    static const ns::Ref<LZNetworkOAuthClient> shared = create<LZNetworkOAuthClient>(nullptr);
    return shared;
}
