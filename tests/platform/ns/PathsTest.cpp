/*
 * Tests how the application home and the standard user folders under it are resolved. The fixture
 * sets an explicit home on a temporary folder before each test. Afterwards it clears the setting,
 * both environment variables and the default bundle info, so no test leaks state into the next.
 * Home is chosen in order from the explicit setting, then LZ_HOME_DIR, then XDG_DATA_HOME joined
 * with the bundle identifier.
 */
#include "platform/ns/Paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/ns/Bundle.h"
#include "tests/platform/ns/TemporaryFolder.h"

namespace {

class PathsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::unsetenv("LZ_HOME_DIR");
        ns::setApplicationHomeDirectory(tmp_.path());
    }
    void TearDown() override {
        ns::setApplicationHomeDirectory(std::nullopt);
        ::unsetenv("LZ_HOME_DIR");
        ::unsetenv("XDG_DATA_HOME");
        // Undoes the bundle identifier set by the precedence test.
        ns::Bundle::setDefaultInfoDictionary({});
    }
    TemporaryFolder tmp_;
};

TEST_F(PathsTest, StandardFoldersLieUnderTheHome) {
    using ns::SearchPathDirectory;
    struct Case {
        SearchPathDirectory directory;
        std::string relative;
    };
    for (const auto& c :
         {Case{SearchPathDirectory::Document, "Documents"}, Case{SearchPathDirectory::Library, "Library"},
          Case{SearchPathDirectory::Caches, "Library/Caches"}}) {
        SCOPED_TRACE(c.relative);
        EXPECT_EQ(ns::SearchPathForDirectoriesInDomains(c.directory, ns::UserDomainMask, true),
                  std::vector<std::string>{tmp_ / c.relative});
        // Without tilde expansion, the path comes back in "~/" form instead of under the real
        // home.
        EXPECT_EQ(ns::SearchPathForDirectoriesInDomains(c.directory, ns::UserDomainMask, false),
                  std::vector<std::string>{"~/" + c.relative});
        // A domain mask of 0 selects no domain and yields no paths.
        EXPECT_TRUE(ns::SearchPathForDirectoriesInDomains(c.directory, 0, true).empty());
        EXPECT_TRUE(std::filesystem::is_directory(tmp_ / c.relative)) << "exists as on an installed phone";
    }
    EXPECT_EQ(ns::HomeDirectory(), tmp_.path());
    // The temporary directory is reported with a trailing slash and is created on demand.
    EXPECT_EQ(ns::TemporaryDirectory(), tmp_ / "tmp/");
    EXPECT_TRUE(std::filesystem::is_directory(tmp_ / "tmp"));
}

TEST_F(PathsTest, HomeComesFromTheSettingThenTheEnvironmentThenTheDefault) {
    TemporaryFolder other;
    ::setenv("LZ_HOME_DIR", (other.path() + "/").c_str(), 1);
    EXPECT_EQ(ns::HomeDirectory(), tmp_.path()) << "an explicit setting wins";

    ns::setApplicationHomeDirectory(std::nullopt);
    EXPECT_EQ(ns::HomeDirectory(), other.path());

    ::unsetenv("LZ_HOME_DIR");
    ::setenv("XDG_DATA_HOME", other.path().c_str(), 1);
    ns::Bundle::setDefaultInfoDictionary(ns::Dictionary::of({{ns::kBundleIdentifierKey, ns::str("com.example.app")}}));
    // With no explicit setting and no LZ_HOME_DIR, home is XDG_DATA_HOME plus the bundle
    // identifier.
    EXPECT_EQ(ns::HomeDirectory(), other / "com.example.app");
}

}  // namespace
