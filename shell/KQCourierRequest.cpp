#include "shell/KQCourierRequest.h"

#include <memory>

#include "foundation/ObjectSafeBlock.h"
#include "foundation/URLUtilities.h"
#include "network/LZNetworkClient.h"
#include "shell/KQAccountManager.h"

namespace {

std::string currentToken() {
    const auto& account = KQAccountManager::sharedManager()->currentAccount();
    return account ? account->token().value_or("") : std::string();
}

}  // namespace

void sendCourierRequest(ns::Object& owner, const std::string& path, const ns::Ref<ns::Dictionary>& parameters,
                        KQCourierReplyBlock completion) {
    auto client = LZNetworkClient::sharedClient();
    auto body = ns::make<ns::MutableDictionary>();
    body->setObject(parameters ? ns::Id(parameters) : ns::Id(ns::make<ns::Dictionary>()), "params");
    auto request = client->normalRequestWithMethod("POST", path, body);
    const std::string url = request->URL()->absoluteString();
    request->setURL(ns::URL::withString(url + (url.find('?') == std::string::npos ? "?" : "&") +
                                        "token=" + urlEncodedString(std::string_view(currentToken()))));
    auto shared = std::make_shared<KQCourierReplyBlock>(std::move(completion));
    const auto wrapper = client->enqueueOperationWithRequest(
        request,
        [shared](const ns::Ref<RVHTTPRequestOperationWrapper>&, const ns::Id& reply) {
            if (*shared) (*shared)({.data = ns::cast<ns::Dictionary>(reply)});
        },
        [shared](const ns::Ref<RVHTTPRequestOperationWrapper>&, const ns::Ref<ns::Error>& error) {
            if (*shared) (*shared)({.error = error});
        });
    if (wrapper) wrapper->setSafeBlockObjectIdentifier(safeBlockIdentifier(owner));
}
