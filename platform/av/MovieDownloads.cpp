/*
 * Opens, names and clears the movie downloads' folder under the application home through
 * ns::HomeFolder. Download files are named through the open folder's descriptor rather than a
 * path.
 */
#include "platform/av/MovieDownloads.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

#include "platform/ns/Log.h"
#include "platform/ns/Paths.h"

namespace av {

namespace {

constexpr const char* kMovieDownloadsCaches = "Library/Caches";
constexpr const char* kMovieDownloadsName = "MovieDownloads";

std::string downloadsRelative() {
    return std::string(kMovieDownloadsCaches) + "/" + kMovieDownloadsName;
}

}  // namespace

ns::HomeFolder openMovieDownloadsFolder() {
    auto folder = ns::HomeFolder::open(ns::HomeDirectory(), downloadsRelative(), ns::HomeFolder::Missing::Make);
    if (!folder.isOpen()) {
        ns::log::error("The movie downloads' folder {} cannot be made: {}", folder.path(),
                       std::generic_category().message(errno));
    }
    return folder;
}

std::string movieDownloadsFolder() {
    return openMovieDownloadsFolder().path();
}

std::string movieDownloadTemplate(const ns::HomeFolder& downloads) {
    // For a folder held on descriptor 7 this gives "/proc/self/fd/7/movie-XXXXXX". The name
    // reaches the folder only while that descriptor stays open.
    return "/proc/self/fd/" + std::to_string(downloads.fd()) + "/movie-XXXXXX";
}

void removeLeftoverMovieDownloads() {
    const std::string home = ns::HomeDirectory();
    const auto downloads = ns::HomeFolder::open(home, downloadsRelative(), ns::HomeFolder::Missing::Fail);
    if (!downloads.isOpen()) {
        // A missing folder means nothing was left behind, so it is not logged.
        if (errno != ENOENT) {
            ns::log::error("What an earlier run downloaded into {} stays: {}", downloads.path(),
                           std::generic_category().message(errno));
        }
        return;
    }
    const auto caches = ns::HomeFolder::open(home, kMovieDownloadsCaches, ns::HomeFolder::Missing::Fail);
    // AT_REMOVEDIR removes only an empty directory, so the entries are removed first, through the
    // folder's descriptor. The folder itself is then unlinked by name, relative to the caches
    // folder's descriptor.
    if (!ns::removeEntriesIn(downloads.fd()) || !caches.isOpen() ||
        ::unlinkat(caches.fd(), kMovieDownloadsName, AT_REMOVEDIR) != 0) {
        ns::log::error("What an earlier run downloaded into {} stays: {}", downloads.path(),
                       std::generic_category().message(errno));
    }
}

}  // namespace av
