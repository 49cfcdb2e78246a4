#pragma once

// One courier notification about an order, kept per account in "notificationlist", one row per
// order. Nothing in the application makes them: the table holds what the account's database
// holds, and the notification centre reads the rows and marks them read.

#include <cstddef>
#include <optional>
#include <string>

#include "foundation/LZDatabaseModel.h"
#include "foundation/LZModelObject.h"
#include "platform/ns/Array.h"

// The most notifications the notification centre lists, the newest: a table of any size would be
// read, laid out and marked read on the main thread.
inline constexpr std::size_t KQNotificationListLimit = 100;

class KQNotification final : public LZModelObject, public LZDatabaseModel {
    NS_OBJECT(KQNotification, LZModelObject)
public:
    static void declareProperties(ns::Properties<KQNotification>& properties);

    // "order_id", "company", "identity", "mail_num" and "message", each read as text.
    bool updateWithDictionary(const ns::Id& dictionary) override;

    static const char* dbTableName() { return "notificationlist"; }
    bool isValidToPersist() const override { return true; }

    using LZDatabaseModel::insertIntoDB;
    bool insertIntoDB(const ns::Ref<db::Database>& db) override;
    bool updateDB(const ns::Ref<db::Database>& db) override;
    bool mergeFromDB(const ns::Ref<db::Database>& db) override;
    // Nothing (NO) without an order ID.
    bool deleteFromDB(const ns::Ref<db::Database>& db) override;
    void loadFromRS(const ns::Ref<db::ResultSet>& rows, const ns::Ref<db::Database>& db) override;

    // Insert or update by order ID on the current account's database.
    bool saveToDatabase();
    // The newest KQNotificationListLimit stored notifications, the last stored first: a table of any
    // size may be stored. Empty without account.
    static ns::Ref<ns::MutableArray> getAllNotifications();
    // For callers already inside a block of the account's queue: marks read, in one statement, the
    // stored rows of the notifications' order IDs (a notification without one names no row), for a
    // list read as above, whose IDs one statement binds; and deletes every row.
    static bool markNotificationsReadInDB(const ns::Ref<db::Database>& db, const ns::Ref<ns::Array>& notifications);
    static bool deleteAllNotificationsFromDB(const ns::Ref<db::Database>& db);

    const std::optional<std::string>& orderID() const { return orderID_; }
    void setOrderID(std::optional<std::string> orderID) { orderID_ = std::move(orderID); }
    const std::optional<std::string>& company() const { return company_; }
    void setCompany(std::optional<std::string> company) { company_ = std::move(company); }
    const std::optional<std::string>& identity() const { return identity_; }
    void setIdentity(std::optional<std::string> identity) { identity_ = std::move(identity); }
    const std::optional<std::string>& mailNum() const { return mailNum_; }
    void setMailNum(std::optional<std::string> mailNum) { mailNum_ = std::move(mailNum); }
    const std::optional<std::string>& message() const { return message_; }
    void setMessage(std::optional<std::string> message) { message_ = std::move(message); }
    bool hasRead() const { return hasRead_; }
    void setHasRead(bool hasRead) { hasRead_ = hasRead; }

private:
    std::optional<std::string> orderID_;
    std::optional<std::string> company_;
    std::optional<std::string> identity_;
    std::optional<std::string> mailNum_;
    std::optional<std::string> message_;
    bool hasRead_ = false;
};
