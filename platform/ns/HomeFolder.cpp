/*
 * Opens a folder below the home one name at a time, each through the descriptor of the folder
 * above it and never through a link. A link in the way goes to moveAsideCorruptFileIn, and with
 * Missing::Make a 0700 folder is made in its place; each folder passed is narrowed by keepToOwner.
 * The free functions list, walk, test and remove what lies below an open descriptor, recursing
 * only through folders opened with O_NOFOLLOW. A HomeFolder owns its descriptor: a move hands it
 * over and leaves -1, and destruction closes it.
 */
#include "platform/ns/HomeFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <utility>

#include "platform/ns/DataFile.h"
#include "platform/ns/Log.h"

namespace ns {

namespace {

constexpr int kHomeFolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

// Whether the entry of the folder is a link; errno kept.
bool isLinkIn(int folder, const std::string& name) {
    // fstatat may overwrite errno, and the caller still reads the failed open's errno to tell
    // ENOENT from other errors.
    const int failure = errno;
    struct stat info {};
    const bool link = ::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(info.st_mode);
    errno = failure;
    return link;
}

// The folder `name` of the open folder `parent`, never what a link in its place points to; -1
// with errno set when it cannot be opened.
int openFolderIn(int parent, const std::string& name, const std::string& path, HomeFolder::Missing missing) {
    // Two tries: after a link is moved aside or the folder is made, the next pass opens again; if
    // a link stands there after both passes, the answer is ELOOP.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int fd = ::openat(parent, name.c_str(), kHomeFolderFlags | O_NOFOLLOW);
        if (fd >= 0) return fd;
        // The entry's own status is tested, so a link is recognised whatever error the open gave.
        if (isLinkIn(parent, name)) {
            if (!moveAsideCorruptFileIn(parent, name, path, "a link, not a folder of its own")) {
                errno = ELOOP;
                return -1;
            }
        } else if (errno != ENOENT) {
            return -1;
        }
        // ENOENT is set here even after a link was moved aside, since nothing is left at that
        // name.
        if (missing == HomeFolder::Missing::Fail) {
            errno = ENOENT;
            return -1;
        }
        // EEXIST means something appeared in the meantime; the next open decides whether it is a
        // folder.
        if (::mkdirat(parent, name.c_str(), 0700) != 0 && errno != EEXIST) return -1;
    }
    // A link put back in place of the folder each time it was made.
    errno = ELOOP;
    return -1;
}

}  // namespace

HomeFolder HomeFolder::open(const std::string& home, std::string_view relative, Missing missing) {
    std::string whole = relative.empty() ? home : home + "/" + std::string(relative);
    std::string path = home;
    // The home is opened following links; only the steps below it use O_NOFOLLOW.
    int fd = ::open(home.c_str(), kHomeFolderFlags);
    while (fd >= 0 && !relative.empty()) {
        // For home "/h" and "Library/Secrets": /h is narrowed, then Library is opened and narrowed
        // on the next pass, then Secrets is opened and narrowed after the loop.
        keepToOwner(fd, path, 0700);
        const std::size_t slash = relative.find('/');
        const std::string name(relative.substr(0, slash));
        relative = slash == std::string_view::npos ? std::string_view() : relative.substr(slash + 1);
        path += "/" + name;
        const int inner = openFolderIn(fd, name, path, missing);
        // close may change errno, so the reason from openFolderIn is saved and put back for the
        // caller.
        const int failure = errno;
        ::close(fd);
        errno = failure;
        fd = inner;
    }
    if (fd >= 0) keepToOwner(fd, path, 0700);
    // fd is -1 when any step failed, but the whole path is still kept for messages.
    return HomeFolder(fd, std::move(whole));
}

// The source is left at -1 so that its destructor does not close the descriptor now owned here.
HomeFolder::HomeFolder(HomeFolder&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)) {}

HomeFolder& HomeFolder::operator=(HomeFolder&& other) noexcept {
    // Without this check, a self-move would close the descriptor it keeps.
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        path_ = std::move(other.path_);
    }
    return *this;
}

HomeFolder::~HomeFolder() {
    if (fd_ >= 0) ::close(fd_);
}

std::optional<std::vector<std::string>> entryNamesIn(int folder) {
    // A descriptor of its own: the listing's position is not the caller's.
    const int fd = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // On success fdopendir takes over fd and closedir closes it; on failure fd is closed here.
    DIR* entries = fd >= 0 ? ::fdopendir(fd) : nullptr;
    if (!entries) {
        if (fd >= 0) ::close(fd);
        return std::nullopt;
    }
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(entries)) {
        const std::string_view name = entry->d_name;
        // "." and ".." are dropped so that walkers and removal never loop back onto a folder or
        // its parent.
        if (name != "." && name != "..") names.emplace_back(name);
    }
    ::closedir(entries);
    return names;
}

namespace {

double secondsOf(const timespec& time) {
    // For example, tv_sec 10 with tv_nsec 500000000 gives 10.5.
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) / 1e9;
}

constexpr int kInnerFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// Each entry is recorded before its contents, in sorted order, for example "a", then "a/b", then
// "b". An entry or folder that cannot be read is skipped without notice.
void addEntriesBelow(int folder, const std::string& prefix, bool skipsHidden, std::vector<EntryBelow>& found) {
    auto names = entryNamesIn(folder);
    if (!names) return;
    std::sort(names->begin(), names->end());
    for (const std::string& name : *names) {
        if (skipsHidden && name.front() == '.') continue;
        struct stat info {};
        if (::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
        const std::string relative = prefix.empty() ? name : prefix + "/" + name;
        // The allocated size counts st_blocks in 512-byte units, so 8 blocks give 4096.
        found.push_back({relative, S_ISDIR(info.st_mode), static_cast<std::uint64_t>(info.st_size),
                         static_cast<std::uint64_t>(info.st_blocks) * 512u, secondsOf(info.st_mtim),
                         secondsOf(info.st_atim)});
        if (!S_ISDIR(info.st_mode)) continue;
        // An entry swapped for a link after the fstatat call fails this O_NOFOLLOW open and is
        // left unwalked.
        const int inner = ::openat(folder, name.c_str(), kInnerFolderFlags);
        if (inner < 0) continue;
        addEntriesBelow(inner, relative, skipsHidden, found);
        ::close(inner);
    }
}

// Removes the entry `name` of the open folder: a folder through its own descriptor.
bool removeEntryIn(int folder, const std::string& name) {
    // Files and links go with a plain unlinkat. Only an EISDIR answer leads to emptying the folder
    // and then removing it with AT_REMOVEDIR.
    if (::unlinkat(folder, name.c_str(), 0) == 0) return true;
    if (errno != EISDIR) return false;
    const int inner = ::openat(folder, name.c_str(), kInnerFolderFlags);
    if (inner < 0) return false;
    const bool emptied = removeEntriesIn(inner);
    ::close(inner);
    // The folder itself is removed only when everything it held went first.
    return emptied && ::unlinkat(folder, name.c_str(), AT_REMOVEDIR) == 0;
}

}  // namespace

std::vector<EntryBelow> entriesBelow(int folder, bool skipsHidden) {
    std::vector<EntryBelow> found;
    addEntriesBelow(folder, "", skipsHidden, found);
    return found;
}

bool holdsEntryIn(int folder, const std::string& name) {
    struct stat info {};
    return ::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISLNK(info.st_mode);
}

// For "a/b/c", a is opened in folder, b is opened in a, and c is removed in b, each step with
// O_NOFOLLOW.
bool removeEntryBelow(int folder, const std::string& relative) {
    const std::size_t slash = relative.find('/');
    if (slash == std::string::npos) return removeEntryIn(folder, relative);
    const int inner = ::openat(folder, relative.substr(0, slash).c_str(), kInnerFolderFlags);
    if (inner < 0) return false;
    const bool removed = removeEntryBelow(inner, relative.substr(slash + 1));
    ::close(inner);
    return removed;
}

bool removeEntriesIn(int folder) {
    const auto names = entryNamesIn(folder);
    if (!names) return false;
    bool removed = true;
    // removeEntryIn runs before the &&, so every entry is tried even after a failure; the answer
    // is false if any removal failed.
    for (const std::string& name : *names) removed = removeEntryIn(folder, name) && removed;
    return removed;
}

void keepToOwner(int fd, const std::string& path, mode_t mode) {
    struct stat info {};
    // Nothing happens when status cannot be read or no group or other bits are set. Mode 0755
    // leaves 055 set and is changed to `mode`; 0700 is left alone.
    if (::fstat(fd, &info) != 0 || (info.st_mode & 077) == 0) return;
    if (::fchmod(fd, mode) != 0) {
        log::error("{} is open to other users (mode {:o}) and could not be made the owner's only: {}", path,
                   info.st_mode & 07777, std::generic_category().message(errno));
        return;
    }
    log::warn("{} was open to other users (mode {:o}); it is now the owner's only ({:o})", path, info.st_mode & 07777,
              mode);
}

}  // namespace ns
