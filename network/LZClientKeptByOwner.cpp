/*
 * Keeps request clients alive in an array attached to their owner, keyed by the address of
 * kKeptClientsKey. The completion made for each request removes its client when the reply comes.
 */
#include "network/LZClientKeptByOwner.h"

#include "platform/ns/Array.h"

namespace {

// Only this variable's address is used, as the association key; its value is never read.
const char kKeptClientsKey = 0;

ns::Ref<ns::MutableArray> keptClients(ns::Object& owner, bool create) {
    auto clients = ns::cast<ns::MutableArray>(owner.associatedObject(&kKeptClientsKey));
    if (!clients && create) {
        clients = ns::make<ns::MutableArray>();
        owner.setAssociatedObject(&kKeptClientsKey, clients);
    }
    return clients;
}

}  // namespace

NetworkCompletionBlock keepClientUntilReply(ns::Object& owner, const ns::Ref<RVNetworkClient>& client,
                                            LZReplyHandler handler) {
    auto clients = keptClients(owner, true);
    clients->addObject(client);
    const ns::Weak<ns::MutableArray> weakClients(clients);
    const ns::Weak<RVNetworkClient> weakClient(client);
    return [weakClients, weakClient, handler = std::move(handler)](
               const ns::Ref<RVHTTPRequestOperationWrapper>&, const ns::Id& reply, const ns::Ref<ns::Error>& error) {
        auto kept = weakClients.lock();
        // A gone array means its owner has gone too, so neither the removal nor the handler runs.
        if (!kept) return;
        if (auto finished = weakClient.lock()) kept->removeObject(finished);
        if (handler) handler(reply, error);
    };
}

std::size_t keptClientCount(ns::Object& owner) {
    const auto clients = keptClients(owner, false);
    return clients ? clients->count() : 0;
}
