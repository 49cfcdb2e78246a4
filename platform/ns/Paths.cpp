#include "platform/ns/Paths.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "platform/ns/Bundle.h"
#include "platform/ns/HomeFolder.h"
#include "platform/ns/Log.h"

namespace ns {

namespace {

std::mutex gPathsMutex;
std::optional<std::string> gHome;
std::string gLaidOut;  // the last home whose folders were made

std::string withoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

std::string defaultHome() {
    std::string base;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        base = std::string(home && *home ? home : "/tmp") + "/.local/share";
    }
    return withoutTrailingSlash(base) + "/" + Bundle::mainBundle()->bundleIdentifier();
}

const char* relativePath(SearchPathDirectory directory) {
    switch (directory) {
        case SearchPathDirectory::Library: return "Library";
        case SearchPathDirectory::Document: return "Documents";
        case SearchPathDirectory::Caches: return "Library/Caches";
    }
    return "";
}

// The home holds the user's account, names and addresses: its folders are the owner's alone,
// made so and, when an earlier run left them open, closed again; a link in place of one is moved
// aside (see HomeFolder). The home itself, with the folders above it, is the user's to choose.
void layOut(const std::string& home) {
    std::lock_guard lock(gPathsMutex);
    if (gLaidOut == home) return;
    std::error_code error;
    std::filesystem::create_directories(home, error);
    if (error) log::error("The application home {} cannot be made: {}", home, error.message());
    for (const char* folder : {"Documents", "Library/Caches", "tmp"}) {
        if (!HomeFolder::open(home, folder, HomeFolder::Missing::Make).isOpen()) {
            log::error("The application home {} lacks {}: {}", home, folder, std::generic_category().message(errno));
        }
    }
    gLaidOut = home;
}

std::string resolvedHome() {
    {
        std::lock_guard lock(gPathsMutex);
        if (gHome) return *gHome;
    }
    if (const char* env = std::getenv("LZ_HOME_DIR"); env && *env) return withoutTrailingSlash(env);
    return defaultHome();
}

}  // namespace

void setApplicationHomeDirectory(std::optional<std::string> path) {
    std::lock_guard lock(gPathsMutex);
    gHome = path ? std::optional(withoutTrailingSlash(std::move(*path))) : std::nullopt;
}

std::string HomeDirectory() {
    std::string home = resolvedHome();
    layOut(home);
    return home;
}

std::string TemporaryDirectory() {
    return HomeDirectory() + "/tmp/";
}

std::vector<std::string> SearchPathForDirectoriesInDomains(SearchPathDirectory directory, unsigned domainMask,
                                                           bool expandTilde) {
    if (!(domainMask & UserDomainMask)) return {};
    std::string root = expandTilde ? HomeDirectory() : std::string("~");
    return {root + "/" + relativePath(directory)};
}

}  // namespace ns
