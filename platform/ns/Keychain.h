#pragma once

// Generic passwords by service and account, standing in for the platform's keychain: kept in the
// session's Secret Service when the session bus offers one that needs no prompt
// (SecretServiceStore), otherwise in an owner-only file of the application home (SecretFile),
// with the reason logged. A Secret Service that starts asking the user later, or stalls, is given
// up for the rest of the process, the call that met it answered by the file; met while it is given
// the file's newer copy of an item, it is given up for that item alone.
//
// An item has one newest copy: what the file keeps is marked newer than the Secret Service's copy,
// which is never read but replaced with the file's (or deleted) by the first call on the item that
// uses the Secret Service; a change through the Secret Service drops the file's copy, and a delete
// clears both. Failures carry the platform's status codes in the OSStatus domain.

#include <optional>
#include <string>

#include "platform/ns/Error.h"
#include "platform/ns/KeychainErrors.h"

namespace ns {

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

    // Whether the items are in the Secret Service (else in SecretFile::path()).
    static bool usesSecretService();
};

}  // namespace ns
