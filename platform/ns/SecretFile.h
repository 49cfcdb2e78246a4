#pragma once

// Generic passwords by service and account in one plain file, for a session without a Secret
// Service: "<home>/Library/Secrets/secrets.json", readable by the owner only (0600, in a 0700
// folder) and replaced atomically on every change. Every call reads the file, so separate
// processes on the same home see each other's items.

#include <optional>
#include <string>

#include "platform/ns/Error.h"

namespace ns {

class SecretFile {
public:
    static std::optional<std::string> password(const std::string& service, const std::string& account,
                                               Ref<Error>* error = nullptr);
    static bool addPassword(const std::string& service, const std::string& account, const std::string& password,
                            Ref<Error>* error = nullptr);
    static bool updatePassword(const std::string& service, const std::string& account, const std::string& password,
                               Ref<Error>* error = nullptr);
    static bool deletePassword(const std::string& service, const std::string& account, Ref<Error>* error = nullptr);

    // The file of the current application home.
    static std::string path();
};

}  // namespace ns
