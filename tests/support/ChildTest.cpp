/*
 * Starts the running test binary again as a child, filtered to one test. The child gets the
 * parent's environment plus one added NAME=value entry. The function waits for the child and
 * returns its raw wait status, or -1 when the spawn or the wait fails.
 */
#include "tests/support/ChildTest.h"

#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <vector>

extern char** environ;

namespace testsupport {

int runTestInChild(const std::string& testName, const std::string& variable) {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) environment.emplace_back(*entry);
    environment.push_back(variable);
    std::vector<char*> envp;
    // The pointers point into the strings held by `environment`, which must stay unchanged until
    // posix_spawn returns.
    for (auto& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string filter = "--gtest_filter=" + testName;
    char* argv[] = {self.data(), filter.data(), nullptr};
    pid_t child = 0;
    if (::posix_spawn(&child, self.c_str(), nullptr, nullptr, argv, envp.data()) != 0) return -1;
    int status = 0;
    if (::waitpid(child, &status, 0) != child) return -1;
    return status;
}

}  // namespace testsupport
