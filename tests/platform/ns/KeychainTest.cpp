/*
 * Checks a password store keyed by service and account, kept as a JSON file under the application
 * home directory. The fixture points the home directory at a temporary folder before each test and
 * clears it afterwards, so tests never see each other's store. The tests cover adding, reading,
 * updating and deleting, with their not-found and duplicate errors. They also cover the file and
 * folder permissions and recovery when the store file is damaged or replaced by a special file.
 */
#include "platform/ns/Keychain.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

#include "platform/ns/Log.h"
#include "platform/ns/Paths.h"
#include "tests/platform/ns/TemporaryFolder.h"

namespace {

using ns::Keychain;

class KeychainTest : public ::testing::Test {
protected:
    // This runs before any Keychain call, so storePath resolves inside the temporary folder.
    void SetUp() override { ns::setApplicationHomeDirectory(home_.path()); }
    // nullopt returns the home directory to its default.
    void TearDown() override { ns::setApplicationHomeDirectory(std::nullopt); }

    // Gives 0 when there is no error, so a missing error never matches a keychain error code.
    static std::int64_t codeOf(const ns::Ref<ns::Error>& error) { return error ? error->code() : 0; }

    TemporaryFolder home_;
};

TEST_F(KeychainTest, AddsReadsUpdatesAndDeletesByServiceAndAccount) {
    ns::Ref<ns::Error> error;
    // Reading a missing item fails with item-not-found in the OSStatus domain. Updating and
    // deleting a missing item fail the same way below.
    EXPECT_FALSE(Keychain::password("kKeyChainAuthService", "kKeyChainUDID", &error));
    EXPECT_EQ(codeOf(error), ns::kKeychainItemNotFound);
    EXPECT_EQ(error->domain(), ns::kOSStatusErrorDomain);

    error.reset();
    EXPECT_FALSE(Keychain::updatePassword("kKeyChainAuthService", "kKeyChainUDID", "x", &error));
    EXPECT_EQ(codeOf(error), ns::kKeychainItemNotFound);

    ASSERT_TRUE(Keychain::addPassword("kKeyChainAuthService", "kKeyChainUDID", "first"));
    // Items are told apart by the service and account together. The same service with another
    // account, and the same account under another service, are separate items.
    ASSERT_TRUE(Keychain::addPassword("kKeyChainAuthService", "other", "second"));
    ASSERT_TRUE(Keychain::addPassword("another service", "kKeyChainUDID", "third"));
    error.reset();
    // Adding a pair that already exists fails as a duplicate and keeps the earlier password.
    EXPECT_FALSE(Keychain::addPassword("kKeyChainAuthService", "kKeyChainUDID", "again", &error));
    EXPECT_EQ(codeOf(error), ns::kKeychainDuplicateItem);
    EXPECT_EQ(Keychain::password("kKeyChainAuthService", "kKeyChainUDID"), "first");

    ASSERT_TRUE(Keychain::updatePassword("kKeyChainAuthService", "kKeyChainUDID", "changed"));
    EXPECT_EQ(Keychain::password("kKeyChainAuthService", "kKeyChainUDID"), "changed");
    EXPECT_EQ(Keychain::password("kKeyChainAuthService", "other"), "second");
    EXPECT_EQ(Keychain::password("another service", "kKeyChainUDID"), "third");

    // Deleting removes only the named pair and leaves the other items in place.
    ASSERT_TRUE(Keychain::deletePassword("kKeyChainAuthService", "kKeyChainUDID"));
    EXPECT_FALSE(Keychain::password("kKeyChainAuthService", "kKeyChainUDID"));
    EXPECT_EQ(Keychain::password("kKeyChainAuthService", "other"), "second");
    error.reset();
    EXPECT_FALSE(Keychain::deletePassword("kKeyChainAuthService", "kKeyChainUDID", &error));
    EXPECT_EQ(codeOf(error), ns::kKeychainItemNotFound);
}

TEST_F(KeychainTest, FileIsForTheOwnerOnly) {
    ASSERT_TRUE(Keychain::addPassword("service", "account", "secret"));
    struct stat file {
    }, folder{};
    ASSERT_EQ(::stat(Keychain::storePath().c_str(), &file), 0);
    ASSERT_EQ(::stat(std::filesystem::path(Keychain::storePath()).parent_path().c_str(), &folder), 0);
    // Only the permission bits are compared: 0600 for the file, so only the owner can read and
    // write it, and 0700 for its folder.
    EXPECT_EQ(file.st_mode & 0777, 0600u);
    EXPECT_EQ(folder.st_mode & 0777, 0700u);
    // The update rewrites the file, and the new file must still have mode 0600.
    ASSERT_TRUE(Keychain::updatePassword("service", "account", "new secret"));
    ASSERT_EQ(::stat(Keychain::storePath().c_str(), &file), 0);
    EXPECT_EQ(file.st_mode & 0777, 0600u) << "a rewrite keeps the permissions";
}

TEST_F(KeychainTest, UnreadableFileIsMovedAsideNotOverwritten) {
    ASSERT_TRUE(Keychain::addPassword("service", "account", "secret"));
    // Truncated JSON replaces the store, so the next read cannot parse it.
    const std::string damaged = R"({"service": {"account": "sec)";
    home_.write("Library/Keychains/keychain.json", damaged);

    ns::log::Capture log;
    // The read reports no password and logs that the file was moved.
    EXPECT_FALSE(Keychain::password("service", "account"));
    EXPECT_TRUE(log.contains("moved to"));

    std::vector<std::string> asides;
    // Exactly one renamed file, starting with keychain.json.corrupt-, must exist, and it must hold
    // the damaged bytes unchanged.
    for (const auto& entry : std::filesystem::directory_iterator(home_ / "Library/Keychains")) {
        std::string name = entry.path().filename();
        if (name.starts_with("keychain.json.corrupt-")) asides.push_back(entry.path());
    }
    ASSERT_EQ(asides.size(), 1u);
    std::ifstream in(asides[0]);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), damaged);

    // Once the damaged file is set aside, a new store starts empty and works.
    EXPECT_TRUE(Keychain::addPassword("service", "account", "fresh"));
    EXPECT_EQ(Keychain::password("service", "account"), "fresh");
}

TEST_F(KeychainTest, ASpecialFileInPlaceOfTheStoreIsSetAsideUnread) {
    ASSERT_TRUE(Keychain::addPassword("service", "account", "secret"));
    auto store = home_ / "Library/Keychains/keychain.json";
    std::filesystem::remove(store);
    // The store path now links to a device. The read finds nothing, and afterwards the path is no
    // longer a symlink, so the next add creates a regular store.
    std::filesystem::create_symlink("/dev/zero", store);

    EXPECT_FALSE(Keychain::password("service", "account"));
    EXPECT_FALSE(std::filesystem::is_symlink(store));
    EXPECT_TRUE(Keychain::addPassword("service", "account", "fresh"));
    EXPECT_EQ(Keychain::password("service", "account"), "fresh");
}

}  // namespace
