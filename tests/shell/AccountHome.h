#pragma once

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/ns/Bundle.h"
#include "platform/ns/Paths.h"
#include "platform/ns/UserDefaults.h"
#include "shell/KQAccountManager.h"
#include "tests/platform/ns/TemporaryHome.h"
#include "tests/support/TreePaths.h"

// A fresh application home (user defaults and secrets file included) and a bundle of its own that
// holds the database template the build made, for as long as it lives.
class AccountHome {
public:
    AccountHome() {
        ns::UserDefaults::resetStandardUserDefaults();
        KQAccountManager::resetSharedManager();
        ns::Bundle::setMainResourcePath(resources_.path());
        installTemplate();
    }
    ~AccountHome() {
        KQAccountManager::resetSharedManager();
        ns::UserDefaults::resetStandardUserDefaults();
        ns::Bundle::setMainResourcePath(std::nullopt);
    }
    AccountHome(const AccountHome&) = delete;
    AccountHome& operator=(const AccountHome&) = delete;

    void installTemplate() const {
        std::filesystem::copy_file(testsupport::buildPath("resources/morvadel.dat"), templatePath(),
                                   std::filesystem::copy_options::overwrite_existing);
    }
    void removeTemplate() const { std::filesystem::remove(templatePath()); }
    std::string templatePath() const { return resources_ / "morvadel.dat"; }

    std::string documents() const { return home_ / "Documents"; }
    // The names in Documents, hidden ones included.
    std::vector<std::string> documentNames() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(documents())) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    // Everything under the home, with the paths relative to it.
    std::vector<std::string> allFiles() const {
        std::vector<std::string> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(home_.path())) {
            if (entry.is_regular_file())
                files.push_back(std::filesystem::relative(entry.path(), home_.path()).string());
        }
        std::sort(files.begin(), files.end());
        return files;
    }
    std::string readFile(const std::string& relative) const { return home_.read(relative); }

    // A relaunch: the next store and user-defaults object read the files again.
    static void relaunch() {
        KQAccountManager::resetSharedManager();
        ns::UserDefaults::resetStandardUserDefaults();
    }

private:
    TemporaryHome home_;
    TemporaryFolder resources_;
};
