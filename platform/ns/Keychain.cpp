#include "platform/ns/Keychain.h"

#include <atomic>

#include "platform/ns/Log.h"
#include "platform/ns/SecretFile.h"
#include "platform/ns/SecretServiceStore.h"

namespace ns {

namespace {

// Set once the Secret Service asked the user something: from then on the file keeps the items.
std::atomic<bool> secretServiceGivenUp{false};

// The Secret Service's answer, or nothing when it is not used or has just been given up (the
// file answers then).
template <class Call>
auto askSecretService(Call call, Ref<Error>* error) -> std::optional<decltype(call(error))> {
    if (!Keychain::usesSecretService()) return std::nullopt;
    Ref<Error> failure;
    auto answer = call(&failure);
    if (failure && failure->code() == kKeychainInteractionNotAllowed) {
        if (!secretServiceGivenUp.exchange(true)) {
            log::warn("{}: secrets are kept in the owner-only file {} from now on", failure->localizedDescription(),
                      SecretFile::path());
        }
        return std::nullopt;
    }
    if (failure && error) *error = failure;
    return answer;
}

}  // namespace

bool Keychain::usesSecretService() {
    static const bool secretService = [] {
        std::string whyNot;
        const bool available = SecretServiceStore::isAvailable(&whyNot);
        if (available) {
            log::info("Secrets are kept in the session's Secret Service");
        } else {
            log::info("Secrets are kept in the owner-only file {}: {}", SecretFile::path(), whyNot);
        }
        return available;
    }();
    return secretService && !secretServiceGivenUp;
}

std::optional<std::string> Keychain::password(const std::string& service, const std::string& account,
                                              Ref<Error>* error) {
    if (auto answer = askSecretService(
            [&](Ref<Error>* failure) { return SecretServiceStore::password(service, account, failure); }, error)) {
        return *answer;
    }
    return SecretFile::password(service, account, error);
}

bool Keychain::addPassword(const std::string& service, const std::string& account, const std::string& password,
                           Ref<Error>* error) {
    if (auto answer = askSecretService(
            [&](Ref<Error>* failure) { return SecretServiceStore::addPassword(service, account, password, failure); },
            error)) {
        return *answer;
    }
    return SecretFile::addPassword(service, account, password, error);
}

bool Keychain::updatePassword(const std::string& service, const std::string& account, const std::string& password,
                              Ref<Error>* error) {
    if (auto answer = askSecretService(
            [&](Ref<Error>* failure) {
                return SecretServiceStore::updatePassword(service, account, password, failure);
            },
            error)) {
        return *answer;
    }
    return SecretFile::updatePassword(service, account, password, error);
}

bool Keychain::deletePassword(const std::string& service, const std::string& account, Ref<Error>* error) {
    if (auto answer = askSecretService(
            [&](Ref<Error>* failure) { return SecretServiceStore::deletePassword(service, account, failure); },
            error)) {
        return *answer;
    }
    return SecretFile::deletePassword(service, account, error);
}

}  // namespace ns
