#pragma once

#include <string>

namespace testsupport {

// Runs one test of the calling test binary in a child process, with `variable` (NAME=value)
// added to its environment, and answers the child's wait status (-1 if it could not start).
// Tests about what a process does as it ends need an end of their own.
int runTestInChild(const std::string& testName, const std::string& variable);

}  // namespace testsupport
