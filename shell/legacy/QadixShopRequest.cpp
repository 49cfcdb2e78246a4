#include "shell/legacy/QadixShopRequest.h"

#include "foundation/MutableDictionarySetValue.h"
#include "foundation/ObjectSafeBlock.h"
#include "network/LZNetworkClient.h"
#include "network/LZServiceRoots.h"
#include "platform/ns/Array.h"
#include "platform/ns/String.h"

namespace {

// The owner keeps its requests' clients until their replies: a client must outlive its request,
// and one that goes with its owner takes its cancelled request along.
const char kShopClientsKey = 0;

ns::Ref<ns::MutableArray> shopClients(ns::Object& owner) {
    auto clients = ns::cast<ns::MutableArray>(owner.associatedObject(&kShopClientsKey));
    if (!clients) {
        clients = ns::make<ns::MutableArray>();
        owner.setAssociatedObject(&kShopClientsKey, clients);
    }
    return clients;
}

}  // namespace

void getShopPath(ns::Object& owner, const std::string& path, const std::optional<std::string>& number,
                 QadixShopReplyBlock completion) {
    auto client = HTTPClient::create<LZNetworkClient>(ns::URL::withString(kQadixShopServiceBaseURL()));
    auto parameters = ns::make<ns::MutableDictionary>();
    if (number) setSafeObject(*parameters, ns::str(*number), "ID");
    auto clients = shopClients(owner);
    clients->addObject(client);
    const ns::Weak<ns::MutableArray> weakClients(clients);
    const ns::Weak<LZNetworkClient> weakClient(client);
    auto done = [weakClients, weakClient, completion = std::move(completion)](
                    const ns::Ref<RVHTTPRequestOperationWrapper>&, const ns::Id& reply,
                    const ns::Ref<ns::Error>& error) {
        auto kept = weakClients.lock();
        if (!kept) return;
        if (auto finished = weakClient.lock()) kept->removeObject(finished);
        completion(reply, error);
    };
    if (auto wrapper = client->getPath(path, parameters, done)) {
        wrapper->setSafeBlockObjectIdentifier(safeBlockIdentifier(owner));
    }
}
