#pragma once

#include <filesystem>
#include <string>

// Fills `folder` as the program's bundle is filled: the source tree's resources and the database
// template the build makes from the schema script.
inline void fillProgramBundle(const std::filesystem::path& folder) {
    for (const auto& entry : std::filesystem::directory_iterator(std::string(LZ_SOURCE_DIR) + "/resources")) {
        std::filesystem::copy_file(entry.path(), folder / entry.path().filename());
    }
    std::filesystem::copy_file(std::string(LZ_BUILT_RESOURCES_DIR) + "/morvadel.dat", folder / "morvadel.dat");
}
