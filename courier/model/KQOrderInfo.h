#pragma once

// One courier order as the service describes it, cached per account in "all_order_list". The
// nested values (sender and receiver objects, postman, route, goods) are kept as the service
// sends them and stored as JSON text. `KQUnReceivedOrderInfo` is the same record in the table of
// the orders not yet signed.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "courier/model/KQOrderState.h"
#include "courier/model/KQUser.h"
#include "foundation/LZDatabaseModel.h"
#include "foundation/LZModelObject.h"
#include "platform/ns/Array.h"
#include "platform/ns/Dictionary.h"

// The most orders the order list takes from one page of the service, and so the most a table
// holds of the first page it stores: the service's pages are far shorter, and a page of any length
// would be built, stored and laid out on the main thread. The orders after them come with the next
// page, asked for after the last one kept.
inline constexpr std::size_t KQOrderPageLimit = 100;

class KQOrderInfo : public LZModelObject, public LZDatabaseModel {
    NS_OBJECT(KQOrderInfo, LZModelObject)
public:
    static void declareProperties(ns::Properties<KQOrderInfo>& properties);

    // Maps the service's order object; goods missing or empty beside a "goods_name" text become
    // {"name": goods_name}.
    bool updateWithDictionary(const ns::Id& dictionary) override;

    static const char* dbTableName() { return "all_order_list"; }
    // The table of the receiver's class.
    virtual const char* tableName() const { return dbTableName(); }
    bool isValidToPersist() const override { return true; }

    using LZDatabaseModel::insertIntoDB;
    bool insertIntoDB(const ns::Ref<db::Database>& db) override;
    bool updateDB(const ns::Ref<db::Database>& db) override;
    bool mergeFromDB(const ns::Ref<db::Database>& db) override;
    // Nothing (NO) without an order ID.
    bool deleteFromDB(const ns::Ref<db::Database>& db) override;
    // Unparsable or NULL JSON columns read as nil; sender and receiver are rebuilt last.
    void loadFromRS(const ns::Ref<db::ResultSet>& rows, const ns::Ref<db::Database>& db) override;

    // Insert or update by order ID on the current account's database.
    bool saveToDatabase();
    bool deleteFromDB();
    // The stored order of the ID, as a KQOrderInfo; nil for none.
    static ns::Ref<KQOrderInfo> getOrderInfoByOrderID(const std::optional<std::string>& orderID) {
        return orderInTable(dbTableName(), orderID);
    }
    // The stored orders, the first KQOrderPageLimit in the order they were stored (the first page's
    // order, the service's newest first): a table of any size may be stored. Empty without account.
    static ns::Ref<ns::MutableArray> getAllOrders() { return ordersInTable(dbTableName()); }
    // For callers already inside a block of the account's queue.
    static bool deleteAllOrderInfosFromDB(const ns::Ref<db::Database>& db) {
        return deleteAllInTable(db, dbTableName());
    }

    std::optional<std::string> stateString() const { return orderStateString(state_); }

    const std::optional<std::string>& orderID() const { return orderID_; }
    void setOrderID(std::optional<std::string> orderID) { orderID_ = std::move(orderID); }
    const ns::Ref<KQUser>& sender() const { return sender_; }
    void setSender(ns::Ref<KQUser> sender) { sender_ = std::move(sender); }
    const ns::Ref<KQUser>& receiver() const { return receiver_; }
    void setReceiver(ns::Ref<KQUser> receiver) { receiver_ = std::move(receiver); }
    const ns::Ref<ns::Dictionary>& senderInfo() const { return senderInfo_; }
    void setSenderInfo(ns::Ref<ns::Dictionary> info) { senderInfo_ = std::move(info); }
    const ns::Ref<ns::Dictionary>& receiverInfo() const { return receiverInfo_; }
    void setReceiverInfo(ns::Ref<ns::Dictionary> info) { receiverInfo_ = std::move(info); }
    const std::optional<std::string>& createTime() const { return createTime_; }
    void setCreateTime(std::optional<std::string> time) { createTime_ = std::move(time); }
    const std::optional<std::string>& mailNumber() const { return mailNumber_; }
    void setMailNumber(std::optional<std::string> number) { mailNumber_ = std::move(number); }
    const std::optional<std::string>& orderNumber() const { return orderNumber_; }
    void setOrderNumber(std::optional<std::string> number) { orderNumber_ = std::move(number); }
    std::uint64_t state() const { return state_; }
    void setState(std::uint64_t state) { state_ = state; }
    // {"name", "company", "phone", "job_num"}.
    const ns::Ref<ns::Dictionary>& postmanInfo() const { return postmanInfo_; }
    void setPostmanInfo(ns::Ref<ns::Dictionary> info) { postmanInfo_ = std::move(info); }
    // [{"message", "time"}], the current step first; read from the service or the table, its
    // newest KQRouteStepLimit steps (KQRouteSteps.h).
    const ns::Ref<ns::Array>& routeInfo() const { return routeInfo_; }
    void setRouteInfo(ns::Ref<ns::Array> info) { routeInfo_ = std::move(info); }
    // {"name", "number", "remark"}.
    const ns::Ref<ns::Dictionary>& goodsInfo() const { return goodsInfo_; }
    void setGoodsInfo(ns::Ref<ns::Dictionary> info) { goodsInfo_ = std::move(info); }
    const std::optional<std::string>& identity() const { return identity_; }
    void setIdentity(std::optional<std::string> identity) { identity_ = std::move(identity); }
    const std::optional<std::string>& remark() const { return remark_; }
    void setRemark(std::optional<std::string> remark) { remark_ = std::move(remark); }
    bool isNotReceived() const { return isNotReceived_; }
    void setIsNotReceived(bool notReceived) { isNotReceived_ = notReceived; }

protected:
    static ns::Ref<KQOrderInfo> orderInTable(const char* table, const std::optional<std::string>& orderID);
    static ns::Ref<ns::MutableArray> ordersInTable(const char* table);
    static bool deleteAllInTable(const ns::Ref<db::Database>& db, const char* table);

private:
    std::optional<std::string> orderID_;
    ns::Ref<KQUser> sender_;
    ns::Ref<KQUser> receiver_;
    ns::Ref<ns::Dictionary> senderInfo_;
    ns::Ref<ns::Dictionary> receiverInfo_;
    std::optional<std::string> createTime_;
    std::optional<std::string> mailNumber_;
    std::optional<std::string> orderNumber_;
    std::uint64_t state_ = KQOrderStateWaitingPickup;
    ns::Ref<ns::Dictionary> postmanInfo_;
    ns::Ref<ns::Array> routeInfo_;
    ns::Ref<ns::Dictionary> goodsInfo_;
    std::optional<std::string> identity_;
    std::optional<std::string> remark_;
    bool isNotReceived_ = false;
};

// An order in "not_received_order_list": the same record in its own table.
class KQUnReceivedOrderInfo final : public KQOrderInfo {
    NS_OBJECT(KQUnReceivedOrderInfo, KQOrderInfo)
public:
    static const char* dbTableName() { return "not_received_order_list"; }
    const char* tableName() const override { return dbTableName(); }

    // A copy of the order carrying every value it holds (nil values are not copied).
    static ns::Ref<KQUnReceivedOrderInfo> unReceivedOrderInfoWithInfo(const ns::Ref<KQOrderInfo>& info);

    static ns::Ref<KQOrderInfo> getOrderInfoByOrderID(const std::optional<std::string>& orderID) {
        return orderInTable(dbTableName(), orderID);
    }
    static ns::Ref<ns::MutableArray> getAllOrders() { return ordersInTable(dbTableName()); }
    static bool deleteAllOrderInfosFromDB(const ns::Ref<db::Database>& db) {
        return deleteAllInTable(db, dbTableName());
    }
};
