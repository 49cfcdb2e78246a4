#pragma once

// Generic passwords by service and account in the session's Secret Service (through libsecret),
// in its default collection, labelled with the service and account they belong to.

#include <optional>
#include <string>

#include "platform/ns/Error.h"

namespace ns {

class SecretServiceStore {
public:
    // Whether the session bus offers a Secret Service; asked once per process.
    static bool isAvailable();

    static std::optional<std::string> password(const std::string& service, const std::string& account,
                                               Ref<Error>* error = nullptr);
    static bool addPassword(const std::string& service, const std::string& account, const std::string& password,
                            Ref<Error>* error = nullptr);
    static bool updatePassword(const std::string& service, const std::string& account, const std::string& password,
                               Ref<Error>* error = nullptr);
    static bool deletePassword(const std::string& service, const std::string& account, Ref<Error>* error = nullptr);
};

}  // namespace ns
