#pragma once

// Files and folders, as the platform's file manager offers them. Every operation that can fail
// answers false or empty and, when asked, the reason as an ns::Error of the Cocoa domain (see
// FileErrors.h).

#include <optional>
#include <string>
#include <vector>

#include "platform/ns/Array.h"
#include "platform/ns/Data.h"
#include "platform/ns/Dictionary.h"
#include "platform/ns/Error.h"
#include "platform/ns/Object.h"

namespace ns {

// Attribute keys: the platform's names. Size and allocated size are unsigned numbers, dates are
// ns::Date, the type is one of the kFileType texts, permissions an unsigned number.
inline constexpr const char* kFileType = "NSFileType";
inline constexpr const char* kFileSize = "NSFileSize";
inline constexpr const char* kFileModificationDate = "NSFileModificationDate";
inline constexpr const char* kFilePosixPermissions = "NSFilePosixPermissions";
inline constexpr const char* kFileContentAccessDate = "NSURLContentAccessDateKey";
inline constexpr const char* kFileAllocatedSize = "NSURLFileAllocatedSizeKey";

inline constexpr const char* kFileTypeRegular = "NSFileTypeRegular";
inline constexpr const char* kFileTypeDirectory = "NSFileTypeDirectory";
inline constexpr const char* kFileTypeSymbolicLink = "NSFileTypeSymbolicLink";
inline constexpr const char* kFileTypeUnknown = "NSFileTypeUnknown";

// A deep, depth-first walk of a folder in name order. Items come as paths relative to the
// folder; symbolic links are listed but not followed.
class DirectoryEnumerator : public Object {
    NS_OBJECT_NAMED(DirectoryEnumerator, "NSDirectoryEnumerator", Object)
public:
    DirectoryEnumerator(std::string root, bool skipsHiddenFiles);

    // The next item, or nothing at the end.
    std::optional<std::string> nextObject();
    // The attributes of the item nextObject answered last.
    Ref<Dictionary> fileAttributes() const;
    // Does not descend into the folder nextObject answered last.
    void skipDescendants() { pendingFolder_.reset(); }

private:
    struct Frame {
        std::string prefix;
        std::vector<std::string> names;
        std::size_t next = 0;
    };
    void enter(const std::string& relative);

    std::string root_;
    bool skipsHiddenFiles_;
    std::vector<Frame> frames_;
    std::optional<std::string> current_;
    std::optional<std::string> pendingFolder_;
};

class FileManager : public Object {
    NS_OBJECT_NAMED(FileManager, "NSFileManager", Object)
public:
    static Ref<FileManager> defaultManager();

    // Follows symbolic links, as the platform does.
    bool fileExistsAtPath(const std::string& path, bool* isDirectory = nullptr) const;

    // Succeeds when the folder is made, or already exists and intermediates were allowed.
    bool createDirectoryAtPath(const std::string& path, bool withIntermediateDirectories,
                               Ref<Error>* error = nullptr) const;
    // Writes the bytes atomically, replacing any file there; empty data makes an empty file.
    bool createFileAtPath(const std::string& path, const Ref<Data>& contents) const;
    Ref<Data> contentsAtPath(const std::string& path) const;

    // Copies a file or a whole folder. Fails (FileWriteFileExistsError) when anything is at the
    // destination already.
    bool copyItemAtPath(const std::string& source, const std::string& destination, Ref<Error>* error = nullptr) const;
    // Fails when anything is at the destination already; works across file systems.
    bool moveItemAtPath(const std::string& source, const std::string& destination, Ref<Error>* error = nullptr) const;
    // As moveItemAtPath, to the entry `name` of a folder given by its descriptor (`destination`
    // naming it in errors): the item lands in that folder, whatever has been put in place of it, or
    // of a folder above it, since it was opened. Across file systems, a file is copied there (and
    // the source removed); anything else fails.
    bool moveItemAtPath(const std::string& source, int folder, const std::string& name, const std::string& destination,
                        Ref<Error>* error = nullptr) const;
    // Removes a file, a link or a whole folder.
    bool removeItemAtPath(const std::string& path, Ref<Error>* error = nullptr) const;

    // Type, size, modification and access dates, allocated size and permissions of the item
    // itself (a link is not followed).
    Ref<Dictionary> attributesOfItemAtPath(const std::string& path, Ref<Error>* error = nullptr) const;
    // Sets the modification date, the access date and the permissions found in the dictionary.
    bool setAttributes(const Dictionary& attributes, const std::string& path, Ref<Error>* error = nullptr) const;

    // The names in the folder (hidden ones included), in name order.
    Ref<Array> contentsOfDirectoryAtPath(const std::string& path, Ref<Error>* error = nullptr) const;
    // A deep walk; with `skipsHiddenFiles`, items whose name starts with "." are left out and
    // hidden folders are not entered.
    Ref<DirectoryEnumerator> enumeratorAtPath(const std::string& path, bool skipsHiddenFiles = false) const;
};

}  // namespace ns
