// A folder of the application home replaced by a link into a folder anyone may write, as another
// user could leave it: what the platform keeps goes into a fresh folder of the owner's in the real
// home, the link's target is neither written nor changed, and the link is moved aside and logged.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/ns/Bundle.h"
#include "platform/ns/DeviceProfile.h"
#include "platform/ns/Log.h"
#include "platform/ns/Paths.h"
#include "platform/ns/SecretFile.h"
#include "platform/ns/String.h"
#include "platform/ns/UserDefaults.h"
#include "tests/platform/ns/FolderEntries.h"
#include "tests/platform/ns/TemporaryFolder.h"

namespace {

namespace fs = std::filesystem;

using foldertest::entriesBelow;
using foldertest::linksMovedAsideFrom;
using foldertest::permissionsOf;

class HomeLinks : public ::testing::Test {
protected:
    void SetUp() override { resetStores(); }
    void TearDown() override {
        resetStores();
        ns::setApplicationHomeDirectory(std::nullopt);
    }
    static void resetStores() {
        ns::UserDefaults::resetStandardUserDefaults();
        ns::DeviceProfile::reset();
    }
};

// When the link is put in place: before the home is first laid out (left by an earlier run or by
// someone else), or while the application runs, after its folders were made.
enum class Planted { BeforeLaunch, WhileRunning };

TEST_F(HomeLinks, WhatThePlatformKeepsStaysInTheRealHome) {
    const std::string preferences = "Library/Preferences/" + ns::Bundle::mainBundle()->bundleIdentifier() + ".plist";
    const std::function<void()> layOut = [] { ns::HomeDirectory(); };
    const std::function<void()> keepSecret = [] {
        EXPECT_TRUE(ns::SecretFile::addPassword("service", "account", "token"));
    };
    const std::function<void()> keepPreference = [] {
        EXPECT_TRUE(ns::UserDefaults::standardUserDefaults()->setObject(ns::str("value"), "key"));
    };
    const std::function<void()> keepVendorIdentifier = [] { ns::DeviceProfile::vendorIdentifier(); };
    struct Case {
        const char* link;
        std::string kept;  // what the step keeps, relative to the home
        const std::function<void()>& keep;
        Planted planted;
    };
    const Case cases[] = {
        {"Library", "Library/Caches", layOut, Planted::BeforeLaunch},
        {"Library/Caches", "Library/Caches", layOut, Planted::BeforeLaunch},
        {"Documents", "Documents", layOut, Planted::BeforeLaunch},
        {"tmp", "tmp", layOut, Planted::BeforeLaunch},
        {"Library", "Library/Secrets/secrets.json", keepSecret, Planted::BeforeLaunch},
        {"Library", "Library/Secrets/secrets.json", keepSecret, Planted::WhileRunning},
        {"Library", preferences, keepPreference, Planted::BeforeLaunch},
        {"Library", preferences, keepPreference, Planted::WhileRunning},
        {"Library/Preferences", preferences, keepPreference, Planted::WhileRunning},
        {"Library", "Library/Device/identifierForVendor", keepVendorIdentifier, Planted::BeforeLaunch},
        {"Library", "Library/Device/identifierForVendor", keepVendorIdentifier, Planted::WhileRunning},
        {"Library/Device", "Library/Device/identifierForVendor", keepVendorIdentifier, Planted::WhileRunning},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.link) + " -> " + c.kept +
                     (c.planted == Planted::BeforeLaunch ? ", before launch" : ", while running"));
        resetStores();
        TemporaryFolder root;
        const fs::path home = root / "home", elsewhere = root / "elsewhere", link = home / c.link;
        fs::create_directories(home);
        fs::create_directories(elsewhere);
        ASSERT_EQ(::chmod(elsewhere.c_str(), 0777), 0);
        ns::setApplicationHomeDirectory(home.string());
        if (c.planted == Planted::WhileRunning) {
            ns::HomeDirectory();
            fs::remove_all(link);
        }
        fs::create_directories(link.parent_path());
        fs::create_directory_symlink(elsewhere, link);

        ns::log::Capture log;
        c.keep();

        EXPECT_TRUE(fs::exists(home / c.kept));
        EXPECT_EQ(fs::canonical(home / c.kept), fs::canonical(home) / c.kept) << "reached through no link";
        EXPECT_TRUE(entriesBelow(elsewhere).empty()) << "nothing written into the link's target";
        EXPECT_EQ(permissionsOf(elsewhere), 0777u) << "the link's target keeps its mode";
        EXPECT_EQ(linksMovedAsideFrom(link).size(), 1u);
        EXPECT_TRUE(log.contains("a link, not a folder of its own")) << testing::PrintToString(log.messages());
        EXPECT_EQ(permissionsOf(home / c.link), 0700u);
    }
}

}  // namespace
