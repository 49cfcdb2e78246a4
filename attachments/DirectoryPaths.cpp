/*
 * Finds the user's Documents and Library folders through the platform search-path call, each one
 * once, on its first use.
 */
#include "attachments/DirectoryPaths.h"

#include "platform/ns/Paths.h"

namespace {

std::string firstPath(ns::SearchPathDirectory directory) {
    auto paths = ns::SearchPathForDirectoriesInDomains(directory, ns::UserDomainMask, true);
    // Empty when the search returns no folder.
    return paths.empty() ? std::string() : paths.front();
}

}  // namespace

const std::string& documentsDirectoryPath() {
    static const std::string path = firstPath(ns::SearchPathDirectory::Document);
    return path;
}

const std::string& libraryDirectoryPath() {
    static const std::string path = firstPath(ns::SearchPathDirectory::Library);
    return path;
}
