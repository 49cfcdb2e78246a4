#pragma once

// The user's Documents and Library folders, each looked up on its first use and kept for the
// life of the process.

#include <string>

const std::string& documentsDirectoryPath();
const std::string& libraryDirectoryPath();
