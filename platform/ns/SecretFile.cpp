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
    accounts->setObject(str(password), account);
    return save(items, error);
}

bool SecretFile::updatePassword(const std::string& service, const std::string& account, const std::string& password,
                                Ref<Error>* error) {
    std::lock_guard lock(gSecretFileMutex);
    auto items = load();
    auto accounts = accountsOf(*items, service, false);
    if (!accounts || !accounts->objectForKey(account)) return fail(error, passwordItemNotFound());
    accounts->setObject(str(password), account);
    return save(items, error);
}

bool SecretFile::deletePassword(const std::string& service, const std::string& account, Ref<Error>* error) {
    std::lock_guard lock(gSecretFileMutex);
    auto items = load();
    auto accounts = accountsOf(*items, service, false);
    if (!accounts || !accounts->objectForKey(account)) return fail(error, passwordItemNotFound());
    accounts->removeObjectForKey(account);
    if (accounts->empty()) items->removeObjectForKey(service);
    return save(items, error);
}

}  // namespace ns
