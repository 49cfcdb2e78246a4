/*
 * Sends a GET to a path under the shop service root, with the optional number as the "ID"
 * parameter, and passes the reply or error to the completion.
 */
#include "shell/legacy/QadixShopRequest.h"

#include "foundation/MutableDictionarySetValue.h"
#include "foundation/ObjectSafeBlock.h"
#include "network/LZClientKeptByOwner.h"
#include "network/LZNetworkClient.h"
#include "network/LZServiceRoots.h"
#include "platform/ns/String.h"

void getShopPath(ns::Object& owner, const std::string& path, const std::optional<std::string>& number,
                 QadixShopReplyBlock completion) {
    auto client = HTTPClient::create<LZNetworkClient>(ns::URL::withString(kQadixShopServiceBaseURL()));
    auto parameters = ns::make<ns::MutableDictionary>();
    if (number) setSafeObject(*parameters, ns::str(*number), "ID");
    // The client is kept by owner until the reply comes, and done is the block the request calls.
    auto done = keepClientUntilReply(owner, client, std::move(completion));
    if (auto wrapper = client->getPath(path, parameters, done)) {
        // The block tag is set only when getPath returns a wrapper.
        wrapper->setSafeBlockObjectIdentifier(safeBlockIdentifier(owner));
    }
}
