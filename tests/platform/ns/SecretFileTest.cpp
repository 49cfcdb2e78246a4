#include "platform/ns/SecretFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/ns/Data.h"
#include "platform/ns/DataFile.h"
#include "platform/ns/Dictionary.h"
#include "platform/ns/Json.h"
#include "platform/ns/KeychainErrors.h"
#include "platform/ns/Log.h"
#include "platform/ns/Paths.h"
#include "platform/ns/String.h"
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

// The entries of the folder whose names start with the text.
std::vector<std::filesystem::path> entriesStartingWith(const std::string& folder, const std::string& start) {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().filename().string().starts_with(start)) found.push_back(entry.path());
    }
    return found;
}

mode_t modeOf(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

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

// What the file is told is newer than the keyring's copy of the item, which may have been left
// behind: a delete too, even of an item the file did not have.
TEST_F(SecretFileTest, EveryChangeIsMarkedNewerThanTheKeyringsCopy) {
    const auto newer = [](const std::string& account) {
        return SecretFile::isNewerThanSecretService("KQAccountToken", account);
    };
    EXPECT_FALSE(newer("13800000001"));
    ASSERT_TRUE(SecretFile::addPassword("KQAccountToken", "13800000001", "token-1"));
    ASSERT_TRUE(SecretFile::addPassword("KQAccountToken", "13800000002", "token-2"));
    ASSERT_TRUE(SecretFile::updatePassword("KQAccountToken", "13800000002", "token-2b"));
    ns::Ref<ns::Error> error;
    EXPECT_FALSE(SecretFile::deletePassword("KQAccountToken", "13800000003", &error));
    EXPECT_EQ(codeOf(error), ns::kKeychainItemNotFound);
    EXPECT_TRUE(newer("13800000001"));
    EXPECT_TRUE(newer("13800000002"));
    EXPECT_TRUE(newer("13800000003"));
    EXPECT_FALSE(SecretFile::isNewerThanSecretService("another service", "13800000001"));

    // Once the keyring holds the newest copy, the file's goes, mark and all.
    ASSERT_TRUE(SecretFile::forgetPassword("KQAccountToken", "13800000001"));
    EXPECT_FALSE(SecretFile::password("KQAccountToken", "13800000001"));
    EXPECT_FALSE(newer("13800000001"));
    EXPECT_EQ(SecretFile::password("KQAccountToken", "13800000002"), "token-2b");

    // A change the keyring gave up on is kept whether or not the file had the item.
    ASSERT_TRUE(SecretFile::replacePassword("KQAccountToken", "13800000001", "token-1b"));
    EXPECT_EQ(SecretFile::password("KQAccountToken", "13800000001"), "token-1b");
    ASSERT_TRUE(SecretFile::replacePassword("KQAccountToken", "13800000002", std::nullopt));
    EXPECT_FALSE(SecretFile::password("KQAccountToken", "13800000002"));
    EXPECT_TRUE(newer("13800000001"));
    EXPECT_TRUE(newer("13800000002"));
}

// The marks are tables beside the services', of their shape: a reader of the plain layout (each
// service a table of accounts and their passwords) reads the file, and the file of that reader
// is read with nothing marked.
TEST_F(SecretFileTest, TheMarkedFileKeepsThePlainLayout) {
    ASSERT_TRUE(SecretFile::addPassword("KQAccountToken", "13800000001", "token-1"));
    ASSERT_TRUE(SecretFile::replacePassword("KQAccountToken", "13800000002", std::nullopt));
    auto items = ns::cast<ns::Dictionary>(
        ns::JSONSerialization::JSONObjectWithData(*ns::Data::fromString(home_.read("Library/Secrets/secrets.json"))));
    ASSERT_TRUE(items);
    for (const auto& service : *items) {
        auto accounts = ns::cast<ns::Dictionary>(service.second);
        ASSERT_TRUE(accounts);
        for (const auto& account : *accounts) EXPECT_TRUE(ns::cast<ns::String>(account.second));
    }
    auto tokens = ns::cast<ns::Dictionary>(items->objectForKey("KQAccountToken"));
    ASSERT_TRUE(tokens);
    EXPECT_EQ(tokens->count(), 1u);
    EXPECT_TRUE(ns::cast<ns::String>(tokens->objectForKey("13800000001")));

    home_.write("Library/Secrets/secrets.json", R"({"KQAccountToken": {"13800000001": "earlier"}})");
    EXPECT_EQ(SecretFile::password("KQAccountToken", "13800000001"), "earlier");
    EXPECT_FALSE(SecretFile::isNewerThanSecretService("KQAccountToken", "13800000001"));
}

// Forgetting what the file does not have writes nothing: no file of secrets where the keyring
// keeps them all.
TEST_F(SecretFileTest, ForgettingWhatTheFileDoesNotHaveWritesNothing) {
    ASSERT_TRUE(SecretFile::forgetPassword("KQAccountToken", "13800000001"));
    EXPECT_FALSE(std::filesystem::exists(SecretFile::path()));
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

// Each copy set aside holds the secrets as they were: after one damaged file after another, only
// the newest is kept, for recovery, rather than one copy of the token after another.
TEST_F(SecretFileTest, OnlyTheNewestDamagedFileIsKeptAside) {
    for (const std::string damaged : {"{\"service\": 1", "{\"service\": 2", "[\"three\"", "{\"service\": 4"}) {
        SCOPED_TRACE(damaged);
        ASSERT_TRUE(SecretFile::replacePassword("service", "account", "secret"));
        home_.write("Library/Secrets/secrets.json", damaged);

        EXPECT_FALSE(SecretFile::password("service", "account"));
        const auto asides = entriesStartingWith(home_ / "Library/Secrets", "secrets.json.corrupt-");
        ASSERT_EQ(asides.size(), 1u);
        std::ifstream in(asides[0]);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), damaged);
    }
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

// A link in place of the folder or of the file, into a folder anyone may write (as another user
// could leave): what it points to is neither read nor written. The link is moved aside and logged,
// and the secrets go to a fresh owner-only folder and file.
TEST_F(SecretFileTest, ALinkInPlaceOfTheFolderOrTheFileIsMovedAsideNotFollowed) {
    struct Case {
        const char* link;
        const char* target;
    };
    for (const Case& linked :
         {Case{"Library/Secrets", "elsewhere"}, Case{"Library/Secrets/secrets.json", "elsewhere/secrets.json"}}) {
        SCOPED_TRACE(linked.link);
        TemporaryFolder home;
        ns::setApplicationHomeDirectory(home.path());
        const std::string planted = R"({"planted": {"account": "planted"}})";
        home.write("elsewhere/secrets.json", planted);
        ASSERT_EQ(::chmod((home / "elsewhere").c_str(), 0777), 0);
        const std::filesystem::path link = home / linked.link;
        std::filesystem::create_directories(link.parent_path());
        std::filesystem::create_symlink(home / linked.target, link);

        ns::log::Capture log;
        EXPECT_FALSE(SecretFile::password("planted", "account"));
        EXPECT_TRUE(log.contains("moved to")) << testing::PrintToString(log.messages());
        EXPECT_FALSE(std::filesystem::is_symlink(link));
        const auto asides = entriesStartingWith(link.parent_path(), link.filename().string() + ".corrupt-");
        EXPECT_EQ(asides.size(), 1u);
        for (const auto& aside : asides) EXPECT_TRUE(std::filesystem::is_symlink(aside));

        EXPECT_TRUE(SecretFile::addPassword("service", "account", "fresh"));
        EXPECT_EQ(SecretFile::password("service", "account"), "fresh");
        EXPECT_EQ(home.read("elsewhere/secrets.json"), planted);
        EXPECT_EQ(entriesStartingWith(home / "elsewhere", "").size(), 1u) << "nothing written beside it";
        EXPECT_EQ(modeOf(home / "Library/Secrets"), 0700u);
        EXPECT_EQ(modeOf(SecretFile::path()), 0600u);
    }
}

// A folder or file of the secrets that others may read, left by an older version or a copy, is
// made the owner's only when first used, and that is logged once; the secrets stay.
TEST_F(SecretFileTest, AFolderOrFileOpenToOthersIsMadeTheOwnersOnlyOnFirstUse) {
    struct Case {
        const char* entry;
        mode_t open;
        mode_t ownerOnly;
    };
    for (const Case& loose : {Case{"Library/Secrets", 0755, 0700}, Case{"Library/Secrets/secrets.json", 0644, 0600}}) {
        SCOPED_TRACE(loose.entry);
        ASSERT_TRUE(SecretFile::addPassword("service", "account", "secret"));
        ASSERT_EQ(::chmod((home_ / loose.entry).c_str(), loose.open), 0);

        ns::log::Capture log;
        EXPECT_EQ(SecretFile::password("service", "account"), "secret");
        EXPECT_EQ(modeOf(home_ / loose.entry), loose.ownerOnly);
        EXPECT_EQ(log.count("open to other users"), 1u) << testing::PrintToString(log.messages());
        EXPECT_EQ(SecretFile::password("service", "account"), "secret");
        EXPECT_EQ(log.count("open to other users"), 1u) << "said once, when tightened";
        ASSERT_TRUE(SecretFile::deletePassword("service", "account"));
    }
}

// The file holds a few secrets: one longer than the bound is set aside unread, whole and valid as it
// may be, and a change that would make it longer is refused with the file left as it was.
TEST_F(SecretFileTest, AFileIsBoundedToAFewSecrets) {
    // {"service":{"account":"<padding>"}}, `size` bytes long.
    const auto fileOfSize = [](std::size_t size) {
        const std::string opening = R"({"service":{"account":")", closing = R"("}})";
        return opening + std::string(size - opening.size() - closing.size(), 't') + closing;
    };
    struct Case {
        std::size_t size;
        bool read;
    };
    for (const Case& file : {Case{ns::kSecretFileSizeLimit, true}, Case{ns::kSecretFileSizeLimit + 1, false}}) {
        SCOPED_TRACE(file.size);
        home_.write("Library/Secrets/secrets.json", fileOfSize(file.size));
        ns::log::Capture log;
        EXPECT_EQ(SecretFile::password("service", "account").has_value(), file.read);
        EXPECT_EQ(log.contains("moved to"), !file.read) << testing::PrintToString(log.messages());
        EXPECT_EQ(std::filesystem::exists(SecretFile::path()), file.read);
    }

    ASSERT_TRUE(SecretFile::addPassword("KQAccountToken", "13800000001", "token-1"));
    const std::string before = home_.read("Library/Secrets/secrets.json");
    ns::Ref<ns::Error> error;
    EXPECT_FALSE(
        SecretFile::addPassword("KQAccountToken", "13800000002", std::string(ns::kSecretFileSizeLimit, 't'), &error));
    EXPECT_EQ(codeOf(error), ns::kKeychainIOError);
    EXPECT_TRUE(home_.read("Library/Secrets/secrets.json") == before) << "the file is left as it was";
    EXPECT_EQ(SecretFile::password("KQAccountToken", "13800000001"), "token-1");
}

}  // namespace
