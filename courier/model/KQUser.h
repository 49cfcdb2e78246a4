#pragma once

// One courier address: a sender (kept on the courier service and mirrored here) or a receiver
// (kept here only), read from the service's JSON and stored in the current account's "userlist".
// Every statement runs synchronously on the account's database queue; the writes answer whether
// they wrote.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "foundation/LZDatabaseModel.h"
#include "foundation/LZModelObject.h"
#include "platform/ns/Array.h"

// The most addresses of one kind an address list holds: the senders taken from the service's list
// (KQSenderMirror.h), and the senders or receivers read from the table. An account keeps a
// handful, and a list of any length would be built, stored and laid out on the main thread.
inline constexpr std::size_t KQAddressListLimit = 100;

class KQUser : public LZModelObject, public LZDatabaseModel {
    NS_OBJECT(KQUser, LZModelObject)
public:
    static void declareProperties(ns::Properties<KQUser>& properties);

    // "id", "name", "phone", "address", "region_code", "region_name" and "head_url", each read as
    // text; `isSender` is left for whoever stores a list from the service.
    bool updateWithDictionary(const ns::Id& dictionary) override;

    static const char* dbTableName() { return "userlist"; }
    bool isValidToPersist() const override { return true; }

    using LZDatabaseModel::insertIntoDB;
    bool insertIntoDB(const ns::Ref<db::Database>& db) override;
    bool updateDB(const ns::Ref<db::Database>& db) override;
    bool mergeFromDB(const ns::Ref<db::Database>& db) override;
    // Nothing (NO) without a user ID.
    bool deleteFromDB(const ns::Ref<db::Database>& db) override;
    void loadFromRS(const ns::Ref<db::ResultSet>& rows, const ns::Ref<db::Database>& db) override;

    // Insert or update by user ID on the current account's database.
    bool saveToDatabase();
    bool deleteUser();
    // The stored address of the ID; nil for none (a nil ID matches no row).
    static ns::Ref<KQUser> contactByUserID(const std::optional<std::string>& userID);
    // The stored senders or receivers, at most KQAddressListLimit of them, in the order the table
    // yields them: a table of any size may be stored. Empty without account. The senders, which
    // mirror the service's list, are its first ones, as many as the list takes from the service;
    // the receivers, kept here alone, the newest ones, so that the one added last is listed.
    static ns::Ref<ns::MutableArray> getAllSenders();
    static ns::Ref<ns::MutableArray> getAllReceivers();
    // For callers already inside a block of the account's queue.
    static bool deleteAllSendersFromDB(const ns::Ref<db::Database>& db);
    static bool deleteAllUsersFromDB(const ns::Ref<db::Database>& db);

    const std::optional<std::string>& userID() const { return userID_; }
    void setUserID(std::optional<std::string> userID) { userID_ = std::move(userID); }
    const std::optional<std::string>& name() const { return name_; }
    void setName(std::optional<std::string> name) { name_ = std::move(name); }
    const std::optional<std::string>& phoneNumber() const { return phoneNumber_; }
    void setPhoneNumber(std::optional<std::string> phoneNumber) { phoneNumber_ = std::move(phoneNumber); }
    const std::optional<std::string>& address() const { return address_; }
    void setAddress(std::optional<std::string> address) { address_ = std::move(address); }
    // The region picker's code chain ("province-city-district"); the service gets its last part.
    const std::optional<std::string>& code() const { return code_; }
    void setCode(std::optional<std::string> code) { code_ = std::move(code); }
    // The region's name as shown.
    const std::optional<std::string>& city() const { return city_; }
    void setCity(std::optional<std::string> city) { city_ = std::move(city); }
    const std::optional<std::string>& headURL() const { return headURL_; }
    void setHeadURL(std::optional<std::string> headURL) { headURL_ = std::move(headURL); }
    bool isSender() const { return isSender_; }
    void setIsSender(bool isSender) { isSender_ = isSender; }

private:
    // The users the query yields.
    static ns::Ref<ns::MutableArray> storedUsers(const std::string& sql, const std::vector<ns::Id>& values);

    std::optional<std::string> userID_;
    std::optional<std::string> name_;
    std::optional<std::string> phoneNumber_;
    std::optional<std::string> address_;
    std::optional<std::string> code_;
    std::optional<std::string> city_;
    std::optional<std::string> headURL_;
    bool isSender_ = false;
};
