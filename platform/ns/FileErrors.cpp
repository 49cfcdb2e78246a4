/*
 * Turns a failed file operation into a Cocoa-domain error whose code is chosen from errno and
 * whose user info holds the path, a readable description and, when errno is set, the POSIX error
 * beneath it.
 */
#include "platform/ns/FileErrors.h"

#include <cerrno>
#include <system_error>

#include <fmt/format.h>

namespace ns {

namespace {

std::int64_t codeFor(bool reading, int errorNumber) {
    switch (errorNumber) {
        case ENOENT:
        // The same errno gives different codes for reads and writes: ENOENT is 260 on a read, 4 on
        // a write.
        case ENOTDIR: return reading ? FileReadNoSuchFileError : FileNoSuchFileError;
        case EACCES:
        case EPERM:
        case EROFS: return reading ? FileReadNoPermissionError : FileWriteNoPermissionError;
        case EEXIST: return FileWriteFileExistsError;
        case EFBIG: return reading ? FileReadTooLargeError : FileWriteUnknownError;
        case ENOSPC:
        case EDQUOT: return FileWriteOutOfSpaceError;
        default: return reading ? FileReadUnknownError : FileWriteUnknownError;
    }
}

}  // namespace

Ref<Error> fileError(bool reading, std::string_view action, const std::string& path, int errorNumber) {
    auto info = MutableDictionary::of({{kFilePathErrorKey, str(path)}});
    std::string description = fmt::format("Could not {} \"{}\"", action, path);
    // With 0 no system message or underlying error is added, and the code falls to the unknown
    // read or write error.
    if (errorNumber != 0) {
        description += fmt::format(": {}", std::generic_category().message(errorNumber));
        info->setObject(Error::make(kPOSIXErrorDomain, errorNumber), kUnderlyingErrorKey);
    }
    // Set last so it includes the system message, e.g. Could not remove "/a": No such file or
    // directory.
    info->setObject(str(description), kLocalizedDescriptionKey);
    return Error::make(kCocoaErrorDomain, codeFor(reading, errorNumber), info);
}

}  // namespace ns
