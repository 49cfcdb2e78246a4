#pragma once

#include <filesystem>
#include <string>

#include "tests/support/TreePaths.h"

// Fills `folder` as the program's bundle is filled: the source tree's resources and the database
// template the build makes from the schema script.
inline void fillProgramBundle(const std::filesystem::path& folder) {
    for (const auto& entry : std::filesystem::directory_iterator(testsupport::sourcePath("resources"))) {
        std::filesystem::copy_file(entry.path(), folder / entry.path().filename());
    }
    std::filesystem::copy_file(testsupport::buildPath("resources/morvadel.dat"), folder / "morvadel.dat");
}
