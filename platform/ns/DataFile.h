#pragma once

// Reading and writing whole files.

#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

#include "platform/ns/Data.h"
#include "platform/ns/Error.h"

namespace ns {

// The most bytes read from a file the platform keeps its own state in (user defaults, keychain,
// bundle property lists): such a file is never legitimately larger.
inline constexpr std::size_t kStateFileSizeLimit = 16u << 20;

// The file's bytes, or empty (with the reason through `error`) when it cannot be read. Only a
// regular file is read: a FIFO, device or socket could block for ever or never end. A file
// longer than `limit` bytes is refused with FileReadTooLargeError.
Ref<Data> dataWithContentsOfFile(const std::string& path, Ref<Error>* error = nullptr,
                                 std::size_t limit = std::numeric_limits<std::size_t>::max());
// As dataWithContentsOfFile, for the entry `name` of a folder given by its descriptor (`path`
// naming it in errors): a link in its place is refused, not followed.
Ref<Data> dataWithContentsOfFileIn(int folder, const std::string& name, const std::string& path,
                                   Ref<Error>* error = nullptr,
                                   std::size_t limit = std::numeric_limits<std::size_t>::max());
// As dataWithContentsOfFile, for a file already open (and left open), `path` naming it in errors.
Ref<Data> dataWithContentsOfOpenFile(int fd, const std::string& path, Ref<Error>* error = nullptr,
                                     std::size_t limit = std::numeric_limits<std::size_t>::max());

// Writes the bytes to `path`, replacing any file there. Atomically: the bytes go to a temporary
// file in the same folder, which is flushed to disk and then renamed over the target, so a
// reader sees the old file or the new one, never a part. The file gets `mode` as permissions.
bool writeToFile(std::string_view bytes, const std::string& path, bool atomically, Ref<Error>* error = nullptr,
                 mode_t mode = 0644);
inline bool writeToFile(const Data& data, const std::string& path, bool atomically, Ref<Error>* error = nullptr,
                        mode_t mode = 0644) {
    return writeToFile(data.view(), path, atomically, error, mode);
}

// As writeToFile atomically, for the file `name` of a folder given by its descriptor (`path`
// naming it in errors): the temporary file and the rename stay in that folder, whatever has been
// put in place of it, or of a folder above it, since it was opened.
bool writeToFileIn(int folder, const std::string& name, const std::string& path, std::string_view bytes,
                   Ref<Error>* error = nullptr, mode_t mode = 0644);

// Writes a file the platform keeps its own state in, atomically and owner-only (0600). Bytes its
// own reading would refuse (more than kStateFileSizeLimit) are not written: the file there stays
// whole and the error says the file would be too large.
bool writeStateFile(const Data& data, const std::string& path, Ref<Error>* error = nullptr);
// As writeStateFile, bounded by `limit`, for the file `name` of a folder given by its descriptor
// (`path` naming it in errors): a folder swapped for a link after it was opened is not followed.
bool writeStateFileIn(int folder, const std::string& name, const std::string& path, const Data& data, std::size_t limit,
                      Ref<Error>* error = nullptr);

}  // namespace ns

namespace ns {

// Renames a file that could not be understood to "<path>.corrupt-<UTC date and time>" (with a
// counter when that name is taken), so that a fresh start never overwrites what may still be
// recovered, and logs the reason with both names. Answers the new path, or nothing when the file
// could not be moved (that is logged too).
std::optional<std::string> moveAsideCorruptFile(const std::string& path, std::string_view reason);
// As moveAsideCorruptFile, for the entry `name` of a folder given by its descriptor, `path` naming
// it in the log.
std::optional<std::string> moveAsideCorruptFileIn(int folder, const std::string& name, const std::string& path,
                                                  std::string_view reason);

}  // namespace ns
