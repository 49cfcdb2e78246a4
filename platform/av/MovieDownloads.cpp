#include "platform/av/MovieDownloads.h"

#include <filesystem>
#include <system_error>

#include "platform/ns/Log.h"
#include "platform/ns/Paths.h"

namespace av {

namespace {

std::string downloadsPath() {
    const auto caches =
        ns::SearchPathForDirectoriesInDomains(ns::SearchPathDirectory::Caches, ns::UserDomainMask, true);
    return caches.front() + "/MovieDownloads";
}

}  // namespace

std::string movieDownloadsFolder() {
    const std::string folder = downloadsPath();
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (!error) std::filesystem::permissions(folder, std::filesystem::perms::owner_all, error);
    if (error) ns::log::error("The movie downloads' folder {} cannot be made: {}", folder, error.message());
    return folder;
}

void removeLeftoverMovieDownloads() {
    const std::string folder = downloadsPath();
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    if (error) ns::log::error("What an earlier run downloaded into {} stays: {}", folder, error.message());
}

}  // namespace av
