#include "platform/av/MovieDownloads.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

#include "platform/ns/HomeFolder.h"
#include "platform/ns/Log.h"
#include "platform/ns/Paths.h"

namespace av {

namespace {

constexpr const char* kMovieDownloadsCaches = "Library/Caches";
constexpr const char* kMovieDownloadsName = "MovieDownloads";

std::string downloadsRelative() {
    return std::string(kMovieDownloadsCaches) + "/" + kMovieDownloadsName;
}

// Removes what the folder holds, through its descriptor: a link in it is removed, never followed.
bool removeContentsOf(int folder) {
    const auto names = ns::entryNamesIn(folder);
    if (!names) return false;
    bool removed = true;
    for (const std::string& name : *names) {
        if (::unlinkat(folder, name.c_str(), 0) == 0) continue;
        const int inner =
            errno == EISDIR ? ::openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC) : -1;
        const bool emptied = inner >= 0 && removeContentsOf(inner);
        if (inner >= 0) ::close(inner);
        removed = emptied && ::unlinkat(folder, name.c_str(), AT_REMOVEDIR) == 0 && removed;
    }
    return removed;
}

}  // namespace

std::string movieDownloadsFolder() {
    const auto folder = ns::HomeFolder::open(ns::HomeDirectory(), downloadsRelative(), ns::HomeFolder::Missing::Make);
    if (!folder.isOpen()) {
        ns::log::error("The movie downloads' folder {} cannot be made: {}", folder.path(),
                       std::generic_category().message(errno));
    }
    return folder.path();
}

void removeLeftoverMovieDownloads() {
    const std::string home = ns::HomeDirectory();
    const auto downloads = ns::HomeFolder::open(home, downloadsRelative(), ns::HomeFolder::Missing::Fail);
    if (!downloads.isOpen()) {
        if (errno != ENOENT) {
            ns::log::error("What an earlier run downloaded into {} stays: {}", downloads.path(),
                           std::generic_category().message(errno));
        }
        return;
    }
    const auto caches = ns::HomeFolder::open(home, kMovieDownloadsCaches, ns::HomeFolder::Missing::Fail);
    if (!removeContentsOf(downloads.fd()) || !caches.isOpen() ||
        ::unlinkat(caches.fd(), kMovieDownloadsName, AT_REMOVEDIR) != 0) {
        ns::log::error("What an earlier run downloaded into {} stays: {}", downloads.path(),
                       std::generic_category().message(errno));
    }
}

}  // namespace av
