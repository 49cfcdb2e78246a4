#include "platform/ns/SecretFile.h"

#include <sys/stat.h>

#include <mutex>

#include "platform/ns/DataFile.h"
#include "platform/ns/Dictionary.h"
#include "platform/ns/FileErrors.h"
#include "platform/ns/FileManager.h"
#include "platform/ns/Json.h"
#include "platform/ns/KeychainErrors.h"
#include "platform/ns/Paths.h"
#include "platform/ns/String.h"

namespace ns {

namespace {

std::mutex gSecretFileMutex;

std::string folder() {
    return HomeDirectory() + "/Library/Secrets";
}

// A table of services, each a table of accounts and their passwords.
bool wellFormed(const Ref<MutableDictionary>& items) {
    if (!items) return false;
    for (const auto& service : *items) {
        auto accounts = cast<Dictionary>(service.second);
        if (!accounts) return false;
        for (const auto& account : *accounts) {
            if (!cast<String>(account.second)) return false;
        }
    }
    return true;
}

// An unreadable file is moved aside rather than overwritten by the next change.
Ref<MutableDictionary> load() {
    std::string path = SecretFile::path();
    Ref<Error> error;
    auto data = dataWithContentsOfFile(path, &error, kStateFileSizeLimit);
    if (!data) {
        if (error->code() != FileReadNoSuchFileError) moveAsideCorruptFile(path, error->localizedDescription());
        return make<MutableDictionary>();
    }
    auto items = cast<MutableDictionary>(
        JSONSerialization::JSONObjectWithData(*data, JSONSerialization::MutableContainers, &error));
    if (!wellFormed(items)) {
        moveAsideCorruptFile(path, error ? error->localizedDescription() : "not a table of services and accounts");
        return make<MutableDictionary>();
    }
    return items;
}

bool save(const Ref<MutableDictionary>& items, Ref<Error>* error) {
    Ref<Error> reason;
    auto data = JSONSerialization::dataWithJSONObject(items, &reason);
    if (data && FileManager::defaultManager()->createDirectoryAtPath(HomeDirectory() + "/Library", true, &reason)) {
        // Owner-only from the moment it exists; an existing folder keeps what it has.
        ::mkdir(folder().c_str(), 0700);
        if (writeStateFile(*data, SecretFile::path(), &reason)) return true;
    }
    return fail(
        error, passwordItemError(kKeychainIOError, "The secrets cannot be written: " + reason->localizedDescription()));
}

Ref<MutableDictionary> accountsOf(MutableDictionary& items, const std::string& service, bool create) {
    auto accounts = cast<MutableDictionary>(items.objectForKey(service));
    if (!accounts && create) {
        accounts = make<MutableDictionary>();
        items.setObject(accounts, service);
    }
    return accounts;
}

// The table of the service's accounts whose entry is newer than the Secret Service's copy.
std::string newerTableOf(const std::string& service) {
    return "newer than the keyring: " + service;
}

// Removes the account from the table; answers whether it was there.
bool removeAccount(MutableDictionary& items, const std::string& table, const std::string& account) {
    auto accounts = accountsOf(items, table, false);
    if (!accounts || !accounts->objectForKey(account)) return false;
    accounts->removeObjectForKey(account);
    if (accounts->empty()) items.removeObjectForKey(table);
    return true;
}

// Keeps the password, or its absence, marked newer than the Secret Service's copy.
bool saveNewer(const Ref<MutableDictionary>& items, const std::string& service, const std::string& account,
               const std::optional<std::string>& password, Ref<Error>* error) {
    if (password) {
        accountsOf(*items, service, true)->setObject(str(*password), account);
    } else {
        removeAccount(*items, service, account);
    }
    accountsOf(*items, newerTableOf(service), true)->setObject(str("newer"), account);
    return save(items, error);
}

}  // namespace

std::string SecretFile::path() {
    return folder() + "/secrets.json";
}

std::optional<std::string> SecretFile::password(const std::string& service, const std::string& account,
                                                Ref<Error>* error) {
    std::lock_guard lock(gSecretFileMutex);
    auto items = load();
    auto accounts = accountsOf(*items, service, false);
    auto password = accounts ? cast<String>(accounts->objectForKey(account)) : Ref<String>();
    if (!password) {
        fail(error, passwordItemNotFound());
        return std::nullopt;
    }
    return password->str();
}

bool SecretFile::addPassword(const std::string& service, const std::string& account, const std::string& password,
                             Ref<Error>* error) {
    std::lock_guard lock(gSecretFileMutex);
    auto items = load();
    auto accounts = accountsOf(*items, service, true);
    if (accounts->objectForKey(account)) return fail(error, passwordItemDuplicate());
    return saveNewer(items, service, account, password, error);
}

bool SecretFile::updatePassword(const std::string& service, const std::string& account, const std::string& password,
                                Ref<Error>* error) {
    std::lock_guard lock(gSecretFileMutex);
    auto items = load();
    auto accounts = accountsOf(*items, service, false);
    if (!accounts || !accounts->objectForKey(account)) return fail(error, passwordItemNotFound());
    return saveNewer(items, service, account, password, error);
}

bool SecretFile::deletePassword(const std::string& service, const std::string& account, Ref<Error>* error) {
    std::lock_guard lock(gSecretFileMutex);
    auto items = load();
    const bool held = removeAccount(*items, service, account);
    if (!saveNewer(items, service, account, std::nullopt, error)) return false;
    return held || fail(error, passwordItemNotFound());
}

bool SecretFile::isNewerThanSecretService(const std::string& service, const std::string& account) {
    std::lock_guard lock(gSecretFileMutex);
    auto items = load();
    auto accounts = accountsOf(*items, newerTableOf(service), false);
    return accounts && accounts->objectForKey(account);
}

bool SecretFile::replacePassword(const std::string& service, const std::string& account,
                                 const std::optional<std::string>& password, Ref<Error>* error) {
    std::lock_guard lock(gSecretFileMutex);
    return saveNewer(load(), service, account, password, error);
}

bool SecretFile::forgetPassword(const std::string& service, const std::string& account, Ref<Error>* error) {
    std::lock_guard lock(gSecretFileMutex);
    auto items = load();
    const bool held = removeAccount(*items, service, account);
    const bool marked = removeAccount(*items, newerTableOf(service), account);
    return !(held || marked) || save(items, error);
}

}  // namespace ns
