#include "network/LZNetworkImageClient.h"

#include "network/RVImageRequestOperation.h"

NS_REGISTER_CLASS(LZNetworkImageClient);

void LZNetworkImageClient::initWithBaseURL(const ns::Ref<ns::URL>& url) {
    RVNetworkClient::initWithBaseURL(url);
    registerHTTPOperationClass(LZImageRequestOperation::registeredClass());
}

ns::Ref<LZNetworkImageClient> LZNetworkImageClient::sharedClient() {
    // Made once and never released, as the shared clients live as long as the process.
    static LZNetworkImageClient* const shared = [] {
        LZNetworkImageClient* client = create<LZNetworkImageClient>(nullptr).detach();
        client->setHandleSafeBlockObjectDeallocNotification(true);
        return client;
    }();
    return ns::retained(shared);
}
