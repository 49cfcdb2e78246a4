#pragma once

// Generic passwords by service and account in one plain file, for a session without a Secret
// Service: "<home>/Library/Secrets/secrets.json", readable by the owner only (0600, in a 0700
// folder; a folder or file found open to others is tightened so and logged) and replaced
// atomically on every change. Every call reads the file, so separate processes on the same home
// see each other's items. A link in place of the file, of its folder or of "Library" is moved
// aside, never followed (see HomeFolder). A file that cannot be read is moved aside too, and only
// the newest copy set aside is kept: each holds the secrets as they were.
//
// The file stands in for the Secret Service when that is not used, so what it is told is newer
// than the Secret Service's copy of the item, which may have been left behind (a keyring locked or
// stalled, a call given up but carried out later): every change marks the item so, a delete too,
// even of an item the file did not have. The marks are a table beside the service's, named
// "newer than the keyring: <service>", of the same shape: a reader of the plain layout still reads
// the file.

#include <cstddef>
#include <optional>
#include <string>

#include "platform/ns/Error.h"

namespace ns {

// The most bytes the file holds. It keeps a few secrets (a token of a few KiB at most per account,
// the device id, the marks): 64 KiB holds tens of accounts with room, and a read and an update of
// it cost milliseconds where a file of the general state-file bound cost a third of a second. A
// longer file is moved aside unread; a change that would pass the bound is refused, the file left
// as it was.
inline constexpr std::size_t kSecretFileSizeLimit = 64u << 10;

class SecretFile {
public:
    static std::optional<std::string> password(const std::string& service, const std::string& account,
                                               Ref<Error>* error = nullptr);
    static bool addPassword(const std::string& service, const std::string& account, const std::string& password,
                            Ref<Error>* error = nullptr);
    static bool updatePassword(const std::string& service, const std::string& account, const std::string& password,
                               Ref<Error>* error = nullptr);
    static bool deletePassword(const std::string& service, const std::string& account, Ref<Error>* error = nullptr);

    // Whether the file's password of the item, or its absence, is newer than the Secret Service's.
    static bool isNewerThanSecretService(const std::string& service, const std::string& account);
    // Keeps the password, or its absence, whether or not the item exists.
    static bool replacePassword(const std::string& service, const std::string& account,
                                const std::optional<std::string>& password, Ref<Error>* error = nullptr);
    // Drops the item's password and mark once the Secret Service holds its newest copy; writes
    // nothing when the file has neither.
    static bool forgetPassword(const std::string& service, const std::string& account, Ref<Error>* error = nullptr);

    // The file of the current application home.
    static std::string path();
};

}  // namespace ns
