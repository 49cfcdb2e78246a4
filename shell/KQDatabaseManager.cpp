#include "shell/KQDatabaseManager.h"

#include <sys/stat.h>

#include <algorithm>
#include <fmt/format.h>

#include "foundation/DictionaryTypeCast.h"
#include "platform/ns/Bundle.h"
#include "platform/ns/Digest.h"
#include "platform/ns/FileManager.h"
#include "platform/ns/Hex.h"
#include "platform/ns/Number.h"
#include "platform/ns/Paths.h"
#include "platform/ns/String.h"
#include "platform/ns/UserDefaults.h"
#include "platform/ns/Uuid.h"

namespace {

constexpr std::size_t kLongestPlainUserID = 64;
// Begins the name part of an id that is not a plain name part: "=" is no plain id's character, so
// a digest's name can never be an account's own id (a 64-digit hex id is a plain one).
constexpr const char* kDigestNamePrefix = "sha256=";

bool isPlainFileNamePart(const std::string& text) {
    if (text.empty() || text.size() > kLongestPlainUserID || text == "." || text == "..") return false;
    return std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
               c == '@' || c == '.';
    });
}

}  // namespace

KQDatabaseManager::KQDatabaseManager(std::string userID)
    : userID_(std::move(userID)), databaseFileDirectory_(databaseFileDirectory()) {}

std::string KQDatabaseManager::databaseFileDirectory() {
    auto folders = ns::SearchPathForDirectoriesInDomains(ns::SearchPathDirectory::Document, ns::UserDomainMask, true);
    return folders.empty() ? std::string() : folders.back();
}

std::optional<std::string> KQDatabaseManager::databaseTemplateFilePath() {
    return ns::Bundle::mainBundle()->pathForResource("morvadel", "dat");
}

std::string KQDatabaseManager::fileNamePartOfUserID(const std::string& userID) {
    return isPlainFileNamePart(userID) ? userID : kDigestNamePrefix + digestOfUserID(userID);
}

std::string KQDatabaseManager::digestOfUserID(const std::string& userID) {
    return ns::lowercaseHex(ns::sha256Digest(userID));
}

std::int64_t KQDatabaseManager::versionRecordedFor(const std::string& key) {
    auto info = ns::UserDefaults::standardUserDefaults()->dictionaryForKey(KQDatabaseInfoKey);
    return lz_integerForKey(lz_dictForKey(info, KQDatabaseInfoUserDatabasesKey), key);
}

std::uint64_t KQDatabaseManager::currentDatabaseVersion() const {
    std::int64_t version = versionRecordedFor(fileNamePartOfUserID(userID_));
    // Recorded under the id itself before the record took the file's name part.
    if (version <= 0 && !isPlainFileNamePart(userID_)) version = versionRecordedFor(userID_);
    return version > 0 ? static_cast<std::uint64_t>(version) : 0;
}

void KQDatabaseManager::markDatabaseAsVersion(std::int64_t version) {
    auto defaults = ns::UserDefaults::standardUserDefaults();
    auto info = defaults->dictionaryForKey(KQDatabaseInfoKey);
    auto infoCopy = info ? info->mutableCopy() : ns::make<ns::MutableDictionary>();
    auto databases = lz_dictForKey(info, KQDatabaseInfoUserDatabasesKey);
    auto databasesCopy = databases ? databases->mutableCopy() : ns::make<ns::MutableDictionary>();
    // Under the file's name part, which the defaults can always keep (an id may hold a NUL).
    databasesCopy->setObject(ns::Number::withInt(version), fileNamePartOfUserID(userID_));
    infoCopy->setObject(databasesCopy, KQDatabaseInfoUserDatabasesKey);
    defaults->setObject(infoCopy, KQDatabaseInfoKey);
    defaults->synchronize();
}

std::string KQDatabaseManager::databaseFilePathOfVersion(std::int64_t version) const {
    return fmt::format("{}/db_{}_{}.dat", databaseFileDirectory_, version, fileNamePartOfUserID(userID_));
}

void KQDatabaseManager::copyDatabaseTemplateFileToPath(const std::string& path) const {
    auto templatePath = databaseTemplateFilePath();
    if (!templatePath) return;
    // Beside the destination, so that the rename never crosses file systems.
    std::string temporary = fmt::format("{}/.copying-{}.dat", databaseFileDirectory_, ns::newUUIDString());
    auto files = ns::FileManager::defaultManager();
    // The copy is the owner's alone before it takes its name: it will hold names, phone numbers
    // and addresses.
    if (files->copyItemAtPath(*templatePath, temporary) && ::chmod(temporary.c_str(), 0600) == 0 &&
        files->moveItemAtPath(temporary, path)) {
        return;
    }
    if (files->fileExistsAtPath(temporary)) files->removeItemAtPath(temporary);
}

void KQDatabaseManager::adoptFileNamedByDigestAlone(std::int64_t version, const std::string& path) const {
    // Before digests were named apart, an id that is no plain name part used its bare digest,
    // which an account of that very id would have used as well. The file moves to the new name
    // only when this account's own record vouches for it and no account of the digest's id has one.
    if (isPlainFileNamePart(userID_) || versionRecordedFor(userID_) <= 0) return;
    const std::string digest = digestOfUserID(userID_);
    if (versionRecordedFor(digest) > 0) return;
    const std::string bare = fmt::format("{}/db_{}_{}.dat", databaseFileDirectory_, version, digest);
    auto files = ns::FileManager::defaultManager();
    if (files->fileExistsAtPath(bare)) files->moveItemAtPath(bare, path);
}

void KQDatabaseManager::handFileToTheIdOfThisDigest(std::int64_t version, const std::string& path) const {
    // The other side of the take-over: this account's id may be the bare digest of an id that is
    // no plain name part, whose file then stands at this account's name. Without a record of its
    // own this account never used that file; the account whose id's record vouches for it gets it
    // under its new name, whichever of the two opens first after the names were set apart.
    if (!isPlainFileNamePart(userID_)) return;
    auto info = ns::UserDefaults::standardUserDefaults()->dictionaryForKey(KQDatabaseInfoKey);
    auto databases = lz_dictForKey(info, KQDatabaseInfoUserDatabasesKey);
    if (!databases) return;
    for (const auto& entry : *databases) {
        auto id = ns::cast<ns::String>(entry.first);
        if (!id || isPlainFileNamePart(id->str()) || lz_integerForKey(databases, id->str()) != version ||
            digestOfUserID(id->str()) != userID_) {
            continue;
        }
        const std::string owned = ns::make<KQDatabaseManager>(id->str())->databaseFilePathOfVersion(version);
        auto files = ns::FileManager::defaultManager();
        if (!files->fileExistsAtPath(owned)) files->moveItemAtPath(path, owned);
        return;
    }
}

std::optional<std::string> KQDatabaseManager::upgradedDatabaseFilePath() {
    std::uint64_t version = currentDatabaseVersion();
    const std::int64_t fileVersion = version == 0 ? 1 : static_cast<std::int64_t>(version);
    std::string path = databaseFilePathOfVersion(fileVersion);
    auto files = ns::FileManager::defaultManager();
    if (version == 0 && files->fileExistsAtPath(path)) handFileToTheIdOfThisDigest(fileVersion, path);
    if (!files->fileExistsAtPath(path)) adoptFileNamedByDigestAlone(fileVersion, path);
    if (!files->fileExistsAtPath(path)) copyDatabaseTemplateFileToPath(path);
    if (!files->fileExistsAtPath(path)) return std::nullopt;
    if (versionRecordedFor(fileNamePartOfUserID(userID_)) <= 0) markDatabaseAsVersion(fileVersion);
    return path;
}
