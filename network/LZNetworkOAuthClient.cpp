#include "network/LZNetworkOAuthClient.h"

#include "network/LZJSONRequestOperation.h"
#include "network/LZUniversalNetworkClient.h"

NS_REGISTER_CLASS(LZNetworkOAuthClient);

void LZNetworkOAuthClient::initWithBaseURL(const ns::Ref<ns::URL>& url) {
    RVNetworkOAuthClient::initWithBaseURL(url);
    registerHTTPOperationClass(LZJSONRequestOperation::registeredClass());
    registerErrorHandler(LZApplicationErrorHandlerForwarder());
    setHandleSafeBlockObjectDeallocNotification(true);
}

ns::Ref<LZNetworkOAuthClient> LZNetworkOAuthClient::sharedClient() {
    // Made once and never released, as the shared clients live as long as the process.
    static LZNetworkOAuthClient* const shared = create<LZNetworkOAuthClient>(nullptr).detach();
    return ns::retained(shared);
}
