#pragma once

// Folder, file and listing helpers (the NSFileManager(FileExist) category). Folder listings walk
// deeply, in the order the file manager's enumerator gives.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/ns/Data.h"
#include "platform/ns/Error.h"
#include "platform/ns/FileManager.h"

// Makes the folder and any missing parents. A file in its place is removed first; a folder
// already there answers YES. The failure of the last creation comes back through `error`.
bool buildFolderPath(const ns::FileManager& manager, const std::string& path, ns::Ref<ns::Error>* error = nullptr);

// `length` bytes from `offset` when the file holds them all and the length is not 0, else
// everything from the offset to the end; nil when the file cannot be read.
ns::Ref<ns::Data> dataOfFile(const std::string& path, std::uint64_t offset, std::uint64_t length);

// folder/name when something is there.
std::optional<std::string> pathForItemNamed(const std::string& name, const std::string& folder);
std::optional<std::string> pathForDocumentNamed(const std::string& name);
std::optional<std::string> pathForBundleDocumentNamed(const std::string& name);

// The relative path of every item in the folder that is not itself a folder.
std::vector<std::string> filesInFolder(const std::string& folder);
// folder/relative path of every item whose extension is `extension`, ignoring case.
std::vector<std::string> pathsForItemsMatchingExtension(const std::string& extension, const std::string& folder);
std::vector<std::string> pathsForDocumentsMatchingExtension(const std::string& extension);
std::vector<std::string> pathsForBundleDocumentsMatchingExtension(const std::string& extension);
