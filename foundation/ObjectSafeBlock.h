#pragma once

// The safe-block functions every object answers (the NSObject(SafeBlock) category).

#include <optional>
#include <string>

#include "foundation/SafeBlockObjectHandler.h"

// The object's handler; made (and attached) when it has none and `create` is YES.
ns::Ref<SafeBlockObjectHandler> safeBlockObjectHandlerCreate(ns::Object& object, bool create);
inline ns::Ref<SafeBlockObjectHandler> safeBlockObjectHandler(ns::Object& object) {
    return safeBlockObjectHandlerCreate(object, true);
}

// The handler's identifier; nothing when there is no handler and `create` is NO.
std::optional<std::string> safeBlockIdentifierCreate(ns::Object& object, bool create);
// The object's identifier, the same text for its whole life.
std::string safeBlockIdentifier(ns::Object& object);

// Runs with the identifier when the object goes, after the notification.
void setSafeBlockDeallocBlock(ns::Object& object, SafeBlockObjectHandler::DeallocBlock block);
