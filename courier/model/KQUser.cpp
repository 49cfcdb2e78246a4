/*
 * Maps KQUser between the service's JSON, its declared properties and rows of the account's
 * "userlist" table. userStatement hands each statement's format and the table's name to
 * courierStatement. The writes run through runCourierUpdate. The reads run inside
 * inCurrentCourierDatabase and fill fresh users through loadFromRS. The two list readers share
 * storedUsers and bind KQAddressListLimit as the row limit.
 */
#include "courier/model/KQUser.h"

#include "courier/model/KQCourierDatabase.h"
#include "foundation/DictionaryTypeCast.h"
#include "platform/ns/Number.h"
#include "platform/ns/String.h"

namespace {

std::string userStatement(std::string_view format) {
    return courierStatement(format, KQUser::dbTableName());
}

}  // namespace

// Registers each stored attribute with its getter and setter under its property key; isSender is
// among them even though updateWithDictionary never sets it.
void KQUser::declareProperties(ns::Properties<KQUser>& properties) {
    properties.add("userID", &KQUser::userID, &KQUser::setUserID)
        .add("name", &KQUser::name, &KQUser::setName)
        .add("phoneNumber", &KQUser::phoneNumber, &KQUser::setPhoneNumber)
        .add("address", &KQUser::address, &KQUser::setAddress)
        .add("code", &KQUser::code, &KQUser::setCode)
        .add("city", &KQUser::city, &KQUser::setCity)
        .add("headURL", &KQUser::headURL, &KQUser::setHeadURL)
        .add("isSender", &KQUser::isSender, &KQUser::setIsSender);
}

bool KQUser::updateWithDictionary(const ns::Id& dictionary) {
    // The base update runs first; when it refuses the input, no field here is touched and false is
    // returned.
    if (!LZModelObject::updateWithDictionary(dictionary)) return false;
    // Every text field is reassigned, so nothing from an earlier dictionary survives a later one;
    // isSender is left as it was.
    auto values = ns::cast<ns::Dictionary>(dictionary);
    userID_ = lz_stringForKey(values, "id");
    name_ = lz_stringForKey(values, "name");
    phoneNumber_ = lz_stringForKey(values, "phone");
    address_ = lz_stringForKey(values, "address");
    code_ = lz_stringForKey(values, "region_code");
    city_ = lz_stringForKey(values, "region_name");
    headURL_ = lz_stringForKey(values, "head_url");
    return true;
}

// Binds the eight values in the order the statement's columns are listed; is_sender goes as a
// boolean number and every other field goes through courierText.
bool KQUser::insertIntoDB(const ns::Ref<db::Database>& db) {
    return runCourierUpdate(
        db,
        userStatement("INSERT INTO %@ (userID, name, phoneNumber, address, code, city, is_sender, "
                      "head_url) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
        dbTableName(),
        {courierText(userID_), courierText(name_), courierText(phoneNumber_), courierText(address_), courierText(code_),
         courierText(city_), ns::Number::withBool(isSender_), courierText(headURL_)});
}

// The SET values come first and the user ID comes last, to match the placeholder in the WHERE
// clause at the end.
bool KQUser::updateDB(const ns::Ref<db::Database>& db) {
    return runCourierUpdate(
        db,
        userStatement("UPDATE %@ SET name = ?, phoneNumber = ?, address = ?, code = ?, city = ?, "
                      "is_sender = ?, head_url = ?WHERE userID = ?"),
        dbTableName(),
        {courierText(name_), courierText(phoneNumber_), courierText(address_), courierText(code_), courierText(city_),
         ns::Number::withBool(isSender_), courierText(headURL_), courierText(userID_)});
}

// Returns only courierRowExists's verdict for this user ID; nothing from the row is read into the
// object.
bool KQUser::mergeFromDB(const ns::Ref<db::Database>& db) {
    return courierRowExists(db, userStatement("SELECT * FROM %@ WHERE userID = ?"), {courierText(userID_)});
}

bool KQUser::deleteFromDB(const ns::Ref<db::Database>& db) {
    if (!userID_) return false;
    return runCourierUpdate(db, userStatement("DELETE FROM %@ WHERE userID = ?"), dbTableName(),
                            {courierText(userID_)});
}

// Columns are read by name, so the column order of SELECT * does not matter; the database argument
// is unused.
void KQUser::loadFromRS(const ns::Ref<db::ResultSet>& rows, const ns::Ref<db::Database>&) {
    userID_ = rows->stringForColumn("userID");
    name_ = rows->stringForColumn("name");
    phoneNumber_ = rows->stringForColumn("phoneNumber");
    address_ = rows->stringForColumn("address");
    code_ = rows->stringForColumn("code");
    city_ = rows->stringForColumn("city");
    headURL_ = rows->stringForColumn("head_url");
    isSender_ = rows->boolForColumn("is_sender");
}

// saved stays false unless the block runs and saveToDB succeeds.
bool KQUser::saveToDatabase() {
    bool saved = false;
    inCurrentCourierDatabase([&](const ns::Ref<db::Database>& db) { saved = saveToDB(db); });
    return saved;
}

bool KQUser::deleteUser() {
    bool deleted = false;
    inCurrentCourierDatabase([&](const ns::Ref<db::Database>& db) { deleted = deleteFromDB(db); });
    return deleted;
}

ns::Ref<KQUser> KQUser::contactByUserID(const std::optional<std::string>& userID) {
    ns::Ref<KQUser> found;
    inCurrentCourierDatabase([&](const ns::Ref<db::Database>& db) {
        // With a null database no query runs, and the result stays null.
        auto rows =
            db ? db->executeQuery(userStatement("SELECT * FROM %@ WHERE userID = ? LIMIT 1"), {courierText(userID)})
               : nullptr;
        if (!rows) return;
        // Only the first row is loaded; the result set is closed whether or not a row was found.
        if (rows->next()) {
            found = ns::make<KQUser>();
            found->loadFromRS(rows, db);
        }
        rows->close();
    });
    return found;
}

// Adds one fresh user per row, in the order the query yields them; with no database or no result
// set, the array comes back empty.
ns::Ref<ns::MutableArray> KQUser::storedUsers(const std::string& sql, const std::vector<ns::Id>& values) {
    auto users = ns::make<ns::MutableArray>();
    inCurrentCourierDatabase([&](const ns::Ref<db::Database>& db) {
        auto rows = db ? db->executeQuery(sql, values) : nullptr;
        if (!rows) return;
        while (rows->next()) {
            auto user = ns::make<KQUser>();
            user->loadFromRS(rows, db);
            users->addObject(user);
        }
        rows->close();
    });
    return users;
}

ns::Ref<ns::MutableArray> KQUser::getAllSenders() {
    // Binds true for is_sender and the limit as an unsigned number; there is no ORDER BY, so the
    // rows come in the order the table yields them.
    return storedUsers(userStatement("SELECT * FROM %@ WHERE is_sender = ? LIMIT ?"),
                       {ns::Number::withBool(true), ns::Number::withUInt(KQAddressListLimit)});
}

ns::Ref<ns::MutableArray> KQUser::getAllReceivers() {
    // The inner query takes the newest receivers by descending rowid, up to the limit, and exposes
    // rowid as stored; the outer query puts them back in ascending order. For example, with rowids
    // 1 to 150 and a limit of 100, rows 51 to 150 come back in ascending order.
    return storedUsers(userStatement("SELECT * FROM (SELECT rowid AS stored, * FROM %@ WHERE is_sender = ? ORDER BY "
                                     "rowid DESC LIMIT ?) ORDER BY stored"),
                       {ns::Number::withBool(false), ns::Number::withUInt(KQAddressListLimit)});
}

bool KQUser::deleteAllSendersFromDB(const ns::Ref<db::Database>& db) {
    // Deletes only sender rows; receivers kept here stay.
    return runCourierUpdate(db, userStatement("DELETE FROM %@ WHERE is_sender = ?"), dbTableName(),
                            {ns::Number::withBool(true)});
}

bool KQUser::deleteAllUsersFromDB(const ns::Ref<db::Database>& db) {
    // Empties the whole table, senders and receivers alike, with no values bound.
    return runCourierUpdate(db, userStatement("DELETE FROM %@"), dbTableName());
}
