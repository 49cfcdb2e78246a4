#include "platform/ns/SecretFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

#include "platform/ns/DataFile.h"
#include "platform/ns/KeychainErrors.h"
#include "platform/ns/Log.h"
#include "platform/ns/Paths.h"
#include "tests/platform/ns/TemporaryFolder.h"

namespace {

using ns::SecretFile;

class SecretFileTest : public ::testing::Test {
protected:
    void SetUp() override { ns::setApplicationHomeDirectory(home_.path()); }
    void TearDown() override { ns::setApplicationHomeDirectory(std::nullopt); }

    static std::int64_t codeOf(const ns::Ref<ns::Error>& error) { return error ? error->code() : 0; }

    TemporaryFolder home_;
};

TEST_F(SecretFileTest, AddsReadsUpdatesAndDeletesByServiceAndAccount) {
    ns::Ref<ns::Error> error;
    EXPECT_FALSE(SecretFile::password("kKeyChainAuthService", "kKeyChainUDID", &error));
    EXPECT_EQ(codeOf(error), ns::kKeychainItemNotFound);
    EXPECT_EQ(error->domain(), ns::kOSStatusErrorDomain);

    error.reset();
    EXPECT_FALSE(SecretFile::updatePassword("kKeyChainAuthService", "kKeyChainUDID", "x", &error));
    EXPECT_EQ(codeOf(error), ns::kKeychainItemNotFound);

    ASSERT_TRUE(SecretFile::addPassword("kKeyChainAuthService", "kKeyChainUDID", "first"));
    ASSERT_TRUE(SecretFile::addPassword("kKeyChainAuthService", "other", "second"));
    ASSERT_TRUE(SecretFile::addPassword("another service", "kKeyChainUDID", "third"));
    error.reset();
    EXPECT_FALSE(SecretFile::addPassword("kKeyChainAuthService", "kKeyChainUDID", "again", &error));
    EXPECT_EQ(codeOf(error), ns::kKeychainDuplicateItem);
    EXPECT_EQ(SecretFile::password("kKeyChainAuthService", "kKeyChainUDID"), "first");

    ASSERT_TRUE(SecretFile::updatePassword("kKeyChainAuthService", "kKeyChainUDID", "changed"));
    EXPECT_EQ(SecretFile::password("kKeyChainAuthService", "kKeyChainUDID"), "changed");
    EXPECT_EQ(SecretFile::password("kKeyChainAuthService", "other"), "second");
    EXPECT_EQ(SecretFile::password("another service", "kKeyChainUDID"), "third");

    ASSERT_TRUE(SecretFile::deletePassword("kKeyChainAuthService", "kKeyChainUDID"));
    EXPECT_FALSE(SecretFile::password("kKeyChainAuthService", "kKeyChainUDID"));
    EXPECT_EQ(SecretFile::password("kKeyChainAuthService", "other"), "second");
    error.reset();
    EXPECT_FALSE(SecretFile::deletePassword("kKeyChainAuthService", "kKeyChainUDID", &error));
    EXPECT_EQ(codeOf(error), ns::kKeychainItemNotFound);
}

TEST_F(SecretFileTest, APasswordTooLargeForTheStoreIsRefusedAndTheOthersStay) {
    ASSERT_TRUE(SecretFile::addPassword("KQAccountToken", "13800000001", "token-1"));
    ns::Ref<ns::Error> error;
    EXPECT_FALSE(SecretFile::addPassword("KQAccountToken", "13800000002", std::string(ns::kStateFileSizeLimit + 1, 't'),
                                         &error));
    EXPECT_EQ(codeOf(error), ns::kKeychainIOError);
    EXPECT_EQ(SecretFile::password("KQAccountToken", "13800000001"), "token-1");
    EXPECT_FALSE(SecretFile::password("KQAccountToken", "13800000002"));
}

TEST_F(SecretFileTest, FileIsForTheOwnerOnly) {
    ASSERT_TRUE(SecretFile::addPassword("service", "account", "secret"));
    struct stat file {
    }, folder{};
    ASSERT_EQ(::stat(SecretFile::path().c_str(), &file), 0);
    ASSERT_EQ(::stat(std::filesystem::path(SecretFile::path()).parent_path().c_str(), &folder), 0);
    EXPECT_EQ(file.st_mode & 0777, 0600u);
    EXPECT_EQ(folder.st_mode & 0777, 0700u);
    ASSERT_TRUE(SecretFile::updatePassword("service", "account", "new secret"));
    ASSERT_EQ(::stat(SecretFile::path().c_str(), &file), 0);
    EXPECT_EQ(file.st_mode & 0777, 0600u) << "a rewrite keeps the permissions";
}

TEST_F(SecretFileTest, UnreadableFileIsMovedAsideNotOverwritten) {
    ASSERT_TRUE(SecretFile::addPassword("service", "account", "secret"));
    const std::string damaged = R"({"service": {"account": "sec)";
    home_.write("Library/Secrets/secrets.json", damaged);

    ns::log::Capture log;
    EXPECT_FALSE(SecretFile::password("service", "account"));
    EXPECT_TRUE(log.contains("moved to"));

    std::vector<std::string> asides;
    for (const auto& entry : std::filesystem::directory_iterator(home_ / "Library/Secrets")) {
        std::string name = entry.path().filename();
        if (name.starts_with("secrets.json.corrupt-")) asides.push_back(entry.path());
    }
    ASSERT_EQ(asides.size(), 1u);
    std::ifstream in(asides[0]);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), damaged);

    EXPECT_TRUE(SecretFile::addPassword("service", "account", "fresh"));
    EXPECT_EQ(SecretFile::password("service", "account"), "fresh");
}

TEST_F(SecretFileTest, ASpecialFileInPlaceOfTheStoreIsSetAsideUnread) {
    ASSERT_TRUE(SecretFile::addPassword("service", "account", "secret"));
    auto store = home_ / "Library/Secrets/secrets.json";
    std::filesystem::remove(store);
    std::filesystem::create_symlink("/dev/zero", store);

    EXPECT_FALSE(SecretFile::password("service", "account"));
    EXPECT_FALSE(std::filesystem::is_symlink(store));
    EXPECT_TRUE(SecretFile::addPassword("service", "account", "fresh"));
    EXPECT_EQ(SecretFile::password("service", "account"), "fresh");
}

}  // namespace
