/*
 * Both names return a fresh UUID string from the platform on each call; nothing is cached.
 */
#include "foundation/StringUUID.h"

#include "platform/ns/Uuid.h"

std::string stringWithNewUUID() {
    return ns::newUUIDString();
}

std::string stringWithUUID() {
    return ns::newUUIDString();
}
