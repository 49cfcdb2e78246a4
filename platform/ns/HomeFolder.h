#pragma once

// A folder of the application home, open, reached without following a link. From the home down,
// each folder is opened through the one above it with O_NOFOLLOW: a link in place of "Library" or
// any folder below it would take what the application keeps there (its secrets, its preferences,
// its downloads) into a folder of someone else's, and have that folder's mode changed. A link
// found in place of a folder is moved aside as a damaged file is ("<name>.corrupt-<stamp>",
// logged: see moveAsideCorruptFileIn) and a fresh folder of the owner's (0700) is made there. A
// folder open to other users is made the owner's only through its descriptor, and that is logged.
// The home itself is taken as given: a link at it or above it is the user's own choice.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace ns {

class HomeFolder {
public:
    enum class Missing { Fail, Make };

    // "<home>/<relative>" (relative as "Library/Secrets"), made with the folders above it when
    // missing and `missing` is Make. When it cannot be opened the folder answered is not open and
    // errno says why (ENOENT: missing and not made).
    static HomeFolder open(const std::string& home, std::string_view relative, Missing missing);

    HomeFolder() = default;
    HomeFolder(HomeFolder&& other) noexcept;
    HomeFolder& operator=(HomeFolder&& other) noexcept;
    HomeFolder(const HomeFolder&) = delete;
    HomeFolder& operator=(const HomeFolder&) = delete;
    ~HomeFolder();

    bool isOpen() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    // "<home>/<relative>", for messages.
    const std::string& path() const { return path_; }

private:
    HomeFolder(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}

    int fd_ = -1;
    std::string path_;
};

// The names of the entries of the open folder, "." and ".." left out; nothing when it cannot be
// read.
std::optional<std::vector<std::string>> entryNamesIn(int folder);

// An entry found below an open folder, with its own status (a link's, not its target's).
struct EntryBelow {
    std::string relative;  // "name", or "folder/name" for one further down
    bool isFolder = false;
    std::uint64_t size = 0;
    std::uint64_t allocatedSize = 0;
    double modified = 0;  // seconds since 1970
    double accessed = 0;
};

// What lies below the open folder, depth first, each folder before what it holds, in name order,
// as the file manager's enumerator lists it; but through the descriptor, following no link at any
// depth (a link is listed as itself, and a folder is entered only as what it is). With
// `skipsHidden`, entries whose name starts with "." are left out and hidden folders not entered.
std::vector<EntryBelow> entriesBelow(int folder, bool skipsHidden);

// Whether the open folder holds an entry `name` that is no link.
bool holdsEntryIn(int folder, const std::string& name);

// Removes the entry `relative` of the open folder (as entriesBelow names it): a file or a link
// itself, or a folder with what it holds; no link is followed on the way down or inside.
bool removeEntryBelow(int folder, const std::string& relative);

// Removes what the open folder holds, as removeEntryBelow does each of its entries.
bool removeEntriesIn(int folder);

// Makes the open file or folder the owner's only (`mode`) when other users may reach it, and says
// so, since what it held may have been read.
void keepToOwner(int fd, const std::string& path, mode_t mode);

}  // namespace ns
