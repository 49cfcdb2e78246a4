#pragma once

// Where a test or a benchmark finds the files of the checkout and of the build it runs from. Only
// TreePaths.cpp is compiled with the two folders: a compile line that names them differs from one
// checkout to the next, so that a checkout in another folder could not reuse the compiler cache's
// objects of any file compiled with it.

#include <string>

namespace testsupport {

// `relative` below the checkout's root ("resources", "scripts/with_display").
std::string sourcePath(const std::string& relative);
// `relative` below the build's root ("resources/morvadel.dat").
std::string buildPath(const std::string& relative);

}  // namespace testsupport
