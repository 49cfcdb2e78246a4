/*
 * Wraps a descriptor the handle owns and closes once, on closeFile or destruction; fd_ of -1 marks
 * a closed handle and every operation checks it first. Reads loop in 64 KiB chunks until the
 * length, end of file or an error; writes go through writeAll, which loops until every byte is
 * out.
 */
#include "platform/ns/FileHandle.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include <vector>

namespace ns {

namespace {

Ref<FileHandle> open(const std::string& path, int flags) {
    // O_CLOEXEC keeps the descriptor from passing into programs started by exec.
    int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    return fd < 0 ? Ref<FileHandle>() : make<FileHandle>(fd);
}

}  // namespace

Ref<FileHandle> FileHandle::fileHandleForReadingAtPath(const std::string& path) {
    return open(path, O_RDONLY);
}

Ref<FileHandle> FileHandle::fileHandleForWritingAtPath(const std::string& path) {
    return open(path, O_WRONLY);
}

Ref<FileHandle> FileHandle::fileHandleForUpdatingAtPath(const std::string& path) {
    return open(path, O_RDWR);
}

FileHandle::~FileHandle() {
    closeFile();
}

Ref<Data> FileHandle::readDataOfLength(std::size_t length) {
    std::vector<std::uint8_t> bytes;
    std::uint8_t buffer[65536];
    while (fd_ >= 0 && bytes.size() < length) {
        std::size_t want = std::min(sizeof buffer, length - bytes.size());
        ssize_t got = ::read(fd_, buffer, want);
        // An interrupted read is retried; any other error or end of file stops with the bytes
        // gathered so far.
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
    return make<Data>(std::move(bytes));
}

Ref<Data> FileHandle::readDataToEndOfFile() {
    // The largest size_t as length reads until end of file or failure.
    return readDataOfLength(static_cast<std::size_t>(-1));
}

bool FileHandle::writeData(std::string_view bytes) {
    return fd_ >= 0 && writeAll(fd_, bytes);
}

std::uint64_t FileHandle::offsetInFile() const {
    off_t offset = fd_ >= 0 ? ::lseek(fd_, 0, SEEK_CUR) : -1;
    // A failed lseek or a closed handle reports 0, the same as the start of the file.
    return offset < 0 ? 0 : static_cast<std::uint64_t>(offset);
}

bool FileHandle::seekToFileOffset(std::uint64_t offset) {
    return fd_ >= 0 && ::lseek(fd_, static_cast<off_t>(offset), SEEK_SET) >= 0;
}

std::uint64_t FileHandle::seekToEndOfFile() {
    off_t offset = fd_ >= 0 ? ::lseek(fd_, 0, SEEK_END) : -1;
    return offset < 0 ? 0 : static_cast<std::uint64_t>(offset);
}

bool FileHandle::truncateFileAtOffset(std::uint64_t offset) {
    // Moves to the new end after cutting, so a later write lands there.
    return fd_ >= 0 && ::ftruncate(fd_, static_cast<off_t>(offset)) == 0 && seekToFileOffset(offset);
}

bool FileHandle::synchronizeFile() {
    return fd_ >= 0 && ::fsync(fd_) == 0;
}

void FileHandle::closeFile() {
    if (fd_ >= 0) ::close(fd_);
    // Reset after closing so a second call or the destructor never closes a descriptor number
    // reused elsewhere.
    fd_ = -1;
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // A short write drops what was written and loops on the rest.
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

}  // namespace ns
