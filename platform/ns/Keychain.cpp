#include "platform/ns/Keychain.h"

#include <atomic>
#include <mutex>
#include <set>
#include <string>
#include <utility>

#include "platform/ns/FileErrors.h"
#include "platform/ns/Log.h"
#include "platform/ns/SecretFile.h"
#include "platform/ns/SecretServiceStore.h"

namespace ns {

namespace {

// Set once the Secret Service asked the user something or stalled: from then on the file keeps the
// items.
std::atomic<bool> secretServiceGivenUp{false};

// One call at a time, so that an item's copy in the Secret Service and its mark in the file change
// together.
std::mutex keychainMutex;

// Items whose newer copy the file keeps for the rest of the process: the Secret Service asked the
// user or stalled when given it, and would again at each call on the item.
std::set<std::pair<std::string, std::string>> handoversGivenUp;

// Whether the Secret Service asked the user or stalled.
bool asksOrStalls(const Ref<Error>& failure) {
    return failure && failure->code() == kKeychainInteractionNotAllowed;
}

// Whether the failure gives the Secret Service up.
bool givesUp(const Ref<Error>& failure) {
    if (!asksOrStalls(failure)) return false;
    if (!secretServiceGivenUp.exchange(true)) {
        log::warn("{}: secrets are kept in the owner-only file {} from now on", failure->localizedDescription(),
                  SecretFile::path());
    }
    return true;
}

// Whether the Secret Service holds the newest copy of the item, once given the file's when that is
// newer (kept while the Secret Service was not used). Until then the file answers for the item. A
// Secret Service that asks or stalls when given the copy is given up for this item alone: the mark
// names it only, and the file's copies of the other items are no newer than the Secret Service's.
bool secretServiceHoldsNewest(const std::string& service, const std::string& account) {
    if (handoversGivenUp.contains({service, account})) return false;
    if (!SecretFile::isNewerThanSecretService(service, account)) return true;
    Ref<Error> failure;
    const auto password = SecretFile::password(service, account);
    const bool taken = password ? SecretServiceStore::setPassword(service, account, *password, &failure)
                                : SecretServiceStore::deletePassword(service, account, &failure) ||
                                      failure->code() == kKeychainItemNotFound;
    if (taken && SecretFile::forgetPassword(service, account, &failure)) return true;
    if (asksOrStalls(failure)) handoversGivenUp.insert({service, account});
    log::warn("The newer copy of a secret stays in {}: {}", SecretFile::path(), failure->localizedDescription());
    return false;
}

// Whether the Secret Service answers for the item in this call.
bool inSecretService(const std::string& service, const std::string& account) {
    return Keychain::usesSecretService() && secretServiceHoldsNewest(service, account);
}

// Stores through the Secret Service, whereupon a copy an earlier version kept in the file goes. A
// store the Secret Service gave up on goes to the file, marked newer than the copy the Secret
// Service keeps or may yet keep: the call was sent and may be carried out late.
template <class Store>
bool storeInSecretService(const std::string& service, const std::string& account, const std::string& password,
                          Store store, Ref<Error>* error) {
    Ref<Error> failure;
    if (store(&failure)) return SecretFile::forgetPassword(service, account, error);
    if (givesUp(failure)) return SecretFile::replacePassword(service, account, password, error);
    return fail(error, failure);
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
    std::lock_guard lock(keychainMutex);
    if (inSecretService(service, account)) {
        Ref<Error> failure;
        auto password = SecretServiceStore::password(service, account, &failure);
        if (!givesUp(failure)) {
            if (failure && error) *error = failure;
            return password;
        }
    }
    return SecretFile::password(service, account, error);
}

bool Keychain::addPassword(const std::string& service, const std::string& account, const std::string& password,
                           Ref<Error>* error) {
    std::lock_guard lock(keychainMutex);
    if (!inSecretService(service, account)) return SecretFile::addPassword(service, account, password, error);
    return storeInSecretService(
        service, account, password,
        [&](Ref<Error>* failure) { return SecretServiceStore::addPassword(service, account, password, failure); },
        error);
}

bool Keychain::updatePassword(const std::string& service, const std::string& account, const std::string& password,
                              Ref<Error>* error) {
    std::lock_guard lock(keychainMutex);
    if (!inSecretService(service, account)) return SecretFile::updatePassword(service, account, password, error);
    return storeInSecretService(
        service, account, password,
        [&](Ref<Error>* failure) { return SecretServiceStore::updatePassword(service, account, password, failure); },
        error);
}

bool Keychain::deletePassword(const std::string& service, const std::string& account, Ref<Error>* error) {
    std::lock_guard lock(keychainMutex);
    if (!inSecretService(service, account)) return SecretFile::deletePassword(service, account, error);
    Ref<Error> failure;
    const bool deleted = SecretServiceStore::deletePassword(service, account, &failure);
    if (!deleted && givesUp(failure)) return SecretFile::replacePassword(service, account, std::nullopt, error);
    if (!deleted && failure->code() != kKeychainItemNotFound) return fail(error, failure);
    // A copy an earlier version kept in the file goes too.
    const bool inFile = SecretFile::password(service, account).has_value();
    return SecretFile::forgetPassword(service, account, error) &&
           (deleted || inFile || fail(error, passwordItemNotFound()));
}

}  // namespace ns
