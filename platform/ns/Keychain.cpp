#include "platform/ns/Keychain.h"

#include "platform/ns/Log.h"
#include "platform/ns/SecretFile.h"
#include "platform/ns/SecretServiceStore.h"

namespace ns {

bool Keychain::usesSecretService() {
    static const bool secretService = [] {
        const bool available = SecretServiceStore::isAvailable();
        if (available) {
            log::info("Secrets are kept in the session's Secret Service");
        } else {
            log::info("No Secret Service on the session bus: secrets are kept in the owner-only file {}",
                      SecretFile::path());
        }
        return available;
    }();
    return secretService;
}

std::optional<std::string> Keychain::password(const std::string& service, const std::string& account,
                                              Ref<Error>* error) {
    if (usesSecretService()) return SecretServiceStore::password(service, account, error);
    return SecretFile::password(service, account, error);
}

bool Keychain::addPassword(const std::string& service, const std::string& account, const std::string& password,
                           Ref<Error>* error) {
    if (usesSecretService()) return SecretServiceStore::addPassword(service, account, password, error);
    return SecretFile::addPassword(service, account, password, error);
}

bool Keychain::updatePassword(const std::string& service, const std::string& account, const std::string& password,
                              Ref<Error>* error) {
    if (usesSecretService()) return SecretServiceStore::updatePassword(service, account, password, error);
    return SecretFile::updatePassword(service, account, password, error);
}

bool Keychain::deletePassword(const std::string& service, const std::string& account, Ref<Error>* error) {
    if (usesSecretService()) return SecretServiceStore::deletePassword(service, account, error);
    return SecretFile::deletePassword(service, account, error);
}

}  // namespace ns
