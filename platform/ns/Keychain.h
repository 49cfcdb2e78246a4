#pragma once

// Generic passwords by service and account, standing in for the platform's keychain.
//
// Items live in one file, "<home>/Library/Keychains/keychain.json", readable by the owner only
// (0600, in a 0700 folder) and replaced atomically on every change. Every call reads the file,
// so separate processes on the same home see each other's items. Failures carry the platform's
// status codes in the OSStatus domain.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/ns/Error.h"

namespace ns {

inline constexpr const char* kOSStatusErrorDomain = "NSOSStatusErrorDomain";
inline constexpr std::int64_t kKeychainDuplicateItem = -25299;
inline constexpr std::int64_t kKeychainItemNotFound = -25300;
inline constexpr std::int64_t kKeychainIOError = -36;

class Keychain {
public:
    // The password, or nothing (kKeychainItemNotFound) when there is no such item.
    static std::optional<std::string> password(const std::string& service, const std::string& account,
                                               Ref<Error>* error = nullptr);
    // Fails with kKeychainDuplicateItem when the item exists.
    static bool addPassword(const std::string& service, const std::string& account, const std::string& password,
                            Ref<Error>* error = nullptr);
    // Fails with kKeychainItemNotFound when the item does not exist.
    static bool updatePassword(const std::string& service, const std::string& account, const std::string& password,
                               Ref<Error>* error = nullptr);
    // Fails with kKeychainItemNotFound when the item does not exist.
    static bool deletePassword(const std::string& service, const std::string& account, Ref<Error>* error = nullptr);

    // The file that holds the items of the current application home.
    static std::string storePath();
};

}  // namespace ns
