/*
 * Sends courier requests for an owner object and keeps each one in a mutable array attached to
 * that owner, so the owner can count or drop them. send builds the body, adds the token to the
 * finished URL and enqueues the request through the shared client. The client's callbacks hold the
 * request weakly and lead to finish. finish either drops a reply whose account changed or removes
 * the request from its owner and calls the completion. drop cancels the operation, clears the
 * completion, hides the HUD and also removes the request from its owner.
 */
#include "shell/KQCourierRequest.h"

#include "foundation/ObjectSafeBlock.h"
#include "network/LZNetworkClient.h"
#include "platform/ns/Array.h"
#include "platform/ns/Check.h"
#include "platform/ns/Log.h"
#include "platform/net/URL.h"
#include "shell/KQAccountManager.h"

namespace {

// The owner's requests under way, so that it can drop them.
const char kOwnerRequestsKey = 0;

// Only the key's address matters. With create false, nil means the owner never sent a request;
// with true, the array is made and attached on first use.
ns::Ref<ns::MutableArray> ownerRequests(ns::Object& owner, bool create) {
    auto requests = ns::cast<ns::MutableArray>(owner.associatedObject(&kOwnerRequestsKey));
    if (!requests && create) {
        requests = ns::make<ns::MutableArray>();
        owner.setAssociatedObject(&kOwnerRequestsKey, requests);
    }
    return requests;
}

// The id compared on reply is the phone number. It is nil when no account is current, so two
// states with no account compare equal.
std::optional<std::string> currentAccountID() {
    const auto& account = KQAccountManager::sharedManager()->currentAccount();
    return account ? account->phoneNumber() : std::nullopt;
}

}  // namespace

ns::Ref<ns::MutableDictionary> KQCourierRequestBody(const ns::Ref<ns::Dictionary>& parameters) {
    auto body = ns::make<ns::MutableDictionary>();
    body->setObject(parameters ? ns::Id(parameters) : ns::Id(ns::make<ns::MutableDictionary>()), "params");
    return body;
}

KQCourierRequest::KQCourierRequest(Private, ns::Weak<ns::Object> owner, std::optional<std::string> accountID,
                                   ns::Ref<LZProgressHUD> hud)
    : owner_(std::move(owner)), accountID_(std::move(accountID)), hud_(std::move(hud)) {}

ns::Ref<KQCourierRequest> KQCourierRequest::send(ns::Object& owner, KQCourierPath path,
                                                 const ns::Ref<ns::Dictionary>& parameters, Completion completion,
                                                 ns::Ref<LZProgressHUD> hud) {
    NS_ASSERT_MAIN_THREAD();
    const auto& account = KQAccountManager::sharedManager()->currentAccount();
    // The id is taken now, so that finish can tell whether another account became current while
    // the request was under way.
    auto request = ns::make<KQCourierRequest>(Private{}, ns::Weak<ns::Object>(ns::retained(&owner)), currentAccountID(),
                                              std::move(hud));
    request->completion_ = std::move(completion);
    // The owner's array keeps the request alive while it is under way; the callbacks below capture
    // it only weakly.
    ownerRequests(owner, true)->addObject(request);
    const ns::Weak<KQCourierRequest> weak(request);
    auto client = LZNetworkClient::sharedClient();
    auto urlRequest = client->normalRequestWithMethod("POST", courierPathName(path), KQCourierRequestBody(parameters));
    // The client escapes a path as a whole URL text, which would escape the token's own escapes
    // once more: the token goes into the finished URL.
    if (urlRequest->URL()) {
        urlRequest->setURL(ns::URL::withString(
            courierURLWithToken(path, urlRequest->URL()->absoluteString(), account ? account->token() : std::nullopt)));
    }
    request->wrapper_ = client->enqueueOperationWithRequest(
        urlRequest,
        [weak](const ns::Ref<RVHTTPRequestOperationWrapper>&, const ns::Id& reply) {
            // A request already dropped and released is not found here, and its reply is ignored.
            if (auto sent = weak.lock()) sent->finish(reply, nullptr);
        },
        [weak](const ns::Ref<RVHTTPRequestOperationWrapper>&, const ns::Ref<ns::Error>& error) {
            if (auto sent = weak.lock()) sent->finish(nullptr, error);
        });
    if (request->wrapper_) request->wrapper_->setSafeBlockObjectIdentifier(safeBlockIdentifier(owner));
    return request;
}

void KQCourierRequest::finish(const ns::Id& reply, const ns::Ref<ns::Error>& error) {
    // Keeps the request alive through the whole method, since forget or drop may remove the
    // owner's reference to it.
    ns::Ref<KQCourierRequest> keep = ns::retained(this);
    if (!isOfCurrentAccount()) {
        ns::log::info("courier reply dropped: the account changed while it was under way");
        // The request has ended: there is nothing left to cancel.
        wrapper_.reset();
        drop();
        return;
    }
    // The completion is moved out before forget, so it outlives the removal and runs once, after
    // the request has left the owner's list. Inside it, requestCountOfOwner no longer counts this
    // request.
    auto completion = std::move(completion_);
    forget();
    if (completion) completion(KQCourierReply::read(reply, error));
}

bool KQCourierRequest::isOfCurrentAccount() const {
    return currentAccountID() == accountID_;
}

void KQCourierRequest::drop() {
    // Same reason as in finish: forget may release the last reference held in the owner's array.
    ns::Ref<KQCourierRequest> keep = ns::retained(this);
    if (wrapper_) wrapper_->drop();
    // With the completion cleared, a reply that still reaches finish calls nothing.
    completion_ = nullptr;
    if (hud_) hud_->hide(true);
    forget();
}

void KQCourierRequest::forget() {
    wrapper_.reset();
    if (auto owner = owner_.lock()) {
        if (auto requests = ownerRequests(*owner, false)) requests->removeObject(ns::retained(this));
    }
}

void KQCourierRequest::dropRequestsOfOwner(ns::Object& owner) {
    auto requests = ownerRequests(owner, false);
    if (!requests) return;
    // Iterates over a copy, because each drop removes its request from the owner's array through
    // forget.
    auto copy = requests->copy();
    for (const auto& request : *copy) ns::cast<KQCourierRequest>(request)->drop();
}

std::size_t KQCourierRequest::requestCountOfOwner(ns::Object& owner) {
    auto requests = ownerRequests(owner, false);
    // Gives 0 for an owner that never sent a request, since the array is not created here.
    return requests ? requests->count() : 0;
}
