/*
 * Whole-file reads open the file, check through fstat that it is regular and within the limit,
 * then read in 64 KiB blocks, counting against the limit again as they go. Writes either truncate
 * the target and write into it, or go through a temporary file beside it that is flushed, renamed
 * over the target and followed by a flush of the folder. Failures are handed to fail with a
 * fileError naming the action, path and errno, and fail's result is returned as the function's.
 * Corrupt files are renamed aside under a UTC timestamp.
 */
#include "platform/ns/DataFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <system_error>
#include <vector>

#include <fmt/format.h>

#include "platform/ns/Date.h"
#include "platform/ns/FileErrors.h"
#include "platform/ns/FileHandle.h"
#include "platform/ns/Log.h"

namespace ns {

namespace {

// "a/b" gives "a", "/x" gives "/", and a bare "x" gives ".".
std::string folderOf(const std::string& path) {
    auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool writeInPlace(std::string_view bytes, const std::string& path, Ref<Error>* error, mode_t mode) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (fd < 0) return fail(error, fileError(false, "write", path, errno));
    bool ok = writeAll(fd, bytes);
    // errno is kept before close can overwrite it. A close failure is reported only when the write
    // itself succeeded, so the first error wins.
    int writeErrno = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        writeErrno = errno;
    }
    return ok || fail(error, fileError(false, "write", path, writeErrno));
}

// A name beside `name` that no entry of the folder has yet, its file created owner-only: as
// mkostemp, for a folder given by its descriptor.
int createTemporaryIn(int folder, const std::string& name, std::string* temporary) {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    // Each of 100 tries turns 6 random bytes into letters of the 62-character table, giving
    // "<name>.tmp-" plus six letters. O_EXCL makes a taken name fail with EEXIST and retry, while
    // any other failure returns at once with its errno.
    for (int attempt = 0; attempt < 100; ++attempt) {
        unsigned char random[6];
        if (::getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) return -1;
        *temporary = name + ".tmp-";
        for (unsigned char byte : random) *temporary += kLetters[byte % (sizeof kLetters - 1)];
        int fd = ::openat(folder, temporary->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

bool writeThroughTemporaryIn(int folder, const std::string& name, const std::string& path, std::string_view bytes,
                             Ref<Error>* error, mode_t mode) {
    std::string temporary;
    int fd = createTemporaryIn(folder, name, &temporary);
    if (fd < 0) return fail(error, fileError(false, "write", path, errno));
    // The file is created 0600 and gets `mode` before any byte lands. The steps stop at the first
    // failure, and that failure's errno is the one kept.
    bool ok = ::fchmod(fd, mode) == 0 && writeAll(fd, bytes) && ::fsync(fd) == 0;
    int writeErrno = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        writeErrno = errno;
    }
    // Both sides of the rename use the same folder descriptor, so the target is replaced in one
    // step, and only after the data is on disk.
    if (ok && ::renameat(folder, temporary.c_str(), folder, name.c_str()) != 0) {
        ok = false;
        writeErrno = errno;
    }
    if (!ok) {
        ::unlinkat(folder, temporary.c_str(), 0);
        return fail(error, fileError(false, "write", path, writeErrno));
    }
    // The rename itself is durable only once the folder is flushed.
    ::fsync(folder);
    return true;
}

bool writeThroughTemporary(std::string_view bytes, const std::string& path, Ref<Error>* error, mode_t mode) {
    int folder = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return fail(error, fileError(false, "write", path, errno));
    // With no slash, rfind's npos plus one wraps to 0, so the whole path is the name, matching
    // folderOf's ".".
    const bool written = writeThroughTemporaryIn(folder, path.substr(path.rfind('/') + 1), path, bytes, error, mode);
    ::close(folder);
    return written;
}

}  // namespace

bool writeToFileIn(int folder, const std::string& name, const std::string& path, std::string_view bytes,
                   Ref<Error>* error, mode_t mode) {
    return writeThroughTemporaryIn(folder, name, path, bytes, error, mode);
}

bool writeStateFile(const Data& data, const std::string& path, Ref<Error>* error) {
    // The size is refused before anything is opened, so the existing file stays whole.
    if (data.length() > kStateFileSizeLimit) return fail(error, fileError(false, "write", path, EFBIG));
    return writeToFile(data, path, true, error, 0600);
}

bool writeStateFileIn(int folder, const std::string& name, const std::string& path, const Data& data, std::size_t limit,
                      Ref<Error>* error) {
    if (data.length() > limit) return fail(error, fileError(false, "write", path, EFBIG));
    return writeThroughTemporaryIn(folder, name, path, data.view(), error, 0600);
}

Ref<Data> dataWithContentsOfFile(const std::string& path, Ref<Error>* error, std::size_t limit) {
    return dataWithContentsOfFileIn(AT_FDCWD, path, path, error, limit);
}

Ref<Data> dataWithContentsOfFileIn(int folder, const std::string& name, const std::string& path, Ref<Error>* error,
                                   std::size_t limit) {
    // Not blocking on the open: a FIFO without a writer would hold the caller there. A file named by
    // its path is read wherever a link leads, as any reader of a path does; an entry of a folder
    // given by its descriptor is that folder's own.
    const int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | (folder == AT_FDCWD ? 0 : O_NOFOLLOW);
    int fd = ::openat(folder, name.c_str(), flags);
    if (fd < 0) {
        fail(error, fileError(true, "read", path, errno));
        return {};
    }
    // The descriptor is closed whether or not the read succeeded.
    auto data = dataWithContentsOfOpenFile(fd, path, error, limit);
    ::close(fd);
    return data;
}

Ref<Data> dataWithContentsOfOpenFile(int fd, const std::string& path, Ref<Error>* error, std::size_t limit) {
    auto refuse = [&](std::string_view action, int errorNumber) {
        fail(error, fileError(true, action, path, errorNumber));
        return Ref<Data>();
    };
    struct stat info {};
    if (::fstat(fd, &info) != 0) return refuse("read", errno);
    if (S_ISDIR(info.st_mode)) return refuse("read", EISDIR);
    // A FIFO, device or socket is refused with errno 0, and the action text says why.
    if (!S_ISREG(info.st_mode)) return refuse("read the special file", 0);
    if (static_cast<std::uint64_t>(info.st_size) > limit) return refuse("read", EFBIG);
    std::vector<std::uint8_t> bytes;
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    std::uint8_t buffer[65536];
    for (;;) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            // A read interrupted by a signal is retried.
            if (errno == EINTR) continue;
            return refuse("read", errno);
        }
        if (got == 0) break;
        // The file may grow while it is read.
        if (bytes.size() + static_cast<std::size_t>(got) > limit) return refuse("read", EFBIG);
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
    return make<Data>(std::move(bytes));
}

bool writeToFile(std::string_view bytes, const std::string& path, bool atomically, Ref<Error>* error, mode_t mode) {
    return atomically ? writeThroughTemporary(bytes, path, error, mode) : writeInPlace(bytes, path, error, mode);
}

std::optional<std::string> moveAsideCorruptFile(const std::string& path, std::string_view reason) {
    return moveAsideCorruptFileIn(AT_FDCWD, path, path, reason);
}

std::optional<std::string> moveAsideCorruptFileIn(int folder, const std::string& name, const std::string& path,
                                                  std::string_view reason) {
    std::time_t seconds = static_cast<std::time_t>(Date::now()->timeIntervalSince1970());
    std::tm utc{};
    ::gmtime_r(&seconds, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    std::string base = name + ".corrupt-" + stamp;
    std::string target = base;
    struct stat info {};
    // Names are tried as base, base-2, base-3 and so on. AT_SYMLINK_NOFOLLOW counts even a
    // dangling link as a taken name.
    for (int n = 2; ::fstatat(folder, target.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0; ++n) {
        target = fmt::format("{}-{}", base, n);
    }
    if (::renameat(folder, name.c_str(), folder, target.c_str()) != 0) {
        log::error("{} cannot be read ({}) and could not be moved aside: {}", path, reason,
                   std::generic_category().message(errno));
        return std::nullopt;
    }
    // Swaps the trailing name in `path` for the new name. Through moveAsideCorruptFile the name
    // equals the path, so the result is the target itself.
    const std::string moved = path.substr(0, path.size() - name.size()) + target;
    log::error("{} cannot be read ({}); it was moved to {} and a fresh one is started", path, reason, moved);
    return moved;
}

}  // namespace ns
