/*
 * Keeps generic passwords as one JSON table that maps services to accounts to password strings.
 * The whole table is read on every call and written back whole after each change. Each public call
 * takes the process-wide mutex, then calls load, which opens the folder and may move a damaged
 * file aside. It edits the in-memory table and writes it through save, which reuses the folder
 * descriptor load left in `secrets` or creates the folder if load found none. Changes go through
 * saveNewer, which also records the account in the service's marks table; forgetPassword clears
 * both entries.
 */
#include "platform/ns/SecretFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/ns/DataFile.h"
#include "platform/ns/Dictionary.h"
#include "platform/ns/FileErrors.h"
#include "platform/ns/HomeFolder.h"
#include "platform/ns/Json.h"
#include "platform/ns/KeychainErrors.h"
#include "platform/ns/Log.h"
#include "platform/ns/Paths.h"
#include "platform/ns/String.h"

namespace ns {

namespace {

// Serializes each call's load, edit and save among this process's threads, so two threads cannot
// both load one table and have the later save drop the other's change.
std::mutex gSecretFileMutex;

constexpr const char* kSecretsFileName = "secrets.json";

constexpr const char* kSecretsFolder = "Library/Secrets";

// The folder of the secrets, opened for one call, every step of which works from its descriptor: a
// link put in its place after it was opened is not followed.
HomeFolder openSecretsFolder(HomeFolder::Missing missing) {
    return HomeFolder::open(HomeDirectory(), kSecretsFolder, missing);
}

// Each copy set aside holds the secrets as they were when it was damaged: only the newest, `kept`,
// stays for recovery, so that one damaged file after another does not leave a copy of the token
// each time.
void removeOlderCopiesAside(const HomeFolder& secrets, const std::string& kept) {
    const std::string prefix = std::string(kSecretsFileName) + ".corrupt-";
    // A folder whose entries cannot be listed counts as having none, so nothing is removed.
    for (const std::string& name : entryNamesIn(secrets.fd()).value_or(std::vector<std::string>())) {
        // For example, with the prefix "secrets.json.corrupt-", every copy set aside earlier
        // matches, and all but `kept` are unlinked.
        if (!name.starts_with(prefix) || name == kept) continue;
        if (::unlinkat(secrets.fd(), name.c_str(), 0) != 0) {
            log::error("The older copy of the secrets {}/{} stays: {}", secrets.path(), name,
                       std::generic_category().message(errno));
        }
    }
}

void moveAsideDamagedSecrets(const HomeFolder& secrets, std::string_view reason) {
    const auto moved = moveAsideCorruptFileIn(secrets.fd(), kSecretsFileName, SecretFile::path(), reason);
    // The answer is a path, but the folder's entries are bare names; when the path has no slash,
    // rfind gives npos, and npos + 1 wraps to 0, so the whole string is kept.
    if (moved) removeOlderCopiesAside(secrets, moved->substr(moved->rfind('/') + 1));
}

// A table of services, each a table of accounts and their passwords.
bool wellFormed(const Ref<MutableDictionary>& items) {
    // A null table, for example JSON whose top level is an array, fails here.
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

// The file's bytes, or empty with the reason. Only the file itself is read, never what a link in
// its place points to.
Ref<Data> readSecrets(const HomeFolder& secrets, Ref<Error>* error) {
    const std::string path = SecretFile::path();
    // O_NOFOLLOW makes a link in the file's place fail to open, and O_NONBLOCK keeps a FIFO found
    // there from making the open wait for a writer.
    int fd = ::openat(secrets.fd(), kSecretsFileName, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        fail(error, fileError(true, "read", path, errno));
        return {};
    }
    keepToOwner(fd, path, 0600);
    auto data = dataWithContentsOfOpenFile(fd, path, error, kSecretFileSizeLimit);
    ::close(fd);
    return data;
}

// An unreadable file is moved aside rather than overwritten by the next change.
Ref<MutableDictionary> load(HomeFolder& secrets) {
    // The folder is assigned to the caller's `secrets` so that save writes through the same
    // descriptor; a missing folder is not created on a read, and an empty table is answered
    // instead.
    secrets = openSecretsFolder(HomeFolder::Missing::Fail);
    if (!secrets.isOpen()) return make<MutableDictionary>();
    Ref<Error> error;
    auto data = readSecrets(secrets, &error);
    if (!data) {
        // Only a missing file counts as an empty table; any other failure, such as a link refused
        // by O_NOFOLLOW, moves the file aside before the next save can replace it.
        if (error->code() != FileReadNoSuchFileError) moveAsideDamagedSecrets(secrets, error->localizedDescription());
        return make<MutableDictionary>();
    }
    // The cast gives null when the top level is not a mutable dictionary; MutableContainers lets
    // accountsOf and removeAccount edit the nested tables in place.
    auto items = cast<MutableDictionary>(
        JSONSerialization::JSONObjectWithData(*data, JSONSerialization::MutableContainers, &error));
    if (!wellFormed(items)) {
        // When the JSON parsed but has the wrong shape, `error` stays empty, so the fixed reason
        // is used.
        moveAsideDamagedSecrets(secrets,
                                error ? error->localizedDescription() : "not a table of services and accounts");
        return make<MutableDictionary>();
    }
    return items;
}

bool save(HomeFolder& secrets, const Ref<MutableDictionary>& items, Ref<Error>* error) {
    Ref<Error> reason;
    // A failure while serializing, opening the folder or writing is wrapped as a kKeychainIOError
    // with its reason.
    auto data = JSONSerialization::dataWithJSONObject(items, &reason);
    if (data) {
        // The folder is opened only when load found none; Make creates it.
        if (!secrets.isOpen()) secrets = openSecretsFolder(HomeFolder::Missing::Make);
        if (!secrets.isOpen()) {
            // errno is read straight after the folder open failed, before another call can change
            // it.
            reason = fileError(false, "open the folder", secrets.path(), errno);
        } else if (writeStateFileIn(secrets.fd(), kSecretsFileName, SecretFile::path(), *data, kSecretFileSizeLimit,
                                    &reason)) {
            return true;
        }
    }
    return fail(
        error, passwordItemError(kKeychainIOError, "The secrets cannot be written: " + reason->localizedDescription()));
}

// With `create`, a missing table is added under the service so the caller can set into it
// directly; without it, the answer may be null.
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
    // For example, "mail" gives "newer than the keyring: mail", a top-level entry checked by
    // wellFormed like any service.
    return "newer than the keyring: " + service;
}

// Removes the account from the table; answers whether it was there.
bool removeAccount(MutableDictionary& items, const std::string& table, const std::string& account) {
    auto accounts = accountsOf(items, table, false);
    if (!accounts || !accounts->objectForKey(account)) return false;
    accounts->removeObjectForKey(account);
    // An emptied table is dropped: removing the only account of "mail" removes "mail" itself.
    if (accounts->empty()) items.removeObjectForKey(table);
    return true;
}

// Keeps the password, or its absence, marked newer than the Secret Service's copy.
bool saveNewer(HomeFolder& secrets, const Ref<MutableDictionary>& items, const std::string& service,
               const std::string& account, const std::optional<std::string>& password, Ref<Error>* error) {
    if (password) {
        accountsOf(*items, service, true)->setObject(str(*password), account);
    } else {
        removeAccount(*items, service, account);
    }
    // The mark is set on a delete as well, so an absence also counts as newer.
    accountsOf(*items, newerTableOf(service), true)->setObject(str("newer"), account);
    return save(secrets, items, error);
}

}  // namespace

std::string SecretFile::path() {
    return HomeDirectory() + "/" + kSecretsFolder + "/" + kSecretsFileName;
}

std::optional<std::string> SecretFile::password(const std::string& service, const std::string& account,
                                                Ref<Error>* error) {
    std::lock_guard lock(gSecretFileMutex);
    HomeFolder secrets;
    auto items = load(secrets);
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
    HomeFolder secrets;
    auto items = load(secrets);
    auto accounts = accountsOf(*items, service, true);
    // accountsOf has added an empty table by now, but a duplicate returns before save, so that
    // table is never written.
    if (accounts->objectForKey(account)) return fail(error, passwordItemDuplicate());
    return saveNewer(secrets, items, service, account, password, error);
}

bool SecretFile::updatePassword(const std::string& service, const std::string& account, const std::string& password,
                                Ref<Error>* error) {
    std::lock_guard lock(gSecretFileMutex);
    HomeFolder secrets;
    auto items = load(secrets);
    auto accounts = accountsOf(*items, service, false);
    if (!accounts || !accounts->objectForKey(account)) return fail(error, passwordItemNotFound());
    return saveNewer(secrets, items, service, account, password, error);
}

bool SecretFile::deletePassword(const std::string& service, const std::string& account, Ref<Error>* error) {
    std::lock_guard lock(gSecretFileMutex);
    HomeFolder secrets;
    auto items = load(secrets);
    const bool held = removeAccount(*items, service, account);
    // The save runs even when nothing was held, so the deletion is still marked. Deleting an
    // unknown "mail"/"bob" writes the mark and then answers false with passwordItemNotFound. A
    // failed save answers false with the write error instead.
    if (!saveNewer(secrets, items, service, account, std::nullopt, error)) return false;
    return held || fail(error, passwordItemNotFound());
}

bool SecretFile::isNewerThanSecretService(const std::string& service, const std::string& account) {
    std::lock_guard lock(gSecretFileMutex);
    HomeFolder secrets;
    // The file is only read here, never saved.
    auto items = load(secrets);
    auto accounts = accountsOf(*items, newerTableOf(service), false);
    return accounts && accounts->objectForKey(account);
}

bool SecretFile::replacePassword(const std::string& service, const std::string& account,
                                 const std::optional<std::string>& password, Ref<Error>* error) {
    std::lock_guard lock(gSecretFileMutex);
    HomeFolder secrets;
    auto items = load(secrets);
    // There is no existence check: an add, update or delete of any item is kept and marked.
    return saveNewer(secrets, items, service, account, password, error);
}

bool SecretFile::forgetPassword(const std::string& service, const std::string& account, Ref<Error>* error) {
    std::lock_guard lock(gSecretFileMutex);
    HomeFolder secrets;
    auto items = load(secrets);
    const bool held = removeAccount(*items, service, account);
    const bool marked = removeAccount(*items, newerTableOf(service), account);
    // The file is saved only when something was removed: with neither a password nor a mark, the
    // answer is true and nothing is written.
    return !(held || marked) || save(secrets, items, error);
}

}  // namespace ns
