#pragma once

// Finds the per-account database file in Documents, makes it on first use from the bundle's
// template "morvadel.dat", and records in the user defaults which version of the file each
// account uses. It runs no SQL: the account store opens its database queue on the path answered.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/ns/Object.h"

inline constexpr const char* KQDatabaseInfoKey = "DatabaseInfo";
inline constexpr const char* KQDatabaseInfoUserDatabasesKey = "UserDatabases";

class KQDatabaseManager : public ns::Object {
    NS_OBJECT(KQDatabaseManager, ns::Object)
public:
    // Keeps the account id and the Documents directory.
    explicit KQDatabaseManager(std::string userID);

    // The application's Documents directory.
    static std::string databaseFileDirectory();
    // The template in the main bundle, when it is there.
    static std::optional<std::string> databaseTemplateFilePath();
    // The part of the file name that stands for an account id: the id itself when it is a plain
    // file-name part (letters, digits, "-", "_", "@" and "."; not "." or ".."; at most 64
    // characters), else "sha256=" and its SHA-256 in hex, so that the file always lies directly
    // in Documents and no other account's id names the same file.
    static std::string fileNamePartOfUserID(const std::string& userID);

    const std::string& userID() const { return userID_; }

    // The version recorded for the account, 0 when none is.
    std::uint64_t currentDatabaseVersion() const;
    // Records the version under "DatabaseInfo"/"UserDatabases", keyed by the id's file-name part,
    // keeping every other entry.
    void markDatabaseAsVersion(std::int64_t version);
    // "<Documents>/db_<version>_<id>.dat".
    std::string databaseFilePathOfVersion(std::int64_t version) const;
    // Copies the template to the path through a temporary file that is renamed into place only
    // when nothing is there, so that a failed copy leaves nothing at the path and a file already
    // there is never replaced.
    void copyDatabaseTemplateFileToPath(const std::string& path) const;

    // The path of the account's file, copied from the template when no file stands there; the
    // version is recorded once a file stands there. A file that an id that is no plain name part
    // made under its bare digest before stays that account's, whichever of it and the account of
    // the digest's id opens first. Nothing when no file can be made: a queue opened on the path
    // would create an empty database that every later use would take for the template.
    std::optional<std::string> upgradedDatabaseFilePath();

private:
    static std::string digestOfUserID(const std::string& userID);
    static std::int64_t versionRecordedFor(const std::string& key);
    void adoptFileNamedByDigestAlone(std::int64_t version, const std::string& path) const;
    // This account has no record and a file stands at its name: when its id is the digest of a
    // recorded id that is no plain name part, the file goes to that account.
    void handFileToTheIdOfThisDigest(std::int64_t version, const std::string& path) const;

    std::string userID_;
    std::string databaseFileDirectory_;
};
