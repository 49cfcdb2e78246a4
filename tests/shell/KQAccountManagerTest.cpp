/*
 * Exercises KQAccountManager through its shared instance. It checks which saved account the store
 * restores at creation and how saveAccountDict splits an account between the user defaults and the
 * secret store. It also covers the login flag, the per-account default sender and receiver, the
 * query history and the company groups. Each test runs inside an AccountHome, which resets the
 * shared manager and user defaults, so the first sharedManager call builds a store from that
 * test's files. AccountHome::relaunch repeats the reset mid-test to show what survives on disk.
 */
#include "shell/KQAccountManager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "foundation/DictionaryTypeCast.h"
#include "platform/ns/Keychain.h"
#include "platform/ns/NotificationCenter.h"
#include "platform/ns/Null.h"
#include "platform/ns/String.h"
#include "platform/ns/UserDefaults.h"
#include "shell/KQExpressCompany.h"
#include "tests/shell/AccountHome.h"

namespace {

// Counts the notifications of one name and keeps the last userInfo while it lives.
class NotificationRecorder {
public:
    // The observer block captures this, so copying is deleted: a copy would hold the same token
    // while the block still wrote into the original.
    explicit NotificationRecorder(const char* name) {
        token_ =
            ns::NotificationCenter::defaultCenter()->addObserverForName(name, {}, [this](const auto& notification) {
                ++count;
                userInfo = notification->userInfo();
            });
    }
    // Removing the observer here stops a later post from writing into a destroyed recorder.
    ~NotificationRecorder() { ns::NotificationCenter::defaultCenter()->removeObserver(token_); }
    NotificationRecorder(const NotificationRecorder&) = delete;
    NotificationRecorder& operator=(const NotificationRecorder&) = delete;

    int count = 0;
    // Only the last notification's userInfo is kept; each post overwrites the previous one.
    ns::Ref<ns::Dictionary> userInfo;

private:
    ns::Id token_;
};

// A null phone or token leaves that key out entirely, which is how the tests make phoneless and
// tokenless saves. The default token is the value later searched for in the secrets file.
ns::Ref<ns::Dictionary> accountDict(const char* phone, const char* name = "Léa", const char* token = "secret-token-1") {
    auto dict = ns::MutableDictionary::of({{"name", ns::str(name)}, {"head_img_url", ns::str("http://img/1.png")}});
    if (phone) dict->setObject(ns::str(phone), "phone");
    if (token) dict->setObject(ns::str(token), "access_token");
    return dict;
}

ns::Ref<ns::Dictionary> company(const char* name, const char* code) {
    return ns::Dictionary::of({{"com_name", ns::str(name)}, {"com_code", ns::str(code)}});
}

// Turns one group of the company list into its codes in order. An entry without com_code reads as
// "?", so it shows up as a mismatch.
std::vector<std::string> codesOf(const ns::Id& group) {
    std::vector<std::string> codes;
    lz_enumerateDictObjectsUsingBlock(ns::cast<ns::Array>(group),
                                      [&](const ns::Ref<ns::Dictionary>& entry, std::size_t, bool&) {
                                          codes.push_back(lz_stringForKey(entry, "com_code").value_or("?"));
                                      });
    return codes;
}

// A null list gives an empty vector. An element without the key gives "(none)", which the
// query-history test expects for records with no waybill number.
std::vector<std::string> membersOf(const ns::Ref<ns::Array>& list, const char* key) {
    std::vector<std::string> values;
    if (!list) return values;
    for (const ns::Id& element : *list)
        values.push_back(lz_stringForKey(ns::cast<ns::Dictionary>(element), key).value_or("(none)"));
    return values;
}

// Fetched on each call rather than kept, so it follows the resets done by AccountHome and
// relaunch.
ns::Ref<ns::UserDefaults> defaults() {
    return ns::UserDefaults::standardUserDefaults();
}

// home_ is built before each test body and destroyed after it, so every TEST_F starts from an
// empty home with no shared manager yet.
class KQAccountManagerTest : public testing::Test {
protected:
    AccountHome home_;
};

TEST_F(KQAccountManagerTest, FirstLaunchHasNoAccountAndTheSixteenGroups) {
    auto store = KQAccountManager::sharedManager();
    EXPECT_FALSE(store->currentAccount());
    EXPECT_FALSE(store->currentDatabaseQueue());
    EXPECT_FALSE(store->hasLogin());
    EXPECT_FALSE(store->hasValidAccount());
    // Within one home the manager is created once; a second call returns the same instance.
    EXPECT_EQ(store, KQAccountManager::sharedManager());

    // These are the groups the store hands out before any company history exists: sixteen groups,
    // in this order, 29 companies in all.
    const std::vector<std::vector<std::string>> expected = {
        {"ANE56"},
        {"BJCS", "HTKY", "XLOBO"},
        {"SCKJ"},
        {"DBKD"},
        {"EMS"},
        {"GZLT"},
        {"GTO"},
        {"YCT"},
        {"FAST"},
        {"LTS", "FEDEX", "LB"},
        {"UAPEX", "QFKD"},
        {"STO", "SHENGHUI", "SF"},
        {"HOAU", "TTKDEX"},
        {"XFWL"},
        {"UC", "YTO", "YUNDA"},
        {"POST", "ZTO", "QRT", "ZJS"},
    };
    auto groups = store->currentCompanys();
    ASSERT_EQ(groups->count(), expected.size());
    std::size_t companies = 0;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(codesOf(groups->objectAtIndex(i)), expected[i]) << "group " << i;
        companies += expected[i].size();
        // Casting a group to MutableArray must fail, so callers cannot change the handed-out
        // groups in place.
        EXPECT_FALSE(ns::cast<ns::MutableArray>(groups->objectAtIndex(i))) << "groups themselves are immutable";
    }
    EXPECT_EQ(companies, 29u);
    // Group 1's first entry is BJCS; checking its name shows names come through as stored.
    auto first = ns::cast<ns::Dictionary>(ns::cast<ns::Array>(groups->objectAtIndex(1))->objectAtIndex(0));
    EXPECT_EQ(lz_stringForKey(first, "com_name"), "北京城市100");
}

// A plain TEST rather than the fixture, because each case needs its own AccountHome so the shared
// manager is rebuilt from that case's defaults.
TEST(KQAccountManager, RestoresOnlyASavedIdWithAnEntry) {
    struct Case {
        const char* name;
        const char* savedID;
        ns::Id entries;
        bool restores;
    };
    auto entry = ns::Dictionary::of({{"phone", ns::str("13800000001")}, {"name", ns::str("Léa")}});
    const Case cases[] = {
        {"no id", nullptr, ns::Dictionary::of({{"13800000001", entry}}), false},
        {"no saved accounts", "13800000001", {}, false},
        {"entry missing", "13800000001", ns::Dictionary::of({{"13900000000", entry}}), false},
        {"entry empty", "13800000001", ns::Dictionary::of({{"13800000001", ns::make<ns::Dictionary>()}}), false},
        {"entry not a dictionary", "13800000001", ns::Dictionary::of({{"13800000001", ns::str("x")}}), false},
        {"saved accounts not a dictionary", "13800000001", ns::Array::of({entry}), false},
        {"entry present", "13800000001", ns::Dictionary::of({{"13800000001", entry}}), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AccountHome home;
        // Both keys are written before the first sharedManager call. The saved ID names a phone,
        // and the identifier key holds the entries keyed by phone.
        if (c.savedID) defaults()->setObject(ns::str(c.savedID), KQCurrentAccountIDKey);
        if (c.entries) defaults()->setObject(c.entries, KQCurrentAccountIdentifierKey);
        auto store = KQAccountManager::sharedManager();
        // Restoring needs the ID to find a non-empty dictionary entry inside a dictionary. Every
        // other shape in the cases gives no account and no database queue.
        EXPECT_EQ(static_cast<bool>(store->currentAccount()), c.restores);
        EXPECT_EQ(static_cast<bool>(store->currentDatabaseQueue()), c.restores);
        if (c.restores) {
            EXPECT_EQ(store->currentAccount()->name(), "Léa");
            EXPECT_EQ(store->currentAccount()->phoneNumber(), "13800000001");
        }
    }
}

TEST_F(KQAccountManagerTest, SavingWithoutAPhoneStoresNothingButStillAnnounces) {
    auto store = KQAccountManager::sharedManager();
    // A first save with a phone gives stored entries and an open queue to compare against.
    store->saveAccountDict(accountDict("13800000001"));
    ASSERT_TRUE(store->currentDatabaseQueue());
    auto savedBefore = defaults()->dictionaryForKey(KQCurrentAccountIdentifierKey);

    NotificationRecorder changes(KQAccountDidChangeNotification);
    // The test expects a phoneless reply to post one change and become current. It also expects
    // the saved ID to go, the saved entries to stay equal and the queue to be dropped. Its token
    // is expected to live only in memory, never in the secrets file.
    store->saveAccountDict(accountDict(nullptr, "Nobody", "other-token"));
    EXPECT_EQ(changes.count, 1);
    EXPECT_FALSE(defaults()->objectForKey(KQCurrentAccountIDKey));
    EXPECT_TRUE(ns::isEqual(defaults()->dictionaryForKey(KQCurrentAccountIdentifierKey), savedBefore));
    ASSERT_TRUE(store->currentAccount());
    EXPECT_FALSE(store->currentAccount()->phoneNumber());
    EXPECT_EQ(store->currentAccount()->token(), "other-token");
    EXPECT_FALSE(store->currentDatabaseQueue());
    EXPECT_EQ(home_.readFile("Library/Secrets/secrets.json").find("other-token"), std::string::npos);
}

TEST_F(KQAccountManagerTest, EverySaveAnnouncesOpensAFreshQueueAndAsksForPushWhenWanted) {
    auto store = KQAccountManager::sharedManager();
    // This save runs before any push hook is set and before the recorder exists, so it adds to
    // neither count.
    store->saveAccountDict(accountDict("13800000001"));  // no hook set: nothing to ask

    int pushes = 0;
    store->setRegisterPushWithTokenIfNeedHook([&] { ++pushes; });
    NotificationRecorder changes(KQAccountDidChangeNotification);
    auto firstQueue = store->currentDatabaseQueue();
    // The save using the default asks for push, and the one passing false does not, so pushes ends
    // at 1 while both saves announce. Each save opens a new queue object, yet on the same database
    // path for the same phone.
    store->saveAccountDict(accountDict("13800000001"));
    auto secondQueue = store->currentDatabaseQueue();
    store->saveAccountDict(accountDict("13800000001"), false);
    EXPECT_EQ(changes.count, 2);
    EXPECT_EQ(pushes, 1);
    ASSERT_TRUE(secondQueue);
    EXPECT_NE(firstQueue, secondQueue);
    EXPECT_NE(secondQueue, store->currentDatabaseQueue());
    EXPECT_EQ(firstQueue->path(), store->currentDatabaseQueue()->path());
    EXPECT_FALSE(store->hasLogin()) << "saving leaves the login flag to the screens";
}

TEST_F(KQAccountManagerTest, TheTokenLivesInTheSecretStoreAndComesBackWithTheAccount) {
    auto store = KQAccountManager::sharedManager();
    store->saveAccountDict(accountDict("13800000001", "Léa", "secret-token-1"));
    // synchronize writes the user defaults file so its raw bytes can be searched below.
    ASSERT_TRUE(defaults()->synchronize());

    std::ifstream file(defaults()->path(), std::ios::binary);
    std::string written(std::istreambuf_iterator<char>(file), {});
    ASSERT_FALSE(written.empty());
    // Neither the token's key nor its value may appear in the defaults file, while other members
    // such as the head image URL do.
    EXPECT_EQ(written.find("access_token"), std::string::npos);
    EXPECT_EQ(written.find("secret-token-1"), std::string::npos);
    EXPECT_NE(written.find("http://img/1.png"), std::string::npos) << "the other members are saved";
    EXPECT_NE(home_.readFile("Library/Secrets/secrets.json").find("secret-token-1"), std::string::npos);
    EXPECT_EQ(store->currentAccount()->token(), "secret-token-1");

    AccountHome::relaunch();
    // relaunch reset the singletons, so this new instance knows only what the files hold.
    auto relaunched = KQAccountManager::sharedManager();
    ASSERT_NE(relaunched, store);
    ASSERT_TRUE(relaunched->currentAccount());
    EXPECT_EQ(relaunched->currentAccount()->token(), "secret-token-1");
    EXPECT_EQ(relaunched->currentAccount()->headUrl(), "http://img/1.png");
    // savedAccountDict merges the token from the secret store back into the entry. An unknown
    // phone gives null.
    auto handedOut = relaunched->savedAccountDict("13800000001");
    EXPECT_EQ(lz_stringForKey(handedOut, "access_token"), "secret-token-1");
    EXPECT_EQ(lz_stringForKey(handedOut, "name"), "Léa");
    EXPECT_FALSE(relaunched->savedAccountDict("13900000000"));

    // The profile screen's way: change a member of the handed-out entry and save it back.
    auto changed = handedOut->mutableCopy();
    changed->setObject(ns::str("Zoé"), "name");
    // Saving back with false keeps the stored token while the new name replaces the old one.
    relaunched->saveAccountDict(changed, false);
    EXPECT_EQ(relaunched->currentAccount()->token(), "secret-token-1");
    EXPECT_EQ(lz_stringForKey(relaunched->savedAccountDict("13800000001"), "name"), "Zoé");

    // A saved entry without a token leaves none behind.
    relaunched->saveAccountDict(accountDict("13800000001", "Léa", nullptr));
    // After a tokenless save, no keychain password is left under "KQAccountToken" for that phone,
    // and none is merged back into the entry.
    EXPECT_FALSE(ns::Keychain::password("KQAccountToken", "13800000001"));
    EXPECT_FALSE(lz_stringForKey(relaunched->savedAccountDict("13800000001"), "access_token"));
}

// A reply is saved as the members the account is made of: nulls, other members and values longer
// than the bound are left out, so that a hostile reply (a name or token of megabytes) cannot make
// the user defaults or the token store too large to read back, which would lose them whole. Values
// one byte past the bound show it.
TEST_F(KQAccountManagerTest, AHostileReplyIsSavedAsTheAccountsBoundedMembersAndLosesNothing) {
    auto store = KQAccountManager::sharedManager();
    store->saveAccountDict(accountDict("13800000001"));
    // The login flag is set before the oversized save, so the relaunch shows the flag outlives it.
    store->markAsIfLogin(true);
    // One byte over kMaximumAccountMemberBytes; used below for name, token and an unknown member.
    const std::string huge(KQAccountManager::kMaximumAccountMemberBytes + 1, 'x');
    auto reply = accountDict("13800000002", huge.c_str(), huge.c_str())->mutableCopy();
    // A null head image and a dictionary-valued address cover the other ways a member is left out.
    reply->setObject(ns::Null::null(), "head_img_url");
    reply->setObject(ns::Dictionary::of({{"city", ns::str("Paris")}}), "address");
    reply->setObject(ns::str(huge), "motto");
    store->saveAccountDict(reply);
    ASSERT_TRUE(defaults()->synchronize());

    AccountHome::relaunch();
    auto relaunched = KQAccountManager::sharedManager();
    ASSERT_TRUE(relaunched->currentAccount());
    // The oversized reply still becomes the current account under its phone; only its oversized,
    // null and unknown members are gone.
    EXPECT_EQ(relaunched->currentAccount()->phoneNumber(), "13800000002");
    EXPECT_TRUE(relaunched->hasLogin());
    EXPECT_FALSE(relaunched->currentAccount()->name());
    EXPECT_FALSE(relaunched->currentAccount()->headUrl());
    EXPECT_FALSE(relaunched->currentAccount()->token());
    auto saved = relaunched->savedAccountDict("13800000002");
    EXPECT_FALSE(lz_hasKey(saved, "motto"));
    EXPECT_FALSE(lz_hasKey(saved, "address"));
    // The earlier account's entry is untouched, token and name included.
    EXPECT_EQ(lz_stringForKey(relaunched->savedAccountDict("13800000001"), "access_token"), "secret-token-1");
    EXPECT_EQ(lz_stringForKey(relaunched->savedAccountDict("13800000001"), "name"), "Léa");
}

TEST_F(KQAccountManagerTest, LoggingOutOnlyClearsTheFlag) {
    auto store = KQAccountManager::sharedManager();
    store->saveAccountDict(accountDict("13800000001"));
    store->markAsIfLogin(true);
    EXPECT_TRUE(store->hasLogin());
    auto queue = store->currentDatabaseQueue();

    // Clearing the flag keeps the account, its token and the very same queue object. The cleared
    // flag is also what a relaunch reads back.
    store->markAsIfLogin(false);
    EXPECT_FALSE(store->hasLogin());
    EXPECT_EQ(store->currentAccount()->token(), "secret-token-1");
    EXPECT_EQ(store->currentDatabaseQueue(), queue);
    AccountHome::relaunch();
    EXPECT_FALSE(KQAccountManager::sharedManager()->hasLogin());
    EXPECT_TRUE(KQAccountManager::sharedManager()->currentAccount());
}

TEST(KQAccountManager, DefaultSenderAndReceiverAreKeptPerAccountAndAnnounced) {
    struct Case {
        const char* name;
        // Member function pointers wrapped in std::function let one loop check sender and
        // receiver, each with its own notification and defaults key prefix.
        std::function<void(KQAccountManager&, const std::string&)> mark;
        std::function<std::optional<std::string>(KQAccountManager&)> get;
        const char* notification;
        const char* userInfoKey;
        const char* keyPrefix;
    };
    const Case cases[] = {
        {"sender", &KQAccountManager::markDefaultSender, &KQAccountManager::getDefaultSender,
         KQDefaultSenderDidChangeNotification, "DefaultSendUserID", "DefaultSendUserID_"},
        {"receiver", &KQAccountManager::markDefaultReceiver, &KQAccountManager::getDefaultReceiver,
         KQDefaultReceiverDidChangeNotification, "DefaultReceiveUserID", "DefaultReceiveUserID_"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AccountHome home;
        auto store = KQAccountManager::sharedManager();
        NotificationRecorder recorder(c.notification);

        // Without an account every call shares the "(null)" key.
        c.mark(*store, "u-0");
        EXPECT_EQ(defaults()->stringForKey(std::string(c.keyPrefix) + "(null)"), "u-0");
        EXPECT_EQ(c.get(*store), "u-0");

        store->saveAccountDict(accountDict("13800000001"));
        // Once an account is saved the key suffix becomes its phone, so the value stored under
        // "(null)" is no longer seen.
        EXPECT_FALSE(c.get(*store));
        c.mark(*store, "u-1");
        // Two posts, one per mark call, so the account save in between posted none of this
        // notification.
        EXPECT_EQ(recorder.count, 2);
        ASSERT_TRUE(recorder.userInfo);
        // The userInfo holds exactly one key, carrying the new ID.
        EXPECT_EQ(recorder.userInfo->count(), 1u);
        EXPECT_EQ(lz_stringForKey(recorder.userInfo, c.userInfoKey), "u-1");
        EXPECT_EQ(defaults()->stringForKey(std::string(c.keyPrefix) + "13800000001"), "u-1");
        EXPECT_EQ(c.get(*store), "u-1");

        store->saveAccountDict(accountDict("13900000002"));
        // Another phone has its own key, so it starts with nothing.
        EXPECT_FALSE(c.get(*store));
    }
}

TEST_F(KQAccountManagerTest, QueryHistoryKeepsEachWaybillOnceOldestFirst) {
    auto store = KQAccountManager::sharedManager();
    auto record = [](const char* mailNumber, const char* company) {
        auto dict = ns::MutableDictionary::of({{"com_code", ns::str(company)}});
        if (mailNumber) dict->setObject(ns::str(mailNumber), "mail_num");
        return dict;
    };
    // Before any account the "(null)" list is used.
    store->saveQueryHistory(record("000", "SF"));
    // Before any account, records go into the dictionary under KQCurrentAccountQueryHistoryKey, in
    // the list keyed "DefaultUserID_(null)".
    EXPECT_EQ(
        membersOf(lz_arrayForKey(defaults()->dictionaryForKey(KQCurrentAccountQueryHistoryKey), "DefaultUserID_(null)"),
                  "mail_num"),
        std::vector<std::string>{"000"});

    store->saveAccountDict(accountDict("13800000001"));
    // A new account has no list yet: the getter gives null, not an empty array.
    EXPECT_FALSE(store->getQueryHistory());
    store->saveQueryHistory(record("111", "SF"));
    store->saveQueryHistory(record("222", "EMS"));
    store->saveQueryHistory(record("111", "YTO"));  // already there: nothing changes
    store->saveQueryHistory(record("333", "ZTO"));
    store->saveQueryHistory(record(nullptr, "LB"));  // no waybill number never matches
    store->saveQueryHistory(record(nullptr, "LB"));
    auto history = store->getQueryHistory();
    // First-save order is kept. The duplicate 111 keeps its first company SF rather than YTO, and
    // both numberless records stay.
    EXPECT_EQ(membersOf(history, "mail_num"), (std::vector<std::string>{"111", "222", "333", "(none)", "(none)"}));
    EXPECT_EQ(membersOf(history, "com_code"), (std::vector<std::string>{"SF", "EMS", "ZTO", "LB", "LB"}));

    store->saveAccountDict(accountDict("13900000002"));
    EXPECT_FALSE(store->getQueryHistory());
}

TEST_F(KQAccountManagerTest, QueryHistoryKeepsTheNewestRecordsWithinItsLimit) {
    auto store = KQAccountManager::sharedManager();
    store->saveAccountDict(accountDict("13800000001"));
    std::vector<std::string> expected;
    // Saves KQQueryHistoryLimit + 10 records, SF1000 upward; only the newest KQQueryHistoryLimit,
    // from SF1010 on, should remain.
    for (std::size_t index = 0; index < KQQueryHistoryLimit + 10; ++index) {
        const std::string number = "SF" + std::to_string(1000 + index);
        store->saveQueryHistory(ns::Dictionary::of({{"mail_num", ns::str(number)}}));
        if (index >= 10) expected.push_back(number);
    }
    EXPECT_EQ(membersOf(store->getQueryHistory(), "mail_num"), expected) << "the oldest go first";
    // SF1059 is index 59, in the kept range whenever the limit is at least 50. Saving it again
    // must neither add a copy nor change the order.
    store->saveQueryHistory(ns::Dictionary::of({{"mail_num", ns::str("SF1059")}}));
    EXPECT_EQ(membersOf(store->getQueryHistory(), "mail_num"), expected) << "a kept number changes nothing";
}

TEST_F(KQAccountManagerTest, TheFirstSavedCompanyHeadsTheGroupsAndLaterOnesNeverAddAGroup) {
    auto store = KQAccountManager::sharedManager();
    store->saveAccountDict(accountDict("13800000001"));
    ASSERT_EQ(store->currentCompanys()->count(), 16u);

    store->saveCompanyHistory(company("顺丰速运", "SF"));
    // The first saved company creates a history group at index 0, pushing the default groups down
    // by one.
    ASSERT_EQ(store->currentCompanys()->count(), 17u);
    EXPECT_EQ(codesOf(store->currentCompanys()->objectAtIndex(0)), std::vector<std::string>{"SF"});
    EXPECT_EQ(codesOf(store->currentCompanys()->objectAtIndex(1)), std::vector<std::string>{"ANE56"});

    store->saveCompanyHistory(company("EMS", "EMS"));
    store->saveCompanyHistory(company("顺丰", "SF"));  // the code is kept already
    ASSERT_EQ(store->currentCompanys()->count(), 17u);
    EXPECT_EQ(codesOf(store->currentCompanys()->objectAtIndex(0)), (std::vector<std::string>{"SF", "EMS"}));
    // getCompanyHistory keeps the first name saved for SF, so the later "顺丰" did not replace
    // "顺丰速运".
    EXPECT_EQ(membersOf(store->getCompanyHistory(), "com_name"), (std::vector<std::string>{"顺丰速运", "EMS"}));
}

TEST_F(KQAccountManagerTest, TheHistoryGroupFollowsTheCurrentAccount) {
    auto store = KQAccountManager::sharedManager();
    store->saveAccountDict(accountDict("13800000001"));
    store->saveCompanyHistory(company("顺丰速运", "SF"));
    store->saveCompanyHistory(company("中通快递", "ZTO"));

    // The other phone has no history, so its groups are the sixteen defaults.
    store->saveAccountDict(accountDict("13900000002"));
    EXPECT_EQ(store->currentCompanys()->count(), 16u);
    EXPECT_EQ(codesOf(store->currentCompanys()->objectAtIndex(0)), std::vector<std::string>{"ANE56"});

    store->saveAccountDict(accountDict("13800000001"));
    ASSERT_EQ(store->currentCompanys()->count(), 17u);
    EXPECT_EQ(codesOf(store->currentCompanys()->objectAtIndex(0)), (std::vector<std::string>{"SF", "ZTO"}));

    // The guest login's way, and a relaunch on the account with a history.
    auto guest = LZModelObject::objectWithDictionary<KQAccount>(accountDict("13700000003"));
    store->setCurrentAccount(guest);
    EXPECT_EQ(store->currentCompanys()->count(), 16u);
    // Saving the first account again before the relaunch makes it the one restored, and its
    // history group comes back from disk.
    store->saveAccountDict(accountDict("13800000001"));
    AccountHome::relaunch();
    auto relaunched = KQAccountManager::sharedManager();
    ASSERT_EQ(relaunched->currentCompanys()->count(), 17u);
    EXPECT_EQ(codesOf(relaunched->currentCompanys()->objectAtIndex(0)), (std::vector<std::string>{"SF", "ZTO"}));
}

}  // namespace
