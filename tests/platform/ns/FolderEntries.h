#pragma once

// What a folder holds, as the tests of the home's folders look at it.

#include <sys/stat.h>

#include <filesystem>
#include <set>
#include <vector>

namespace foldertest {

// The permission bits of the entry itself (a link's own, not its target's); 0 when missing.
inline mode_t permissionsOf(const std::filesystem::path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// Everything below the folder, relative to it.
inline std::set<std::filesystem::path> entriesBelow(const std::filesystem::path& folder) {
    std::set<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        found.insert(std::filesystem::relative(entry.path(), folder));
    }
    return found;
}

// The links moved aside from the place: "<name>.corrupt-<stamp>" beside it, each still a link.
inline std::vector<std::filesystem::path> linksMovedAsideFrom(const std::filesystem::path& place) {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(place.parent_path())) {
        if (entry.path().filename().string().starts_with(place.filename().string() + ".corrupt-") &&
            entry.is_symlink()) {
            found.push_back(entry.path());
        }
    }
    return found;
}

}  // namespace foldertest
