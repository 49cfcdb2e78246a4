#include "foundation/SafeBlockObjectHandler.h"

#include <map>
#include <mutex>

#include "foundation/StringUUID.h"
#include "platform/ns/NotificationCenter.h"
#include "platform/ns/String.h"

namespace {

// Identifier -> owner. Owners are held weakly: a weak reference reads empty from the moment the
// owner's destruction begins, so a look-up can never answer, or touch, a departing owner. The map
// is written synchronously, so a look-up made after an identifier was handed out always finds it.
struct OwnerMap {
    std::mutex mutex;
    std::map<std::string, ns::Weak<ns::Object>, std::less<>> owners;
};

OwnerMap& ownerMap() {
    static OwnerMap map;
    return map;
}

}  // namespace

SafeBlockObjectHandler::SafeBlockObjectHandler(ns::Object& owner) : identifier_(stringWithNewUUID()) {
    OwnerMap& map = ownerMap();
    std::lock_guard lock(map.mutex);
    map.owners[identifier_] = ns::Weak<ns::Object>(&owner);
}

SafeBlockObjectHandler::~SafeBlockObjectHandler() {
    ns::NotificationCenter::defaultCenter()->postNotificationName(
        SafeBlockObjectDidDeallocNotification, ns::Id(),
        ns::Dictionary::of({{kSafeBlockObjectIdentifierKey, ns::str(identifier_)}}));
    if (DeallocBlock block = deallocBlock()) block(identifier_);
    OwnerMap& map = ownerMap();
    std::lock_guard lock(map.mutex);
    map.owners.erase(identifier_);
}

SafeBlockObjectHandler::DeallocBlock SafeBlockObjectHandler::deallocBlock() const {
    std::lock_guard lock(mutex_);
    return deallocBlock_;
}

void SafeBlockObjectHandler::setDeallocBlock(DeallocBlock block) {
    std::lock_guard lock(mutex_);
    deallocBlock_ = std::move(block);
}

ns::Id safeBlockObjectForIdentifier(const std::optional<std::string>& identifier) {
    if (!identifier) return {};
    OwnerMap& map = ownerMap();
    std::lock_guard lock(map.mutex);
    auto it = map.owners.find(*identifier);
    return it == map.owners.end() ? ns::Id() : it->second.lock();
}

bool isSafeBlockObjectAlive(const std::optional<std::string>& identifier) {
    return !identifier || safeBlockObjectForIdentifier(identifier);
}
