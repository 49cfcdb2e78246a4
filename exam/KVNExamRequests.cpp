/*
 * Sends one exam-service request on its own client and hands the reply to the completion. The
 * client is stored in clients_ until the reply, which is what isRunning reports.
 */
#include "exam/KVNExamRequests.h"

#include <algorithm>

#include "exam/KVNExamServiceClient.h"
#include "foundation/ObjectSafeBlock.h"
#include "network/RVHTTPRequestOperationWrapper.h"

void KVNExamRequests::send(ns::Object& owner, Method method, const std::string& path,
                           const ns::Ref<ns::Dictionary>& parameters, Completion completion) {
    const ns::Ref<LZNetworkClient> client = makeExamServiceClient();
    // Holding the client here keeps it alive until its reply arrives.
    clients_.push_back(client);
    const ns::Weak<ns::Object> weakOwner(ns::retained(&owner));
    const ns::Weak<LZNetworkClient> weakClient(client);
    NetworkCompletionBlock block = [this, weakOwner, weakClient, completion = std::move(completion)](
                                       const ns::Ref<RVHTTPRequestOperationWrapper>&, const ns::Id& reply,
                                       const ns::Ref<ns::Error>& error) {
        const ns::Ref<ns::Object> alive = weakOwner.lock();
        // A gone owner means this object, which the owner holds, may be gone too, so nothing here
        // is touched.
        if (!alive) return;
        std::erase(clients_, weakClient.lock());
        completion(reply, error);
    };
    ns::Ref<RVHTTPRequestOperationWrapper> wrapper;
    switch (method) {
        case Method::Get: wrapper = client->getPath(path, parameters, block); break;
        case Method::Post: wrapper = client->postPath(path, parameters, block); break;
        case Method::Delete: wrapper = client->deletePath(path, parameters, block); break;
    }
    // Ties the operation to the owner's safe-block identifier.
    if (wrapper) wrapper->setSafeBlockObjectIdentifier(safeBlockIdentifier(owner));
}
