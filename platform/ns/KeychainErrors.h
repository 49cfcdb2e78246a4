/*
 * Names the error domain and status codes of password items, and builds Error values in that
 * domain with a fixed description per case.
 */
#pragma once

// The errors of the platform's password items, with the platform's status codes.

#include <cstdint>
#include <string>

#include "platform/ns/Error.h"

namespace ns {

inline constexpr const char* kOSStatusErrorDomain = "NSOSStatusErrorDomain";
inline constexpr std::int64_t kKeychainDuplicateItem = -25299;
inline constexpr std::int64_t kKeychainItemNotFound = -25300;
inline constexpr std::int64_t kKeychainIOError = -36;
inline constexpr std::int64_t kKeychainInteractionNotAllowed = -25308;

// Every password error goes through here, so all of them share kOSStatusErrorDomain.
inline Ref<Error> passwordItemError(std::int64_t code, const std::string& what) {
    return Error::withDescription(kOSStatusErrorDomain, code, what);
}

inline Ref<Error> passwordItemNotFound() {
    return passwordItemError(kKeychainItemNotFound, "The specified item could not be found.");
}

inline Ref<Error> passwordItemDuplicate() {
    return passwordItemError(kKeychainDuplicateItem, "The specified item already exists.");
}

}  // namespace ns
