/*
 * Tests how KQDatabaseManager gives each account its database file. On first use it copies the
 * template into Documents as db_1_<part>.dat and records version 1 under the id's file-name part
 * in the DatabaseInfo defaults. An id kept as it is serves as its own part; any other becomes
 * "sha256=" and its hex digest. Cases cover re-copying a deleted file, keeping a file whose record
 * was cleared, owner-only permissions, a missing template and account switches through
 * KQAccountManager. They also cover the template's tables and a file left under an id's bare
 * digest. markFile and fileIsMarked show whether a file was copied over.
 */
#include "shell/KQDatabaseManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "foundation/DictionaryTypeCast.h"
#include "foundation/ReentrantDatabaseQueue.h"
#include "platform/db/ResultSet.h"
#include "platform/ns/Digest.h"
#include "platform/ns/Hex.h"
#include "platform/ns/Number.h"
#include "platform/ns/String.h"
#include "platform/ns/UserDefaults.h"
#include "shell/KQAccountManager.h"
#include "tests/shell/AccountHome.h"

namespace {

namespace fs = std::filesystem;

// The version recorded for the account, under its id's file-name part; -1 when none is.
std::int64_t recordedVersion(const std::string& userID) {
    auto info = ns::UserDefaults::standardUserDefaults()->dictionaryForKey("DatabaseInfo");
    auto databases = lz_dictForKey(info, "UserDatabases");
    // Looks the record up under the id's file-name part, so an id kept as it is is read under
    // itself and any other under its sha256= name.
    const std::string key = KQDatabaseManager::fileNamePartOfUserID(userID);
    return lz_hasKey(databases, key) ? lz_integerForKey(databases, key) : -1;
}

std::string sha256Hex(const std::string& text) {
    // The lowercase hex of the SHA-256, 64 characters, the same form the hashed file names carry.
    return ns::lowercaseHex(ns::sha256Digest(text));
}

// Leaves a mark in the database file, so that a later copy over it would show.
void markFile(const std::string& path) {
    // The row with orderID "kept" survives only while the file is not replaced, since a fresh
    // template copy has an empty notificationlist.
    auto queue = ReentrantDatabaseQueue::databaseQueueWithPath(path);
    ASSERT_TRUE(queue);
    queue->inDatabase([](const ns::Ref<db::Database>& db) {
        ASSERT_TRUE(
            db->executeUpdate("INSERT INTO notificationlist (orderID, message) VALUES (?, ?)", {"kept", "mark"}));
    });
}

bool fileIsMarked(const std::string& path) {
    bool marked = false;
    ReentrantDatabaseQueue::databaseQueueWithPath(path)->inDatabase([&](const ns::Ref<db::Database>& db) {
        auto rows = db->executeQuery("SELECT message FROM notificationlist WHERE orderID = ?", {"kept"});
        marked = rows && rows->next();
    });
    return marked;
}

class KQDatabaseManagerTest : public testing::Test {
protected:
    std::string documents() const { return home_.documents(); }

    // Version 1 recorded under each id itself, as the records were kept before they took the
    // file's name part.
    static void recordUnderTheIds(const std::vector<std::string>& ids) {
        // Replaces the whole DatabaseInfo value with only these records, each under the raw id and
        // not its file-name part, so any earlier record or other key is gone.
        auto databases = ns::make<ns::MutableDictionary>();
        for (const auto& id : ids) databases->setObject(ns::Number::withInt(1), id);
        ns::UserDefaults::standardUserDefaults()->setObject(ns::Dictionary::of({{"UserDatabases", databases}}),
                                                            "DatabaseInfo");
    }
    // As an id that is no plain name part made its file before: the template at its bare
    // digest's name, marked; nothing else in Documents.
    std::string madeBeforeUnderTheBareDigest(const std::string& userID) const {
        // Empties Documents, then copies the template to db_1_<hex>.dat with no sha256= prefix.
        // That is also the name the account whose plain id is that 64-digit hex would use, which
        // is what the takeover tests turn on.
        const std::string bare = documents() + "/db_1_" + sha256Hex(userID) + ".dat";
        fs::remove_all(documents());
        fs::create_directories(documents());
        fs::copy_file(*KQDatabaseManager::databaseTemplateFilePath(), bare);
        markFile(bare);
        return bare;
    }

    AccountHome home_;
};

TEST_F(KQDatabaseManagerTest, FirstUseCopiesTheTemplateAndRecordsVersionOne) {
    ns::UserDefaults::standardUserDefaults()->setObject(
        ns::Dictionary::of({{"Other", ns::str("kept")},
                            {"UserDatabases", ns::Dictionary::of({{"13900000002", ns::Number::withInt(1)}})}}),
        "DatabaseInfo");
    // The existing DatabaseInfo holds another key and another account's record, and both must
    // survive the new account's record being added. The version reads 0 until
    // upgradedDatabaseFilePath copies the file.
    auto manager = ns::make<KQDatabaseManager>("13800000001");
    EXPECT_EQ(manager->currentDatabaseVersion(), 0u);
    auto path = manager->upgradedDatabaseFilePath();
    ASSERT_TRUE(path);
    EXPECT_EQ(*path, documents() + "/db_1_13800000001.dat");
    EXPECT_EQ(fs::file_size(*path), fs::file_size(home_.templatePath()));
    EXPECT_EQ(manager->currentDatabaseVersion(), 1u);
    EXPECT_EQ(home_.documentNames(), std::vector<std::string>{"db_1_13800000001.dat"}) << "no temporary file is left";

    auto info = ns::UserDefaults::standardUserDefaults()->dictionaryForKey("DatabaseInfo");
    EXPECT_EQ(lz_stringForKey(info, "Other"), "kept");
    EXPECT_EQ(recordedVersion("13900000002"), 1);
}

// The file holds names, phone numbers and addresses: no other user of the machine may read it,
// nor list the folders it lies in.
TEST_F(KQDatabaseManagerTest, TheFileAndTheHomesFoldersAreTheOwnersAlone) {
    auto path = ns::make<KQDatabaseManager>("13800000001")->upgradedDatabaseFilePath();
    ASSERT_TRUE(path);
    markFile(*path);
    // Masking with perms::mask drops set-id and sticky bits, so only the rwx bits are compared:
    // 0600 for the file, 0700 for Documents and its parent.
    const auto permissionsOf = [](const std::string& item) { return fs::status(item).permissions() & fs::perms::mask; };
    EXPECT_EQ(permissionsOf(*path), fs::perms::owner_read | fs::perms::owner_write);
    for (const auto& folder : {documents(), fs::path(documents()).parent_path().string()})
        EXPECT_EQ(permissionsOf(folder), fs::perms::owner_all) << folder;
}

TEST_F(KQDatabaseManagerTest, ADeletedFileIsCopiedAgainAndTheRecordStays) {
    auto path = ns::make<KQDatabaseManager>("13800000001")->upgradedDatabaseFilePath();
    ASSERT_TRUE(path);
    markFile(*path);
    // With the record still at 1 and the file gone, the next manager copies the template again at
    // the same path. The copy is unmarked, so it is fresh.
    fs::remove(*path);

    auto again = ns::make<KQDatabaseManager>("13800000001")->upgradedDatabaseFilePath();
    ASSERT_EQ(again, path);
    EXPECT_TRUE(fs::exists(*path));
    EXPECT_FALSE(fileIsMarked(*path));
    EXPECT_EQ(recordedVersion("13800000001"), 1);
}

TEST_F(KQDatabaseManagerTest, AFileLeftFromClearedDefaultsIsKeptAndRecorded) {
    auto path = ns::make<KQDatabaseManager>("13800000001")->upgradedDatabaseFilePath();
    ASSERT_TRUE(path);
    markFile(*path);
    // Clearing the defaults loses the record but leaves the file. The new manager reads version 0,
    // reuses the marked file rather than copying over it, and records 1 again.
    ns::UserDefaults::standardUserDefaults()->removeObjectForKey("DatabaseInfo");

    auto manager = ns::make<KQDatabaseManager>("13800000001");
    EXPECT_EQ(manager->currentDatabaseVersion(), 0u);
    EXPECT_EQ(manager->upgradedDatabaseFilePath(), path);
    EXPECT_TRUE(fileIsMarked(*path));
    EXPECT_EQ(recordedVersion("13800000001"), 1);
}

TEST_F(KQDatabaseManagerTest, EveryAccountIdLandsDirectlyInDocuments) {
    struct Case {
        std::string userID;
        bool keptAsItIs;
    };
    // Here the first four ids are used as they are, a 64-character one included. A slash, "." or
    // "..", 65 or 300 characters, non-ASCII letters, a space or an embedded NUL each make the name
    // sha256= and the digest. The NUL id is built with its length of 3 so the NUL stays inside the
    // string.
    const Case cases[] = {
        {"13800000001", true},
        {"wx-Id_42@example.com", true},
        {"a.b", true},
        {std::string(64, '7'), true},
        {"../x", false},
        {"a/b", false},
        {".", false},
        {"..", false},
        {std::string(300, 'a'), false},
        {std::string(65, '7'), false},
        {"名字", false},
        {"a b", false},
        {std::string("a\0b", 3), false},
    };
    for (const Case& c : cases) {
        // Only the first 70 characters go into the trace, keeping the message for the
        // 300-character id short.
        SCOPED_TRACE(c.userID.substr(0, 70));
        auto path = ns::make<KQDatabaseManager>(c.userID)->upgradedDatabaseFilePath();
        ASSERT_TRUE(path);
        EXPECT_EQ(fs::path(*path).parent_path(), fs::path(documents()));
        EXPECT_TRUE(fs::is_regular_file(*path));
        std::string name = fs::path(*path).filename().string();
        if (c.keptAsItIs) {
            EXPECT_EQ(name, "db_1_" + c.userID + ".dat");
        } else {
            EXPECT_EQ(name, "db_1_sha256=" + sha256Hex(c.userID) + ".dat");
        }
        EXPECT_EQ(recordedVersion(c.userID), 1);
    }
    // Thirteen ids make thirteen files, so no two cases share a name. The last check shows that
    // two ids differing only after the slash get different parts.
    EXPECT_EQ(home_.documentNames().size(), std::size(cases));
    EXPECT_NE(KQDatabaseManager::fileNamePartOfUserID("../x"), KQDatabaseManager::fileNamePartOfUserID("../y"));
}

// A digest's name is never an account's id: the account whose id is another id's SHA-256 in hex
// (a plain id of 64 hex digits) has a file of its own.
TEST_F(KQDatabaseManagerTest, AnIdThatIsAnotherIdsDigestHasAFileOfItsOwn) {
    // For each hashed id, the second account's plain id is that id's 64-digit hex. Its kept name
    // db_1_<hex>.dat therefore differs from the first's db_1_sha256=<hex>.dat, and the mark stays
    // in the first only.
    for (const std::string& named : {std::string("名字"), std::string("../x"), std::string("a\0b", 3)}) {
        SCOPED_TRACE(named.substr(0, 4));
        auto first = ns::make<KQDatabaseManager>(named)->upgradedDatabaseFilePath();
        ASSERT_TRUE(first);
        markFile(*first);
        auto second = ns::make<KQDatabaseManager>(sha256Hex(named))->upgradedDatabaseFilePath();
        ASSERT_TRUE(second);
        EXPECT_NE(*first, *second);
        EXPECT_FALSE(fileIsMarked(*second));
        EXPECT_TRUE(fileIsMarked(*first));
        EXPECT_EQ(recordedVersion(named), 1);
        EXPECT_EQ(recordedVersion(sha256Hex(named)), 1);
    }
}

// A file an id that is no plain name part made under its bare digest, with the id's own record,
// is the account's still; one an account of the digest's id has recorded stays that account's.
TEST_F(KQDatabaseManagerTest, AFileNamedByItsBareDigestIsTakenOverOnlyWhenItsOwn) {
    const std::string named = "名字";
    std::string bare = madeBeforeUnderTheBareDigest(named);
    // Only the named id's record exists, under the raw id. Its old file at the bare digest is
    // moved to its sha256= name with the mark, and the bare file is gone.
    recordUnderTheIds({named});
    auto path = ns::make<KQDatabaseManager>(named)->upgradedDatabaseFilePath();
    ASSERT_TRUE(path);
    EXPECT_EQ(fs::path(*path).filename(), "db_1_sha256=" + sha256Hex(named) + ".dat");
    EXPECT_TRUE(fileIsMarked(*path));
    EXPECT_FALSE(fs::exists(bare));
    EXPECT_EQ(recordedVersion(named), 1);

    bare = madeBeforeUnderTheBareDigest(named);
    // Now a record under the digest's id also exists, so the bare file stays that account's,
    // marked. The named account gets a fresh, unmarked copy.
    recordUnderTheIds({named, sha256Hex(named)});
    path = ns::make<KQDatabaseManager>(named)->upgradedDatabaseFilePath();
    ASSERT_TRUE(path);
    EXPECT_FALSE(fileIsMarked(*path));
    EXPECT_TRUE(fileIsMarked(bare));
}

// The file an id that is no plain name part made under its bare digest stays its account's
// whichever account opens first once the names are apart: that one, or the account whose plain
// id of 64 hex digits is that digest. Only a record of the digest's own account gives it the file.
TEST_F(KQDatabaseManagerTest, TwoAccountsOfADigestAndItsIdEachGetTheirOwnFileInEitherOrder) {
    struct Case {
        const char* name;
        std::string named;
        bool digestFirst;
        bool digestRecorded;
    };
    // Opening order varies, and so does whether the digest's account has its own record. In every
    // case the named account ends at its sha256= name and the digest's account at the bare file.
    // The mark goes to the named one unless the digest's account was recorded.
    const Case cases[] = {
        {"the named account first", "名字", false, false},
        {"the digest's account first", "名字", true, false},
        {"the digest's account first, an id with a slash", "../x", true, false},
        {"the named account first, the digest's account recorded", "名字", false, true},
        {"the digest's account first, the digest's account recorded", "名字", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string digest = sha256Hex(c.named);
        const std::string bare = madeBeforeUnderTheBareDigest(c.named);
        recordUnderTheIds(c.digestRecorded ? std::vector<std::string>{c.named, digest}
                                           : std::vector<std::string>{c.named});
        const auto open = [](const std::string& userID) {
            // value_or keeps a missing path from throwing, so the comparisons below fail with
            // "(none)" instead.
            return ns::make<KQDatabaseManager>(userID)->upgradedDatabaseFilePath().value_or("(none)");
        };
        std::string namedPath;
        std::string digestPath;
        if (c.digestFirst) {
            digestPath = open(digest);
            namedPath = open(c.named);
        } else {
            namedPath = open(c.named);
            digestPath = open(digest);
        }
        EXPECT_EQ(fs::path(namedPath).filename(), "db_1_sha256=" + digest + ".dat");
        EXPECT_EQ(digestPath, bare);
        EXPECT_EQ(fileIsMarked(namedPath), !c.digestRecorded);
        EXPECT_EQ(fileIsMarked(digestPath), c.digestRecorded);
        EXPECT_EQ(recordedVersion(c.named), 1);
        EXPECT_EQ(recordedVersion(digest), 1);
        // Opened again, each keeps its file.
        EXPECT_EQ(open(c.named), namedPath);
        EXPECT_EQ(open(digest), digestPath);
        EXPECT_EQ(fileIsMarked(namedPath), !c.digestRecorded);
        // Each account keeps one file, so Documents holds exactly the two.
        EXPECT_EQ(home_.documentNames().size(), 2u);
    }
}

TEST_F(KQDatabaseManagerTest, WithoutATemplateThereIsNoFileNoVersionAndNoQueue) {
    // Without a template no path, file or record results, and the account manager keeps a current
    // account without a database queue. Installing the template and saving the same account again
    // creates the file, queue and record.
    home_.removeTemplate();
    auto manager = ns::make<KQDatabaseManager>("13800000001");
    EXPECT_FALSE(KQDatabaseManager::databaseTemplateFilePath());
    EXPECT_FALSE(manager->upgradedDatabaseFilePath());
    EXPECT_TRUE(home_.documentNames().empty());
    EXPECT_EQ(recordedVersion("13800000001"), -1);

    auto store = KQAccountManager::sharedManager();
    store->saveAccountDict(ns::Dictionary::of({{"phone", ns::str("13800000001")}}));
    ASSERT_TRUE(store->currentAccount());
    EXPECT_FALSE(store->currentDatabaseQueue());
    EXPECT_TRUE(home_.documentNames().empty());

    home_.installTemplate();
    store->saveAccountDict(ns::Dictionary::of({{"phone", ns::str("13800000001")}}));
    ASSERT_TRUE(store->currentDatabaseQueue());
    EXPECT_EQ(home_.documentNames(), std::vector<std::string>{"db_1_13800000001.dat"});
    EXPECT_EQ(recordedVersion("13800000001"), 1);
}

TEST_F(KQDatabaseManagerTest, TwoAccountsKeepTwoFilesAndSwitchingBackCopiesNothing) {
    auto store = KQAccountManager::sharedManager();
    store->saveAccountDict(ns::Dictionary::of({{"phone", ns::str("13800000001")}}));
    // Marks the first account's file, so switching back shows it was reopened and not copied over.
    std::string first = store->currentDatabaseQueue()->path();
    markFile(first);
    store->saveAccountDict(ns::Dictionary::of({{"phone", ns::str("13900000002")}}));
    std::string second = store->currentDatabaseQueue()->path();
    EXPECT_NE(first, second);

    store->saveAccountDict(ns::Dictionary::of({{"phone", ns::str("13800000001")}}));
    EXPECT_EQ(store->currentDatabaseQueue()->path(), first);
    EXPECT_TRUE(fileIsMarked(first));
    EXPECT_EQ(home_.documentNames(), (std::vector<std::string>{"db_1_13800000001.dat", "db_1_13900000002.dat"}));
    EXPECT_EQ(recordedVersion("13800000001"), 1);
    EXPECT_EQ(recordedVersion("13900000002"), 1);
}

TEST_F(KQDatabaseManagerTest, TheCopiedFileHoldsTheCourierTables) {
    struct Table {
        const char* name;
        const char* columns;
    };
    // Each table with its full column list; a SELECT naming them fails if a table or column is
    // missing.
    const Table tables[] = {
        {"userlist", "userID, name, phoneNumber, address, code, city, is_sender, head_url"},
        {"all_order_list",
         "id, sender, receiver, create_time, mail_num, order_num, status, postman_info, routing_info, goods, identity, "
         "remark"},
        {"not_received_order_list",
         "id, sender, receiver, create_time, mail_num, order_num, status, postman_info, routing_info, goods, identity, "
         "remark"},
        {"notificationlist", "orderID, company, identity, mail_num, hasRead, message"},
    };
    auto store = KQAccountManager::sharedManager();
    store->saveAccountDict(ns::Dictionary::of({{"phone", ns::str("13800000001")}}));
    ASSERT_TRUE(store->currentDatabaseQueue());
    store->currentDatabaseQueue()->inDatabase([&](const ns::Ref<db::Database>& db) {
        for (const Table& table : tables) {
            SCOPED_TRACE(table.name);
            auto rows = db->executeQuery(std::string("SELECT ") + table.columns + " FROM " + table.name);
            ASSERT_TRUE(rows) << db->lastErrorMessage();
            EXPECT_FALSE(rows->next()) << "the template's tables are empty";
        }
        // Flags and states come back as the numbers written.
        ASSERT_TRUE(db->executeUpdate("INSERT INTO userlist (userID, is_sender) VALUES (?, ?)", {"u", true}));
        ASSERT_TRUE(db->executeUpdate("INSERT INTO all_order_list (id, status) VALUES (?, ?)", {"o", 4}));
        auto user = db->executeQuery("SELECT is_sender FROM userlist WHERE userID = ?", {"u"});
        ASSERT_TRUE(user && user->next());
        EXPECT_TRUE(user->boolForColumn("is_sender"));
        auto order = db->executeQuery("SELECT status FROM all_order_list WHERE id = ?", {"o"});
        ASSERT_TRUE(order && order->next());
        EXPECT_EQ(order->intForColumn("status"), 4);
    });
}

}  // namespace
