/*
 * Implements file operations on POSIX calls and std::filesystem, reporting failures as file errors
 * through an optional out pointer. Attributes come from lstat, so a link describes itself, and are
 * returned as a dictionary keyed by attribute names; setAttributes writes dates and permissions
 * back. Listings are sorted by name; DirectoryEnumerator walks depth first over a stack of sorted
 * listings, entering a folder only on the call after it was returned. Moves try a no-replace
 * rename, then copy across file systems.
 */
#include "platform/ns/FileManager.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include "platform/ns/DataFile.h"
#include "platform/ns/Date.h"
#include "platform/ns/FileErrors.h"
#include "platform/ns/FileHandle.h"
#include "platform/ns/Number.h"

namespace ns {

namespace {

namespace fs = std::filesystem;

// lstat, so a dangling symbolic link counts as existing, and copy and move refuse to overwrite it.
bool exists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

double seconds(const timespec& time) {
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) / 1e9;
}

// timespec needs a non-negative fraction: -1.25 becomes tv_sec -2 and tv_nsec 750000000.
timespec timespecOf(double secondsSince1970) {
    double whole = 0;
    double fraction = std::modf(secondsSince1970, &whole);
    if (fraction < 0) {
        fraction += 1;
        whole -= 1;
    }
    timespec time{};
    time.tv_sec = static_cast<time_t>(whole);
    time.tv_nsec = static_cast<long>(fraction * 1e9);
    return time;
}

const char* typeOf(mode_t mode) {
    if (S_ISREG(mode)) return kFileTypeRegular;
    if (S_ISDIR(mode)) return kFileTypeDirectory;
    if (S_ISLNK(mode)) return kFileTypeSymbolicLink;
    return kFileTypeUnknown;
}

Ref<Dictionary> attributesOf(const std::string& path, Ref<Error>* error) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        fail(error, fileError(true, "read the attributes of", path, errno));
        return {};
    }
    // st_blocks counts 512-byte units whatever the file system's block size; permissions keep only
    // the low 12 mode bits, e.g. 0100644 gives 0644.
    return Dictionary::of({
        {kFileType, str(typeOf(info.st_mode))},
        {kFileSize, Number::withUInt(static_cast<std::uint64_t>(info.st_size))},
        {kFileModificationDate, Date::withTimeIntervalSince1970(seconds(info.st_mtim))},
        {kFileContentAccessDate, Date::withTimeIntervalSince1970(seconds(info.st_atim))},
        {kFileAllocatedSize, Number::withUInt(static_cast<std::uint64_t>(info.st_blocks) * 512u)},
        {kFilePosixPermissions, Number::withUInt(info.st_mode & 07777u)},
    });
}

// An error stops the listing and is left in error; names are sorted bytewise so results do not
// depend on directory order.
std::vector<std::string> sortedNames(const std::string& folder, std::error_code& error) {
    std::vector<std::string> names;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

DirectoryEnumerator::DirectoryEnumerator(std::string root, bool skipsHiddenFiles)
    : root_(std::move(root)), skipsHiddenFiles_(skipsHiddenFiles) {
    // The root is listed now; an unreadable root leaves no frames, so the first nextObject answers
    // nothing.
    enter("");
}

void DirectoryEnumerator::enter(const std::string& relative) {
    std::error_code error;
    auto names = sortedNames(relative.empty() ? root_ : root_ + "/" + relative, error);
    // An unreadable subfolder is skipped without error; its name was already returned.
    if (!error) frames_.push_back({relative, std::move(names), 0});
}

std::optional<std::string> DirectoryEnumerator::nextObject() {
    // A folder returned by the previous call is entered now, so its contents follow it directly,
    // before its later siblings.
    if (pendingFolder_) {
        enter(*pendingFolder_);
        pendingFolder_.reset();
    }
    while (!frames_.empty()) {
        Frame& frame = frames_.back();
        if (frame.next == frame.names.size()) {
            frames_.pop_back();
            continue;
        }
        const std::string& name = frame.names[frame.next++];
        // Hidden means a leading point; a hidden folder is never entered, so its contents are
        // skipped too.
        if (skipsHiddenFiles_ && name.front() == '.') continue;
        std::string relative = frame.prefix.empty() ? name : frame.prefix + "/" + name;
        struct stat info {};
        // lstat, so a symbolic link to a folder is returned but never entered.
        if (::lstat((root_ + "/" + relative).c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
            pendingFolder_ = relative;
        }
        // Remembered for fileAttributes.
        current_ = relative;
        return relative;
    }
    current_.reset();
    return std::nullopt;
}

Ref<Dictionary> DirectoryEnumerator::fileAttributes() const {
    if (!current_) return {};
    // Errors are dropped; an item gone since it was listed answers empty.
    return attributesOf(root_ + "/" + *current_, nullptr);
}

Ref<FileManager> FileManager::defaultManager() {
    static FileManager* const manager = make<FileManager>().detach();  // lives as long as the process
    return Ref<FileManager>(manager);
}

bool FileManager::fileExistsAtPath(const std::string& path, bool* isDirectory) const {
    struct stat info {};
    // stat follows links, unlike the lstat helpers here: a dangling link answers false and a link
    // to a folder reports a directory.
    if (path.empty() || ::stat(path.c_str(), &info) != 0) return false;
    if (isDirectory) *isDirectory = S_ISDIR(info.st_mode);
    return true;
}

bool FileManager::createDirectoryAtPath(const std::string& path, bool withIntermediateDirectories,
                                        Ref<Error>* error) const {
    if (!withIntermediateDirectories) {
        // Without intermediates an existing item fails, even a folder.
        if (::mkdir(path.c_str(), 0755) != 0) return fail(error, fileError(false, "create the folder", path, errno));
        return true;
    }
    bool isDirectory = false;
    if (fileExistsAtPath(path, &isDirectory)) {
        // With intermediates an existing folder succeeds and any other existing item fails as
        // EEXIST.
        return isDirectory || fail(error, fileError(false, "create the folder", path, EEXIST));
    }
    std::error_code code;
    fs::create_directories(path, code);
    if (code) return fail(error, fileError(false, "create the folder", path, code.value()));
    return true;
}

bool FileManager::createFileAtPath(const std::string& path, const Ref<Data>& contents) const {
    // Null contents are passed as zero bytes.
    return writeToFile(contents ? contents->view() : std::string_view(), path, true);
}

Ref<Data> FileManager::contentsAtPath(const std::string& path) const {
    return dataWithContentsOfFile(path);
}

bool FileManager::copyItemAtPath(const std::string& source, const std::string& destination, Ref<Error>* error) const {
    if (!exists(source)) return fail(error, fileError(true, "copy", source, ENOENT));
    if (exists(destination)) return fail(error, fileError(false, "copy to", destination, EEXIST));
    std::error_code code;
    // Copies folders recursively and keeps symbolic links as links rather than copying their
    // targets.
    fs::copy(source, destination, fs::copy_options::recursive | fs::copy_options::copy_symlinks, code);
    if (code) return fail(error, fileError(false, "copy to", destination, code.value()));
    return true;
}

bool FileManager::moveItemAtPath(const std::string& source, const std::string& destination, Ref<Error>* error) const {
    if (!exists(source)) return fail(error, fileError(true, "move", source, ENOENT));
    if (exists(destination)) return fail(error, fileError(false, "move to", destination, EEXIST));
    // The kernel refuses to replace, so that an item arriving after the check above is kept.
    int moved = ::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, destination.c_str(), RENAME_NOREPLACE);
    // EINVAL or ENOSYS means the no-replace flag is not supported here.
    if (moved != 0 && (errno == EINVAL || errno == ENOSYS)) {
        // A file system that cannot refuse: the check above is all there is.
        moved = ::rename(source.c_str(), destination.c_str());
    }
    if (moved == 0) return true;
    if (errno != EXDEV) return fail(error, fileError(false, "move to", destination, errno));
    // Across file systems (EXDEV) the item is copied, then the source removed; if removal fails,
    // both copies remain.
    return copyItemAtPath(source, destination, error) && removeItemAtPath(source, error);
}

// The destination is a name inside an open folder descriptor; the destination text serves only in
// error messages.
bool FileManager::moveItemAtPath(const std::string& source, int folder, const std::string& name,
                                 const std::string& destination, Ref<Error>* error) const {
    struct stat info {};
    if (::lstat(source.c_str(), &info) != 0) return fail(error, fileError(true, "move", source, ENOENT));
    // The target is checked relative to the folder descriptor without following a link at name.
    if (::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) {
        return fail(error, fileError(false, "move to", destination, EEXIST));
    }
    int moved = ::renameat2(AT_FDCWD, source.c_str(), folder, name.c_str(), RENAME_NOREPLACE);
    if (moved != 0 && (errno == EINVAL || errno == ENOSYS))
        moved = ::renameat(AT_FDCWD, source.c_str(), folder, name.c_str());
    if (moved == 0) return true;
    if (errno != EXDEV) return fail(error, fileError(false, "move to", destination, errno));
    // Another file system: the file's bytes are copied into a file made there, never one found.
    const int in = ::open(source.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    // O_NOFOLLOW and the regular-file test refuse links, folders and devices; O_NONBLOCK keeps
    // open from waiting on a FIFO before fstat can reject it.
    if (in < 0 || ::fstat(in, &info) != 0 || !S_ISREG(info.st_mode)) {
        if (in >= 0) ::close(in);
        return fail(error, fileError(false, "move to", destination, EXDEV));
    }
    const int out =
        ::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, info.st_mode & 0777);
    bool copied = out >= 0;
    // copyErrno keeps the errno of the failing step, so later calls such as close cannot overwrite
    // it.
    int copyErrno = errno;
    char buffer[65536];
    while (copied) {
        const ssize_t got = ::read(in, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            // End of file ends the copy as a success, a read error as a failure.
            copied = got == 0;
            copyErrno = errno;
            break;
        }
        copied = writeAll(out, std::string_view(buffer, static_cast<std::size_t>(got)));
        copyErrno = errno;
    }
    // A failing close can mean lost data, so it turns a finished copy into a failure.
    if (out >= 0 && ::close(out) != 0 && copied) {
        copied = false;
        copyErrno = errno;
    }
    ::close(in);
    if (!copied) {
        // The partial target is removed only when this call created it.
        if (out >= 0) ::unlinkat(folder, name.c_str(), 0);
        return fail(error, fileError(false, "move to", destination, copyErrno));
    }
    // The source goes only after a full copy; if its removal fails, both remain.
    return removeItemAtPath(source, error);
}

bool FileManager::removeItemAtPath(const std::string& path, Ref<Error>* error) const {
    // A missing item is reported as ENOENT here, because remove_all succeeds on a path that does
    // not exist.
    if (path.empty() || !exists(path)) return fail(error, fileError(false, "remove", path, ENOENT));
    std::error_code code;
    // Removes a folder with all its contents.
    fs::remove_all(path, code);
    if (code) return fail(error, fileError(false, "remove", path, code.value()));
    return true;
}

Ref<Dictionary> FileManager::attributesOfItemAtPath(const std::string& path, Ref<Error>* error) const {
    return attributesOf(path, error);
}

bool FileManager::setAttributes(const Dictionary& attributes, const std::string& path, Ref<Error>* error) const {
    // cast answers empty for values of other types, so they are ignored.
    auto modified = cast<Date>(attributes.objectForKey(kFileModificationDate));
    auto accessed = cast<Date>(attributes.objectForKey(kFileContentAccessDate));
    if (modified || accessed) {
        timespec times[2];
        // UTIME_OMIT leaves an unlisted date unchanged; utimensat takes access first, then
        // modification.
        times[0] = accessed ? timespecOf(accessed->timeIntervalSince1970()) : timespec{0, UTIME_OMIT};
        times[1] = modified ? timespecOf(modified->timeIntervalSince1970()) : timespec{0, UTIME_OMIT};
        // Flags 0 make utimensat follow a symbolic link to its target.
        if (::utimensat(AT_FDCWD, path.c_str(), times, 0) != 0) {
            return fail(error, fileError(false, "set the dates of", path, errno));
        }
    }
    // Dates are set first; when they fail, the permissions are left unchanged.
    if (auto permissions = cast<Number>(attributes.objectForKey(kFilePosixPermissions))) {
        // Only the low 12 bits reach chmod, e.g. 0100755 gives 0755.
        if (::chmod(path.c_str(), static_cast<mode_t>(permissions->unsignedLongLongValue() & 07777u)) != 0) {
            return fail(error, fileError(false, "set the permissions of", path, errno));
        }
    }
    return true;
}

Ref<Array> FileManager::contentsOfDirectoryAtPath(const std::string& path, Ref<Error>* error) const {
    std::error_code code;
    auto names = sortedNames(path, code);
    // An error answers empty with the error, never a partial list.
    if (code) {
        fail(error, fileError(true, "list", path, code.value()));
        return {};
    }
    auto result = make<MutableArray>();
    for (auto& name : names) result->addObject(str(std::move(name)));
    return result;
}

Ref<DirectoryEnumerator> FileManager::enumeratorAtPath(const std::string& path, bool skipsHiddenFiles) const {
    // The root is listed at construction, so the first level reflects the folder at this call.
    return make<DirectoryEnumerator>(path, skipsHiddenFiles);
}

}  // namespace ns
