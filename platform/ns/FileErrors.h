#pragma once

// The errors the file functions report: the Cocoa domain (Error.h) and its file codes, with the path
// under "NSFilePath" and the system's error number as an underlying POSIX-domain error.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ns/Error.h"

namespace ns {

inline constexpr const char* kPOSIXErrorDomain = "NSPOSIXErrorDomain";
inline constexpr const char* kFilePathErrorKey = "NSFilePath";

enum FileErrorCode : std::int64_t {
    FileNoSuchFileError = 4,
    FileReadUnknownError = 256,
    FileReadNoPermissionError = 257,
    FileReadNoSuchFileError = 260,
    FileReadTooLargeError = 263,
    FileWriteUnknownError = 512,
    FileWriteNoPermissionError = 513,
    FileWriteFileExistsError = 516,
    FileWriteOutOfSpaceError = 640,
};

// An error for a failed read (reading = true) or write of `path` after the system reported
// `errorNumber` (0 when no system call failed). The code follows the error number: a missing file,
// a refused permission, an existing target, a full disk, else the unknown read or write error.
Ref<Error> fileError(bool reading, std::string_view action, const std::string& path, int errorNumber);

// Stores the error through the pointer when there is one; answers false for `return fail(...)`.
inline bool fail(Ref<Error>* out, Ref<Error> error) {
    if (out) *out = std::move(error);
    return false;
}

}  // namespace ns
