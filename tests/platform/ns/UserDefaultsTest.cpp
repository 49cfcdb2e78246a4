/*
 * Checks the standard user-defaults store over a real property-list file under a fresh temporary
 * home. SetUp points the application home at that folder and drops the cached standard store, so
 * each test starts from an empty file; TearDown drops the store before clearing the home. Tests
 * write through one store and reread through a second store on the same file, or through a fresh
 * standard store after a reset. The file's life is covered as well: value kinds, refused values,
 * damaged or oversized files set aside as ".corrupt-" copies, and a spawned child process.
 */
#include "platform/ns/UserDefaults.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "platform/ns/Bundle.h"
#include "platform/ns/DataFile.h"
#include "platform/ns/Date.h"
#include "platform/ns/Log.h"
#include "platform/ns/Null.h"
#include "platform/ns/Number.h"
#include "platform/ns/Paths.h"
#include "platform/ns/String.h"
#include "tests/platform/ns/TemporaryFolder.h"

extern char** environ;

namespace {

using ns::UserDefaults;

constexpr const char* kChildRole = "LZ_USER_DEFAULTS_CHILD";

// The order in SetUp and TearDown matters: the standard store is reset while the home still points
// at this test's folder.
class UserDefaultsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ns::setApplicationHomeDirectory(home_.path());
        UserDefaults::resetStandardUserDefaults();
    }
    void TearDown() override {
        UserDefaults::resetStandardUserDefaults();
        ns::setApplicationHomeDirectory(std::nullopt);
    }

    // Lists the set-aside copies, which are the files in the store's folder whose names contain
    // ".corrupt-".
    std::vector<std::string> asideFiles() const {
        std::vector<std::string> names;
        auto folder = std::filesystem::path(UserDefaults::standardUserDefaults()->path()).parent_path();
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            if (entry.path().filename().string().find(".corrupt-") != std::string::npos) names.push_back(entry.path());
        }
        return names;
    }

    // A second store on the standard store's file, as another process has.
    static ns::Ref<UserDefaults> storeOnTheSameFile() {
        return ns::make<UserDefaults>(ns::HomeDirectory(), "Library/Preferences",
                                      ns::Bundle::mainBundle()->bundleIdentifier() + ".plist");
    }

    // Removed with its contents when the fixture is destroyed, so no store file outlives the test.
    TemporaryFolder home_;
};

// Covers every property-list kind, nested containers included. The large integer lies above 2^53,
// so it survives only if the integer is not rounded through a double.
ns::Ref<ns::Dictionary> sampleValues() {
    return ns::Dictionary::of({
        {"text", ns::str("考试 \"<&>\"")},
        {"integer", ns::Number::withInt(-42)},
        {"large", ns::Number::withInt(INT64_C(9007199254740993))},
        {"double", ns::Number::withDouble(0.1)},
        {"flag", ns::Number::withBool(true)},
        {"date", ns::Date::withTimeIntervalSince1970(1418515200)},  // the XML form keeps whole seconds
        {"data", ns::make<ns::Data>(std::vector<std::uint8_t>{0, 1, 254, 255})},
        {"DatabaseInfo", ns::Dictionary::of({{"UserDatabases", ns::Dictionary::of({{"1001", ns::Number::withInt(1)}})},
                                             {"list", ns::Array::of({ns::str("a"), ns::Array::of({})})}})},
    });
}

// The store's file is Library/Preferences/<bundle identifier>.plist under the home.
TEST_F(UserDefaultsTest, ValuesSurviveTheFileWithTheirKinds) {
    auto defaults = UserDefaults::standardUserDefaults();
    EXPECT_EQ(defaults->path(),
              home_ / "Library/Preferences/" + ns::Bundle::mainBundle()->bundleIdentifier() + ".plist");
    auto values = sampleValues();
    for (const auto& [key, value] : *values) ASSERT_TRUE(defaults->setObject(value, ns::cast<ns::String>(key)->str()));
    ASSERT_TRUE(defaults->synchronize());

    auto reread = storeOnTheSameFile();
    for (const auto& [key, value] : *values) {
        std::string name = ns::cast<ns::String>(key)->str();
        EXPECT_TRUE(ns::isEqual(reread->objectForKey(name), value)) << name;
    }
    // Kinds are kept as well as values: a flag stays a boolean and an integer stays an integer.
    EXPECT_TRUE(ns::cast<ns::Number>(reread->objectForKey("flag"))->isBool());
    EXPECT_EQ(ns::cast<ns::Number>(reread->objectForKey("integer"))->kind(), ns::Number::Kind::Int);
}

// A string is read as a number by its numeric prefix and as a bool by the boolValue rules, so
// "YES" gives integer 0 but true. A stored true reads back as the string "1", and 3.75 reads as
// integer 3.
TEST_F(UserDefaultsTest, TypedGettersConvertAsThePlatformDoes) {
    auto defaults = UserDefaults::standardUserDefaults();
    defaults->setObject(ns::str("YES"), "yesText");
    defaults->setObject(ns::str("1"), "oneText");
    defaults->setObject(ns::str("NO"), "noText");
    defaults->setObject(ns::str("  12abc"), "numericText");
    defaults->setObject(ns::str("2.5"), "decimalText");
    defaults->setBool(true, "bool");
    defaults->setInteger(7, "integer");
    defaults->setDouble(3.75, "double");
    defaults->setObject(ns::Array::of({ns::str("x")}), "array");
    defaults->setObject(ns::Dictionary::of({{"k", ns::str("v")}}), "dictionary");

    struct Case {
        const char* key;
        std::optional<std::string> string;
        std::int64_t integer;
        double number;
        bool flag;
    };
    // A container or a missing key gives no string, zero numbers and false.
    const std::vector<Case> cases = {
        {"yesText", "YES", 0, 0, true},       {"oneText", "1", 1, 1, true},
        {"noText", "NO", 0, 0, false},        {"numericText", "  12abc", 12, 12, true},
        {"decimalText", "2.5", 2, 2.5, true}, {"bool", "1", 1, 1, true},
        {"integer", "7", 7, 7, true},         {"double", "3.75", 3, 3.75, true},
        {"array", std::nullopt, 0, 0, false}, {"missing", std::nullopt, 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(defaults->stringForKey(c.key), c.string);
        EXPECT_EQ(defaults->integerForKey(c.key), c.integer);
        EXPECT_DOUBLE_EQ(defaults->doubleForKey(c.key), c.number);
        EXPECT_EQ(defaults->boolForKey(c.key), c.flag);
    }
    EXPECT_TRUE(defaults->arrayForKey("array"));
    EXPECT_FALSE(defaults->arrayForKey("dictionary"));
    EXPECT_TRUE(defaults->dictionaryForKey("dictionary"));
    EXPECT_FALSE(defaults->dictionaryForKey("array"));
    EXPECT_FALSE(defaults->dataForKey("yesText"));
}

// setObject stores a copy: changing the mutable dictionary afterwards leaves the stored value as
// "before".
TEST_F(UserDefaultsTest, StoresCopiesAndRefusesWhatIsNotAPropertyList) {
    auto defaults = UserDefaults::standardUserDefaults();
    auto info = ns::MutableDictionary::of({{"UserDatabases", ns::str("before")}});
    ASSERT_TRUE(defaults->setObject(info, "DatabaseInfo"));
    info->setObject(ns::str("after"), "UserDatabases");
    EXPECT_EQ(ns::cast<ns::String>(defaults->dictionaryForKey("DatabaseInfo")->objectForKey("UserDatabases"))->str(),
              "before");

    ns::log::Capture log;
    // A null in an array, or a dictionary with a non-string key, is refused and logged with the
    // key it was meant for.
    EXPECT_FALSE(defaults->setObject(ns::Array::of({ns::str("ok"), ns::Null::null()}), "DatabaseInfo"));
    EXPECT_FALSE(defaults->setObject(
        ns::Dictionary(std::vector<ns::Dictionary::Entry>{{ns::Number::withInt(1), ns::str("v")}}).copy(), "k"));
    EXPECT_TRUE(log.contains("DatabaseInfo"));
    EXPECT_TRUE(defaults->dictionaryForKey("DatabaseInfo")) << "a refused value leaves the old one";

    // Setting nullptr removes the key.
    defaults->setObject(nullptr, "DatabaseInfo");
    EXPECT_FALSE(defaults->objectForKey("DatabaseInfo"));
}

// Cutting the file in half makes it unreadable. Reopening then starts empty, logs the path, and
// keeps exactly one aside copy holding the damaged bytes.
TEST_F(UserDefaultsTest, ADamagedFileIsMovedAsideAndTheStoreStartsEmpty) {
    auto defaults = UserDefaults::standardUserDefaults();
    defaults->setObject(ns::str("a token that must not be lost silently"), "deviceToken");
    defaults->setBool(true, "kHasLogin");
    ASSERT_TRUE(defaults->synchronize());
    std::string path = defaults->path();
    // The reset forces the next standardUserDefaults to read the file again.
    UserDefaults::resetStandardUserDefaults();

    auto good = ns::dataWithContentsOfFile(path);
    ASSERT_TRUE(good);
    std::string truncated(good->view().substr(0, good->length() / 2));
    ASSERT_TRUE(ns::writeToFile(truncated, path, false));

    ns::log::Capture log;
    auto reopened = UserDefaults::standardUserDefaults();
    EXPECT_FALSE(reopened->objectForKey("kHasLogin"));
    EXPECT_TRUE(reopened->dictionaryRepresentation()->empty());
    EXPECT_TRUE(log.contains(path)) << "the reason is logged with the file";

    auto asides = asideFiles();
    ASSERT_EQ(asides.size(), 1u);
    EXPECT_EQ(ns::dataWithContentsOfFile(asides[0])->view(), truncated);

    reopened->setBool(false, "kHasLogin");
    ASSERT_TRUE(reopened->synchronize());
    // A later write replaces the main file while the aside copy keeps the damaged bytes.
    EXPECT_EQ(ns::dataWithContentsOfFile(asides[0])->view(), truncated) << "the aside copy is never overwritten";
    EXPECT_FALSE(storeOnTheSameFile()->boolForKey("kHasLogin"));
}

// Each plant puts something the store must not read at the file's path: a link to an endless
// device, a FIFO, or a file one byte over the size limit.
TEST_F(UserDefaultsTest, AFileThatIsNoRegularFileOrTooLargeIsSetAsideUnread) {
    std::string path = UserDefaults::standardUserDefaults()->path();
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    const std::function<void()> plants[] = {
        [&] { std::filesystem::create_symlink("/dev/zero", path); },
        [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); },
        [&] { ASSERT_TRUE(ns::writeToFile(std::string(ns::kStateFileSizeLimit + 1, ' '), path, false)); },
    };
    // The reset before each plant makes the store load again. Removing the file at the end frees
    // the path for the next plant, leaving one aside copy per plant, three in all.
    for (const auto& plant : plants) {
        UserDefaults::resetStandardUserDefaults();
        plant();
        auto defaults = UserDefaults::standardUserDefaults();
        EXPECT_TRUE(defaults->dictionaryRepresentation()->empty());
        // symlink_status looks at the link itself, so this proves the link was moved away, not
        // just its target missing.
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(path)));
        defaults->setBool(true, "kHasLogin");
        ASSERT_TRUE(defaults->synchronize());
        EXPECT_TRUE(storeOnTheSameFile()->boolForKey("kHasLogin"));
        std::filesystem::remove(path);
    }
    EXPECT_EQ(asideFiles().size(), 3u);
}

// A value that would make the file larger than its own reading takes is refused and dropped: the
// file keeps what it had, the key its earlier value, and the changes after it reach the file.
TEST_F(UserDefaultsTest, AWriteTheLoadWouldRefuseIsDroppedAndLaterWritesLand) {
    auto defaults = UserDefaults::standardUserDefaults();
    defaults->setBool(true, "kHasLogin");
    defaults->setObject(ns::str("Ada"), "name");
    ASSERT_TRUE(defaults->synchronize());
    const std::string path = defaults->path();
    const auto before = ns::dataWithContentsOfFile(path);

    // One byte over the limit that loading allows, so a file holding it would be refused on the
    // next launch.
    const auto oversized = ns::str(std::string(ns::kStateFileSizeLimit + 1, 'x'));
    for (const char* key : {"name", "history"}) {
        EXPECT_FALSE(defaults->setObject(oversized, key)) << key;
        EXPECT_EQ(ns::dataWithContentsOfFile(path)->view(), before->view()) << key;
        // Synchronizing still succeeds after a refused value; the refusal does not leave the store
        // failing.
        EXPECT_TRUE(defaults->synchronize()) << key;
    }
    // Compared as a truth, so that a kept oversized value is not printed whole.
    EXPECT_TRUE(defaults->stringForKey("name") == "Ada");
    EXPECT_FALSE(defaults->objectForKey("history"));

    EXPECT_TRUE(defaults->setObject(ns::str("Grace"), "name"));
    defaults->setBool(false, "kHasLogin");
    EXPECT_TRUE(defaults->synchronize());
    UserDefaults::resetStandardUserDefaults();
    auto reread = UserDefaults::standardUserDefaults();
    EXPECT_EQ(reread->stringForKey("name"), "Grace");
    EXPECT_FALSE(reread->boolForKey("kHasLogin"));
    // No aside copy appears, because the refused value never reached the file.
    EXPECT_TRUE(asideFiles().empty());
}

// A child process reads the parent's values and writes new ones, and the parent sees them only
// after resetting its store to reload the file.
TEST_F(UserDefaultsTest, WhatOneProcessWritesTheNextReads) {
    auto defaults = UserDefaults::standardUserDefaults();
    defaults->setObject(ns::str("from the parent"), "greeting");
    defaults->setInteger(3, "launchCount");
    ASSERT_TRUE(defaults->synchronize());

    // The same test binary, running only the child's half, on the same home through the environment.
    std::string home = "LZ_HOME_DIR=" + home_.path();
    std::string role = std::string(kChildRole) + "=1";
    std::vector<char*> env;
    // The child gets the parent's environment plus the home folder and the role variable, ending
    // with the null that posix_spawn needs.
    for (char** e = environ; *e; ++e) env.push_back(*e);
    env.push_back(home.data());
    env.push_back(role.data());
    env.push_back(nullptr);
    std::string filter = "--gtest_filter=UserDefaultsChild.ReadsAndWrites";
    // /proc/self/exe names this very test binary, so the child is a second run of this program
    // limited by the filter.
    std::string self = std::filesystem::read_symlink("/proc/self/exe");
    char* argv[] = {self.data(), filter.data(), nullptr};
    pid_t child = 0;
    ASSERT_EQ(::posix_spawn(&child, self.c_str(), nullptr, nullptr, argv, env.data()), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    // A failed assertion in the child shows up here as a non-zero exit status.
    ASSERT_EQ(WEXITSTATUS(status), 0) << "the child did not read what the parent wrote";

    UserDefaults::resetStandardUserDefaults();
    defaults = UserDefaults::standardUserDefaults();
    EXPECT_EQ(defaults->stringForKey("greeting"), "from the child");
    EXPECT_EQ(defaults->integerForKey("launchCount"), 4);
}

// The second process of WhatOneProcessWritesTheNextReads; does nothing when run on its own.
TEST(UserDefaultsChild, ReadsAndWrites) {
    // Without the role variable this is an ordinary test run, so it skips rather than failing on
    // an empty store.
    if (!std::getenv(kChildRole)) GTEST_SKIP() << "runs only as a child process";
    auto defaults = UserDefaults::standardUserDefaults();
    ASSERT_EQ(defaults->stringForKey("greeting"), "from the parent");
    ASSERT_EQ(defaults->integerForKey("launchCount"), 3);
    defaults->setObject(ns::str("from the child"), "greeting");
    defaults->setInteger(defaults->integerForKey("launchCount") + 1, "launchCount");
    // No synchronize: every change is written at once.
}

}  // namespace
