#include "platform/ns/DataFile.h"

#include <cerrno>
#include <fcntl.h>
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

std::string folderOf(const std::string& path) {
    auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool writeInPlace(std::string_view bytes, const std::string& path, Ref<Error>* error, mode_t mode) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (fd < 0) return fail(error, fileError(false, "write", path, errno));
    bool ok = writeAll(fd, bytes);
    int writeErrno = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        writeErrno = errno;
    }
    return ok || fail(error, fileError(false, "write", path, writeErrno));
}

bool writeThroughTemporary(std::string_view bytes, const std::string& path, Ref<Error>* error, mode_t mode) {
    std::string pattern = path + ".tmp-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return fail(error, fileError(false, "write", path, errno));
    std::string temporary(name.data());
    bool ok = ::fchmod(fd, mode) == 0 && writeAll(fd, bytes) && ::fsync(fd) == 0;
    int writeErrno = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        writeErrno = errno;
    }
    if (ok && ::rename(temporary.c_str(), path.c_str()) != 0) {
        ok = false;
        writeErrno = errno;
    }
    if (!ok) {
        ::unlink(temporary.c_str());
        return fail(error, fileError(false, "write", path, writeErrno));
    }
    // The rename itself is durable only once the folder is flushed.
    int folder = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
}

}  // namespace

bool writeStateFile(const Data& data, const std::string& path, Ref<Error>* error) {
    if (data.length() > kStateFileSizeLimit) return fail(error, fileError(false, "write", path, EFBIG));
    return writeToFile(data, path, true, error, 0600);
}

Ref<Data> dataWithContentsOfFile(const std::string& path, Ref<Error>* error, std::size_t limit) {
    // Not blocking on the open: a FIFO without a writer would hold the caller there.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        fail(error, fileError(true, "read", path, errno));
        return {};
    }
    auto refuse = [&](std::string_view action, int errorNumber) {
        ::close(fd);
        fail(error, fileError(true, action, path, errorNumber));
        return Ref<Data>();
    };
    struct stat info {};
    if (::fstat(fd, &info) != 0) return refuse("read", errno);
    if (S_ISDIR(info.st_mode)) return refuse("read", EISDIR);
    if (!S_ISREG(info.st_mode)) return refuse("read the special file", 0);
    if (static_cast<std::uint64_t>(info.st_size) > limit) return refuse("read", EFBIG);
    std::vector<std::uint8_t> bytes;
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    std::uint8_t buffer[65536];
    for (;;) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            return refuse("read", errno);
        }
        if (got == 0) break;
        // The file may grow while it is read.
        if (bytes.size() + static_cast<std::size_t>(got) > limit) return refuse("read", EFBIG);
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
    ::close(fd);
    return make<Data>(std::move(bytes));
}

bool writeToFile(std::string_view bytes, const std::string& path, bool atomically, Ref<Error>* error, mode_t mode) {
    return atomically ? writeThroughTemporary(bytes, path, error, mode) : writeInPlace(bytes, path, error, mode);
}

std::optional<std::string> moveAsideCorruptFile(const std::string& path, std::string_view reason) {
    std::time_t seconds = static_cast<std::time_t>(Date::now()->timeIntervalSince1970());
    std::tm utc{};
    ::gmtime_r(&seconds, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    std::string base = path + ".corrupt-" + stamp;
    std::string target = base;
    struct stat info {};
    for (int n = 2; ::lstat(target.c_str(), &info) == 0; ++n) target = fmt::format("{}-{}", base, n);
    if (::rename(path.c_str(), target.c_str()) != 0) {
        log::error("{} cannot be read ({}) and could not be moved aside: {}", path, reason,
                   std::generic_category().message(errno));
        return std::nullopt;
    }
    log::error("{} cannot be read ({}); it was moved to {} and a fresh one is started", path, reason, target);
    return target;
}

}  // namespace ns
