#include "platform/ns/SecretFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <system_error>

#include "platform/ns/DataFile.h"
#include "platform/ns/Dictionary.h"
#include "platform/ns/FileErrors.h"
#include "platform/ns/FileManager.h"
#include "platform/ns/Json.h"
#include "platform/ns/KeychainErrors.h"
#include "platform/ns/Log.h"
#include "platform/ns/Paths.h"
#include "platform/ns/String.h"

namespace ns {

namespace {

std::mutex gSecretFileMutex;

constexpr const char* kSecretsFileName = "secrets.json";

std::string folder() {
    return HomeDirectory() + "/Library/Secrets";
}

// Others could read the secrets through the folder or the file until now: it is made the owner's
// only, and said, since what it held may have been read.
void keepToOwner(int fd, const std::string& path, mode_t mode) {
    struct stat info {};
    if (::fstat(fd, &info) != 0 || (info.st_mode & 077) == 0) return;
    if (::fchmod(fd, mode) != 0) {
        log::error("{} is open to other users (mode {:o}) and could not be made the owner's only: {}", path,
                   info.st_mode & 07777, std::generic_category().message(errno));
        return;
    }
    log::warn("{} was open to other users (mode {:o}); it is now the owner's only ({:o})", path, info.st_mode & 07777,
              mode);
}

// Whether the path's last part is a link; errno kept.
bool isLink(const std::string& path) {
    const int failure = errno;
    struct stat info {};
    const bool link = ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
    errno = failure;
    return link;
}

// The folder of the secrets, open for one call, every step of which works from its descriptor: a
// link put in its place after it was opened is not followed.
class SecretsFolder {
public:
    SecretsFolder() = default;
    ~SecretsFolder() {
        if (fd_ >= 0) ::close(fd_);
    }
    SecretsFolder(const SecretsFolder&) = delete;
    SecretsFolder& operator=(const SecretsFolder&) = delete;

    // Opens the folder, made owner-only (0700) when `create` finds none; false, with errno set,
    // when it cannot be opened. A link in its place would take the secrets wherever it points: it
    // is moved aside, as an unreadable file is.
    bool open(bool create) {
        const std::string path = folder();
        for (int attempt = 0; attempt < 2; ++attempt) {
            fd_ = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (fd_ >= 0) {
                keepToOwner(fd_, path, 0700);
                return true;
            }
            if (isLink(path)) {
                if (!moveAsideCorruptFile(path, "a link, not a folder of its own")) return false;
            } else if (errno != ENOENT) {
                return false;
            }
            if (!create) {
                errno = ENOENT;
                return false;
            }
            if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
        }
        // A link put back in place of the folder each time it was made.
        errno = ELOOP;
        return false;
    }

    bool isOpen() const { return fd_ >= 0; }
    int fd() const { return fd_; }

private:
    int fd_ = -1;
};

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

// The file's bytes, or empty with the reason. Only the file itself is read, never what a link in
// its place points to.
Ref<Data> readSecrets(const SecretsFolder& secrets, Ref<Error>* error) {
    const std::string path = SecretFile::path();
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
Ref<MutableDictionary> load(SecretsFolder& secrets) {
    if (!secrets.open(false)) return make<MutableDictionary>();
    const std::string path = SecretFile::path();
    Ref<Error> error;
    auto data = readSecrets(secrets, &error);
    if (!data) {
        if (error->code() != FileReadNoSuchFileError) {
            moveAsideCorruptFileIn(secrets.fd(), kSecretsFileName, path, error->localizedDescription());
        }
        return make<MutableDictionary>();
    }
    auto items = cast<MutableDictionary>(
        JSONSerialization::JSONObjectWithData(*data, JSONSerialization::MutableContainers, &error));
    if (!wellFormed(items)) {
        moveAsideCorruptFileIn(secrets.fd(), kSecretsFileName, path,
                               error ? error->localizedDescription() : "not a table of services and accounts");
        return make<MutableDictionary>();
    }
    return items;
}

bool save(SecretsFolder& secrets, const Ref<MutableDictionary>& items, Ref<Error>* error) {
    Ref<Error> reason;
    auto data = JSONSerialization::dataWithJSONObject(items, &reason);
    if (data && FileManager::defaultManager()->createDirectoryAtPath(HomeDirectory() + "/Library", true, &reason)) {
        if (!secrets.isOpen() && !secrets.open(true)) {
            reason = fileError(false, "open the folder", folder(), errno);
        } else if (writeStateFileIn(secrets.fd(), kSecretsFileName, SecretFile::path(), *data, kSecretFileSizeLimit,
                                    &reason)) {
            return true;
        }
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
bool saveNewer(SecretsFolder& secrets, const Ref<MutableDictionary>& items, const std::string& service,
               const std::string& account, const std::optional<std::string>& password, Ref<Error>* error) {
    if (password) {
        accountsOf(*items, service, true)->setObject(str(*password), account);
    } else {
        removeAccount(*items, service, account);
    }
    accountsOf(*items, newerTableOf(service), true)->setObject(str("newer"), account);
    return save(secrets, items, error);
}

}  // namespace

std::string SecretFile::path() {
    return folder() + "/" + kSecretsFileName;
}

std::optional<std::string> SecretFile::password(const std::string& service, const std::string& account,
                                                Ref<Error>* error) {
    std::lock_guard lock(gSecretFileMutex);
    SecretsFolder secrets;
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
    SecretsFolder secrets;
    auto items = load(secrets);
    auto accounts = accountsOf(*items, service, true);
    if (accounts->objectForKey(account)) return fail(error, passwordItemDuplicate());
    return saveNewer(secrets, items, service, account, password, error);
}

bool SecretFile::updatePassword(const std::string& service, const std::string& account, const std::string& password,
                                Ref<Error>* error) {
    std::lock_guard lock(gSecretFileMutex);
    SecretsFolder secrets;
    auto items = load(secrets);
    auto accounts = accountsOf(*items, service, false);
    if (!accounts || !accounts->objectForKey(account)) return fail(error, passwordItemNotFound());
    return saveNewer(secrets, items, service, account, password, error);
}

bool SecretFile::deletePassword(const std::string& service, const std::string& account, Ref<Error>* error) {
    std::lock_guard lock(gSecretFileMutex);
    SecretsFolder secrets;
    auto items = load(secrets);
    const bool held = removeAccount(*items, service, account);
    if (!saveNewer(secrets, items, service, account, std::nullopt, error)) return false;
    return held || fail(error, passwordItemNotFound());
}

bool SecretFile::isNewerThanSecretService(const std::string& service, const std::string& account) {
    std::lock_guard lock(gSecretFileMutex);
    SecretsFolder secrets;
    auto items = load(secrets);
    auto accounts = accountsOf(*items, newerTableOf(service), false);
    return accounts && accounts->objectForKey(account);
}

bool SecretFile::replacePassword(const std::string& service, const std::string& account,
                                 const std::optional<std::string>& password, Ref<Error>* error) {
    std::lock_guard lock(gSecretFileMutex);
    SecretsFolder secrets;
    auto items = load(secrets);
    return saveNewer(secrets, items, service, account, password, error);
}

bool SecretFile::forgetPassword(const std::string& service, const std::string& account, Ref<Error>* error) {
    std::lock_guard lock(gSecretFileMutex);
    SecretsFolder secrets;
    auto items = load(secrets);
    const bool held = removeAccount(*items, service, account);
    const bool marked = removeAccount(*items, newerTableOf(service), account);
    return !(held || marked) || save(secrets, items, error);
}

}  // namespace ns
