/*
 * Tests how the record types persist in the signed-in account's database: KQUser address rows,
 * KQOrderInfo orders with nested JSON columns, the separate not-received copy table, and
 * KQNotification rows. Each test signs in a fixed phone number on a fresh AccountHome so the
 * account manager opens that account's database queue. It then saves models built from JSON and
 * reads them back, both through the models' finders and through raw SQL via rows(). The raw rows
 * pin the column names and the stored forms of values. Later tests cover having no account, where
 * every save, delete and lookup answers no or empty, and a failing statement, whose log must leave
 * out the values.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "courier/model/KQNotification.h"
#include "courier/model/KQOrderInfo.h"
#include "courier/model/KQUser.h"
#include "platform/db/Database.h"
#include "platform/ns/Json.h"
#include "platform/ns/Log.h"
#include "shell/KQAccountManager.h"
#include "tests/shell/AccountHome.h"

namespace {

ns::Id json(std::string_view text) {
    return ns::JSONSerialization::JSONObjectWithString(text);
}

// A null value prints as "nil" and a failed serialization as "?", so two missing values compare
// equal as "nil".
std::string jsonText(const ns::Id& value) {
    return value ? ns::JSONSerialization::stringWithJSONObject(value).value_or("?") : "nil";
}

// The current account's database (a copy of the bundle's template) on a fresh home.
class CourierRecords : public testing::Test {
protected:
    void SetUp() override { signIn("13800000001"); }

    // Setting the current account is what opens its database; the assertion reports a failure if
    // no queue came up for it.
    static void signIn(const std::string& phone) {
        auto account = ns::make<KQAccount>();
        account->setPhoneNumber(phone);
        KQAccountManager::sharedManager()->setCurrentAccount(account);
        ASSERT_TRUE(KQAccountManager::sharedManager()->currentDatabaseQueue());
    }

    // The rows of a query on the account's database, each row's columns joined by "|".
    static std::vector<std::string> rows(const std::string& sql, const std::vector<std::string>& columns) {
        std::vector<std::string> found;
        // The query runs inside the queue's block and fills found by reference before rows
        // returns.
        KQAccountManager::sharedManager()->currentDatabaseQueue()->inDatabase([&](const ns::Ref<db::Database>& db) {
            auto result = db->executeQuery(sql);
            // A failed query gives no result, and the list stays empty.
            while (result && result->next()) {
                std::string line;
                for (const auto& column : columns) {
                    if (!line.empty()) line += "|";
                    // A NULL column is written as the text NULL, so fields that were never set
                    // still show in the joined line, e.g. "zvq-1|…|NULL".
                    line += result->stringForColumn(column).value_or("NULL");
                }
                found.push_back(line);
            }
        });
        return found;
    }

    static void execute(const std::string& sql) {
        KQAccountManager::sharedManager()->currentDatabaseQueue()->inDatabase(
            [&](const ns::Ref<db::Database>& db) { ASSERT_TRUE(db->executeStatements(sql)) << sql; });
    }

    // Constructed before SetUp runs, so every test signs in on a new home.
    AccountHome home_;
};

ns::Ref<KQUser> userFrom(std::string_view text) {
    return LZModelObject::objectWithDictionary<KQUser>(json(text));
}

TEST_F(CourierRecords, AddressesSaveUpdateAndFindByKind) {
    auto sender = userFrom(
        R"({"id": 17, "name": "小林", "phone": "13800000001", "address": "建国路 88 号", "region_code": "110105",
            "region_name": "北京市 北京市 朝阳区", "head_url": "http://h/a.png"})");
    ASSERT_TRUE(sender);
    // The numeric id 17 is read as the text "17", which is also the key the later lookups use.
    EXPECT_EQ(sender->userID(), "17") << "a numeric id becomes its text";
    // The sender flag is set explicitly before saving, because the JSON never supplies it.
    EXPECT_FALSE(sender->isSender()) << "never taken from JSON";
    sender->setIsSender(true);
    EXPECT_TRUE(sender->saveToDatabase());

    auto receiver = ns::make<KQUser>();
    receiver->setUserID(std::string("zvq-1"));
    receiver->setName(std::string("王芳"));
    EXPECT_TRUE(receiver->saveToDatabase());

    // Ordering by userID puts "17" before "zvq-1". is_sender is stored as 1 or 0, region_code goes
    // to code and region_name goes to city.
    EXPECT_EQ(rows("SELECT * FROM userlist ORDER BY userID",
                   {"userID", "name", "phoneNumber", "address", "code", "city", "is_sender", "head_url"}),
              (std::vector<std::string>{
                  "17|小林|13800000001|建国路 88 号|110105|北京市 北京市 朝阳区|1|http://h/a.png",
                  "zvq-1|王芳|NULL|NULL|NULL|NULL|0|NULL",
              }));
    ASSERT_EQ(KQUser::getAllSenders()->count(), 1u);
    ASSERT_EQ(KQUser::getAllReceivers()->count(), 1u);

    // Saving an ID that is there updates its row, the kind included.
    sender->setIsSender(false);
    sender->setName(std::string("小林（家）"));
    // Saving the same userID again rewrites the row rather than adding one. After the kind flips
    // to receiver, the senders drop to 0 and the receivers rise to 2.
    EXPECT_TRUE(sender->saveToDatabase());
    EXPECT_EQ(rows("SELECT * FROM userlist WHERE userID = '17'", {"name", "is_sender"}),
              std::vector<std::string>{"小林（家）|0"});
    EXPECT_EQ(KQUser::getAllSenders()->count(), 0u);
    EXPECT_EQ(KQUser::getAllReceivers()->count(), 2u);

    auto found = KQUser::contactByUserID(std::string("17"));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->name(), "小林（家）");
    EXPECT_EQ(found->headURL(), "http://h/a.png");
    // Looking up with no ID finds nothing, just as an unknown ID does.
    EXPECT_FALSE(KQUser::contactByUserID(std::nullopt)) << "NULL matches no row";
    EXPECT_FALSE(KQUser::contactByUserID(std::string("18")));

    // Deleting reports no when there is no ID to match, and yes when a row was removed.
    EXPECT_FALSE(ns::make<KQUser>()->deleteUser()) << "a user without ID deletes nothing";
    EXPECT_TRUE(found->deleteUser());
    EXPECT_EQ(rows("SELECT * FROM userlist", {"userID"}), std::vector<std::string>{"zvq-1"});
}

TEST_F(CourierRecords, DeletingAllSendersKeepsReceivers) {
    for (const auto& [id, isSender] :
         std::vector<std::pair<std::string, bool>>{{"1", true}, {"2", false}, {"3", true}}) {
        auto user = ns::make<KQUser>();
        user->setUserID(id);
        user->setIsSender(isSender);
        ASSERT_TRUE(user->saveToDatabase());
    }
    bool deleted = false;
    // deleteAllSendersFromDB takes the database handle, so it runs inside inDatabase. It removes
    // ids 1 and 3 and keeps receiver 2.
    KQAccountManager::sharedManager()->currentDatabaseQueue()->inDatabase(
        [&](const ns::Ref<db::Database>& db) { deleted = KQUser::deleteAllSendersFromDB(db); });
    EXPECT_TRUE(deleted);
    EXPECT_EQ(rows("SELECT * FROM userlist", {"userID"}), std::vector<std::string>{"2"});
}

// A full order with status 4, the five nested objects and a goods remark, shared by the tests
// below.
constexpr std::string_view kOrder = R"({
    "id": "301", "create_time": "2026-12-01 09:30:00", "mail_num": "SF1234567890", "order_num": "KQ20261201301",
    "status": 4, "identity": "SENDER", "remark": "易碎",
    "sender": {"id": "17", "name": "小林", "phone": "13800000001", "region_code": "110105"},
    "receiver": {"name": "王芳", "phone": "13800000002"},
    "postman_info": {"name": "张建国", "company": "顺丰速运", "phone": "13912345678", "job_num": "SF0231"},
    "routing_info": [{"message": "派送中", "time": "2026-12-02 10:00:00"}, {"message": "已揽件", "time": "2026-12-01"}],
    "goods": {"name": "书", "number": 2, "remark": "易碎"}
})";

TEST_F(CourierRecords, OrdersKeepTheirStateAndNestedValues) {
    auto order = LZModelObject::objectWithDictionary<KQOrderInfo>(json(kOrder));
    ASSERT_TRUE(order);
    // Status 4 maps to the abnormal state both before and after the round trip through the table.
    EXPECT_EQ(order->stateString(), "异常件");
    ASSERT_TRUE(order->sender());
    EXPECT_EQ(order->sender()->userID(), "17");
    // The nested sender also gets no sender flag from JSON.
    EXPECT_FALSE(order->sender()->isSender());
    EXPECT_TRUE(order->saveToDatabase());

    auto stored = KQOrderInfo::getOrderInfoByOrderID(std::string("301"));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->state(), KQOrderStateAbnormal);
    EXPECT_EQ(stored->stateString(), "异常件");
    // Each nested value is compared as JSON text, so every nested column must read back as exactly
    // the object that was written.
    for (const auto& [read, written] :
         std::vector<std::pair<ns::Id, ns::Id>>{{stored->senderInfo(), order->senderInfo()},
                                                {stored->receiverInfo(), order->receiverInfo()},
                                                {stored->postmanInfo(), order->postmanInfo()},
                                                {stored->routeInfo(), order->routeInfo()},
                                                {stored->goodsInfo(), order->goodsInfo()}}) {
        EXPECT_EQ(jsonText(read), jsonText(written));
    }
    ASSERT_TRUE(stored->receiver());
    EXPECT_EQ(stored->receiver()->name(), "王芳");
    // The goods column holds compact JSON text next to the plain status number.
    EXPECT_EQ(rows("SELECT * FROM all_order_list", {"status", "goods"}),
              std::vector<std::string>{R"(4|{"name":"书","number":2,"remark":"易碎"})"});

    // An existing id has every column replaced.
    order->setState(7);
    order->setPostmanInfo(nullptr);
    EXPECT_TRUE(order->saveToDatabase());
    auto updated = KQOrderInfo::getOrderInfoByOrderID(std::string("301"));
    ASSERT_TRUE(updated);
    EXPECT_EQ(updated->state(), 7u);
    EXPECT_FALSE(updated->stateString()) << "a state outside the six has no text";
    EXPECT_FALSE(updated->postmanInfo());
    EXPECT_EQ(rows("SELECT * FROM all_order_list", {"id"}).size(), 1u);
}

TEST_F(CourierRecords, GoodsFallBackToTheGoodsName) {
    struct Case {
        std::string_view json;
        std::string goods;
    };
    // Goods fall back to the goods_name text when they are missing or empty. A goods object with a
    // name wins over goods_name, and with neither the value is nil.
    const std::vector<Case> cases = {
        {R"({"id": "1", "goods_name": "文件"})", R"({"name":"文件"})"},
        {R"({"id": "1", "goods": {}, "goods_name": "文件"})", R"({"name":"文件"})"},
        {R"({"id": "1", "goods": {"name": "书"}, "goods_name": "文件"})", R"({"name":"书"})"},
        {R"({"id": "1"})", "nil"},
    };
    for (const auto& c : cases) {
        auto order = LZModelObject::objectWithDictionary<KQOrderInfo>(json(c.json));
        ASSERT_TRUE(order);
        EXPECT_EQ(jsonText(order->goodsInfo()), c.goods) << c.json;
    }
}

TEST_F(CourierRecords, TheNotSignedCopyLivesInItsOwnTable) {
    auto order = LZModelObject::objectWithDictionary<KQOrderInfo>(json(kOrder));
    auto other = LZModelObject::objectWithDictionary<KQOrderInfo>(json(R"({"id": "302", "status": 3})"));
    ASSERT_TRUE(order->saveToDatabase());
    ASSERT_TRUE(other->saveToDatabase());
    // The copy takes the order's id, state and nested sender. Only orders that are copied
    // explicitly reach the not-received table, so 302 stays only in the main table.
    auto copy = KQUnReceivedOrderInfo::unReceivedOrderInfoWithInfo(order);
    EXPECT_EQ(copy->orderID(), "301");
    EXPECT_EQ(copy->state(), KQOrderStateAbnormal);
    EXPECT_EQ(copy->sender(), order->sender());
    ASSERT_TRUE(copy->saveToDatabase());

    EXPECT_EQ(rows("SELECT * FROM not_received_order_list", {"id", "status", "mail_num"}),
              std::vector<std::string>{"301|4|SF1234567890"});
    EXPECT_EQ(KQOrderInfo::getAllOrders()->count(), 2u);
    ASSERT_EQ(KQUnReceivedOrderInfo::getAllOrders()->count(), 1u);
    EXPECT_FALSE(KQUnReceivedOrderInfo::getOrderInfoByOrderID(std::string("302")));

    // Deleting the copy touches only its own table, and deleteAllOrderInfosFromDB then empties the
    // main table inside the queue block.
    EXPECT_TRUE(copy->deleteFromDB());
    EXPECT_TRUE(KQUnReceivedOrderInfo::getAllOrders()->count() == 0);
    EXPECT_EQ(KQOrderInfo::getAllOrders()->count(), 2u) << "only the copy's table lost the row";
    bool deleted = false;
    KQAccountManager::sharedManager()->currentDatabaseQueue()->inDatabase(
        [&](const ns::Ref<db::Database>& db) { deleted = KQOrderInfo::deleteAllOrderInfosFromDB(db); });
    EXPECT_TRUE(deleted);
    EXPECT_EQ(KQOrderInfo::getAllOrders()->count(), 0u);
}

TEST_F(CourierRecords, OneNotificationRowPerOrder) {
    auto notification = LZModelObject::objectWithDictionary<KQNotification>(json(
        R"({"order_id": 301, "company": "顺丰速运", "identity": "SENDER", "mail_num": "SF1", "message": "已签收"})"));
    ASSERT_TRUE(notification);
    EXPECT_EQ(notification->orderID(), "301");
    EXPECT_TRUE(notification->saveToDatabase());
    notification->setHasRead(true);
    notification->setMessage(std::string("派送中"));
    // The second save for the same order updates the one row, so the read flag (stored as 1) and
    // the new message replace the old values.
    EXPECT_TRUE(notification->saveToDatabase());
    EXPECT_EQ(
        rows("SELECT * FROM notificationlist", {"orderID", "company", "identity", "mail_num", "hasRead", "message"}),
        std::vector<std::string>{"301|顺丰速运|SENDER|SF1|1|派送中"});
    auto all = KQNotification::getAllNotifications();
    ASSERT_EQ(all->count(), 1u);
    EXPECT_TRUE(ns::cast<KQNotification>(all->objectAtIndex(0))->hasRead());
}

TEST_F(CourierRecords, WithoutAccountNothingIsReadOrWritten) {
    // With no current account there is no queue, so every save, delete and lookup below answers no
    // or an empty list.
    KQAccountManager::sharedManager()->setCurrentAccount(nullptr);
    ASSERT_FALSE(KQAccountManager::sharedManager()->currentDatabaseQueue());
    auto user = ns::make<KQUser>();
    user->setUserID(std::string("1"));
    EXPECT_FALSE(user->saveToDatabase());
    EXPECT_FALSE(user->deleteUser());
    EXPECT_FALSE(KQUser::contactByUserID(std::string("1")));
    EXPECT_EQ(KQUser::getAllSenders()->count(), 0u);
    auto order = LZModelObject::objectWithDictionary<KQOrderInfo>(json(kOrder));
    EXPECT_FALSE(order->saveToDatabase());
    EXPECT_FALSE(KQOrderInfo::getOrderInfoByOrderID(std::string("301")));
    EXPECT_EQ(KQOrderInfo::getAllOrders()->count(), 0u);
    EXPECT_FALSE(ns::make<KQNotification>()->saveToDatabase());
    EXPECT_EQ(KQNotification::getAllNotifications()->count(), 0u);

    // Signing back in shows that nothing was written to the account's tables while no account was
    // set.
    signIn("13800000001");
    EXPECT_TRUE(rows("SELECT * FROM userlist", {"userID"}).empty());
    EXPECT_TRUE(rows("SELECT * FROM all_order_list", {"id"}).empty());
}

TEST_F(CourierRecords, AFailedStatementAnswersNoAndLogsNoValues) {
    // Dropping the table makes the next save fail. The log must name the table but must contain
    // neither the ID nor the name that were being saved.
    execute("DROP TABLE userlist");
    ns::log::Capture log;
    auto user = ns::make<KQUser>();
    user->setUserID(std::string("zvq-secret-id"));
    user->setName(std::string("秘密的名字"));
    EXPECT_FALSE(user->saveToDatabase());
    EXPECT_TRUE(log.contains("userlist"));
    for (const auto& message : log.messages()) {
        EXPECT_EQ(message.find("秘密的名字"), std::string::npos) << message;
        EXPECT_EQ(message.find("zvq-secret-id"), std::string::npos) << message;
    }
}

}  // namespace
