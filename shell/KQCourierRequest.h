#pragma once

// One request to the courier service, the way every courier screen sends it: a POST through the
// shared client of {"params": {…}} (an empty object without parameters; nil members are left out
// by whoever fills the parameters), the token of the account current when it is built in the
// path, and one completion on the main queue.
//
// The request belongs to its owner (a screen): it is cancelled when the owner goes, and the
// owner can drop all of its requests at once. It remembers its account: a reply that arrives
// after another account became current is dropped. A dropped request never calls back and hides
// the HUD it was given.

#include <functional>
#include <optional>
#include <string>

#include "network/RVHTTPRequestOperationWrapper.h"
#include "platform/ns/Dictionary.h"
#include "platform/ns/Object.h"
#include "shell/KQCourierPath.h"
#include "shell/KQCourierReply.h"
#include "ui/LZProgressHUD.h"

// The body of every courier request: {"params": parameters}, {"params": {}} for nil.
ns::Ref<ns::MutableDictionary> KQCourierRequestBody(const ns::Ref<ns::Dictionary>& parameters);

class KQCourierRequest final : public ns::Object {
    NS_OBJECT(KQCourierRequest, ns::Object)
    struct Private {};

public:
    using Completion = std::function<void(const KQCourierReply& reply)>;

    KQCourierRequest(Private, ns::Weak<ns::Object> owner, std::optional<std::string> accountID,
                     ns::Ref<LZProgressHUD> hud);

    // Sends the request for the owner; `hud` (may be nil) is the one the owner reports through.
    static ns::Ref<KQCourierRequest> send(ns::Object& owner, KQCourierPath path,
                                          const ns::Ref<ns::Dictionary>& parameters, Completion completion,
                                          ns::Ref<LZProgressHUD> hud = nullptr);
    // Drops every request the owner has under way.
    static void dropRequestsOfOwner(ns::Object& owner);
    // How many requests the owner has under way.
    static std::size_t requestCountOfOwner(ns::Object& owner);

    // The id (phone number) of the account the request was built with.
    const std::optional<std::string>& accountID() const { return accountID_; }
    // Whether that account is still the current one.
    bool isOfCurrentAccount() const;
    const ns::Ref<LZProgressHUD>& hud() const { return hud_; }
    // Cancels the request and hides its HUD; nothing is called back.
    void drop();

private:
    void finish(const ns::Id& reply, const ns::Ref<ns::Error>& error);
    void forget();

    ns::Weak<ns::Object> owner_;
    std::optional<std::string> accountID_;
    ns::Ref<LZProgressHUD> hud_;
    ns::Ref<RVHTTPRequestOperationWrapper> wrapper_;
    Completion completion_;
};
