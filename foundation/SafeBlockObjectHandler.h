#pragma once

// Owner-lifetime tokens for asynchronous callbacks. Any object can hand out a safe-block
// identifier (ObjectSafeBlock.h); `isSafeBlockObjectAlive` tells at any moment whether its owner
// still exists, and when the owner goes, "SafeBlockObjectDidDeallocNotification" is posted with
// the identifier before the releasing call returns. Nothing here keeps an owner alive.

#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "platform/ns/Object.h"

inline constexpr const char* SafeBlockObjectDidDeallocNotification = "SafeBlockObjectDidDeallocNotification";
// The user-info key of the notification's identifier.
inline constexpr const char* kSafeBlockObjectIdentifierKey = "identifier";

// The per-owner record, attached to and owned by its owner.
class SafeBlockObjectHandler : public ns::Object {
    NS_OBJECT(SafeBlockObjectHandler, ns::Object)
public:
    using DeallocBlock = std::function<void(const std::string& identifier)>;

    // Makes a new identifier and registers the owner under it.
    explicit SafeBlockObjectHandler(ns::Object& owner);
    // Runs while the owner is destroyed: posts the notification, runs the dealloc block, and
    // drops the registration.
    ~SafeBlockObjectHandler() override;

    const std::string& identifier() const { return identifier_; }
    DeallocBlock deallocBlock() const;
    void setDeallocBlock(DeallocBlock block);

private:
    std::string identifier_;
    mutable std::mutex mutex_;
    DeallocBlock deallocBlock_;
};

// The owner registered under the identifier while it lives, else nil. An owner whose
// destruction has begun is never answered.
ns::Id safeBlockObjectForIdentifier(const std::optional<std::string>& identifier);
// YES for a nil identifier (work started without an owner always calls back) and while the
// owner lives; NO once its destruction has begun and for identifiers never handed out.
bool isSafeBlockObjectAlive(const std::optional<std::string>& identifier);
