#pragma once

// Generic passwords by service and account in the session's Secret Service (through libsecret),
// in its default collection, labelled with the service and account they belong to. No call waits
// on the user or on a stalled service: a call that would need a prompt (the keyring is locked, or
// has no default collection to store into) is refused at once without showing one, and one that
// lasts longer than two seconds is given up; both fail with kKeychainInteractionNotAllowed, whose
// description says which. A call given up may still be carried out by the service once it
// answers again: it stays sent.

#include <optional>
#include <string>

#include "platform/ns/Error.h"

namespace ns {

class SecretServiceStore {
public:
    // Whether the session bus offers a Secret Service whose default collection exists and is
    // unlocked, so that no call needs to ask the user; else, in `whyNot`, why not.
    static bool isAvailable(std::string* whyNot = nullptr);

    static std::optional<std::string> password(const std::string& service, const std::string& account,
                                               Ref<Error>* error = nullptr);
    static bool addPassword(const std::string& service, const std::string& account, const std::string& password,
                            Ref<Error>* error = nullptr);
    static bool updatePassword(const std::string& service, const std::string& account, const std::string& password,
                               Ref<Error>* error = nullptr);
    // Stores the password whether or not the item exists.
    static bool setPassword(const std::string& service, const std::string& account, const std::string& password,
                            Ref<Error>* error = nullptr);
    static bool deletePassword(const std::string& service, const std::string& account, Ref<Error>* error = nullptr);
};

}  // namespace ns
