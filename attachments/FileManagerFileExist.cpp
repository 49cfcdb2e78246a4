/*
 * Path helpers for the file manager: building a chain of folders, reading part of a file, testing
 * for a named item in a folder, and listing a folder's files or the items with a given extension.
 * Paths are cut and joined as strings here. The platform FileManager then answers whether an item
 * exists, makes the folders and walks the listings through its enumerator. The Documents and
 * bundle variants differ from the general ones only in the folder they pass down.
 */
#include "attachments/FileManagerFileExist.h"

#include <algorithm>
#include <cctype>

#include "foundation/Utilities.h"
#include "attachments/DirectoryPaths.h"
#include "platform/ns/Bundle.h"
#include "platform/ns/String.h"

namespace {

// The path without its last component, as the platform cuts it: "" for a bare name, "/" for a
// name at the root.
std::string deletingLastPathComponent(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    // Trailing slashes were trimmed first, so "a/b/" gives "a" and "/a" gives "/".
    auto slash = path.rfind('/');
    if (slash == std::string::npos) return {};
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// The extension after the last "." of the last component, none for a name that only starts
// with one.
std::string pathExtension(const std::string& path) {
    auto slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    auto dot = name.rfind('.');
    // A dot at index 0 means the name only starts with one, as in ".profile", so there is no
    // extension; "a.tar.gz" gives "gz".
    if (dot == std::string::npos || dot == 0) return {};
    return name.substr(dot + 1);
}

bool equalsIgnoringCase(const std::string& a, const std::string& b) {
    // Each byte goes through unsigned char, so tolower always receives a value it accepts.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

std::string joined(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    // An empty folder leaves the name as given, relative; a trailing slash on the folder is not
    // doubled.
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

}  // namespace

bool buildFolderPath(const ns::FileManager& manager, const std::string& path, ns::Ref<ns::Error>* error) {
    bool isDirectory = false;
    // An existing folder ends the recursion. A file at the path is removed so a folder can be made
    // in its place, and its parents already exist.
    if (manager.fileExistsAtPath(path, &isDirectory)) {
        if (isDirectory) return true;
        manager.removeItemAtPath(path);
    } else {
        std::string parent = deletingLastPathComponent(path);
        // Parents are built first, by recursion: "/a/b/c" with nothing present builds "/a", then
        // "/a/b", then "/a/b/c". The parent != path test stops at "/", whose parent is itself, and
        // an empty parent stops a relative path.
        if (!parent.empty() && parent != path && !buildFolderPath(manager, parent, error)) return false;
    }
    return manager.createDirectoryAtPath(path, false, error);
}

ns::Ref<ns::Data> dataOfFile(const std::string& path, std::uint64_t offset, std::uint64_t length) {
    return Utilities::dataOfFile(path, offset, length);
}

std::optional<std::string> pathForItemNamed(const std::string& name, const std::string& folder) {
    std::string path = joined(folder, name);
    // Only existence is tested, so a folder with that name counts as well.
    if (!ns::FileManager::defaultManager()->fileExistsAtPath(path)) return std::nullopt;
    return path;
}

std::optional<std::string> pathForDocumentNamed(const std::string& name) {
    return pathForItemNamed(name, documentsDirectoryPath());
}

std::optional<std::string> pathForBundleDocumentNamed(const std::string& name) {
    return pathForItemNamed(name, ns::Bundle::mainBundle()->bundlePath());
}

std::vector<std::string> filesInFolder(const std::string& folder) {
    std::vector<std::string> files;
    auto walk = ns::FileManager::defaultManager()->enumeratorAtPath(folder);
    // A missing folder gives no enumerator and so an empty list; the walk ends at the first null
    // item.
    while (walk) {
        auto item = walk->nextObject();
        if (!item) break;
        auto attributes = walk->fileAttributes();
        // The attributes are those of the item just returned; an item whose type cannot be read is
        // kept as a file.
        auto type = attributes ? ns::cast<ns::String>(attributes->objectForKey(ns::kFileType)) : ns::Ref<ns::String>();
        if (!type || type->str() != ns::kFileTypeDirectory) files.push_back(*item);
    }
    return files;
}

std::vector<std::string> pathsForItemsMatchingExtension(const std::string& extension, const std::string& folder) {
    std::vector<std::string> paths;
    auto walk = ns::FileManager::defaultManager()->enumeratorAtPath(folder);
    while (walk) {
        auto item = walk->nextObject();
        if (!item) break;
        // Folders are not skipped: a folder named "x.png" matches "png", and an empty extension
        // matches every item that has none.
        if (equalsIgnoringCase(pathExtension(*item), extension)) paths.push_back(joined(folder, *item));
    }
    return paths;
}

std::vector<std::string> pathsForDocumentsMatchingExtension(const std::string& extension) {
    return pathsForItemsMatchingExtension(extension, documentsDirectoryPath());
}

std::vector<std::string> pathsForBundleDocumentsMatchingExtension(const std::string& extension) {
    return pathsForItemsMatchingExtension(extension, ns::Bundle::mainBundle()->bundlePath());
}
