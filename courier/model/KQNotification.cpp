/*
 * Maps courier notifications between the service's dictionaries, the model object and the
 * account's "notificationlist" table. updateWithDictionary reads a service dictionary and
 * loadFromRS reads a table row. The insert, update, merge and delete methods each touch the row
 * keyed by orderID. Methods that take no database run through inCurrentCourierDatabase, so they do
 * nothing without a current account. Those that take a database expect a caller already on that
 * queue.
 */
#include "courier/model/KQNotification.h"

#include <string>
#include <vector>

#include "courier/model/KQCourierDatabase.h"
#include "foundation/DictionaryTypeCast.h"
#include "platform/ns/Number.h"
#include "platform/ns/String.h"

namespace {

// Every statement here gets the notification table through this helper.
std::string notificationStatement(std::string_view format) {
    return courierStatement(format, KQNotification::dbTableName());
}

}  // namespace

void KQNotification::declareProperties(ns::Properties<KQNotification>& properties) {
    properties.add("orderID", &KQNotification::orderID, &KQNotification::setOrderID)
        .add("company", &KQNotification::company, &KQNotification::setCompany)
        .add("identity", &KQNotification::identity, &KQNotification::setIdentity)
        .add("mailNum", &KQNotification::mailNum, &KQNotification::setMailNum)
        .add("message", &KQNotification::message, &KQNotification::setMessage)
        .add("hasRead", &KQNotification::hasRead, &KQNotification::setHasRead);
}

bool KQNotification::updateWithDictionary(const ns::Id& dictionary) {
    // The fields are replaced only after the base class accepts the value. Each text field is
    // overwritten by what its key gives, whether or not the key is present. hasRead is not
    // touched.
    if (!LZModelObject::updateWithDictionary(dictionary)) return false;
    auto values = ns::cast<ns::Dictionary>(dictionary);
    orderID_ = lz_stringForKey(values, "order_id");
    company_ = lz_stringForKey(values, "company");
    identity_ = lz_stringForKey(values, "identity");
    mailNum_ = lz_stringForKey(values, "mail_num");
    message_ = lz_stringForKey(values, "message");
    return true;
}

bool KQNotification::insertIntoDB(const ns::Ref<db::Database>& db) {
    // The values follow the column list, so hasRead is bound as a number between mail_num and
    // message.
    return runCourierUpdate(
        db,
        notificationStatement(
            "INSERT INTO %@ (orderID, company, identity, mail_num, hasRead, message) VALUES (?, ?, ?, ?, ?, ?)"),
        dbTableName(),
        {courierText(orderID_), courierText(company_), courierText(identity_), courierText(mailNum_),
         ns::Number::withBool(hasRead_), courierText(message_)});
}

bool KQNotification::updateDB(const ns::Ref<db::Database>& db) {
    // orderID is bound last because it fills the WHERE slot. The other five follow the SET order.
    return runCourierUpdate(
        db,
        notificationStatement(
            "UPDATE %@ SET company = ?, identity = ?, mail_num = ?, hasRead = ?, message = ?WHERE orderID = ?"),
        dbTableName(),
        {courierText(company_), courierText(identity_), courierText(mailNum_), ns::Number::withBool(hasRead_),
         courierText(message_), courierText(orderID_)});
}

bool KQNotification::mergeFromDB(const ns::Ref<db::Database>& db) {
    // Answers only whether a row with this orderID exists. Nothing from the row is read into the
    // object.
    return courierRowExists(db, notificationStatement("SELECT * FROM %@ WHERE orderID = ?"), {courierText(orderID_)});
}

bool KQNotification::deleteFromDB(const ns::Ref<db::Database>& db) {
    // An absent orderID would bind NULL, and "orderID = NULL" matches no row. So NO comes back
    // without a statement.
    if (!orderID_) return false;
    return runCourierUpdate(db, notificationStatement("DELETE FROM %@ WHERE orderID = ?"), dbTableName(),
                            {courierText(orderID_)});
}

void KQNotification::loadFromRS(const ns::Ref<db::ResultSet>& rows, const ns::Ref<db::Database>&) {
    orderID_ = rows->stringForColumn("orderID");
    company_ = rows->stringForColumn("company");
    identity_ = rows->stringForColumn("identity");
    mailNum_ = rows->stringForColumn("mail_num");
    message_ = rows->stringForColumn("message");
    hasRead_ = rows->boolForColumn("hasRead");
}

bool KQNotification::saveToDatabase() {
    bool saved = false;
    // saved stays false when no account is current, because the block then never runs.
    inCurrentCourierDatabase([&](const ns::Ref<db::Database>& db) { saved = saveToDB(db); });
    return saved;
}

ns::Ref<ns::MutableArray> KQNotification::getAllNotifications() {
    auto notifications = ns::make<ns::MutableArray>();
    inCurrentCourierDatabase([&](const ns::Ref<db::Database>& db) {
        // Rows come highest rowid first, capped at KQNotificationListLimit. For example, 250
        // stored rows give the 100 with the highest rowids.
        auto rows = db ? db->executeQuery(notificationStatement("SELECT * FROM %@ ORDER BY rowid DESC LIMIT ?"),
                                          {ns::Number::withUInt(KQNotificationListLimit)})
                       : nullptr;
        if (!rows) return;
        while (rows->next()) {
            auto notification = ns::make<KQNotification>();
            notification->loadFromRS(rows, db);
            notifications->addObject(notification);
        }
        rows->close();
    });
    return notifications;
}

bool KQNotification::markNotificationsReadInDB(const ns::Ref<db::Database>& db,
                                               const ns::Ref<ns::Array>& notifications) {
    std::string orderIDs;
    std::vector<ns::Id> values;
    for (const auto& item : *notifications) {
        auto notification = ns::cast<KQNotification>(item);
        if (!notification || !notification->orderID()) continue;
        // One placeholder is added per usable ID. For example, three notifications, one of them
        // without an orderID, give "?, ?" and two bound values.
        orderIDs += orderIDs.empty() ? "?" : ", ?";
        values.push_back(ns::str(*notification->orderID()));
    }
    // With no ID to mark, the method answers YES without running a statement.
    if (values.empty()) return true;
    return runCourierUpdate(db, notificationStatement("UPDATE %@ SET hasRead = 1 WHERE orderID IN (" + orderIDs + ")"),
                            dbTableName(), values);
}

bool KQNotification::deleteAllNotificationsFromDB(const ns::Ref<db::Database>& db) {
    // Removes every row of the table.
    return runCourierUpdate(db, notificationStatement("DELETE FROM %@"), dbTableName());
}
