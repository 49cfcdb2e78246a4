/*
 * Joins a relative path onto the checkout or build root fixed when this file is compiled.
 */
#include "tests/support/TreePaths.h"

namespace testsupport {

std::string sourcePath(const std::string& relative) {
    return std::string(LZ_SOURCE_DIR) + "/" + relative;
}

std::string buildPath(const std::string& relative) {
    return std::string(LZ_BINARY_DIR) + "/" + relative;
}

}  // namespace testsupport
