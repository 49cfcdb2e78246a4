/*
 * Attaches one handler per object, keyed by the address of a private constant, and answers the
 * handler's identifier. The handler is made lazily, never for an object being destroyed, and can
 * carry a block that runs at deallocation.
 */
#include "foundation/ObjectSafeBlock.h"

#include <mutex>

namespace {
// Only this constant's address serves as the association key.
const char kSafeBlockHandlerKey = 0;
}  // namespace

ns::Ref<SafeBlockObjectHandler> safeBlockObjectHandlerCreate(ns::Object& object, bool create) {
    auto handler = ns::cast<SafeBlockObjectHandler>(object.associatedObject(&kSafeBlockHandlerKey));
    // This check runs without the lock; the answer is checked again below once the lock is held.
    if (handler || !create) return handler;
    // Two threads asking one object at the same moment get the same handler.
    std::lock_guard lock(object.monitor());
    handler = ns::cast<SafeBlockObjectHandler>(object.associatedObject(&kSafeBlockHandlerKey));
    if (!handler && !object.isDeallocating()) {
        handler = ns::make<SafeBlockObjectHandler>(object);
        object.setAssociatedObject(&kSafeBlockHandlerKey, handler);
    }
    return handler;
}

std::optional<std::string> safeBlockIdentifierCreate(ns::Object& object, bool create) {
    auto handler = safeBlockObjectHandlerCreate(object, create);
    if (!handler) return std::nullopt;
    return handler->identifier();
}

std::string safeBlockIdentifier(ns::Object& object) {
    // The text is empty only when no handler could be made, as for an object being destroyed.
    return safeBlockIdentifierCreate(object, true).value_or(std::string());
}

void setSafeBlockDeallocBlock(ns::Object& object, SafeBlockObjectHandler::DeallocBlock block) {
    if (auto handler = safeBlockObjectHandler(object)) handler->setDeallocBlock(std::move(block));
}
