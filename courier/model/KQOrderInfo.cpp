/*
 * Maps courier orders between the service's order objects, the model and two per-account tables,
 * "all_order_list" and "not_received_order_list". The instance statements take their table from
 * tableName(), which the subclass overrides, so the same insert, update, merge and delete code
 * serves both tables. The static lookups take the table as an argument. The nested values are
 * written as JSON text and parsed back on load, and the sender and receiver KQUser objects are
 * rebuilt from their dictionaries each time. Methods without a database argument run inside
 * inCurrentCourierDatabase and do nothing while no account is current.
 */
#include "courier/model/KQOrderInfo.h"

#include "courier/model/KQCourierDatabase.h"
#include "courier/model/KQRouteSteps.h"
#include "foundation/DictionaryTypeCast.h"
#include "platform/ns/KeyValueCoding.h"
#include "platform/ns/Number.h"
#include "platform/ns/String.h"

void KQOrderInfo::declareProperties(ns::Properties<KQOrderInfo>& properties) {
    // isNotReceived has no service key and no column here. It lives only on the object and on
    // copies made through its properties.
    properties.add("orderID", &KQOrderInfo::orderID, &KQOrderInfo::setOrderID)
        .add("sender", &KQOrderInfo::sender, &KQOrderInfo::setSender)
        .add("receiver", &KQOrderInfo::receiver, &KQOrderInfo::setReceiver)
        .add("senderInfo", &KQOrderInfo::senderInfo, &KQOrderInfo::setSenderInfo)
        .add("receiverInfo", &KQOrderInfo::receiverInfo, &KQOrderInfo::setReceiverInfo)
        .add("createTime", &KQOrderInfo::createTime, &KQOrderInfo::setCreateTime)
        .add("mailNumber", &KQOrderInfo::mailNumber, &KQOrderInfo::setMailNumber)
        .add("orderNumber", &KQOrderInfo::orderNumber, &KQOrderInfo::setOrderNumber)
        .add("state", &KQOrderInfo::state, &KQOrderInfo::setState)
        .add("postmanInfo", &KQOrderInfo::postmanInfo, &KQOrderInfo::setPostmanInfo)
        .add("routeInfo", &KQOrderInfo::routeInfo, &KQOrderInfo::setRouteInfo)
        .add("goodsInfo", &KQOrderInfo::goodsInfo, &KQOrderInfo::setGoodsInfo)
        .add("identity", &KQOrderInfo::identity, &KQOrderInfo::setIdentity)
        .add("remark", &KQOrderInfo::remark, &KQOrderInfo::setRemark)
        .add("isNotReceived", &KQOrderInfo::isNotReceived, &KQOrderInfo::setIsNotReceived);
}

bool KQOrderInfo::updateWithDictionary(const ns::Id& dictionary) {
    if (!LZModelObject::updateWithDictionary(dictionary)) return false;
    auto values = ns::cast<ns::Dictionary>(dictionary);
    orderID_ = lz_stringForKey(values, "id");
    // The raw dictionaries are kept beside the KQUser objects built from them, because the
    // dictionaries are what get stored.
    senderInfo_ = lz_dictForKey(values, "sender");
    receiverInfo_ = lz_dictForKey(values, "receiver");
    sender_ = LZModelObject::objectWithDictionary<KQUser>(senderInfo_);
    receiver_ = LZModelObject::objectWithDictionary<KQUser>(receiverInfo_);
    createTime_ = lz_stringForKey(values, "create_time");
    mailNumber_ = lz_stringForKey(values, "mail_num");
    orderNumber_ = lz_stringForKey(values, "order_num");
    state_ = static_cast<std::uint64_t>(lz_integerForKey(values, "status"));
    postmanInfo_ = lz_dictForKey(values, "postman_info");
    // The service's route is cut to its newest steps on the way in, so a long route never reaches
    // the table whole.
    routeInfo_ = newestRouteSteps(lz_arrayForKey(values, "routing_info"));
    goodsInfo_ = lz_dictForKey(values, "goods");
    identity_ = lz_stringForKey(values, "identity");
    remark_ = lz_stringForKey(values, "remark");
    // For example, {"goods": {}, "goods_name": "books"} gives goodsInfo {"name": "books"}. A
    // non-empty goods dictionary wins, and goods_name is then ignored.
    if (!goodsInfo_ || goodsInfo_->count() == 0) {
        if (auto goodsName = lz_stringForKey(values, "goods_name")) {
            goodsInfo_ = ns::Dictionary::of({{"name", ns::str(*goodsName)}});
        }
    }
    return true;
}

bool KQOrderInfo::insertIntoDB(const ns::Ref<db::Database>& db) {
    // Twelve values are bound in column order. The five nested values go through courierJSONText,
    // so a nil one binds NULL.
    return runCourierUpdate(db,
                            courierStatement("INSERT INTO %@ (id, sender, receiver, create_time, mail_num, order_num, "
                                             "status, postman_info, routing_info, goods, identity, remark) VALUES (?, "
                                             "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                                             tableName()),
                            tableName(),
                            {courierText(orderID_), courierJSONText(senderInfo_), courierJSONText(receiverInfo_),
                             courierText(createTime_), courierText(mailNumber_), courierText(orderNumber_),
                             ns::Number::withUInt(state_), courierJSONText(postmanInfo_), courierJSONText(routeInfo_),
                             courierJSONText(goodsInfo_), courierText(identity_), courierText(remark_)});
}

bool KQOrderInfo::updateDB(const ns::Ref<db::Database>& db) {
    // These are the insert's values without the first, with orderID moved to the end for the WHERE
    // slot.
    return runCourierUpdate(db,
                            courierStatement("UPDATE %@ SET sender = ?, receiver = ?, create_time = ?, mail_num = ?, "
                                             "order_num = ?, status = ?,postman_info = ?, routing_info = ?, goods = "
                                             "?, identity = ?, remark = ?WHERE id = ?",
                                             tableName()),
                            tableName(),
                            {courierJSONText(senderInfo_), courierJSONText(receiverInfo_), courierText(createTime_),
                             courierText(mailNumber_), courierText(orderNumber_), ns::Number::withUInt(state_),
                             courierJSONText(postmanInfo_), courierJSONText(routeInfo_), courierJSONText(goodsInfo_),
                             courierText(identity_), courierText(remark_), courierText(orderID_)});
}

bool KQOrderInfo::mergeFromDB(const ns::Ref<db::Database>& db) {
    // Answers only whether a row with this ID exists in the object's own table. The row's values
    // are not read.
    return courierRowExists(db, courierStatement("SELECT * FROM %@ WHERE id = ?", tableName()),
                            {courierText(orderID_)});
}

bool KQOrderInfo::deleteFromDB(const ns::Ref<db::Database>& db) {
    // Without an ID there is no row to match, so NO comes back without a statement.
    if (!orderID_) return false;
    return runCourierUpdate(db, courierStatement("DELETE FROM %@ WHERE id = ?", tableName()), tableName(),
                            {courierText(orderID_)});
}

void KQOrderInfo::loadFromRS(const ns::Ref<db::ResultSet>& rows, const ns::Ref<db::Database>&) {
    orderID_ = rows->stringForColumn("id");
    senderInfo_ = ns::cast<ns::Dictionary>(courierJSONColumn(*rows, "sender"));
    receiverInfo_ = ns::cast<ns::Dictionary>(courierJSONColumn(*rows, "receiver"));
    createTime_ = rows->stringForColumn("create_time");
    mailNumber_ = rows->stringForColumn("mail_num");
    orderNumber_ = rows->stringForColumn("order_num");
    state_ = static_cast<std::uint64_t>(rows->longLongIntForColumn("status"));
    postmanInfo_ = ns::cast<ns::Dictionary>(courierJSONColumn(*rows, "postman_info"));
    // The stored route is cut again on load, so a row whose routing_info holds more than
    // KQRouteStepLimit steps still yields at most that many.
    routeInfo_ = newestRouteSteps(ns::cast<ns::Array>(courierJSONColumn(*rows, "routing_info")));
    goodsInfo_ = ns::cast<ns::Dictionary>(courierJSONColumn(*rows, "goods"));
    identity_ = rows->stringForColumn("identity");
    remark_ = rows->stringForColumn("remark");
    // These come after the dictionaries are read, because they are built from senderInfo_ and
    // receiverInfo_.
    sender_ = LZModelObject::objectWithDictionary<KQUser>(senderInfo_);
    receiver_ = LZModelObject::objectWithDictionary<KQUser>(receiverInfo_);
}

bool KQOrderInfo::saveToDatabase() {
    bool saved = false;
    inCurrentCourierDatabase([&](const ns::Ref<db::Database>& db) { saved = saveToDB(db); });
    return saved;
}

bool KQOrderInfo::deleteFromDB() {
    bool deleted = false;
    // deleted stays false when no account is current, because the block never runs.
    inCurrentCourierDatabase([&](const ns::Ref<db::Database>& db) { deleted = deleteFromDB(db); });
    return deleted;
}

ns::Ref<KQOrderInfo> KQOrderInfo::orderInTable(const char* table, const std::optional<std::string>& orderID) {
    ns::Ref<KQOrderInfo> found;
    inCurrentCourierDatabase([&](const ns::Ref<db::Database>& db) {
        // Looks up the ID in the given table and takes at most one row. The object built is a
        // KQOrderInfo even when the table is the not-received one.
        auto rows = db ? db->executeQuery(courierStatement("SELECT * FROM %@ WHERE id = ? LIMIT 1", table),
                                          {courierText(orderID)})
                       : nullptr;
        if (!rows) return;
        if (rows->next()) {
            found = ns::make<KQOrderInfo>();
            found->loadFromRS(rows, db);
        }
        rows->close();
    });
    return found;
}

ns::Ref<ns::MutableArray> KQOrderInfo::ordersInTable(const char* table) {
    auto orders = ns::make<ns::MutableArray>();
    inCurrentCourierDatabase([&](const ns::Ref<db::Database>& db) {
        // Rows come in rowid order, capped at KQOrderPageLimit. For example, a table of 150 rows
        // gives the 100 with the lowest rowids. Each row becomes a KQOrderInfo, whatever the
        // table.
        auto rows = db ? db->executeQuery(courierStatement("SELECT * FROM %@ ORDER BY rowid LIMIT ?", table),
                                          {ns::Number::withUInt(KQOrderPageLimit)})
                       : nullptr;
        if (!rows) return;
        while (rows->next()) {
            auto order = ns::make<KQOrderInfo>();
            order->loadFromRS(rows, db);
            orders->addObject(order);
        }
        rows->close();
    });
    return orders;
}

bool KQOrderInfo::deleteAllInTable(const ns::Ref<db::Database>& db, const char* table) {
    // Empties the given table in one statement. A failure is logged under that table's name.
    return runCourierUpdate(db, courierStatement("DELETE FROM %@ ", table), table);
}

ns::Ref<KQUnReceivedOrderInfo> KQUnReceivedOrderInfo::unReceivedOrderInfoWithInfo(const ns::Ref<KQOrderInfo>& info) {
    auto copy = ns::make<KQUnReceivedOrderInfo>();
    // A nil order gives an empty copy, not nil.
    if (!info) return copy;
    // Copies by key-value coding over every key that info->allKeys() gives. A key whose value is
    // nil is skipped, so the copy keeps its own default there.
    for (const auto& key : info->allKeys()) {
        if (auto value = ns::valueForKey(*info, key)) ns::setValueForKey(*copy, value, key);
    }
    return copy;
}
